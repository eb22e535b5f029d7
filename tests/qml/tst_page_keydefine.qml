import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/R5"
import "fixtures/arrow_moves.js" as Moves
import R5Test

// The key definition page against a recording stand-in of the program: the key codes it
// builds for keys, media and macros, how it shows codes back, the key-matrix list it
// applies, the locked key 89, gaming mode, and dropping keys on the KEYBOARD box.
Item {
    id: root
    width: 1000
    height: 600

    // Keys: A (matrix 5), Fn (89, locked), a media-capable key (7), B (6) and C at slot 3.
    // 100 matrix slots, so most of them hold placeholders.
    readonly property var hwDef: [5, 100,
        10, 10, 1, "A", 5, 4,
        50, 10, 1, "Fn", 89, 0,
        90, 10, 1, "Vol", 7, 0x30e9,
        130, 10, 1, "B", 6, 5,
        170, 10, 1, "C", 3, 6]

    QtObject {
        id: view
        property var calls: []
        property int keyboardMode: 1
        // How the keyboard meets a mode set: it takes it, keeps its mode (refuses), or
        // answers no read at all (fails).
        property bool takesSet: true
        property bool answers: true
        // Stored key definitions by matrix id, as [low, high] pairs.
        property var stored: ({})
        property var macroFiles: ["Macro. 001.bin", "Macro. 002.bin", "Macro. 003.bin", "Loose.bin", "Broken.bin"]
        // [slot, run type]; two files share slot 3; Loose is bound to no slot; Broken has none.
        property var configs: ({ "Macro. 001": [3, 1], "Macro. 002": [3, 2], "Macro. 003": [9, 3], "Loose": [-1, 1] })

        function record(name, args) { view.calls.push({ name: name, args: args }) }
        function callsOf(name) { return view.calls.filter(function(c) { return c.name === name }) }

        function getKeydefine(m) { return view.stored[m] !== undefined ? view.stored[m] : [] }
        function ui_82H_GetKeyboardMode() { return view.keyboardMode }
        // As the program does: the set and its read-back run in the background, and the
        // answer comes to the page afterwards.
        function ui_02H_SetKeyboardMode(mode) {
            view.record("ui_02H_SetKeyboardMode", [mode])
            if (view.takesSet && view.answers)
                view.keyboardMode = mode
            Qt.callLater(function() { page.gameModeSwitched(mode, view.answers ? view.keyboardMode : -1) })
        }
        function ui_0C0DH_SetKeyMatrix(list) { view.record("ui_0C0DH_SetKeyMatrix", [list]) }
        function getMacroIniNames() { return view.macroFiles }
        function loadMacroIniConfig(name) { return view.configs[name] !== undefined ? view.configs[name] : [] }
        function setMacroIniConfig(name, cfg) { view.record("setMacroIniConfig", [name, cfg]) }
        function ui_10H_SetMacroKey(id, name) { view.record("ui_10H_SetMacroKey", [id, name]) }
        function playMedia_Index(i) { }
    }

    KeyCodeString {
        id: names
        Component.onCompleted: names.initUI(root.hwDef, ["A", "B", "C"], [4, 5, 6])
    }

    Page_Keydefine {
        id: page
    }
    // A page whose program found no hardware definition.
    Page_Keydefine {
        id: bare
        visible: false
    }
    // The installation's whole keyboard, for the arrow keys.
    Model_KeyDefine_R5 {
        id: fullBoard
        visible: false
    }
    SignalSpy {
        id: protectSpy
        target: Scene
        signalName: "protectUIRequested"
    }

    TestCase {
        id: tc
        name: "Page_Keydefine"
        when: windowShown

        function key(m) { return page.keyModel.getKey[m] }

        function init() {
            Scene.ui_View = view
            Scene.keyCodeString = names
            view.calls = []
            view.keyboardMode = 1
            view.takesSet = true
            view.answers = true
            Scene.animation_speed = 10
            view.stored = ({ 5: [4, 0], 7: ["233", "48"], 6: [5, 0], 3: [6, 0], 50: [2, 1], 89: [0, 0] })
            page.initUI(!page.keyModel.isBuilt, root.hwDef)
            page.keyModel.selectKey(5)
            page.keyCodeToUI(tc.key(5).keyCode)
            view.calls = []
        }

        function test_translated_labels() {
            var strings = []
            for (var i = 0; i < 80; ++i)
                strings.push("s" + i)
            Scene.globalSetting_stringList = strings
            page.translateStrings()
            var first = findChild(page, "firstMenu").mdItems
            compare([first.get(0).textX, first.get(1).textX, first.get(2).textX], ["s46", "s48", "s50"])
            var media = findChild(page, "mediaList").mdItems
            compare(media.count, 18)
            compare([media.get(0).textX, media.get(5).textX, media.get(17).textX], ["s56", "s61", "s73"])
            compare(findChild(page, "gameModeBox").chkStr, "s79")
            // Without a language the English names stay.
            Scene.globalSetting_stringList = []
            page.translateStrings()
            compare(first.get(1).textX, "MEDIA")
            compare(media.get(17).textX, "WWW FAVORITES")
        }

        function test_model_slots() {
            compare(page.keyModel.getKey.length, 100)
            compare(page.keyModel.keys.length, 5)
            compare(tc.key(5).label, "A")
            compare(tc.key(3).label, "C")
            // Every slot answers, and placeholders keep what the profile stored for them.
            compare(tc.key(0).matrix, -1)
            compare(tc.key(50).keyCode, 0x0102)
            compare(tc.key(99).keyCode, 0)
        }

        function test_stored_pairs_data() {
            return [
                { tag: "numbers", pair: [4, 0], code: 0x0004 },
                { tag: "texts", pair: ["233", "48"], code: 0x30e9 },
                { tag: "low byte only", pair: [300, 0], code: 0x002c },
                { tag: "high over a byte", pair: [1, 0x141], code: 0x4101 },
                { tag: "missing", pair: [], code: 0 },
                { tag: "not a number", pair: ["x", "y"], code: 0 }
            ]
        }
        function test_stored_pairs(data) {
            var s = view.stored
            s[6] = data.pair
            view.stored = s
            page.initUI(false, root.hwDef)
            compare(tc.key(6).keyCode, data.code)
        }

        function test_codes_shown_back_data() {
            return [
                { tag: "standard key", code: 0x0005, menu: 0, box: 5, media: -1, macro: -1 },
                { tag: "no function", code: 0, menu: 0, box: -1, media: -1, macro: -1 },
                { tag: "unnamed key", code: 0x0077, menu: 0, box: -1, media: -1, macro: -1 },
                { tag: "first media", code: 0x30b5, menu: 1, box: -1, media: 0, macro: -1 },
                { tag: "volume up", code: 0x30e9, menu: 1, box: -1, media: 5, macro: -1 },
                { tag: "last media", code: 0x322a, menu: 1, box: -1, media: 17, macro: -1 },
                { tag: "unlisted media usage", code: 0x3001, menu: 1, box: -1, media: -1, macro: -1 },
                { tag: "two macros on slot 3: the later", code: 0x4103, menu: 2, box: -1, media: -1, macro: 1 },
                { tag: "macro run type 3", code: 0x4309, menu: 2, box: -1, media: -1, macro: 2 },
                { tag: "macro slot nobody holds", code: 0x4107, menu: 2, box: -1, media: -1, macro: -1 },
                { tag: "other kind", code: 0x5004, menu: -1, box: -1, media: -1, macro: -1 },
                { tag: "kind 1", code: 0x1004, menu: -1, box: -1, media: -1, macro: -1 }
            ]
        }
        function test_codes_shown_back(data) {
            page.chooseFirstMenu(0)
            page.keyCodeToUI(data.code)
            compare(page.menuIndex, data.menu)
            if (data.menu === 0)
                compare(page.keyBoxCode, data.box)
            if (data.menu === 1)
                compare(page.mediaChoice, data.media)
            if (data.menu === 2)
                compare(page.macroChoice, data.macro)
        }

        // Every media entry gives its exact code, and the code shows the same entry again.
        function test_media_codes_data() {
            var codes = [0x30b5, 0x30b6, 0x30b7, 0x30cd, 0x30e2, 0x30e9, 0x30ea, 0x3183, 0x318a,
                         0x3192, 0x3194, 0x3221, 0x3223, 0x3224, 0x3225, 0x3226, 0x3227, 0x322a]
            var rows = []
            for (var i = 0; i < codes.length; ++i)
                rows.push({ tag: "entry " + i, index: i, code: codes[i] })
            return rows
        }
        function test_media_codes(data) {
            page.chooseFirstMenu(1)
            page.chooseMedia(data.index)
            compare(tc.key(5).keyCode, data.code)
            page.keyCodeToUI(tc.key(5).keyCode)
            compare(page.menuIndex, 1)
            compare(page.mediaChoice, data.index)
        }

        function test_macro_codes_data() {
            return [
                { tag: "slot 3 run type 1", index: 0, code: 0x4103, slot: 3, name: "Macro. 001", cfg: [3, 1] },
                // The option boxes choose the run type: the stored play mode does not.
                { tag: "stored repeat 2 still gives run type 1", index: 1, code: 0x4103, slot: 3, name: "Macro. 002", cfg: [3, 2] },
                { tag: "slot 9", index: 2, code: 0x4109, slot: 9, name: "Macro. 003", cfg: [9, 3] }
            ]
        }
        function test_macro_codes(data) {
            page.chooseFirstMenu(2)
            page.chooseMacro(data.index)
            compare(tc.key(5).keyCode, data.code)
            var cfg = view.callsOf("setMacroIniConfig")
            compare(cfg.length, 1)
            compare(cfg[0].args[0], data.name)
            compare(cfg[0].args[1], data.cfg)
            var dl = view.callsOf("ui_10H_SetMacroKey")
            compare(dl.length, 1)
            compare(dl[0].args, [data.slot, data.name])
        }

        function test_macro_without_slot_changes_nothing_data() {
            return [ { tag: "bound to no slot", index: 3 }, { tag: "no configuration", index: 4 } ]
        }
        function test_macro_without_slot_changes_nothing(data) {
            page.chooseFirstMenu(2)
            page.chooseMacro(data.index)
            compare(tc.key(5).keyCode, 4)
            compare(view.callsOf("ui_10H_SetMacroKey").length, 0)
            compare(view.callsOf("setMacroIniConfig").length, 0)
        }

        function test_apply_list() {
            page.chooseMedia(5)                 // A (5) -> VOLUME UP
            page.keyModel.selectKey(6)
            page.chooseMacro(2)                 // B (6) -> macro on slot 9
            page.keyModel.selectKey(3)
            page.clearKeyBox()                  // C (3) -> no function
            view.calls = []
            page.applyClicked()
            var sent = view.callsOf("ui_0C0DH_SetKeyMatrix")
            compare(sent.length, 1)
            var list = sent[0].args[0]
            compare(list.length, 200)
            compare([list[10], list[11]], [0xe9, 0x30])
            compare([list[12], list[13]], [0x09, 0x41])
            compare([list[6], list[7]], [0, 0])
            compare([list[14], list[15]], [0xe9, 0x30])   // the media key, untouched
            compare([list[100], list[101]], [2, 1])       // a placeholder keeps its stored code
            compare([list[178], list[179]], [0, 0])       // Fn
            compare([list[198], list[199]], [0, 0])
        }

        function test_apply_locks_the_scene() {
            protectSpy.clear()
            page.applyClicked()
            compare(protectSpy.count, 1)
            compare(protectSpy.signalArguments[0][0], 800)
        }

        function test_no_definition_sends_no_matrix() {
            bare.initUI(true, [])
            compare(bare.keyModel.getKey.length, 0)
            view.calls = []
            bare.pageApply()
            Scene.btnTotalApplyClicked()
            // Only the page with keys sent its matrix.
            compare(view.callsOf("ui_0C0DH_SetKeyMatrix").length, 1)
            compare(view.callsOf("ui_0C0DH_SetKeyMatrix")[0].args[0].length, 200)
        }

        function test_apply_with_macro_menu_downloads_again() {
            page.chooseFirstMenu(2)
            page.chooseMacro(0)
            view.calls = []
            page.applyClicked()
            compare(view.callsOf("ui_10H_SetMacroKey").length, 1)
            compare(view.callsOf("ui_0C0DH_SetKeyMatrix").length, 1)
        }

        function test_key_89_never_selectable() {
            var fn = page.keyModel.keys[1]
            compare(fn.matrix, 89)
            verify(!fn.enabled)
            mouseClick(fn)
            compare(page.keyModel.curKeyMatrix, 5)
            page.keyModel.selectKey(89)
            compare(page.keyModel.curKeyMatrix, 5)
            // Clicking another key does select it.
            mouseClick(page.keyModel.keys[3])
            compare(page.keyModel.curKeyMatrix, 6)
            compare(page.menuIndex, 0)
            compare(page.keyBoxCode, 5)
        }

        // The keyboard's one pointer area lights the frame of the key under the pointer
        // only, never the locked key's, and puts it out when the pointer leaves.
        function test_pointer_lights_the_key_under_it_data() {
            return [
                { tag: "on B", key: 3, lit: 3 },
                { tag: "on C", key: 4, lit: 4 },
                { tag: "on the locked key", key: 1, lit: -1 },
                { tag: "between two keys", key: -1, lit: -1 }
            ]
        }
        function test_pointer_lights_the_key_under_it(data) {
            var keys = page.keyModel.keys
            var frame = function(i) { return keys[i].children[1].opacity }
            if (data.key >= 0)
                mouseMove(keys[data.key], keys[data.key].width / 2, keys[data.key].height / 2)
            else
                mouseMove(page.keyModel, keys[0].x + keys[0].width + 2, keys[0].y + 5)
            for (var i = 0; i < keys.length; ++i)
                compare(keys[i].hovered, i === data.lit, "key " + i)
            if (data.lit >= 0)
                compare(frame(data.lit), 1.0)
            mouseMove(page, page.width - 5, page.height - 5)
            for (i = 0; i < keys.length; ++i)
                compare(keys[i].hovered, false, "key " + i + " after leaving")
            compare(frame(3), 0.0)
        }

        function test_gaming_mode_off_blocks_edits() {
            view.keyboardMode = 0
            page.initUI(false, root.hwDef)
            verify(!page.gameModeOn)
            var menuArea = findChild(page, "menuArea")
            verify(!menuArea.enabled)
            page.chooseFirstMenu(1)
            page.chooseMedia(3)
            page.chooseMacro(0)
            page.clearKeyBox()
            page.resetSelected()
            page.applyClicked()
            compare(tc.key(5).keyCode, 4)
            compare(page.menuIndex, 0)
            compare(view.callsOf("ui_0C0DH_SetKeyMatrix").length, 0)
            compare(view.callsOf("ui_10H_SetMacroKey").length, 0)
        }

        function test_gaming_box_switches_mode() {
            var box = findChild(page, "gameModeBox")
            verify(page.gameModeOn)
            mouseClick(box, 5, box.height / 2)
            verify(!page.gameModeOn)
            mouseClick(box, 5, box.height / 2)
            verify(page.gameModeOn)
            var sent = view.callsOf("ui_02H_SetKeyboardMode")
            compare(sent.length, 2)
            compare(sent[0].args, [0])
            compare(sent[1].args, [1])
        }

        function test_reset_one_and_all() {
            page.chooseMedia(0)
            page.keyModel.selectKey(6)
            page.chooseMedia(1)
            page.resetSelected()
            compare(tc.key(6).keyCode, 5)
            compare(tc.key(5).keyCode, 0x30b5)
            Scene.btnTotalResetClicked()
            compare(tc.key(5).keyCode, 4)
            compare(tc.key(7).keyCode, 0x30e9)
            compare(tc.key(50).keyCode, 0)    // placeholders have no default beyond 0
            Scene.btnTotalApplyClicked()
            compare(view.callsOf("ui_0C0DH_SetKeyMatrix").length, 1)
        }

        // Drags a key by the mouse and releases it at (x, y) of the page.
        function dragKey(keyItem, x, y) {
            var from = keyItem.mapToItem(page, keyItem.width / 2, keyItem.height / 2)
            mousePress(page, from.x, from.y)
            mouseMove(page, from.x + 10, from.y + 10)
            mouseMove(page, x, y)
            mouseRelease(page, x, y)
        }

        function test_drop_on_keyboard_box_data() {
            return [
                { tag: "standard key", key: 3, onBox: true, code: 5 },
                { tag: "media-capable key changes nothing", key: 2, onBox: true, code: 0x30b5 },
                { tag: "dropped beside the box", key: 3, onBox: false, code: 0x30b5 }
            ]
        }
        // The gaming-mode box shows what the keyboard reports after the set, and says so
        // when that is not what was asked.
        function test_gaming_box_shows_the_keyboard_data() {
            return [
                { tag: "off, taken", start: 1, takes: true, answers: true, on: false, note: "" },
                { tag: "on, taken", start: 0, takes: true, answers: true, on: true, note: "" },
                { tag: "off, refused", start: 1, takes: false, answers: true, on: true,
                  note: "The keyboard stayed in gaming mode." },
                { tag: "on, refused", start: 0, takes: false, answers: true, on: false,
                  note: "The keyboard stayed in standard mode." },
                { tag: "off, no answer", start: 1, takes: false, answers: false, on: true,
                  note: "The keyboard did not answer: its mode is unchanged." },
                { tag: "on, no answer", start: 0, takes: false, answers: false, on: false,
                  note: "The keyboard did not answer: its mode is unchanged." }
            ]
        }
        // The mode read in the background reaches the box when it arrives, but never
        // overrides a switch of the user's that the keyboard has not answered yet.
        function test_gaming_box_follows_a_later_read() {
            view.keyboardMode = 0
            page.initUI(false, root.hwDef)
            var box = findChild(page, "gameModeBox")
            verify(!box.isSelect)
            Scene.keyboardStatus = Object.assign({}, Scene.keyboardStatus, { keyboardMode: 1 })
            verify(box.isSelect)
            page.gameModeWanted = 0 // a switch to standard mode under way
            Scene.keyboardStatus = Object.assign({}, Scene.keyboardStatus, { keyboardMode: 2 })
            verify(box.isSelect)
            box.isSelect = false
            Scene.keyboardStatus = Object.assign({}, Scene.keyboardStatus, { keyboardMode: 1 })
            verify(!box.isSelect)
            page.gameModeWanted = -1
            Scene.keyboardStatus = Object.assign({}, Scene.keyboardStatus, { keyboardMode: -1 })
            verify(!box.isSelect) // no answer tells nothing
        }
        function test_gaming_box_shows_the_keyboard(data) {
            view.keyboardMode = data.start
            page.initUI(false, root.hwDef)
            view.takesSet = data.takes
            view.answers = data.answers
            var box = findChild(page, "gameModeBox")
            mouseClick(box, 5, box.height / 2)
            compare(view.callsOf("ui_02H_SetKeyboardMode").length, 1)
            compare(view.callsOf("ui_02H_SetKeyboardMode")[0].args, [data.start ? 0 : 1])
            // Until the keyboard answers, the box shows the click.
            compare(box.isSelect, !data.start)
            tryCompare(page, "gameModeWanted", -1)
            compare(box.isSelect, data.on)
            compare(page.gameModeOn, data.on)
            // The menus follow what the keyboard holds, not the click.
            compare(findChild(page, "menuArea").enabled, data.on)
            var note = findChild(page, "gameModeNote")
            compare(note.text, data.note)
            compare(note.visible, data.note !== "")
            // A profile read again shows the keyboard's mode and clears the note.
            page.initUI(false, root.hwDef)
            compare(note.text, "")
        }

        // Opens a list button and clicks its row `row`.
        function clickRow(listButton, row) {
            mouseClick(listButton, 20, listButton.height / 2)
            tryCompare(listButton, "isSelect", true)
            var rowItem = findChild(listButton, "fileList").lvItems.itemAtIndex(row)
            verify(rowItem !== null)
            mouseClick(rowItem, 20, 10)
            tryCompare(listButton, "isSelect", false)
        }
        function barText(listButton) { return findChild(listButton, "barText").text }

        // A second click on the chosen entry deselects it in the list: the key keeps the
        // code it has, the list shows that entry again, and apply sends that code (and,
        // for a macro, downloads that macro: the one the key holds).
        function test_deselected_entry_keeps_the_key_data() {
            return [
                { tag: "media", menu: 1, list: "mediaList", row: 5, code: 0x30e9, text: "VOLUME UP", downloads: 0 },
                { tag: "macro", menu: 2, list: "macroList", row: 2, code: 0x4109, text: "Macro. 003", downloads: 1 }
            ]
        }
        function test_deselected_entry_keeps_the_key(data) {
            var first = findChild(page, "firstMenu")
            mouseClick(first, 20, first.height / 2)
            tryCompare(first, "isSelect", true)
            mouseClick(findChild(first, "row" + data.menu))
            tryCompare(first, "isSelect", false)
            compare(page.menuIndex, data.menu)
            var list = findChild(page, data.list)
            tc.clickRow(list, data.row)
            compare(tc.key(5).keyCode, data.code)
            view.calls = []
            tc.clickRow(list, data.row)          // the same entry again: deselected
            compare(tc.key(5).keyCode, data.code)
            compare(page.menuIndex, data.menu)
            compare(list.getCurIndex(), data.row)
            compare(tc.barText(list), data.text)
            compare(view.callsOf("ui_10H_SetMacroKey").length, 0)
            mouseClick(findChild(page, "applyButton"))
            var sent = view.callsOf("ui_0C0DH_SetKeyMatrix")
            compare(sent.length, 1)
            compare([sent[0].args[0][10], sent[0].args[0][11]], [data.code & 0xFF, data.code >> 8])
            var dl = view.callsOf("ui_10H_SetMacroKey")
            compare(dl.length, data.downloads)
            if (data.downloads > 0)
                compare(dl[0].args, [9, "Macro. 003"])
        }

        // While gaming mode is off the page says why the menus are dimmed; ticking the box
        // takes the note away, unticking brings it back.
        function test_gaming_mode_off_says_why() {
            view.keyboardMode = 0
            page.initUI(false, root.hwDef)
            var hint = findChild(page, "gameModeHint")
            verify(hint.visible)
            compare(hint.text, "Tick GAMING MODE to remap keys: the menus above work in gaming mode only.")
            var box = findChild(page, "gameModeBox")
            mouseClick(box, 5, box.height / 2)
            tryCompare(page, "gameModeOn", true)
            verify(!hint.visible)
            mouseClick(box, 5, box.height / 2)
            tryCompare(page, "gameModeOn", false)
            verify(hint.visible)
        }

        // A key remapped by clicks shows its new function on its face and in the list below
        // the keyboard; RESET THIS KEY takes both away.
        function test_remapped_key_shows_its_function_data() {
            return [
                { tag: "media", menu: 1, list: "mediaList", row: 4, face: "MUTE", entry: "B \u2192 MUTE" },
                { tag: "macro", menu: 2, list: "macroList", row: 2, face: "M10", entry: "B \u2192 macro in slot 10" },
                { tag: "no function", menu: 0, list: "", row: -1, face: "none", entry: "B \u2192 none" }
            ]
        }
        function test_remapped_key_shows_its_function(data) {
            var b = page.keyModel.keys[3]
            compare(b.label, "B")
            var face = findChild(b, "keyAssigned")
            var title = findChild(page, "remappedTitle")
            var list = findChild(page, "remappedText")
            verify(!face.visible)
            compare(title.text, "No key is remapped.")
            mouseClick(b)
            compare(page.keyModel.curKeyMatrix, 6)
            var first = findChild(page, "firstMenu")
            mouseClick(first, 20, first.height / 2)
            tryCompare(first, "isSelect", true)
            mouseClick(findChild(first, "row" + data.menu))
            tryCompare(first, "isSelect", false)
            if (data.list !== "")
                tc.clickRow(findChild(page, data.list), data.row)
            else
                mouseClick(findChild(page, "keyBox"))
            verify(!b.isDefault)
            verify(face.visible)
            compare(face.text, data.face)
            compare(title.text, "REMAPPED KEYS (1)")
            verify(list.visible)
            compare(list.text, data.entry)
            mouseClick(findChild(page, "resetButton"))
            verify(b.isDefault)
            verify(!face.visible)
            compare(title.text, "No key is remapped.")
        }

        function test_drop_on_keyboard_box(data) {
            page.chooseMedia(0)
            page.chooseFirstMenu(0)
            tc.key(5).keyCode = 0x30b5
            var box = findChild(page, "keyBox")
            verify(box.visible)
            var p = box.mapToItem(page, box.width / 2, box.height / 2)
            tc.dragKey(page.keyModel.keys[data.key], p.x, data.onBox ? p.y : p.y + 60)
            compare(tc.key(5).keyCode, data.code)
            compare(page.keyModel.curKeyMatrix, 5)
        }

        // From each key of the table an arrow goes to the key beside in that direction: the
        // row above or below by horizontal overlap, then centre, and along a row.
        function test_arrows_move_to_the_nearest_key_data() {
            return Moves.rows.concat(Moves.key).map(function(m) {
                return { tag: m[0] + " " + m[1] + " -> " + (m[2] !== "" ? m[2] : "stays"),
                         from: m[0], arrow: m[1], to: m[2] }
            })
        }
        function test_arrows_move_to_the_nearest_key(data) {
            if (!fullBoard.isBuilt)
                fullBoard.build(LayoutFile.hwDef())
            tryVerify(function() { return fullBoard.isBuilt })
            fullBoard.visible = true
            const keys = fullBoard.keys
            const label = function(k) { return k.label }
            const from = keys.find(function(k) { return Moves.nameOf(keys, k, label) === data.from })
            verify(from, data.from)
            from.forceActiveFocus()
            verify(from.activeFocus)
            keyClick(Moves.arrow(data.arrow))
            const now = fullBoard.Window.activeFocusItem
            verify(keys.indexOf(now) >= 0, "the focus stays on the keyboard")
            compare(Moves.nameOf(keys, now, label), data.to !== "" ? data.to : data.from)
            fullBoard.visible = false
        }
    }
}
