import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"
import "fixtures"
import R5Test

// The scene without a mouse: per control family, the keys pressed on the focused control
// and the state they change; Escape on what is open; the shortcuts; Tab through a page in
// reading order; the focus ring only after keyboard use; LARGER text scaling every text
// and showing each whole, in both skins and the languages of the installation.
// Each test starts from a newly made scene (animations off), as the program makes it.
Item {
    id: top
    width: 1000
    height: 600

    RecordingView {
        id: view
        // Esc and A side by side, Z below Esc.
        hwDef: [3, 128, 10, 20, 1, "Esc", 0, 41, 58, 20, 1, "A", 1, 4, 10, 60, 1, "Z", 2, 29]
        usbStr: ["A", "Z", "Esc"]
        usbCode: ["4", "29", "41"]
        maxProfile: 3
        property int mode: 0
        property var autoState: ({ enabled: false, rules: [], defaultProfile: 0, problems: [], path: "" })
        property var macroLines: ({ "Macro1": ["A    [Down]", "A      [Up]"], "Macro2": [] })
        // The keyboard takes the set; its answer comes to the scene afterwards, as from
        // the program.
        function ui_02H_SetKeyboardMode(m) {
            view.note("ui_02H_SetKeyboardMode", arguments)
            view.mode = m
            Qt.callLater(function() { if (loader.item) loader.item.keyboardModeSet(m, m) })
        }
        function readKeyboardMode() { return view.mode }
        // Stored key definitions by matrix id, as [low, high] pairs.
        property var keyDefs: ({})
        function getKeydefine(m) { return view.keyDefs[m] !== undefined ? view.keyDefs[m] : [] }
        function ui_82H_GetKeyboardMode() { return view.mode }
        function getMacroIniNames() { return ["Macro1.bin", "Macro2.bin"] }
        function loadMacroIni(name) { view.note("loadMacroIni", arguments); return view.macroLines[name] || [] }
        function saveMacroIni(name, lines) { view.note("saveMacroIni", arguments); return true }
        function autoSwitchState() { return view.autoState }
        function openApplications() { return [] }
        function saveAutoSwitchRules(rules, fallback) {
            view.note("saveAutoSwitchRules", [rules.length, fallback])
            return ""
        }
        function setAutoSwitchEnabled(on) { return "" }
        // The settings file as the program reads it at the start ([] when there is none),
        // and the installation's languages.
        property var apConfig: []
        function loadApConfig() { return view.apConfig }
        function chkLanguages() { return LanguageFiles.list() }
        function languageOwnName(code) { return LanguageFiles.ownName(code) }
        function getGlobalStrings(code) { return LanguageFiles.strings(code) }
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
    // A key cap's text laid out again, breaking between words only.
    Text {
        id: wordTwin
        visible: false
        wrapMode: Text.WordWrap
    }

    TestCase {
        name: "KeyboardAccess"
        when: windowShown

        property var settings: null

        function scene() { return loader.item }
        // The item at objectName path [a, b, ...], each found inside the one before.
        function at(path) {
            let item = scene()
            for (let i = 0; i < path.length; ++i) {
                item = findChild(item, path[i])
                verify(item !== null, path.slice(0, i + 1).join("/"))
            }
            return item
        }
        function frame() { return at(["mainR5"]) }
        function page(index) {
            return [frame().pageKeydefine, frame().pageMacro, frame().pageColor, frame().pageBackLighting,
                    frame().pageAuto][index]
        }
        function focusItem() { return scene().Window.activeFocusItem }
        function press(keys) {
            for (let i = 0; i < keys.length; ++i) {
                const k = keys[i]
                if (typeof k === "number")
                    keyClick(k)
                else
                    keyClick(k[0], k[1] || Qt.NoModifier)
                wait(0)
            }
        }
        // The scene settled: no slide of the frame runs and no prompt waits.
        function settled() { return !frame().sliding && !Scene.promptOpen }

        function init() {
            view.apConfig = []
            view.keyDefs = {}
            view.autoState = { enabled: false, rules: [], defaultProfile: 0, problems: [], path: "" }
            startScene()
        }
        // The program's start: the settings file read, then the scene made and run.
        function startScene() {
            loader.source = ""
            view.clear()
            view.mode = 0
            view.currentProfile = 0
            ctl.clear()
            settings = createTemporaryObject(settingsComponent, top)
            // Animations off as the settings file would have them: no choice left unapplied.
            settings.setAnimation(false)
            settings.load(view)
            loader.setSource("../../resources/modules/qml/main.qml",
                             { settings: settings, ui_View: view, ui_Ctl: ctl })
            verify(scene() !== null)
            scene().initUI()
            scene().run()
            scene().firstFrameShown()
            scene().forceActiveFocus()
            tryVerify(function() { return frame().visible && at(["menuFunc"]).x === 8 }, 3000)
            Scene.keyboardUsed = false
        }
        function cleanup() {
            loader.source = ""
            Scene.keyboardUsed = false
            Scene.ui_View = null
            Scene.ui_Ctl = null
        }
        function openPage(index) {
            if (index < 0)
                return
            frame().openPageByKey(index)
            tryVerify(function() { return frame().curID === index && settled() && page(index) !== null }, 3000)
        }

        // Per control family: the page, the focused control, what is set up first, the keys
        // pressed and the state they leave (read back), compared with `after`.
        function test_keys_data() {
            const colourStatic = function() { page(2).showLedType([0x00, 63, 4, 0, 3, 0, 0], false) }
            const colourNeon = function() { page(2).showLedType([0x06, 63, 4, 1, 3, 0, 0], false) }
            const gaming = function() { page(0).switchGameMode(true); page(0).chooseFirstMenu(0) }
            const key = function(m) { return function() { return page(0).keyModel.getKey[m] } }
            return [
                { tag: "button: Space presses ALL SAVE", page: -1, target: ["menuDown", "applyButton"],
                  keys: [Qt.Key_Space], read: function() { return scene().busy }, after: true },
                { tag: "button: Enter presses ALL SAVE", page: -1, target: ["menuDown", "applyButton"],
                  keys: [Qt.Key_Return], read: function() { return scene().busy }, after: true },
                { tag: "check box: Space toggles", page: 0, target: ["pageKeydefine", "gameModeBox"],
                  keys: [Qt.Key_Space], read: function() { return at(["gameModeBox"]).isSelect }, after: true },
                { tag: "check box: Space twice", page: 0, target: ["pageKeydefine", "gameModeBox"],
                  keys: [Qt.Key_Space, Qt.Key_Space], read: function() { return at(["gameModeBox"]).isSelect }, after: false },
                { tag: "drop-down: Space opens, Down moves, Enter chooses", page: 2, target: ["pageColor", "menuKind"],
                  keys: [Qt.Key_Space, Qt.Key_Down, Qt.Key_Return], read: function() { return at(["menuKind"]).defaultIndex },
                  after: 1 },
                { tag: "drop-down: Escape closes without choosing", page: 2, target: ["pageColor", "menuKind"],
                  keys: [Qt.Key_Space, Qt.Key_Down, Qt.Key_Escape],
                  read: function() { return [at(["menuKind"]).defaultIndex, findChild(at(["menuKind"]), "dropArea").visible] },
                  after: [-1, false] },
                { tag: "drop-down: Down while closed chooses the next entry", page: 2, target: ["pageColor", "menuKind"],
                  keys: [Qt.Key_Down, Qt.Key_Down], read: function() { return at(["menuKind"]).defaultIndex }, after: 1 },
                { tag: "list: Down selects the first macro", page: 1, target: ["pageMacro", "macroList"],
                  keys: [Qt.Key_Down], read: function() { return page(1).macroIndex }, after: 0 },
                { tag: "list: Down, Down selects the second", page: 1, target: ["pageMacro", "macroList"],
                  keys: [Qt.Key_Down, Qt.Key_Down], read: function() { return page(1).macroIndex }, after: 1 },
                { tag: "list: Space deselects, as a click does", page: 1, target: ["pageMacro", "macroList"],
                  keys: [Qt.Key_Down, Qt.Key_Space], read: function() { return page(1).macroIndex }, after: -1 },
                { tag: "slider: Right steps up", page: 2, target: ["pageColor", "speedSlider"],
                  keys: [Qt.Key_Right], read: function() { return at(["pageColor", "speedSlider"]).currentIndex }, after: 5 },
                { tag: "slider: Home goes to its lowest step", page: 2, target: ["pageColor", "speedSlider"],
                  keys: [Qt.Key_Home], read: function() { return at(["pageColor", "speedSlider"]).currentIndex }, after: 1 },
                { tag: "swatches: Right chooses the next colour", page: 2, setup: colourStatic,
                  target: ["pageColor", "swatchStrip"], keys: [Qt.Key_Right],
                  read: function() { return at(["swatchStrip"]).currentIndex }, after: 4 },
                { tag: "swatches: End chooses LOOP", page: 2, setup: colourStatic, target: ["pageColor", "swatchStrip"],
                  keys: [Qt.Key_End], read: function() { return at(["swatchStrip"]).currentIndex }, after: 7 },
                { tag: "direction pad: Left", page: 2, setup: colourNeon, target: ["pageColor", "wheel"],
                  keys: [Qt.Key_Left], read: function() { return at(["pageColor", "wheel"]).currentIndex }, after: 2 },
                { tag: "on-screen key: Right moves the focus to A", page: 0, targetItem: key(0),
                  keys: [Qt.Key_Right], read: function() { return focusItem() === key(1)() }, after: true },
                { tag: "on-screen key: Down moves the focus to Z", page: 0, targetItem: key(0),
                  keys: [Qt.Key_Down], read: function() { return focusItem() === key(2)() }, after: true },
                { tag: "on-screen key: Enter selects the focused key", page: 0, targetItem: key(0),
                  keys: [Qt.Key_Right, Qt.Key_Return], read: function() { return page(0).keyModel.curKeyMatrix }, after: 1 },
                { tag: "on-screen key: Shift+Enter gives the selected key its code", page: 0, setup: gaming,
                  targetItem: key(1), keys: [[Qt.Key_Return, Qt.ShiftModifier]],
                  read: function() { return key(0)().keyCode }, after: 4 },
                { tag: "profile bar: Down moves, Space picks", page: -1, target: ["menuProf", "profileButton0"],
                  keys: [Qt.Key_Down, Qt.Key_Space], read: function() { return [at(["menuProf"]).currentIndex, view.currentProfile] },
                  after: [1, 1] },
                { tag: "profile bar: the Menu key opens the menu, Escape closes it", page: -1,
                  target: ["menuProf", "profileButton0"], keys: [Qt.Key_Menu, Qt.Key_Escape],
                  read: function() { return at(["menuProf", "profileButton0"]).activeFocus }, after: true },
                { tag: "stepper: Right steps the default profile", page: 4, target: ["pageAuto", "defaultProfile"],
                  keys: [Qt.Key_Right], read: function() { return at(["pageAuto", "defaultProfile"]).value }, after: 1 },
                { tag: "stepper: Left stops at KEEP CURRENT", page: 4, target: ["pageAuto", "defaultProfile"],
                  keys: [Qt.Key_Left], read: function() { return at(["pageAuto", "defaultProfile"]).value }, after: 0 },
                { tag: "text field: typed, Tab takes it and moves on", page: 2, setup: colourStatic,
                  targetItem: function() { return at(["pageColor", "inputR"]).input },
                  keys: [Qt.Key_Delete, Qt.Key_Backspace, Qt.Key_Backspace, Qt.Key_Backspace, Qt.Key_1, Qt.Key_2, Qt.Key_Tab],
                  read: function() { return [at(["pageColor", "palette"]).r, focusItem() === at(["pageColor", "inputG"]).input] },
                  after: [12, true] },
                { tag: "text field: Escape drops the typing and gives the focus on", page: 1,
                  targetItem: function() { return at(["pageMacro", "delayInput"]) },
                  keys: [Qt.Key_End, Qt.Key_5, Qt.Key_Escape],
                  read: function() { const d = at(["pageMacro", "delayInput"]); return [d.text, d.activeFocus] },
                  after: ["1000", false] },
                { tag: "prompt: Enter takes RESET", page: -1, target: ["menuDown", "resetButton"],
                  keys: [Qt.Key_Space, Qt.Key_Return], read: function() { return [Scene.promptOpen, scene().busy] },
                  after: [false, true] },
                { tag: "prompt: Right, Enter takes CANCEL; the focus comes back", page: -1,
                  target: ["menuDown", "resetButton"], keys: [Qt.Key_Space, Qt.Key_Right, Qt.Key_Return],
                  read: function() { return [Scene.promptOpen, scene().busy, at(["menuDown", "resetButton"]).activeFocus] },
                  after: [false, false, true] },
                { tag: "prompt: Tab stays among its buttons", page: -1, target: ["menuDown", "resetButton"],
                  keys: [Qt.Key_Space, Qt.Key_Tab, Qt.Key_Tab],
                  read: function() { return [Scene.promptOpen, focusItem().objectName] }, after: [true, "promptButton0"] },
                { tag: "prompt: Escape cancels", page: -1, target: ["menuDown", "resetButton"],
                  keys: [Qt.Key_Space, Qt.Key_Escape], read: function() { return [Scene.promptOpen, scene().busy] },
                  after: [false, false] },
                { tag: "settings: Space opens the panel, the focus goes in", page: -1, target: ["menuUp", "settingButton"],
                  keys: [Qt.Key_Space], read: function() { return [at(["menuUp"]).isGlobalSettingSelect, focusItem().objectName] },
                  after: [true, "skinList"] },
                { tag: "settings: Escape closes it, the focus comes back", page: -1, target: ["menuUp", "settingButton"],
                  keys: [Qt.Key_Space, Qt.Key_Escape],
                  read: function() { return [at(["menuUp"]).isGlobalSettingSelect, focusItem().objectName] },
                  after: [false, "settingButton"] },
                { tag: "function menu: Down moves, Enter opens the page", page: -1, target: ["menuFunc", "funcButton0"],
                  keys: [Qt.Key_Down, Qt.Key_Return], read: function() { return [frame().curID, frame().sliding] },
                  after: [1, false] },
                { tag: "macro: Enter on RECORD records; Escape cancels, the lines stay", page: 1,
                  setup: function() { page(1).selectMacro(0) }, target: ["pageMacro", "recordButton"],
                  keys: [Qt.Key_Return, Qt.Key_Escape],
                  read: function() { return [page(1).isRecordStart, page(1).actionModel.count, view.names().indexOf("saveMacroIni")] },
                  after: [false, 2, -1] },
            ]
        }
        function test_keys(data) {
            openPage(data.page)
            if (data.setup)
                data.setup()
            const target = data.targetItem ? data.targetItem() : at(data.target)
            target.forceActiveFocus()
            verify(target.activeFocus, "the control takes the focus")
            press(data.keys)
            tryCompare({ value: 0 }, "value", 0) // one pass of the event loop
            tryVerify(function() { return JSON.stringify(data.read()) === JSON.stringify(data.after) }, 2000,
                      "read " + JSON.stringify(data.read()) + ", wanted " + JSON.stringify(data.after))
        }

        // A recording started with Enter leaves that Enter out (its release comes through
        // the key capture after the press started it); Enter on STOP ends it without the
        // press the capture saw of it.
        function test_recordingLeavesTheActivatingKeyOut() {
            openPage(1)
            page(1).selectMacro(1)
            at(["pageMacro", "recordButton"]).forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(page(1).isRecordStart)
            verify(at(["pageMacro", "stopButton"]).activeFocus)
            scene().detectKeyboard(false, 0x28)   // Enter released
            scene().detectKeyboard(true, 4)       // A
            scene().detectKeyboard(false, 4)
            scene().detectKeyboard(true, 0x28)    // Enter on STOP, seen by the capture first
            keyClick(Qt.Key_Return)
            verify(!page(1).isRecordStart)
            compare(page(1).allActions(), ["A    [Down]", "A      [Up]"])
        }

        // Ctrl+1 .. Ctrl+5 open the pages at once (made on first use), whatever holds the
        // focus; Ctrl+S is ALL SAVE; F1 hands the help page to the desktop.
        function test_shortcuts_data() {
            return [1, 2, 3, 4, 5].map(n => ({ tag: "Ctrl+" + n, n: n }))
        }
        function test_shortcuts(data) {
            verify(page(data.n - 1) === null, "the page is not made before")
            keyClick(Qt.Key_0 + data.n, Qt.ControlModifier)
            compare(frame().curID, data.n - 1)
            verify(!frame().sliding)
            verify(page(data.n - 1) !== null)
            compare(focusItem().objectName, "funcButton" + (data.n - 1))
            // Past the function buttons below it, Tab lands on the page.
            for (let i = data.n; i <= 5; ++i)
                keyClick(Qt.Key_Tab)
            let inPage = false
            for (let p = focusItem(); p !== null; p = p.parent)
                inPage = inPage || p === page(data.n - 1)
            verify(inPage, "Tab lands on " + focusItem() + ", not on the page")
        }
        function test_saveAndHelpShortcuts() {
            keyClick(Qt.Key_S, Qt.ControlModifier)
            verify(scene().busy)
            ctl.clear()
            keyClick(Qt.Key_F1)
            compare(ctl.calls, ["openHelp(031000)"])
            verify(!at(["helpView"]).visible) // the desktop opened it
        }

        // Where the desktop has no program to open the help page with, F1 (or the logo)
        // shows it inside the window; it keeps every key while it shows, and Escape, F1 or
        // CLOSE give the scene back with the focus where it was.
        function test_helpInsideTheWindow_data() {
            return [
                { tag: "F1, closed by Escape", open: [Qt.Key_F1], close: function() { keyClick(Qt.Key_Escape) } },
                { tag: "F1, closed by F1", open: [Qt.Key_F1], close: function() { keyClick(Qt.Key_F1) } },
                { tag: "logo, closed by CLOSE", open: ["logo"],
                  close: function() { mouseClick(at(["helpView", "helpClose"])) } },
            ]
        }
        function test_helpInsideTheWindow(data) {
            ctl.helpOpens = false
            const help = at(["helpView"])
            const before = at(["menuUp"]).settingsButton
            before.forceActiveFocus()
            if (data.open[0] === "logo")
                mouseClick(at(["logo"]))
            else
                keyClick(data.open[0])
            compare(ctl.calls, ["openHelp(031000)"])
            verify(help.visible)
            verify(findChild(help, "helpText").text.indexOf("r5ctl") >= 0)
            // The scene's shortcuts do not act below it.
            keyClick(Qt.Key_S, Qt.ControlModifier)
            keyClick(Qt.Key_2, Qt.ControlModifier)
            verify(!scene().busy)
            verify(frame().curID !== 1)
            data.close()
            verify(!help.visible)
            compare(focusItem(), before)
            ctl.helpOpens = true
        }

        // Tab from the KEY page's function button: the menu, the page, the profile bar, the
        // bottom bar, the top bar; Shift+Tab goes back the same way.
        function test_tabOrder() {
            openPage(0)
            at(["menuFunc", "funcButton0"]).forceActiveFocus()
            const names = []
            for (let i = 0; i < 12; ++i) {
                keyClick(Qt.Key_Tab)
                const f = focusItem()
                names.push(f.objectName !== "" ? f.objectName : ("key " + f.label))
            }
            compare(names, ["funcButton1", "funcButton2", "funcButton3", "funcButton4", "key Esc", "gameModeBox",
                            "profileButton0", "resetButton", "applyButton", "settingButton", "closeButton", "logo"])
            keyClick(Qt.Key_Backtab)
            compare(focusItem().objectName, "closeButton")
        }

        // The ring shows on the focused control only after keyboard use; a mouse press
        // (the host calls setKeyboardUsed(false)) hides it.
        function test_focusRingOnlyAfterKeyboardUse() {
            const button = at(["menuDown", "applyButton"])
            button.forceActiveFocus()
            let ring = null
            for (let i = 0; i < button.children.length; ++i) {
                if (button.children[i].forced !== undefined)
                    ring = button.children[i]
            }
            verify(ring !== null, "the button's ring")
            verify(!ring.visible)
            scene().setKeyboardUsed(true)
            verify(ring.visible)
            compare(ring.border.color, Scene.accentColor)
            scene().setKeyboardUsed(false)
            verify(!ring.visible)
        }
        // An on-screen keyboard has one ring, over the key that holds the focus: it moves
        // with the arrows and hides once the focus leaves the keys or the mouse is used.
        function test_keyboardRingFollowsTheFocusedKey_data() {
            return [
                { tag: "key definition", page: 0, model: function() { return page(0).keyModel } },
                { tag: "colour picture", page: 2, model: function() { return at(["pageColor", "keyModel"]) },
                  setup: function() { page(2).showLedType([0x33, 63, 4, 0, 0, 0, 0], false) } },
            ]
        }
        function test_keyboardRingFollowsTheFocusedKey(data) {
            openPage(data.page)
            if (data.setup)
                data.setup()
            const model = data.model()
            const ring = findChild(model, "keyRing")
            verify(ring !== null, "the keyboard's ring")
            const esc = model.getKey[0], a = model.getKey[1]
            const over = function(key) {
                const r = ring.mapToItem(key, 0, 0)
                return Math.round(r.x) === -1 && Math.round(r.y) === -1
                       && ring.width === key.width + 2 && ring.height === key.height + 2
            }
            scene().setKeyboardUsed(true)
            verify(!ring.visible, "no key has the focus yet")
            esc.forceActiveFocus()
            verify(ring.visible)
            verify(over(esc), "over Esc")
            press([Qt.Key_Right])
            verify(a.activeFocus)
            verify(ring.visible)
            verify(over(a), "over A")
            at(["menuDown", "applyButton"]).forceActiveFocus()
            verify(!ring.visible, "the focus left the keyboard")
            a.forceActiveFocus()
            verify(ring.visible)
            scene().setKeyboardUsed(false)
            verify(!ring.visible, "the mouse was used")
        }
        // The accent differs by skin and from the text colour.
        function test_ringColourFollowsTheSkin() {
            const first = Qt.color(Scene.accentColor)
            settings.setSkin(1)
            verify(!Qt.colorEqual(first, Scene.accentColor))
            verify(!Qt.colorEqual(Scene.accentColor, Scene.globalSetting_color))
            settings.setSkin(0)
        }

        // LARGER makes every text of the scene larger, those of fixed size too.
        function texts(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (c.font !== undefined && c.text !== undefined && c.font.pixelSize > 0)
                    out.push(c)
                texts(c, out)
            }
            return out
        }
        function test_largerScalesEveryText() {
            for (let i = 0; i < 5; ++i)
                openPage(i)
            openPage(0)
            page(0).pageReset()
            const all = texts(scene(), [])
            verify(all.length > 100, "texts found: " + all.length)
            const before = all.map(t => t.font.pixelSize)
            settings.setSize(1)
            const smaller = []
            for (let i = 0; i < all.length; ++i) {
                if (!(all[i].font.pixelSize > before[i]))
                    smaller.push(all[i].text + " " + before[i] + " -> " + all[i].font.pixelSize)
            }
            settings.setSize(0)
            compare(smaller, [])
        }

        // LARGER text from the settings file: every text shown on the start screen, each
        // page, the two context menus and the settings panel shows whole, at its size
        // (neither elided nor shrunk to fit nor running out of its box), in both skins and
        // every language of the installation (the Chinese ones in their own font).
        function languageEntry(code) {
            const map = LanguageFiles.list()
            const entry = Object.keys(map).findIndex(name => String(map[name]) === code)
            verify(entry >= 0, "language " + code + " installed")
            return entry
        }
        // The on-screen keyboard's caps keep the keyboard's proportions: a long label or
        // what a remapped key does shrinks to fit its cap, as on the keyboard itself.
        function onKeyCap(item) {
            for (let p = item.parent; p !== null; p = p.parent) {
                if (p.objectName === "keyModel")
                    return true
            }
            return false
        }
        // A text painted beyond the sides of the item it sits in (an entry, a box).
        function leavesItsBox(t) {
            if (!(t.parent.width > 0))
                return false
            const left = t.x + (t.effectiveHorizontalAlignment === Text.AlignHCenter ? (t.width - t.contentWidth) / 2
                                : t.effectiveHorizontalAlignment === Text.AlignRight ? t.width - t.contentWidth : 0)
            return left < -1 || left + t.contentWidth > t.parent.width + 1
        }
        // A key cap's text that wraps: broken inside a word (at the size it is shown, a word
        // is wider than the cap), or running out of the cap.
        function capFault(t) {
            if (t.wrapMode === Text.NoWrap || !onKeyCap(t))
                return ""
            wordTwin.font = t.font
            wordTwin.font.pixelSize = t.fontInfo.pixelSize
            wordTwin.width = t.width
            wordTwin.text = t.text
            // Qt breaks a word as soon as it is wider than the line, by any fraction.
            if (wordTwin.contentWidth > t.width)
                return t.wrapMode === Text.WordWrap ? "runs out: " + Math.ceil(wordTwin.contentWidth) + " px in " + t.width
                                                    : "breaks inside a word at " + t.fontInfo.pixelSize + " px"
            if (t.contentHeight > t.height + 1)
                return "runs out below: " + Math.ceil(t.contentHeight) + " px in " + t.height
            return ""
        }
        function cutTexts(where, out, root) {
            // Texts (a TextInput shows what the user typed, scrolled).
            const all = texts(root || scene(), []).filter(t => t.truncated !== undefined && t.visible && t.text !== "")
            for (let i = 0; i < all.length; ++i) {
                const t = all[i]
                const why = t.truncated ? "elided"
                          : t.fontInfo.pixelSize < t.font.pixelSize && !onKeyCap(t)
                            ? "shrunk to " + t.fontInfo.pixelSize + " px from " + t.font.pixelSize
                          : t.wrapMode === Text.NoWrap && t.contentWidth > t.width + 1
                            ? "runs out: " + Math.ceil(t.contentWidth) + " px in " + t.width
                          : leavesItsBox(t) ? "leaves its box (" + Math.ceil(t.contentWidth) + " px in "
                                              + t.parent.width + ")"
                          : capFault(t)
                if (why !== "")
                    out.push(where + ": \"" + t.text + "\" (" + (t.objectName || t.parent.objectName) + ") " + why)
            }
            return out
        }
        // The drop-down lists inside item that are shown.
        function dropLists(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (!c.visible)
                    continue
                if (typeof c.showList === "function" && typeof c.closeList === "function" && c.mdItems !== undefined)
                    out.push(c)
                else
                    dropLists(c, out)
            }
            return out
        }
        function walkOpenList(where, list, out) {
            list.showList()
            tryVerify(function() { return list.isSelect }, 3000)
            cutTexts(where + " open", out, list)
            list.closeList()
            tryVerify(function() { return !list.isSelect }, 3000)
        }
        // Each list of the page on each of its entries (the bar shows it), and each list
        // opened after every entry of every other one (a first menu chooses what the second
        // holds, or which second one is shown).
        function walkLists(where, item, out) {
            const lists = dropLists(item, [])
            for (let i = 0; i < lists.length; ++i) {
                const list = lists[i]
                const name = where + " " + list.objectName
                for (let e = 0; e < list.mdItems.count; ++e) {
                    if (typeof list.choose === "function")
                        list.choose(e)
                    else
                        list.setCurIndex(e)
                    cutTexts(name + " on entry " + e, out, item)
                    const others = dropLists(item, []).filter(l => l !== list)
                    for (let k = 0; k < others.length; ++k)
                        walkOpenList(name + " on entry " + e + ", " + others[k].objectName, others[k], out)
                }
                walkOpenList(name, list, out)
            }
            return out
        }
        function test_largerShowsEveryTextWhole_data() {
            return [
                { tag: "skin 1, English", skin: 1, code: "031000" },
                { tag: "skin 2, English", skin: 2, code: "031000" },
                { tag: "skin 1, Chinese (Simplified)", skin: 1, code: "025044" },
                { tag: "skin 2, Chinese (Simplified)", skin: 2, code: "025044" },
                { tag: "skin 1, Chinese (Traditional)", skin: 1, code: "025208" },
                { tag: "skin 2, Chinese (Traditional)", skin: 2, code: "025208" }
            ]
        }
        function test_largerShowsEveryTextWhole(data) {
            // Skin, sound off, animations off, language, no background, LARGER text.
            view.apConfig = [1, data.skin, 1, 1, languageEntry(data.code), false, "", 1]
            // A rule on the AUTO page; the other applications keep the current profile.
            view.autoState = { enabled: true, rules: [{ name: "steam_app_570", profile: 3 }], defaultProfile: 0,
                               problems: [], path: "/home/user/.config/r5config/autoswitch.conf" }
            // Esc, A and Z remapped: their caps say what they do now (CALCULATOR, the longest
            // word of the media functions).
            view.keyDefs = { 0: [0x92, 0x31], 1: [0xe9, 0x30], 2: [0xea, 0x30] }
            startScene()
            compare(Scene.globalSetting_size, 12)
            compare(Scene.skin_No, data.skin)
            compare(settings.languageCode(), data.code)
            const cut = cutTexts("start", [])
            for (let i = 0; i < 5; ++i) {
                openPage(i)
                cutTexts("page " + i, cut)
            }
            // The drop-down lists of each page, opened and on each entry; the key page's menus
            // in gaming mode, where they take choices.
            openPage(0)
            if (!page(0).gameModeOn)
                mouseClick(at(["pageKeydefine", "gameModeBox"]))
            tryVerify(function() { return page(0).gameModeOn }, 3000)
            for (let i = 0; i < 5; ++i) {
                openPage(i)
                walkLists("page " + i, page(i), cut)
                if (typeof page(i).discardEdits === "function")
                    page(i).discardEdits()
            }
            // The context menus: the macro list's, the profile bar's.
            openPage(1)
            const macros = at(["pageMacro", "macroList"]).lvItems
            tryVerify(function() { return macros.itemAtIndex(0) !== null }, 3000)
            mouseClick(macros.itemAtIndex(0), 20, 10, Qt.RightButton)
            tryCompare(at(["pageMacro", "contextMenu"]), "opacity", 1)
            cutTexts("macro menu", cut)
            mouseClick(at(["pageMacro", "macroMenu3"]))
            tryCompare(at(["pageMacro", "contextMenu"]), "visible", false)
            const p02 = at(["menuProf", "profileButton1"])
            mouseClick(p02, p02.width / 2, p02.height / 2, Qt.RightButton)
            tryCompare(at(["menuProf", "contextMenu"]), "opacity", 1)
            cutTexts("profile menu", cut)
            mouseClick(at(["menuProf", "profileMenu3"]))
            tryCompare(at(["menuProf", "contextMenu"]), "visible", false)
            mouseClick(at(["menuUp", "settingButton"]))
            tryVerify(function() { return at(["menuUp"]).isGlobalSettingSelect && !at(["settingsPanel"]).sliding }, 3000)
            cutTexts("settings", cut)
            // The settings' lists opened (a choice there would change the scene under test).
            const settingLists = dropLists(at(["settingsPanel"]), [])
            verify(settingLists.length >= 4, "settings lists: " + settingLists.length)
            for (let i = 0; i < settingLists.length; ++i)
                walkOpenList("settings " + settingLists[i].objectName, settingLists[i], cut)
            compare(cut, [])
        }
    }
}
