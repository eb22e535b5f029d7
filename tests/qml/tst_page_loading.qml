import QtQuick
import QtTest
import "../../resources/modules/qml/basic"
import "fixtures"

// The scene loads a page's code after its first frame or when the page is first wanted,
// and makes the page in the background. A page asked for while it is being made is made at
// once all the same, with its properties (the settings page's). Nothing in this file has
// loaded a page's code before.
Item {
    id: top
    width: 1000
    height: 600

    RecordingView {
        id: view
        hwDef: [2, 128, 10, 20, 1, "Esc", 0, 41, 58, 20, 1, "A", 89, 4]
        usbStr: ["A", "Esc"]
        usbCode: ["4", "41"]
        maxProfile: 2
        function getMacroIniNames() { view.note("getMacroIniNames", arguments); return ["Macro1.bin"] }
    }
    RecordingControler {
        id: ctl
    }
    Component {
        id: settingsComponent
        GlobalSettings { }
    }
    Loader {
        id: loader
    }

    TestCase {
        name: "PageLoading"
        when: windowShown

        function test_pageAskedForWhileItsCodeLoadsIsMadeAtOnce() {
            const settings = createTemporaryObject(settingsComponent, top)
            settings.load(view)
            settings.setAnimation(false)
            loader.setSource("../../resources/modules/qml/main.qml",
                             { settings: settings, ui_View: view, ui_Ctl: ctl })
            const scene = loader.item
            verify(scene !== null)
            scene.initUI()
            scene.run()
            tryCompare(scene, "visible", true)

            const frame = findChild(scene, "mainR5")
            const names = ["pageKeydefine", "pageMacro", "pageColor", "pageBackLighting"]
            for (let i = 0; i < names.length; ++i)
                frame.preparePage(i)
            scene.prepareSettings()
            for (let i = 0; i < names.length; ++i) {
                frame.ensurePage(i)
                compare(frame.loaders[i].status, Loader.Ready, names[i])
                const page = frame.loaders[i].item
                verify(page !== null, names[i])
                compare(page.objectName, names[i])
            }
            findChild(scene, "settingsLoader").ensure()
            verify(findChild(scene, "settingsPage") !== null)

            // Made as a click makes them: the key definition page has its keys.
            compare(frame.pageKeydefine.keyModel.getKey.length, 128)
            loader.source = ""
        }
    }
}
