import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"
import "fixtures"

// Details of the whole scene a user meets by clicks and keys: the profile menu beside the
// bar, a key's hover frame after the KEY page was left, the backlighting speed slider at
// its lowest, a refused rename of a long name, the AUTO page's empty window list and its
// ADD label, and the keyboard's layout on the start screen and the status line.
Item {
    id: top
    width: 1000
    height: 600

    RecordingView {
        id: view
        hwDef: [2, 128, 10, 20, 1, "Esc", 0, 41, 58, 20, 1, "A", 89, 4]
        usbStr: ["A", "Esc"]
        usbCode: ["4", "41"]
        maxProfile: 10
        currentProfile: 0
        property var macroFiles: ({ "Macro1": ["A    [Down]", "A      [Up]"] })
        property var status: ({ state: "connected", model: "R5-UDOROVIV", firmware: "01.02", layoutMode: 0,
                                keyboardMode: 0, profile: 0 })
        property var ledType: [0x02, 63, 4, 0, 7, 0xE0, 0x3C]
        property string renameRefusal: ""
        property var autoState: ({ enabled: false, rules: [], defaultProfile: 0, problems: [], path: "/tmp/r" })
        property var apps: []
        property var savedRules: []
        function getKeydefine(i) { view.note("getKeydefine", arguments); return [] }
        function ui_88H_GetLEDType() { view.note("ui_88H_GetLEDType", arguments); return view.ledType.slice() }
        function ui_08H_SetLEDType() {
            view.note("ui_08H_SetLEDType", arguments)
            view.ledType = Array.from(arguments)
        }
        function getMacroIniNames() { view.note("getMacroIniNames", arguments); return Object.keys(view.macroFiles).map(n => n + ".bin") }
        function loadMacroIni(name) { view.note("loadMacroIni", arguments); return (view.macroFiles[name] || []).slice() }
        function renameMacro(oldName, newName) { view.note("renameMacro", arguments); return view.renameRefusal }
        function keyboardStatus() { return view.status }
        function autoSwitchState() { return view.autoState }
        function openApplications() { return view.apps }
        function saveAutoSwitchRules(rules, fallback) {
            view.savedRules = JSON.parse(JSON.stringify(rules))
            return ""
        }
        function setAutoSwitchEnabled(on) { return "" }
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
        id: tc
        name: "SceneDetails"
        when: windowShown

        property var settings: null

        function scene() { return loader.item }
        function child(name, parent) {
            const c = findChild(parent || scene(), name)
            verify(c !== null, name)
            return c
        }
        function frame() { return child("mainR5") }
        function openPage(index) {
            mouseClick(child("funcButton" + index))
            tryVerify(function() { return frame().curID === index && !frame().sliding }, 5000)
        }
        function pageOf(index) { return frame().loaders[index].item }
        // An item's rectangle in the scene's coordinates.
        function rectOf(item) {
            const p = item.mapToItem(scene(), 0, 0)
            return { x: p.x, y: p.y, width: item.width, height: item.height }
        }
        function overlaps(a, b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
        }
        function inside(a, b) {
            return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height
        }

        // The item under root whose label is text (the macro list's menu entries).
        function withLabel(root, text) {
            for (let i = 0; i < root.children.length; ++i) {
                const c = root.children[i]
                if (c.label === text)
                    return c
                const found = withLabel(c, text)
                if (found !== null)
                    return found
            }
            return null
        }
        function type(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function init() {
            view.currentProfile = 0
            view.status = { state: "connected", model: "R5-UDOROVIV", firmware: "01.02", layoutMode: 0,
                            keyboardMode: 0, profile: 0 }
            view.ledType = [0x02, 63, 4, 0, 7, 0xE0, 0x3C]
            view.renameRefusal = ""
            view.autoState = { enabled: false, rules: [], defaultProfile: 0, problems: [], path: "/tmp/r" }
            view.apps = []
            view.savedRules = []
            view.clear()
            ctl.clear()
            Scene.globalSetting_stringList = []
            settings = createTemporaryObject(settingsComponent, top)
            settings.setAnimation(false)
            settings.load(view)
            loader.setSource("../../resources/modules/qml/main.qml",
                             { settings: settings, ui_View: view, ui_Ctl: ctl })
            verify(scene() !== null)
            scene().initUI()
            scene().run()
            tryCompare(scene(), "visible", true)
            tryCompare(child("menuFunc"), "x", 8)
            scene().forceActiveFocus()
        }
        function cleanup() {
            loader.source = ""
        }

        // ---- the profile menu ----------------------------------------------------------

        // Opened on any profile, the menu covers no profile's label, stays in the window and
        // shows every entry at the scene's text size.
        function test_profile_menu_beside_the_bar_data() {
            return [
                { tag: "P01", profile: 0 },
                { tag: "P02", profile: 1 },
                { tag: "P03", profile: 2 },
                { tag: "P10, the last", profile: 9 }
            ]
        }
        function test_profile_menu_beside_the_bar(data) {
            const bar = child("menuProf")
            const button = child("profileButton" + data.profile, bar)
            mouseClick(button, button.width / 2, button.height / 2, Qt.RightButton)
            const menu = child("contextMenu", bar)
            tryCompare(menu, "opacity", 1)
            const menuRect = rectOf(menu)
            verify(inside(menuRect, { x: 0, y: 0, width: scene().width, height: scene().height }),
                   JSON.stringify(menuRect))
            for (let i = 0; i < bar.count; ++i)
                verify(!overlaps(menuRect, rectOf(child("profileButton" + i, bar))),
                       "the menu covers P" + (i + 1) + ": " + JSON.stringify(menuRect))
            for (let e = 0; e < 4; ++e) {
                const entry = child("profileMenu" + e, menu)
                let label = null
                for (let c = 0; c < entry.children.length; ++c)
                    if (entry.children[c].text !== undefined)
                        label = entry.children[c]
                compare(label.fontInfo.pixelSize, Scene.globalSetting_size, "entry " + label.text + " squeezed")
            }
            // The menu is the profile's: CANCEL closes it, a click on P.. beside it is free.
            mouseClick(child("profileMenu3", menu))
            tryCompare(menu, "visible", false)
        }

        // ---- the KEY page's hover frame ------------------------------------------------

        // A key hovered when the settings panel covered the page shows no hover frame once
        // the panel is closed and the pointer is elsewhere. The clicks come with no pointer
        // motion before them, as a tap on a touch screen does.
        function test_key_hover_gone_after_the_page_was_covered() {
            openPage(0)
            const key = pageOf(0).keyModel.keys[0]
            mouseMove(key, key.width / 2, key.height / 2)
            verify(key.hovered, "the key under the pointer shows its frame")
            mouseClick(child("settingButton"))
            tryVerify(function() { return child("menuUp").isGlobalSettingSelect }, 5000)
            mouseClick(child("settingButton"))
            tryVerify(function() { return !child("menuUp").isGlobalSettingSelect && frame().enabled }, 5000)
            verify(!key.hovered, "the key is not under the pointer")
            // Hovered again, it lights again.
            mouseMove(key, key.width / 2 + 1, key.height / 2)
            verify(key.hovered)
        }

        // ---- the backlighting speed slider ---------------------------------------------

        // The slider's lowest step is 1: whatever the keyboard holds, it shows at least one
        // cell, and what it shows is what APPLY writes.
        function test_speed_slider_shows_its_minimum_data() {
            return [
                { tag: "keyboard's 0", bl1: 0x38, cells: 1, written: 7 },
                { tag: "slowest", bl1: 0x3F, cells: 1, written: 7 },
                { tag: "middle", bl1: 0x3C, cells: 4, written: 4 },
                { tag: "fastest", bl1: 0x39, cells: 7, written: 1 }
            ]
        }
        function test_speed_slider_shows_its_minimum(data) {
            view.ledType = [0x02, 63, 4, 0, 7, 0xE0, data.bl1]
            openPage(3)
            const slider = child("speedSlider", pageOf(3))
            let lit = 0
            for (let i = 0; i < 7; ++i)
                lit += child("cell" + i, slider).filled ? 1 : 0
            compare(lit, data.cells)
            compare(slider.value, data.cells)
            // Home and the far left keep one cell too.
            mouseClick(slider, 1, slider.height / 2)
            compare(child("cell0", slider).filled, true)
            slider.forceActiveFocus()
            keyClick(Qt.Key_Home)
            compare(child("cell0", slider).filled, true)
            compare(child("cell1", slider).filled, false)
            // Back to what the keyboard gave, then applied: the shown step is written.
            for (let s = 1; s < data.cells; ++s)
                keyClick(Qt.Key_Right)
            view.clear()
            mouseClick(child("applyButton", pageOf(3)))
            const sent = view.calls.filter(c => c.startsWith("ui_08H_SetLEDType("))
            compare(sent.length, 1)
            compare(view.ledType[6] & 7, data.written)
        }

        // ---- a refused rename ----------------------------------------------------------

        // However long the refused name, the prompt stays in the window and its text in
        // the prompt.
        function test_refused_long_rename_fits_data() {
            return [
                { tag: "words", why: "taken", name: "My macro for the raid boss fight in the evening ".repeat(4).trim() },
                { tag: "one long word", why: "tooLong", name: "x".repeat(160) },
                { tag: "a name that fills the screen", why: "tooLong", name: "long name ".repeat(60).trim() },
                { tag: "a name longer than the screen", why: "tooLong", name: "a long name ".repeat(170).trim() }
            ]
        }
        function test_refused_long_rename_fits(data) {
            view.renameRefusal = data.why
            openPage(1)
            const list = child("macroList", pageOf(1))
            const row = list.lvItems.itemAtIndex(0)
            mouseClick(row, 20, 10, Qt.RightButton)
            const rename = withLabel(pageOf(1), "RENAME")
            tryVerify(function() { return rename.parent.visible && rename.parent.opacity === 1 }, 2000)
            mouseClick(rename)
            const editor = child("nameEditor", list)
            tryVerify(function() { return editor.activeFocus }, 2000)
            editor.text = ""
            type(data.name)
            compare(editor.text, data.name)
            keyClick(Qt.Key_Return)
            compare(view.calls.filter(c => c.startsWith("renameMacro(")).length, 1)
            const prompt = child("promptDialog")
            verify(prompt.open)
            const panel = child("promptPanel", prompt)
            const text = child("promptText", prompt)
            waitForRendering(panel)
            const sceneRect = { x: 0, y: 0, width: scene().width, height: scene().height }
            verify(text.text.indexOf(data.name.substring(0, 24)) >= 0, "the name's start is told: " + text.text)
            verify(inside(rectOf(panel), sceneRect), "the prompt leaves the window: " + JSON.stringify(rectOf(panel)))
            verify(text.contentWidth <= text.width, "text " + text.contentWidth + " wide in " + text.width)
            const shown = rectOf(text)
            shown.height = Math.max(text.height, text.contentHeight)
            verify(inside(shown, rectOf(panel)), "the text leaves the prompt")
            verify(inside(rectOf(child("promptButton0", prompt)), rectOf(panel)), "OK leaves the prompt")
            mouseClick(child("promptButton0", prompt))
            verify(!prompt.open)
        }

        // ---- the AUTO page -------------------------------------------------------------

        // An empty list says why: no window open now, or no list on this desktop at all.
        function test_auto_empty_window_list_data() {
            return [
                { tag: "no windows", windowList: true, apps: [], note: "No other application has a window open now" },
                { tag: "no list on this desktop", windowList: false, apps: [], note: "No window list here" },
                { tag: "windows", windowList: true, apps: [{ name: "firefox", title: "Start" }], note: "" }
            ]
        }
        function test_auto_empty_window_list(data) {
            view.autoState = { enabled: false, rules: [], defaultProfile: 0, problems: [], path: "/tmp/r",
                               windowList: data.windowList }
            view.apps = data.apps
            openPage(4)
            const note = child("openWindowsNote", pageOf(4))
            compare(note.visible, data.note !== "")
            if (data.note !== "")
                verify(note.text.startsWith(data.note), note.text)
            verify(note.text.indexOf("type the application's name") >= 0, note.text)
        }

        // The ADD label adds as the button beside it does; it does nothing while there is
        // nothing to add.
        function test_auto_add_label_clicks() {
            openPage(4)
            const page = pageOf(4)
            const label = child("addLabel", page)
            mouseClick(label)
            compare(view.savedRules, [], "nothing typed: nothing added")
            mouseClick(child("nameInput", page))
            type("game.exe")
            mouseClick(label)
            compare(view.savedRules, [{ name: "game.exe", profile: 1 }])
        }

        // ---- the keyboard's layout -----------------------------------------------------

        function test_layout_named_data() {
            return [
                { tag: "US", mode: 0, cell: "US", line: "● R5-UDOROVIV   FIRMWARE 01.02   LAYOUT US   STANDARD   P01" },
                { tag: "UK", mode: 1, cell: "UK", line: "● R5-UDOROVIV   FIRMWARE 01.02   LAYOUT UK   STANDARD   P01" },
                { tag: "no name", mode: 3, cell: "3", line: "● R5-UDOROVIV   FIRMWARE 01.02   LAYOUT 3   STANDARD   P01" },
                { tag: "not read", mode: -1, cell: "UNKNOWN", line: "● R5-UDOROVIV   FIRMWARE 01.02   STANDARD   P01" },
                { tag: "Chinese", mode: 1, cell: "英式", line: "● R5-UDOROVIV   固件 01.02   布局 英式   标准   P01",
                  strings: { 121: "固件", 122: "布局", 125: "标准", 460: "美式", 461: "英式" } }
            ]
        }
        function test_layout_named(data) {
            if (data.strings !== undefined) {
                const strings = []
                for (let i = 0; i < 480; ++i)
                    strings.push(data.strings[i] || "")
                Scene.globalSetting_stringList = strings
            }
            scene().keyboardStatusChanged({ state: "connected", model: "R5-UDOROVIV", firmware: "01.02",
                                            layoutMode: data.mode, keyboardMode: 0, profile: 0 })
            const card = child("keyboardCard")
            compare(child("cardCell5", card).text, data.cell)
            // On one line or two, a part is never split.
            const line = child("statusLine")
            compare(line.text.replace(/\u00a0/g, " "), data.line)
            compare(line.text.split(" ").filter(p => p !== "").map(p => p.replace(/\u00a0/g, " ")),
                    data.line.split("   "))
        }
    }
}
