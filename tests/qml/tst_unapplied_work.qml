import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"
import "../../resources/modules/qml/R5/LightMath.js" as LightMath
import "fixtures"

// Work not applied survives where features meet, driven by clicks and keys on the whole
// scene: edits kept after another program switched the profile carry only the user's
// changes onto the new profile; a cancelled LOAD changes nothing; the settings panel's
// choices are applied or discarded as the user answers when the panel or the window closes.
Item {
    id: top
    width: 1000
    height: 600

    // Profiles as the program keeps them: the current one is read and written.
    RecordingView {
        id: view
        // Z (matrix 0, default 29) and X (matrix 1, default 27).
        hwDef: [2, 128, 10, 20, 1, "Z", 0, 29, 58, 20, 1, "X", 1, 27]
        usbStr: ["Z", "X"]
        usbCode: ["29", "27"]
        maxProfile: 10
        property var keys: ({})
        property var leds: ({})
        property var palettes: ({})
        property var config: []
        property var savedConfig: null
        function profileKeys() { return view.keys[view.currentProfile] || ({}) }
        function getKeydefine(i) { view.note("getKeydefine", arguments); return view.profileKeys()[i] || [0, 0] }
        function ui_0C0DH_SetKeyMatrix(list) {
            view.note("ui_0C0DH_SetKeyMatrix", [list.length])
            const stored = {}
            for (let i = 0; 2 * i + 1 < list.length; ++i)
                stored[i] = [list[2 * i], list[2 * i + 1]]
            const all = view.keys
            all[view.currentProfile] = stored
            view.keys = all
        }
        function ui_82H_GetKeyboardMode() { view.note("ui_82H_GetKeyboardMode", arguments); return 1 }
        function ui_88H_GetLEDType() { view.note("ui_88H_GetLEDType", arguments); return (view.leds[view.currentProfile] || []).slice() }
        function ui_08H_SetLEDType() {
            view.note("ui_08H_SetLEDType", arguments)
            const all = view.leds
            all[view.currentProfile] = Array.from(arguments)
            view.leds = all
        }
        function ui_B0H_GetColor() { view.note("ui_B0H_GetColor", arguments); return (view.palettes[view.currentProfile] || []).slice() }
        function ui_30H_SetColor(list) {
            view.note("ui_30H_SetColor", [list.length])
            const all = view.palettes
            all[view.currentProfile] = Array.from(list)
            view.palettes = all
        }
        function loadApConfig() { view.note("loadApConfig", arguments); return view.config.slice() }
        function saveApConfig(list) { view.note("saveApConfig", [list.length]); view.savedConfig = Array.from(list) }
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
        name: "UnappliedWork"
        when: windowShown

        property var settings: null
        readonly property int mute: 0x30e2
        readonly property int volumeUp: 0x30e9
        readonly property var p03Palette: [9, 8, 7, 6, 5, 4, 3, 2, 1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120]
        readonly property var p07Palette: [255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 255,
                                           255, 255, 255]
        // The settings file: skin 1, sound on, animations off, English (entry 2), normal text.
        readonly property var factory: [1, 1, 0, 1, 2, false, "", 0,
                                        0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100,
                                        200, 170, 255, 255, 180, 180, 160, 190, 160, 0, 7, "file:modules/help/index.html"]

        function scene() { return loader.item }
        function child(name) { return findChild(scene(), name) }
        function frame() { return child("mainR5") }
        function prompt() { return child("promptDialog") }
        function promptText() { return findChild(prompt(), "promptText").text }
        function answer(index) {
            verify(prompt().open, "a prompt is open")
            mouseClick(findChild(prompt(), "promptButton" + index))
        }
        function callsTo(name) { return view.calls.filter(c => c.startsWith(name + "(")) }
        function openPage(index) {
            mouseClick(child("funcButton" + index))
            tryVerify(function() { return frame().curID === index && !frame().sliding }, 5000)
        }
        function pageOf(index) { return frame().loaders[index].item }
        function clickRow(listButton, row) {
            mouseClick(listButton, 20, listButton.height / 2)
            tryCompare(listButton, "isSelect", true)
            const rowItem = findChild(listButton, "fileList").lvItems.itemAtIndex(row)
            verify(rowItem !== null)
            mouseClick(rowItem, 20, 10)
            tryCompare(listButton, "isSelect", false)
        }
        function chooseInDropdown(list, row) {
            mouseClick(list, 20, list.height / 2)
            tryCompare(list, "isSelect", true)
            mouseClick(findChild(list, "row" + row))
            tryCompare(list, "isSelect", false)
        }
        // KEY page: X becomes VOLUME UP, not applied.
        function editKeyPage() {
            openPage(0)
            const page = pageOf(0)
            mouseClick(page.keyModel.keys[1])
            chooseInDropdown(findChild(page, "firstMenu"), 1)      // MEDIA
            clickRow(findChild(page, "mediaList"), 5)              // VOLUME UP
            compare(page.keyModel.getKey[1].keyCode, tc.volumeUp)
            verify(page.hasUnappliedEdits())
        }
        function pairs(profile) {
            const stored = view.keys[profile] || {}
            return [stored[0], stored[1]]
        }

        function init() {
            view.currentProfile = 6                                   // P07
            // P03: Z was set to MUTE and applied. P07: both keys plain.
            view.keys = { 2: { 0: [0xe2, 0x30], 1: [27, 0] }, 6: { 0: [29, 0], 1: [27, 0] } }
            view.leds = { 2: [0x05, 27, 1, 1, 3, LightMath.packBl0(1, 2), LightMath.packBl1(3, 5, 2)],
                          6: [0x02, 63, 4, 0, 6, LightMath.packBl0(0, 7), LightMath.packBl1(6, 1, 1)] }
            view.palettes = { 2: tc.p03Palette, 6: tc.p07Palette }
            view.config = tc.factory
            view.savedConfig = null
            view.loadAnswer = true
            view.switchWaits = false
            view.clear()
            ctl.clear()
            Scene.globalSetting_stringList = []
            settings = createTemporaryObject(settingsComponent, top)
            settings.load(view)
            loader.setSource("../../resources/modules/qml/main.qml",
                             { settings: settings, ui_View: view, ui_Ctl: ctl })
            verify(scene() !== null)
            scene().initUI()
            scene().run()
            tryCompare(scene(), "visible", true)
            tryCompare(child("menuFunc"), "x", 8)
            compare(child("menuProf").currentIndex, 6)
            view.clear()
        }
        function cleanup() {
            loader.source = ""
        }

        // ---- edits kept after another program switched the profile ----------------------

        // On P07 the user edits a page and does not apply; another program makes P03 current;
        // KEEP, then APPLY: P03 gets its own state with only the user's change on top.
        function test_keep_carries_only_the_changes_data() {
            return [
                { tag: "KEY", page: 0 },
                { tag: "COLOR", page: 2 },
                { tag: "BACKLIGHT", page: 3 }
            ]
        }
        function test_keep_carries_only_the_changes(data) {
            let page = null
            if (data.page === 0) {
                editKeyPage()
                page = pageOf(0)
            } else if (data.page === 2) {
                openPage(2)
                page = pageOf(2)
                const speed = findChild(page, "speedSlider")
                mouseClick(speed, 30, speed.height / 2)             // step 2
                compare(speed.currentIndex, 2)
            } else {
                openPage(3)
                page = pageOf(3)
                mouseClick(findChild(page, "effectEntry3"))
                compare(page.effect, 3)
            }
            verify(page.hasUnappliedEdits())
            view.clear()

            view.currentProfile = 2
            scene().followProfile(2)
            verify(prompt().open)
            verify(promptText().endsWith("are not applied and are kept here; APPLY writes them to P03."), promptText())
            verify(!child("keptNote").visible, "nothing said kept before the answer")
            answer(0)                                                 // KEEP
            verify(!prompt().open)
            const note = child("keptNote")
            verify(note.visible, "the page says where the kept changes go")
            compare(note.text, "Kept changes: APPLY writes them to P03.")

            mouseClick(findChild(page, "applyButton"))
            if (data.page === 0) {
                compare(pairs(2), [[0xe2, 0x30], [0xe9, 0x30]], "P03's Z stays MUTE, X is the user's VOLUME UP")
            } else if (data.page === 2) {
                // P03's effect, brightness, direction, colour and palette; the user's speed.
                compare(view.leds[2], [0x05, LightMath.stepToBrightness(LightMath.brightnessToStep(27)),
                                       LightMath.stepToSpeed(2), 1, 3, LightMath.packBl0(1, 2),
                                       LightMath.packBl1(3, 5, 2)])
                compare(view.palettes[2], tc.p03Palette)
            } else {
                // P03's lighting and backlight brightness, speed, colour, direction; the user's effect.
                compare(view.leds[2], [0x05, 27, 1, 1, 3, LightMath.packBl0(3, 2), LightMath.packBl1(3, 5, 2)])
            }
            compare(pairs(6), [[29, 0], [27, 0]], "P07 untouched")
            verify(!page.hasUnappliedEdits())
            verify(!note.visible)
        }

        // ---- a prompt open while the profile changes underneath ---------------------------

        // On P07 the user changes the COLOR page's speed and does not apply; a prompt whose
        // answer would act on P07 is open when another program (or the keyboard, found
        // again) makes P03 current. The prompt closes unanswered and the KEEP/DISCARD
        // question comes at once: nothing made on P07 reaches P03, nothing is lost.
        function test_prompt_open_when_profile_changes_data() {
            return [
                { tag: "leave page, other program", open: "page", via: "follow" },
                { tag: "leave page, keyboard found again", open: "page", via: "found" },
                { tag: "switch profile", open: "profile", via: "follow" },
                { tag: "close window", open: "close", via: "follow" },
                { tag: "window system close", open: "system", via: "found" },
                { tag: "lighting reported", open: "lighting", via: "follow" },
                { tag: "LOAD over the current profile", open: "load", via: "follow" },
                { tag: "RESET of the current profile", open: "reset", via: "found" }
            ]
        }
        function test_prompt_open_when_profile_changes(data) {
            openPage(2)
            const page = pageOf(2)
            const speed = findChild(page, "speedSlider")
            mouseClick(speed, 30, speed.height / 2)                  // step 2
            verify(page.hasUnappliedEdits())
            const menuProf = child("menuProf")
            if (data.open === "page") {
                mouseClick(child("funcButton1"))                      // MACRO
            } else if (data.open === "profile") {
                mouseClick(findChild(menuProf, "profileButton4"))     // P05
            } else if (data.open === "close") {
                mouseClick(child("closeButton"))
            } else if (data.open === "system") {
                compare(scene().windowCloseRequested(), false)
            } else if (data.open === "lighting") {
                scene().zzzBrindo()
            } else {
                mouseClick(findChild(menuProf, "profileButton6"), 10, 10, Qt.RightButton)
                tryCompare(findChild(menuProf, "contextMenu"), "opacity", 1)
                mouseClick(findChild(menuProf, data.open === "load" ? "profileMenu0" : "profileMenu2"))
            }
            verify(prompt().open)
            const asked = findChild(prompt(), "promptTitle").text
            verify(asked !== "The keyboard changed underneath", asked)
            view.clear()

            view.currentProfile = 2
            if (data.via === "follow")
                scene().followProfile(2)
            else
                scene().keyboardProfileFound(2, 6)
            verify(prompt().open, "the outside change is told at once")
            compare(findChild(prompt(), "promptTitle").text, "The keyboard changed underneath")
            verify(promptText().endsWith("APPLY writes them to P03. The question that was open about them is closed: "
                                         + "nothing was applied or discarded."), promptText())
            compare(view.calls.filter(c => c.startsWith("ui_") && c.indexOf("Get") < 0 && c.indexOf("_88H") < 0
                                      && c.indexOf("_B0H") < 0 && c.indexOf("_82H") < 0), [],
                    "nothing written or switched")
            compare(callsTo("loadProfile").concat(callsTo("resetProfile")), [])
            answer(0)                                                 // KEEP
            verify(!prompt().open, "the closed question does not come back")
            compare(ctl.calls, [], "the window stays open")
            compare(frame().curID, 2, "the page stays open")
            compare(menuProf.currentIndex, 2)
            verify(page.hasUnappliedEdits())
            compare(child("keptNote").text, "Kept changes: APPLY writes them to P03.")
            compare(view.leds[2], [0x05, 27, 1, 1, 3, LightMath.packBl0(1, 2), LightMath.packBl1(3, 5, 2)], "P03 untouched")
            compare(view.leds[6], [0x02, 63, 4, 0, 6, LightMath.packBl0(0, 7), LightMath.packBl1(6, 1, 1)], "P07 untouched")
        }

        // The settings panel's question is about the settings file, not a profile: it stays,
        // and the profile change is told once it was answered.
        function test_settings_question_stays_over_a_profile_change() {
            mouseClick(child("settingButton"))
            tryVerify(function() { return child("settingsPanel").visible && !child("settingsPanel").sliding }, 5000)
            chooseInDropdown(findChild(child("settingsPage"), "skinList"), 1)
            keyClick(Qt.Key_Escape)
            verify(prompt().open)
            view.currentProfile = 2
            scene().followProfile(2)
            compare(findChild(prompt(), "promptTitle").text, "Changes not applied")
            answer(0)
            compare(view.savedConfig[1], 2)
            compare(child("menuProf").currentIndex, 2, "the bar follows once answered")
        }

        // ---- a switch the keyboard has not taken yet ----------------------------------------

        // With a keyboard link the switch waits for the keyboard: until it answers, the bar
        // stays on P07 with P04 marked, the pages show P07 and take no edits; then the switch
        // completes, or (not taken) only the notice tells.
        function test_switch_waits_for_the_keyboard_data() {
            return [
                { tag: "taken", taken: true },
                { tag: "not taken", taken: false },
                { tag: "taken, edits applied first", taken: true, edits: true },
                { tag: "not taken, edits applied first", taken: false, edits: true }
            ]
        }
        function test_switch_waits_for_the_keyboard(data) {
            if (data.edits)
                editKeyPage()
            else
                openPage(0)
            view.switchWaits = true
            view.clear()
            const menuProf = child("menuProf")
            const p04 = findChild(menuProf, "profileButton3")
            mouseClick(p04)
            if (data.edits) {
                answer(0)                                             // APPLY, to P07
                compare(pairs(6)[1], [0xe9, 0x30])
            }
            compare(callsTo("switchProfile"), ["switchProfile(3)"])
            compare(menuProf.currentIndex, 6, "the bar stays on the keyboard's profile")
            verify(findChild(p04, "pendingMark").visible, "P04 marked as asked for")
            compare(p04.Accessible.description, "Switching to P04: waiting for the keyboard")
            compare(callsTo("getKeydefine"), [], "the pages still show P07")
            verify(!child("frame").enabled, "no edits while waiting")
            const p03 = findChild(menuProf, "profileButton2")
            verify(!findChild(p03, "pendingMark").visible)
            view.clear()

            if (data.taken) {
                view.currentProfile = 3
                scene().profileSwitched(3)
            } else {
                scene().profileSwitchFailed(3, 6)
            }
            verify(!prompt().open, "the notice of a failure is the program's (keyboardWriteFailed)")
            compare(menuProf.currentIndex, data.taken ? 3 : 6)
            verify(!findChild(p04, "pendingMark").visible)
            compare(p04.Accessible.description, "Menu key: LOAD, SAVE, RESET")
            compare(callsTo("getKeydefine").length, data.taken ? 128 : 0)
            verify(child("frame").enabled)
            compare(pageOf(0).hasUnappliedEdits(), false)
            compare(pairs(6)[1], data.edits ? [0xe9, 0x30] : [27, 0], "P07 as applied")
            compare(pairs(3)[1], undefined, "nothing written to P04")
        }

        // ---- LOAD ------------------------------------------------------------------------

        // LOAD over the current profile, confirmed; the file dialog cancelled keeps every
        // edit on the page, a file loaded replaces them (as the confirmation said).
        function test_load_cancelled_changes_nothing_data() {
            return [
                { tag: "dialog cancelled", loaded: false },
                { tag: "file loaded", loaded: true }
            ]
        }
        function test_load_cancelled_changes_nothing(data) {
            editKeyPage()
            view.loadAnswer = data.loaded
            const menuProf = child("menuProf")
            mouseClick(findChild(menuProf, "profileButton6"), 10, 10, Qt.RightButton)
            tryCompare(findChild(menuProf, "contextMenu"), "opacity", 1)
            view.clear()
            mouseClick(findChild(menuProf, "profileMenu0"))          // LOAD
            answer(0)
            compare(callsTo("loadProfile"), ["loadProfile(6)"])
            const page = pageOf(0)
            compare(page.keyModel.getKey[1].keyCode, data.loaded ? 27 : tc.volumeUp)
            compare(page.hasUnappliedEdits(), !data.loaded)
            compare(callsTo("getKeydefine").length, data.loaded ? 128 : 0)
            compare(callsTo("ui_21H_SetCurrentProfile").length, data.loaded ? 1 : 0)
        }

        // ---- the settings panel's choices --------------------------------------------------

        // Skin 2 and larger text chosen in the panel; the panel or the window closes. One
        // question (with the pages' edits too when there are any); APPLY writes the settings
        // file, DISCARD returns to what it holds.
        function test_settings_asked_on_close_data() {
            return [
                { tag: "panel button, apply", how: "button", answer: 0 },
                { tag: "panel button, discard", how: "button", answer: 1 },
                { tag: "Escape, apply", how: "escape", answer: 0 },
                { tag: "Escape, discard", how: "escape", answer: 1 },
                { tag: "close button, apply", how: "close", answer: 0 },
                { tag: "close button, discard", how: "close", answer: 1 },
                { tag: "close button, cancel", how: "close", answer: 2 },
                { tag: "close button, key page too", how: "close", answer: 0, keys: true },
                { tag: "window system, apply", how: "system", answer: 0 },
                { tag: "window system, discard", how: "system", answer: 1 }
            ]
        }
        function test_settings_asked_on_close(data) {
            if (data.keys)
                editKeyPage()
            mouseClick(child("settingButton"))
            tryVerify(function() { return child("settingsPanel").visible && !child("settingsPanel").sliding }, 5000)
            const panel = child("settingsPage")
            chooseInDropdown(findChild(panel, "skinList"), 1)        // SKIN 2
            mouseClick(findChild(panel, "largerBox"), 5, 5)
            compare(Scene.skin_No, 2, "a choice takes effect at once")
            compare(Scene.globalSetting_size, 12)
            view.clear()

            if (data.how === "button") {
                mouseClick(child("settingButton"))
            } else if (data.how === "escape") {
                keyClick(Qt.Key_Escape)
            } else if (data.how === "close") {
                mouseClick(child("closeButton"))
            } else {
                compare(scene().windowCloseRequested(), false, "the window stays until the user answered")
            }
            verify(prompt().open)
            const panelClose = data.how === "button" || data.how === "escape"
            compare(findChild(prompt(), "promptTitle").text, "Changes not applied")
            compare(promptText(), "The changes on " + (data.keys ? "KEY, SETTINGS" : "SETTINGS") + " are not applied yet. "
                                  + (panelClose ? "Apply them, so that the next start keeps them, or discard them?"
                                                : "Apply them before closing, or discard them?"))
            compare(findChild(prompt(), "promptButton2") !== null, !panelClose, "CANCEL only where closing can wait")
            compare(child("menuUp").isGlobalSettingSelect, true, "the panel waits for the answer")
            answer(data.answer)
            verify(!prompt().open)

            const applied = data.answer === 0
            if (applied) {
                verify(view.savedConfig !== null, "the settings file is written")
                compare(view.savedConfig[1], 2)
                compare(view.savedConfig[7], 1)
            } else {
                compare(view.savedConfig, null)
            }
            compare(Scene.skin_No, data.answer === 1 ? 1 : 2)
            compare(Scene.globalSetting_size, data.answer === 1 ? 11 : 12)
            if (data.keys)
                compare(pairs(6)[1], [0xe9, 0x30], "the key page's edit applied in the same answer")
            if (panelClose) {
                tryCompare(child("settingsPanel"), "visible", false)
                // Asked once: nothing left to ask about when it opens and closes again.
                mouseClick(child("settingButton"))
                tryCompare(child("settingsPanel"), "visible", true)
                mouseClick(child("settingButton"))
                verify(!prompt().open)
                tryCompare(child("settingsPanel"), "visible", false)
            } else if (data.answer === 2) {
                compare(ctl.calls, [])
                compare(child("menuUp").isGlobalSettingSelect, true)
            } else {
                tryCompare(ctl, "calls", ["onMinimize()"])
                compare(scene().windowCloseRequested(), true, "the window system's close goes through now")
                verify(!prompt().open)
            }
        }

        // Nothing chosen: the panel and the window close without a question.
        function test_nothing_chosen_nothing_asked() {
            mouseClick(child("settingButton"))
            tryCompare(child("settingsPanel"), "visible", true)
            keyClick(Qt.Key_Escape)
            verify(!prompt().open)
            tryCompare(child("settingsPanel"), "visible", false)
            compare(scene().windowCloseRequested(), true)
            verify(!prompt().open)
        }
    }
}
