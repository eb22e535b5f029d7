import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"

// The background layer: the user's picture when chosen and readable, else the skin's main
// or page background.
Item {
    width: 1000
    height: 600

    Environment {
        id: env
    }

    TestCase {
        name: "Environment"
        when: windowShown

        function shown() {
            const out = []
            for (let i = 0; i < env.children.length; ++i) {
                const item = env.children[i]
                if (item.visible && String(item.source) !== String(Scene.source_frameBackground))
                    out.push(String(item.source))
            }
            return out
        }

        // The skin's pictures on screen that have loaded.
        function drawn() {
            const out = []
            for (let i = 0; i < env.children.length; ++i) {
                const item = env.children[i]
                if (item.visible && item.status === Image.Ready)
                    out.push(String(item.source))
            }
            return out
        }

        function cleanup() {
            Scene.isCustomBackground = false
            Scene.sourceCustomBackground = ""
            Scene.isMainBackground = true
            Scene.skin_No = 1
        }

        // The window never goes blank: a page opened before its background was prepared
        // keeps the main background until the page background has loaded, and a skin
        // changed while a page is open shows the new page background at once.
        function test_neverBlank() {
            env.preload = false
            tryVerify(function() { return drawn().length === 1 }, 3000)
            Scene.isMainBackground = false
            verify(drawn().length >= 1, "something is drawn as the page opens")
            tryVerify(function() { return drawn().length === 1 && drawn()[0] === String(Scene.source_background) },
                      3000, "drawn: " + drawn())
            Scene.skin_No = 2
            compare(drawn(), [String(Scene.source_background)])
            verify(String(Scene.source_background).indexOf("skin2") >= 0)
        }

        // Each row: custom picture on/off and its address, whether a page is open; the
        // picture the user sees ("main", "page", or "custom").
        function test_picture_data() {
            const custom = Qt.resolvedUrl("../../modules/img/skin2/background.png")
            return [
                { tag: "no page open", on: false, url: "", main: true, want: "main" },
                { tag: "page open", on: false, url: "", main: false, want: "page" },
                { tag: "custom picture", on: true, url: custom, main: true, want: "custom" },
                { tag: "custom kept over pages", on: true, url: custom, main: false, want: "custom" },
                { tag: "custom on, no file chosen", on: true, url: "", main: true, want: "main" },
                { tag: "custom picture unreadable", on: true, url: "file:///nonexistent/x.png", main: false,
                  want: "page" },
                { tag: "custom chosen, switched off", on: false, url: custom, main: true, want: "main" },
            ]
        }
        function test_picture(data) {
            if (data.url.toString().indexOf("nonexistent") >= 0)
                ignoreWarning(new RegExp("Cannot open"))
            Scene.isCustomBackground = data.on
            Scene.sourceCustomBackground = data.url
            Scene.isMainBackground = data.main
            const want = data.want === "custom" ? String(data.url)
                       : data.want === "main" ? Scene.source_background_main : Scene.source_background
            tryVerify(function() { return shown().length === 1 && shown()[0] === want },
                      3000, "shown: " + shown())
        }
    }
}
