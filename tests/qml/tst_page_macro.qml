import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/R5"

// The macro page against an in-memory macro library: recording from the key capture,
// line edits (cut, copy, paste, delete), hand-added keys, mouse buttons and delays,
// refused saves, import into the open macro and renaming in place.
Item {
    id: root
    width: 1000
    height: 600

    QtObject {
        id: view
        property var calls: []
        // name -> action lines; a name missing here has no file.
        property var files: ({})
        property bool refuseSaves: false
        // Lines that an import brings.
        property var importLines: ["9   [Delay]"]

        function record(name, args) { view.calls.push({ name: name, args: args }) }
        function callsOf(name) { return view.calls.filter(function(c) { return c.name === name }) }
        function names() { return Object.keys(view.files).sort() }

        function getMacroIniNames() { return view.names().map(function(n) { return n + ".bin" }) }
        function loadMacroIni(name) { return view.files[name] !== undefined ? view.files[name].slice() : [] }
        function saveMacroIni(name, lines) {
            view.record("saveMacroIni", [name, lines])
            if (view.refuseSaves || view.files[name] === undefined)
                return false
            view.files[name] = lines.slice()
            return true
        }
        property string nextName: ""
        function createMacroIni() {
            if (view.nextName !== "")
                view.files[view.nextName] = []
            return view.nextName
        }
        function deleteMacroIni(name) {
            if (view.files[name] === undefined)
                return false
            delete view.files[name]
            return true
        }
        function loadMacroIniFromFile(name) {
            view.record("loadMacroIniFromFile", [name])
            if (view.files[name] !== undefined)
                view.files[name] = view.importLines.slice()
        }
        function initMacroIni(slots) {
            view.record("initMacroIni", [slots])
            for (var i = 1; i <= slots; ++i)
                view.files["Macro. " + ("00" + i).slice(-3)] = []
        }
        function saveMacroIniToFile(name) { view.record("saveMacroIniToFile", [name]) }
        function renameMacroIniFile(oldName, newName) {
            view.record("renameMacroIniFile", [oldName, newName])
            if (view.files[oldName] === undefined || view.files[newName] !== undefined)
                return
            view.files[newName] = view.files[oldName]
            delete view.files[oldName]
        }
        // Like the program's library: why a rename is refused.
        property bool failRenames: false
        function renameMacro(oldName, newName) {
            if (view.files[newName] !== undefined) {
                view.record("renameMacroIniFile", [oldName, newName])
                return "taken"
            }
            if (newName.indexOf("/") >= 0)
                return "badName"
            if (newName.length > 12)
                return "tooLong"
            if (view.failRenames)
                return "failed"
            view.renameMacroIniFile(oldName, newName)
            return ""
        }
        function playMedia_Index(i) { }
    }

    KeyCodeString {
        id: keyNames
        Component.onCompleted: keyNames.initUI([], ["A", "B", "Space", "MS-L", "MS-R", "MS-M", "MS-B4", "MS-B5"],
                                               [4, 5, 0x2c, 0xf0, 0xf1, 0xf2, 0xf3, 0xf4])
    }

    Page_Macro {
        id: page
    }
    // The scene's own dialog, as main.qml has it.
    PromptDialog {
        id: prompt
    }

    TestCase {
        id: tc
        name: "Page_Macro"
        when: windowShown

        readonly property string l0: "A    [Down]"
        readonly property string l1: "A      [Up]"
        readonly property string l2: "50   [Delay]"

        function init() {
            Scene.ui_View = view
            Scene.keyCodeString = keyNames
            while (prompt.open)
                prompt.choose(0)
            view.calls = []
            view.refuseSaves = false
            view.failRenames = false
            view.files = ({ "Macro. 001": [tc.l0, tc.l1, tc.l2], "Macro. 002": [], "Other": ["B    [Down]"] })
            page.stopRecord()
            page.scrapbook = ""
            findChild(page, "delayInput").text = "1000"
            page.initUI()
            page.selectMacro(0)
            view.calls = []
        }

        function shown() {
            var out = []
            for (var i = 0; i < page.actionModel.count; ++i) {
                var row = page.actionModel.get(i)
                out.push(row.textX + row.textR)
            }
            return out
        }
        function select(i) { findChild(page, "actionList").lvItems.currentIndex = i }
        function lastSaved() {
            var s = view.callsOf("saveMacroIni")
            return s.length > 0 ? s[s.length - 1].args[1] : null
        }

        function test_translated_menu() {
            var strings = []
            for (var i = 0; i < 115; ++i)
                strings.push("s" + i)
            Scene.globalSetting_stringList = strings
            page.translateStrings()
            compare(page.menuLabels, ["s84", "s85", "s112", "s78"])
            Scene.globalSetting_stringList = []
            page.translateStrings()
            compare(page.menuLabels, ["LOAD", "SAVE", "RENAME", "CANCEL"])
        }

        // Texts drawn under item by every descendant of that objectName, in tree order.
        function drawn(item, objectName) {
            var out = []
            var walk = function(it) {
                if (it.objectName === objectName && it.visible)
                    out.push(it.text)
                for (var i = 0; i < it.children.length; ++i)
                    walk(it.children[i])
            }
            walk(item)
            return out
        }

        // In Chinese the hand-editing boxes and the recorded lines speak Chinese; the
        // macro file keeps the English commands it has always held.
        function test_chinese_screen_data() {
            var zh = {}
            zh[47] = "鼠标"; zh[51] = "左键"; zh[52] = "右键"; zh[53] = "中键"; zh[74] = "按键"
            zh[480] = "后退键"; zh[481] = "前进键"; zh[482] = "按任意键"; zh[483] = "延时"
            zh[484] = "毫秒"; zh[485] = "按下"; zh[486] = "松开"; zh[487] = "延时"
            return [
                { tag: "Chinese", strings: zh,
                  mouse: ["鼠标【 左键 】", "鼠标【 右键 】", "鼠标【 中键 】", "鼠标【 后退键 】", "鼠标【 前进键 】"],
                  capture: "按键【 按任意键 】", delay: ["延时【 ", " 】毫秒"],
                  commands: ["[按下]", "[松开]", "[延时]", "[按下]", "[松开]"] },
                { tag: "English", strings: {},
                  mouse: ["MOUSE【 LEFT 】", "MOUSE【 RIGHT 】", "MOUSE【 MIDDLE 】", "MOUSE【 BACKWARD 】", "MOUSE【 FORWARD 】"],
                  capture: "KEY【 PRESS ANY 】", delay: ["DELAY【 ", " 】ms"],
                  commands: ["[Down]", "[Up]", "[Delay]", "[Down]", "[Up]"] },
            ]
        }
        function test_chinese_screen(data) {
            var table = []
            for (var i = 0; i <= 490; ++i)
                table.push(data.strings[i] !== undefined ? data.strings[i] : "")
            Scene.globalSetting_stringList = table
            page.translateStrings() // as the scene does when a language is chosen
            var mouseMenu = findChild(page, "mouseMenu")
            mouseClick(mouseMenu, 20, 10)
            tryCompare(findChild(mouseMenu, "slide"), "isOpen", true)
            var rows = []
            for (var r = 0; r < 5; ++r)
                rows.push(findChild(mouseMenu, "row" + r).textX)
            compare(rows, data.mouse)
            mouseClick(findChild(mouseMenu, "row0"), 20, 10)
            compare(mouseMenu.currentText(), data.mouse[0])
            tryCompare(findChild(mouseMenu, "slide"), "shown", false)
            compare(findChild(page, "keyCapture").text, data.capture)
            compare([tc.drawn(page, "delayLabel")[0], tc.drawn(page, "delayUnit")[0]], data.delay)
            // The shown lines: those of the file, then a mouse button added with its button.
            tc.select(-1)
            mouseClick(findChild(page, "addMouseButton"), 10, 10)
            var actionList = findChild(page, "actionList")
            tryVerify(function() { return tc.drawn(actionList, "rightText").length === 5 })
            compare(tc.drawn(actionList, "rightText"), data.commands)
            compare(view.files["Macro. 001"], [tc.l0, tc.l1, tc.l2, "MS-L    [Down]", "MS-L      [Up]"])
            Scene.globalSetting_stringList = []
            page.translateStrings()
        }

        function test_add_macro_data() {
            return [
                { tag: "made", name: "Macro. 004", count: 4, selected: "Macro. 004" },
                { tag: "refused", name: "", count: 3, selected: "Macro. 001" }
            ]
        }
        function test_add_macro(data) {
            view.nextName = data.name
            page.addMacro()
            view.nextName = ""
            compare(page.macroModel.count, data.count)
            compare(page.macroModel.get(page.macroIndex).textX, data.selected)
        }

        function test_delete_macro() {
            page.selectMacro(1)
            page.deleteMacro()
            compare(page.macroModel.count, 2)
            compare(page.macroIndex, -1)
            compare(page.actionModel.count, 0)
            verify(view.files["Macro. 002"] === undefined)
            // A file the library cannot remove stays listed.
            page.selectMacro(1)
            delete view.files["Other"]
            page.deleteMacro()
            compare(page.macroModel.count, 2)
        }

        function test_lists() {
            compare(page.macroModel.count, 3)
            compare(page.macroModel.get(0).textX, "Macro. 001")
            compare(page.macroModel.get(2).textX, "Other")
            // Value left, the 10-character command right.
            compare(page.actionModel.get(2).textX, "50")
            compare(page.actionModel.get(2).textR, "   [Delay]")
            compare(tc.shown(), [tc.l0, tc.l1, tc.l2])
            page.selectMacro(-1)
            compare(page.actionModel.count, 0)
        }

        function test_recording() {
            page.startRecord()
            verify(page.isRecordStart)
            compare(page.actionModel.count, 0)
            verify(!findChild(page, "macroList").enabled)
            page.detectKeyboard(true, 4)
            page.detectKeyboard(true, 0x99)     // no name: not recorded
            page.detectKeyboard(true, 0x2c)
            page.detectKeyboard(false, 4)
            page.detectKeyboard(false, 0x2c)
            page.stopRecord()
            var expected = ["A    [Down]", "Space    [Down]", "A      [Up]", "Space      [Up]"]
            compare(tc.shown(), expected)
            compare(view.files["Macro. 001"], expected)
            compare(view.callsOf("saveMacroIni").length, 1)
            verify(findChild(page, "macroList").enabled)
            // Keys after the stop are not recorded.
            page.detectKeyboard(true, 5)
            compare(page.actionModel.count, 4)
        }

        function test_first_run_fills_an_empty_library_data() {
            return [
                { tag: "empty library", files: {}, calls: 1, count: 16 },
                { tag: "a library with files is left alone", files: { "Mine": [] }, calls: 0, count: 1 }
            ]
        }
        function test_first_run_fills_an_empty_library(data) {
            view.files = data.files
            view.calls = []
            page.initUI()
            compare(view.callsOf("initMacroIni").length, data.calls)
            if (data.calls > 0)
                compare(view.callsOf("initMacroIni")[0].args, [16])
            compare(page.macroModel.count, data.count)
        }

        function test_hiding_the_page_stops_recording() {
            page.startRecord()
            page.detectKeyboard(true, 4)
            page.visible = false
            verify(!page.isRecordStart)
            page.detectKeyboard(false, 4)
            page.visible = true
            // The key still held at the stop is released by the macro itself.
            compare(tc.shown(), ["A    [Down]", "A      [Up]"])
            compare(view.files["Macro. 001"], ["A    [Down]", "A      [Up]"])
        }

        // Keys still held when recording stops get their release at the end, in the order
        // they were pressed; released keys and lone releases are left as they are.
        function test_stop_releases_held_keys_data() {
            return [
                { tag: "nothing held", keys: [[true, 4], [false, 4]], added: [] },
                { tag: "one held", keys: [[true, 4], [true, 5], [false, 4]], added: ["B      [Up]"] },
                { tag: "two held, in press order", keys: [[true, 5], [true, 4]],
                  added: ["B      [Up]", "A      [Up]"] },
                { tag: "pressed again after release", keys: [[true, 4], [false, 4], [true, 4]],
                  added: ["A      [Up]"] },
                { tag: "a release without its press", keys: [[false, 4]], added: [] }
            ]
        }
        function test_stop_releases_held_keys(data) {
            page.startRecord()
            for (var i = 0; i < data.keys.length; ++i)
                page.detectKeyboard(data.keys[i][0], data.keys[i][1])
            var recorded = tc.shown()
            page.stopRecord()
            compare(tc.shown(), recorded.concat(data.added))
            compare(view.files["Macro. 001"], recorded.concat(data.added))
        }

        function test_record_needs_a_macro() {
            page.selectMacro(-1)
            page.startRecord()
            verify(!page.isRecordStart)
        }

        function test_refused_save_empties_the_list_data() {
            return [
                { tag: "stop recording", edit: function() { page.startRecord(); page.detectKeyboard(true, 4); page.stopRecord() } },
                { tag: "add a delay", edit: function() { page.addDelay() } },
                { tag: "delete a line", edit: function() { tc.select(0); page.deleteLine() } }
            ]
        }
        function test_refused_save_empties_the_list(data) {
            view.refuseSaves = true
            data.edit()
            compare(page.actionModel.count, 0)
            compare(view.callsOf("saveMacroIni").length, 1)
        }

        // Each step: [action, row to select first (-1 none)]; the result is the list shown
        // and saved at the end.
        function test_line_edits_data() {
            var L0 = "A    [Down]", L1 = "A      [Up]", L2 = "50   [Delay]"
            return [
                { tag: "cut pastes once", steps: [["cut", 1], ["paste", -1], ["paste", -1]], lines: [L0, L2, L1] },
                { tag: "copy pastes many", steps: [["copy", 0], ["paste", -1], ["paste", -1]], lines: [L0, L1, L2, L0, L0] },
                { tag: "paste goes before the selected line", steps: [["copy", 2], ["paste", 0]], lines: [L2, L0, L1, L2] },
                { tag: "cut then paste before", steps: [["cut", 0], ["paste", 1]], lines: [L1, L0, L2] },
                { tag: "delete", steps: [["delete", 1]], lines: [L0, L2] },
                { tag: "nothing selected deletes nothing", steps: [["delete", -1], ["cut", -1], ["paste", -1]], lines: [L0, L1, L2] },
                { tag: "a copy after a cut is unlimited", steps: [["cut", 2], ["copy", 0], ["paste", -1], ["paste", -1]], lines: [L0, L1, L0, L0] }
            ]
        }
        function test_line_edits(data) {
            for (var i = 0; i < data.steps.length; ++i) {
                tc.select(data.steps[i][1])
                var act = data.steps[i][0]
                if (act === "cut") page.cutLine()
                else if (act === "copy") page.copyLine()
                else if (act === "paste") page.pasteLine()
                else page.deleteLine()
            }
            compare(tc.shown(), data.lines)
            compare(view.files["Macro. 001"], data.lines)
        }

        function test_paste_button_state() {
            var paste = findChild(page, "pasteButton")
            verify(!paste.enabled)
            tc.select(0)
            page.cutLine()
            verify(paste.enabled)
            page.pasteLine()
            verify(!paste.enabled)
        }

        function test_delay_data() {
            return [
                { tag: "default", text: null, value: "1000" },
                { tag: "3 becomes 10", text: "3", value: "10" },
                { tag: "0 becomes 10", text: "0", value: "10" },
                { tag: "empty becomes 10", text: "", value: "10" },
                { tag: "10", text: "10", value: "10" },
                { tag: "largest", text: "65535", value: "65535" },
                { tag: "above the largest is capped", text: "99999", value: "65535" },
                { tag: "not a number", text: "abc", value: "10" }
            ]
        }
        function test_delay(data) {
            var input = findChild(page, "delayInput")
            input.text = data.text === null ? "1000" : data.text
            page.addDelay()
            var lines = tc.shown()
            compare(lines[lines.length - 1], data.value + "   [Delay]")
            compare(input.text, data.value)
            compare(view.files["Macro. 001"], lines)
        }

        function test_delay_typed_and_entered() {
            var input = findChild(page, "delayInput")
            input.text = ""
            input.forceActiveFocus()
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_Return)
            compare(input.text, "10")
            tc.select(0)
            page.addDelay()
            compare(tc.shown()[0], "10   [Delay]")
            // The selection stays on the line it was on.
            compare(page.actionIndex, 1)
        }

        function test_mouse_buttons_data() {
            return [
                { tag: "left", index: 0, name: "MS-L" },
                { tag: "right", index: 1, name: "MS-R" },
                { tag: "middle", index: 2, name: "MS-M" },
                { tag: "backward", index: 3, name: "MS-B4" },
                { tag: "forward", index: 4, name: "MS-B5" }
            ]
        }
        function test_mouse_buttons(data) {
            findChild(page, "mouseMenu").setCurIndex(data.index)
            tc.select(1)
            page.addMouseButton()
            compare(tc.shown(), [tc.l0, data.name + "    [Down]", data.name + "      [Up]", tc.l1, tc.l2])
            compare(view.files["Macro. 001"], tc.shown())
            findChild(page, "mouseMenu").setCurIndex(0)
        }

        function test_captured_key() {
            var capture = findChild(page, "keyCapture")
            capture.setKeycodeUSB(5)
            page.addCapturedKey()
            compare(tc.shown(), [tc.l0, tc.l1, tc.l2, "B    [Down]", "B      [Up]"])
            // A code without a name adds nothing.
            capture.setKeycodeUSB(0x99)
            page.addCapturedKey()
            compare(page.actionModel.count, 5)
        }

        function test_import_into_the_open_macro() {
            page.menuChosen(-1)          // nothing open: no effect
            page.openMenu(0)
            page.menuChosen(0)
            compare(view.callsOf("loadMacroIniFromFile").length, 1)
            compare(tc.shown(), view.importLines)
            // Importing into another macro leaves the open one's lines on screen.
            page.openMenu(2)
            page.menuChosen(0)
            compare(view.files["Other"], view.importLines)
            compare(page.macroIndex, 0)
        }

        function test_rename_data() {
            return [
                { tag: "another macro renamed", from: "Other", to: "Abc", list: ["Abc", "Macro. 001", "Macro. 002"], selected: "Macro. 001", calls: 1 },
                { tag: "renamed", to: "Zed", list: ["Macro. 002", "Other", "Zed"], selected: "Zed", calls: 1 },
                { tag: "refused by the library", to: "Other", list: ["Macro. 001", "Macro. 002", "Other"], selected: "Macro. 001", calls: 1 },
                { tag: "unchanged", to: "Macro. 001", list: ["Macro. 001", "Macro. 002", "Other"], selected: "Macro. 001", calls: 0 }
            ]
        }
        function test_rename(data) {
            page.renameMacro(data.from === undefined ? "Macro. 001" : data.from, data.to)
            var list = []
            for (var i = 0; i < page.macroModel.count; ++i)
                list.push(page.macroModel.get(i).textX)
            compare(list, data.list)
            compare(page.macroModel.get(page.macroIndex).textX, data.selected)
            compare(view.callsOf("renameMacroIniFile").length, data.calls)
            // Edits reach the file under the name it has now.
            page.addDelay()
            compare(view.files[data.selected].length, 4)
            compare(view.files[data.selected][3], "1000   [Delay]")
        }

        function test_rename_without_enter_renames_nothing() {
            var list = findChild(page, "macroList")
            page.openMenu(1)
            page.menuChosen(2)
            wait(50)
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Y)
            // Clicking elsewhere ends the edit without Enter.
            findChild(page, "delayInput").forceActiveFocus()
            wait(50)
            compare(view.callsOf("renameMacroIniFile").length, 0)
            compare(page.macroModel.get(1).textX, "Macro. 002")
            verify(view.files["Macro. 002"] !== undefined)
        }

        function test_rename_with_enter() {
            page.openMenu(1)
            page.menuChosen(2)
            wait(50)
            keyClick(Qt.Key_Q)
            keyClick(Qt.Key_Return)
            wait(50)
            var r = view.callsOf("renameMacroIniFile")
            compare(r.length, 1)
            compare(r[0].args, ["Macro. 002", "q"])
            verify(view.files["q"] !== undefined)
        }
    
        // Lines shorter than the 10-character command field (an imported file's missing
        // entries read as "0") stay exactly as they are through an edit made by a click.
        function test_short_lines_round_trip_data() {
            return [
                { tag: "a zero", lines: ["0"] },
                { tag: "zeros between lines", lines: ["0", tc.l0, "0", "0", tc.l1] },
                { tag: "nine characters", lines: ["123456789", tc.l2] },
                { tag: "an empty line", lines: ["", tc.l0] }
            ]
        }
        function test_short_lines_round_trip(data) {
            view.files["Macro. 002"] = data.lines.slice()
            var list = findChild(page, "macroList")
            mouseClick(list.lvItems.itemAtIndex(1), 20, 10)
            compare(page.macroIndex, 1)
            compare(tc.shown(), data.lines)
            var add = findChild(page, "addDelayButton")
            mouseClick(add)
            mouseClick(add)
            var expected = data.lines.concat(["1000   [Delay]", "1000   [Delay]"])
            compare(view.files["Macro. 002"], expected)
            // Read back from the file, the lines show as before.
            mouseClick(list.lvItems.itemAtIndex(1), 20, 10)   // deselect
            mouseClick(list.lvItems.itemAtIndex(1), 20, 10)
            compare(tc.shown(), expected)
        }

        // Recording with no key typed changes nothing: the macro keeps its lines, on
        // screen and in its file, however the recording ends.
        function test_empty_recording_keeps_the_macro_data() {
            return [
                { tag: "stop clicked", end: function() { mouseClick(findChild(page, "stopButton")) } },
                { tag: "page left", end: function() { page.visible = false; page.visible = true } },
                { tag: "page locked", end: function() { page.enabled = false; page.enabled = true } }
            ]
        }
        function test_empty_recording_keeps_the_macro(data) {
            mouseClick(findChild(page, "recordButton"))
            verify(page.isRecordStart)
            compare(page.actionModel.count, 0)
            data.end()
            verify(!page.isRecordStart)
            compare(view.callsOf("saveMacroIni").length, 0)
            compare(tc.shown(), [tc.l0, tc.l1, tc.l2])
            compare(view.files["Macro. 001"], [tc.l0, tc.l1, tc.l2])
        }

        // A locked page (the settings panel open over it) stops the recording: what was
        // typed so far is kept, and keys typed afterwards are not recorded.
        function test_locking_the_page_stops_recording() {
            mouseClick(findChild(page, "recordButton"))
            page.detectKeyboard(true, 4)
            page.enabled = false
            verify(!page.isRecordStart)
            page.detectKeyboard(true, 5)
            page.enabled = true
            compare(view.files["Macro. 001"], ["A    [Down]", "A      [Up]"])
        }

        // The right-click menu closes on Escape and on a press anywhere outside it, which
        // then chooses nothing; a press on an entry still reaches it.
        function test_menu_dismissed_data() {
            return [
                { tag: "escape", how: "escape" },
                { tag: "press on another macro", how: "row" },
                { tag: "press far outside the page", how: "outside" },
            ]
        }
        function test_menu_dismissed(data) {
            var list = findChild(page, "macroList")
            var menu = findChild(page, "contextMenu")
            mouseClick(list.lvItems.itemAtIndex(1), 20, 10, Qt.RightButton)
            tryCompare(menu, "opacity", 1)
            var current = list.lvItems.currentIndex
            if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.how === "row")
                mouseClick(list.lvItems.itemAtIndex(0), 20, 10)
            else
                mouseClick(root, root.width - 2, root.height - 2)
            tryCompare(menu, "opacity", 0)
            compare(list.lvItems.currentIndex, current)
            compare(page.macroModel.get(1).textX, "Macro. 002")
        }

        // A refused rename says why in the scene's dialog, and the old name stays.
        function test_refused_rename_says_why_data() {
            return [
                { tag: "taken", typed: "Other", text: "A macro named \"Other\" exists already." },
                { tag: "bad character", typed: "a/b", text: "\"a/b\" cannot be a macro name: it may not hold / or \\, nor be . or .." },
                { tag: "too long", typed: "abcdefghijklm", text: "\"abcdefghijklm\" is too long for a macro name." },
                { tag: "failed", typed: "ok", fail: true, text: "The macro file could not be renamed; it keeps its name." }
            ]
        }
        function test_refused_rename_says_why(data) {
            view.failRenames = !!data.fail
            var list = findChild(page, "macroList")
            mouseClick(list.lvItems.itemAtIndex(1), 20, 10, Qt.RightButton)
            var menu = findChild(page, "contextMenu")
            tryCompare(menu, "opacity", 1)
            mouseClick(menu.children[2])                      // RENAME
            wait(50)
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            keyClick(Qt.Key_Return)
            verify(prompt.open)
            compare(findChild(prompt, "promptTitle").text, "Cannot rename")
            compare(findChild(prompt, "promptText").text, data.text)
            mouseClick(findChild(prompt, "promptButton0"))
            verify(!prompt.open)
            compare(page.macroModel.get(1).textX, "Macro. 002")
            verify(view.files["Macro. 002"] !== undefined)
        }
}
}
