import QtQuick
import QtTest
import "../../resources/modules/qml/common"

Item {
    width: 400
    height: 200

    // Small stand-ins for the frame's key-code tables: the frame keeps a Map; a plain
    // object must work the same.
    QtObject {
        id: mapCodes
        property var keycode2str: new Map([[4, "A"], [5, "B"], [41, "ESC"], [224, "L-CTRL"]])
    }
    QtObject {
        id: objectCodes
        property var keycode2str: ({ 4: "A", 5: "B", 41: "ESC", 224: "L-CTRL" })
    }

    KeyInput { id: keyInput; x: 10; y: 10 }
    KeyInput_2 { id: capture; x: 10; y: 60 }
    Item { id: away; x: 300; y: 150; width: 10; height: 10 }
    SignalSpy { id: clearSpy; target: keyInput; signalName: "clearKey" }
    SignalSpy { id: completeSpy; target: capture; signalName: "inputComplete" }

    TestCase {
        name: "KeyInput"
        when: windowShown

        function label() { return findChild(keyInput, "label").text }

        function init() {
            Scene.keyCodeString = mapCodes
            keyInput.setKeycodeUSB(-1)
            capture.setKeycodeUSB(-1)
            mouseMove(away, 1, 1)
            clearSpy.clear()
            completeSpy.clear()
        }

        function test_set_data() {
            return [
                { tag: "named key", code: 4, stored: 4, name: "A" },
                { tag: "modifier", code: 224, stored: 224, name: "L-CTRL" },
                { tag: "code without a name", code: 100, stored: -1, name: "" },
                { tag: "negative code", code: -5, stored: -1, name: "" },
            ]
        }
        function test_set(data) {
            var tables = [mapCodes, objectCodes]
            for (var i = 0; i < tables.length; ++i) {
                Scene.keyCodeString = tables[i]
                keyInput.setKeycodeUSB(5) // something set before
                keyInput.setKeycodeUSB(data.code)
                compare(keyInput.keycodeUSB, data.stored)
                compare(keyInput.keyname, data.name)
                compare(label(), data.stored === -1 ? "【 KEYS 】" : data.name)
            }
        }

        function test_noTablesStoresNothing() {
            Scene.keyCodeString = null
            keyInput.setKeycodeUSB(4)
            compare(keyInput.keycodeUSB, -1)
            compare(keyInput.keyname, "")
        }

        function test_clickClears() {
            keyInput.setKeycodeUSB(41)
            mouseMove(keyInput, 30, 10)
            compare(label(), "╳")
            mouseClick(keyInput, 30, 10)
            compare(keyInput.keycodeUSB, -1)
            compare(keyInput.keyname, "")
            compare(clearSpy.count, 1)
            mouseMove(away, 1, 1)
            compare(label(), "【 KEYS 】")
        }

        // Each step: "click" on the box or a key event (down, code); then the state after it.
        function test_capture_data() {
            return [
                { tag: "press while capturing",
                  steps: [["click"], [true, 5]],
                  capturing: false, code: 5, text: "KEY 【 B 】", completed: [5] },
                { tag: "release also completes",
                  steps: [["click"], [false, 41]],
                  capturing: false, code: 41, text: "KEY 【 ESC 】", completed: [41] },
                { tag: "not capturing ignores keys",
                  steps: [[true, 5]],
                  capturing: false, code: 0, text: "KEY【 PRESS ANY 】", completed: [] },
                { tag: "second click stops capturing",
                  steps: [["click"], ["click"], [true, 5]],
                  capturing: false, code: 0, text: "KEY【 PRESS ANY 】", completed: [] },
                { tag: "only the first key is taken",
                  steps: [["click"], [true, 4], [true, 5]],
                  capturing: false, code: 4, text: "KEY 【 A 】", completed: [4] },
                { tag: "unnamed key stores nothing",
                  steps: [["click"], [true, 100]],
                  capturing: false, code: 0, text: "KEY【 PRESS ANY 】", completed: [100] },
                { tag: "click clears the key and captures again",
                  steps: [["click"], [true, 4], ["click"]],
                  capturing: true, code: 0, text: "KEY【 PRESS ANY 】", completed: [4] },
            ]
        }
        function test_capture(data) {
            for (var i = 0; i < data.steps.length; ++i) {
                var s = data.steps[i]
                if (s[0] === "click")
                    mouseClick(capture, 20, 10)
                else
                    capture.detectKeyboard(s[0], s[1])
            }
            compare(capture.isSelect, data.capturing)
            compare(capture.tmpKeycodeUSB, data.code)
            compare(capture.text, data.text)
            compare(completeSpy.count, data.completed.length)
            for (var j = 0; j < data.completed.length; ++j)
                compare(completeSpy.signalArguments[j][0], data.completed[j])
        }

        // The boxes' own words follow the scene's language; key names stay as they are.
        function test_language_data() {
            var zh = []
            for (var i = 0; i <= 490; ++i)
                zh.push("")
            zh[74] = "按键"; zh[482] = "按任意键"; zh[488] = "拖入按键"
            return [
                { tag: "Chinese", strings: zh, empty: "按键【 按任意键 】", taken: "按键 【 B 】", keys: "【 拖入按键 】" },
                { tag: "English", strings: [], empty: "KEY【 PRESS ANY 】", taken: "KEY 【 B 】", keys: "【 KEYS 】" },
            ]
        }
        function test_language(data) {
            Scene.globalSetting_stringList = data.strings
            compare(capture.text, data.empty)
            compare(label(), data.keys)
            mouseClick(capture, 20, 10)
            capture.detectKeyboard(true, 5)
            compare(capture.text, data.taken)
            Scene.globalSetting_stringList = []
        }
    }
}
