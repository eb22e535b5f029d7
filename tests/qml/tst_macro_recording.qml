import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"
import "fixtures"

// A macro recording in the whole scene, as a user makes it: the window's keys typed while
// it records act on no control and no shortcut, Escape cancels it however it was started,
// and the page shows that it records, with the number of lines so far, in the skin's
// accent. The key capture's reports come through the scene's detectKeyboard, as from the
// program; the window's own keys through key clicks.
Item {
    id: top
    width: 1000
    height: 600

    RecordingView {
        id: view
        hwDef: [2, 128, 10, 20, 1, "Esc", 0, 41, 58, 20, 1, "A", 1, 4]
        usbStr: ["A", "Esc"]
        usbCode: ["4", "41"]
        maxProfile: 3
        property var macroLines: ({ "Macro1": ["A    [Down]", "A      [Up]"], "Macro2": [] })
        function autoSwitchState() { return { enabled: false, rules: [], defaultProfile: 0, problems: [], path: "" } }
        function openApplications() { return [] }
        function getMacroIniNames() { return ["Macro1.bin", "Macro2.bin"] }
        function loadMacroIni(name) { view.note("loadMacroIni", arguments); return view.macroLines[name] || [] }
        function saveMacroIni(name, lines) {
            view.note("saveMacroIni", [name, JSON.stringify(lines)])
            return true
        }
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
        name: "MacroRecording"
        when: windowShown

        property var settings: null

        function scene() { return loader.item }
        function at(path) {
            let item = scene()
            for (let i = 0; i < path.length; ++i) {
                item = findChild(item, path[i])
                verify(item !== null, path.slice(0, i + 1).join("/"))
            }
            return item
        }
        function frame() { return at(["mainR5"]) }
        function macroPage() { return frame().pageMacro }
        function focusItem() { return scene().Window.activeFocusItem }
        function settled() { return !frame().sliding && !Scene.promptOpen }
        // The capture's report of a key going down (true) or up, as the program hands it on.
        function capture(events) {
            for (let i = 0; i < events.length; ++i)
                scene().detectKeyboard(events[i][0], events[i][1])
        }

        function init() {
            view.clear()
            view.currentProfile = 0
            ctl.clear()
            settings = createTemporaryObject(settingsComponent, top)
            settings.load(view)
            settings.setAnimation(false)
            loader.setSource("../../resources/modules/qml/main.qml",
                             { settings: settings, ui_View: view, ui_Ctl: ctl })
            verify(scene() !== null)
            scene().initUI()
            scene().run()
            scene().firstFrameShown()
            scene().forceActiveFocus()
            tryVerify(function() { return frame().visible && at(["menuFunc"]).x === 8 }, 3000)
            // The MACRO page from the keyboard, then its first macro by a click.
            keyClick(Qt.Key_2, Qt.ControlModifier)
            tryVerify(function() { return frame().curID === 1 && settled() && macroPage() !== null }, 3000)
            const rows = at(["pageMacro", "macroList"]).lvItems
            tryVerify(function() { return rows.itemAtIndex(0) !== null }, 3000)
            mouseClick(rows.itemAtIndex(0), 20, 10)
            compare(macroPage().macroIndex, 0)
            view.clear()
        }
        function cleanup() {
            loader.source = ""
            settings.setSkin(0)
            Scene.keyboardUsed = false
            Scene.ui_View = null
            Scene.ui_Ctl = null
        }

        // What the user can see of the scene after the keys.
        function state() {
            return { recording: macroPage().isRecordStart, busy: scene().busy, page: frame().curID,
                     focus: focusItem() ? focusItem().objectName : "", lines: macroPage().allActions(),
                     saves: view.names().filter(n => n === "saveMacroIni").length,
                     delay: at(["pageMacro", "delayInput"]).text }
        }

        // The recording starts by a click on RECORD (the focus where `focus` puts it first)
        // or by Enter on RECORD; then the keys; `stop` clicks STOP afterwards. Only the
        // fields of `after` are compared.
        function test_windowKeysWhileRecording_data() {
            const kept = ["A    [Down]", "A      [Up]"]
            return [
                { tag: "Ctrl+S runs no ALL SAVE", focus: "funcButton1", keys: [[Qt.Key_S, Qt.ControlModifier]],
                  after: { recording: true, busy: false } },
                { tag: "Ctrl+1 opens no page", focus: "funcButton1", keys: [[Qt.Key_1, Qt.ControlModifier]],
                  after: { recording: true, page: 1 } },
                { tag: "F1 opens no help", focus: "funcButton1", keys: [[Qt.Key_F1]],
                  after: { recording: true }, noUrl: true },
                { tag: "Space presses no focused button", focus: "funcButton0", keys: [[Qt.Key_Space]],
                  after: { recording: true, page: 1 } },
                { tag: "Enter presses no focused button", focus: "applyButton", keys: [[Qt.Key_Return]],
                  after: { recording: true, busy: false } },
                { tag: "Tab moves no focus; it is where it was after STOP", focus: "funcButton0",
                  keys: [[Qt.Key_Tab], [Qt.Key_Tab], [Qt.Key_Down]], stop: true,
                  after: { recording: false, page: 1, focus: "funcButton0" } },
                { tag: "the focus on the macro list, which the recording dims, comes back to it", focus: "macroList",
                  keys: [[Qt.Key_Down]], stop: true, after: { recording: false, focus: "macroList" } },
                { tag: "Escape cancels a recording started by a click; the lines stay", focus: "funcButton1",
                  keys: [[Qt.Key_A], [Qt.Key_Escape]],
                  after: { recording: false, lines: kept, saves: 0, focus: "funcButton1" } },
                { tag: "Escape cancels with the focus on the scene itself", focus: "",
                  keys: [[Qt.Key_Escape]], after: { recording: false, lines: kept, saves: 0 } },
                { tag: "a click into the delay field does not take the keys", focus: "funcButton1",
                  click: ["pageMacro", "delayInput"], keys: [[Qt.Key_End], [Qt.Key_5]],
                  after: { recording: true, delay: "1000" } },
                { tag: "started by Enter: Tab stays on STOP", byKey: true, keys: [[Qt.Key_Tab]],
                  after: { recording: true, focus: "stopButton" } },
                { tag: "started by Enter: Space on STOP ends it", byKey: true, keys: [[Qt.Key_Space]],
                  after: { recording: false, focus: "recordButton" } },
            ]
        }
        function test_windowKeysWhileRecording(data) {
            if (data.byKey) {
                at(["pageMacro", "recordButton"]).forceActiveFocus()
                keyClick(Qt.Key_Return)
            } else {
                if (data.focus === "")
                    scene().forceActiveFocus()
                else
                    at([data.focus]).forceActiveFocus()
                mouseClick(at(["pageMacro", "recordButton"]))
            }
            verify(macroPage().isRecordStart, "recording")
            ctl.clear()
            if (data.click) {
                const field = at(data.click)
                mouseClick(field)
                tryVerify(function() { return !field.activeFocus }, 2000, "the field keeps the keys")
            }
            for (let i = 0; i < data.keys.length; ++i) {
                keyClick(data.keys[i][0], data.keys[i][1] || Qt.NoModifier)
                wait(0)
            }
            if (data.stop)
                mouseClick(at(["pageMacro", "stopButton"]))
            wait(0)
            const now = state()
            const seen = {}
            for (const field in data.after)
                seen[field] = now[field]
            compare(JSON.stringify(seen), JSON.stringify(data.after))
            if (data.noUrl)
                compare(ctl.calls, [])
        }

        // Keys typed anywhere reach the recording through the capture; Escape is none of
        // them: typed elsewhere it is left out, typed into the window it cancels.
        function test_captureRecordsAllButEscape() {
            mouseClick(at(["pageMacro", "recordButton"]))
            capture([[true, 41], [true, 4], [false, 4], [false, 41]])
            mouseClick(at(["pageMacro", "stopButton"]))
            compare(macroPage().allActions(), ["A    [Down]", "A      [Up]"])
            compare(view.calls.filter(c => c.startsWith("saveMacroIni")).length, 1)
        }

        // The mark shows while recording, in each skin's accent, with the lines so far;
        // a screen reader reads it with the count. It goes with the recording.
        function test_recordingMark_data() {
            return [
                { tag: "skin 1", skin: 0, accent: "#00e5ff" },
                { tag: "skin 2", skin: 1, accent: "#ff9a1f" },
            ]
        }
        function test_recordingMark(data) {
            settings.setSkin(data.skin)
            const mark = at(["pageMacro", "recordingMark"])
            verify(!mark.visible, "no mark before the recording")
            mouseClick(at(["pageMacro", "recordButton"]))
            verify(mark.visible, "the mark while recording")
            const label = at(["pageMacro", "recordingLabel"])
            const count = at(["pageMacro", "recordingCount"])
            compare(label.text, "RECORDING")
            verify(Qt.colorEqual(label.color, data.accent), "label " + label.color)
            verify(Qt.colorEqual(count.color, data.accent), "count " + count.color)
            compare(count.text, "0")
            compare(mark.Accessible.name, "RECORDING, 0 ACTIONS")
            capture([[true, 4], [false, 4], [true, 4]])
            compare(count.text, "3")
            compare(mark.Accessible.name, "RECORDING, 3 ACTIONS")
            // Inside the page, clear of the action list.
            const list = at(["pageMacro", "actionList"])
            verify(mark.y >= list.y + list.height, "below the list")
            verify(mark.y + mark.height <= macroPage().height, "inside the page")
            mouseClick(at(["pageMacro", "stopButton"]))
            verify(!mark.visible, "no mark after the recording")
        }
    }
}
