import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"
import "fixtures"

// The whole scene telling the truth: the keyboard's state on the start screen and the
// status line, the notice of a write the keyboard did not take, the prompts for edits
// not applied (a profile switch, leaving a page, a lighting change the keyboard reported,
// another program's change) and for resets, answered by clicks each way; calls of the
// program that arrive while a prompt is open, run after it in order; recording and the
// settings panel; tool tips of icon-only buttons in the language shown, inside the window
// and gone with their control; texts, cards, prompts, tips and the focus ring in the
// skin's own colours.
Item {
    id: top
    width: 1000
    height: 600

    RecordingView {
        id: view
        hwDef: [2, 128, 10, 20, 1, "Esc", 0, 41, 58, 20, 1, "A", 89, 4]
        usbStr: ["A", "Esc"]
        usbCode: ["4", "41"]
        maxProfile: 4
        currentProfile: 0
        property var macroFiles: ({ "Macro1": ["A    [Down]", "A      [Up]"] })
        property var status: ({ state: "connected", model: "R5-UDOROVIV", firmware: "01.02", layoutMode: 1,
                                keyboardMode: 1, profile: 0 })
        // Stored key 0 is 0 while its default is Esc (41): a reset of the key is an edit.
        function getKeydefine(i) { view.note("getKeydefine", arguments); return [0, 0] }
        function ui_82H_GetKeyboardMode() { view.note("ui_82H_GetKeyboardMode", arguments); return 1 }
        function ui_88H_GetLEDType() { view.note("ui_88H_GetLEDType", arguments); return [0x02, 63, 4, 0, 7, 1, 4] }
        function getMacroIniNames() { view.note("getMacroIniNames", arguments); return Object.keys(view.macroFiles).map(n => n + ".bin") }
        function loadMacroIni(name) { view.note("loadMacroIni", arguments); return (view.macroFiles[name] || []).slice() }
        function saveMacroIni(name, lines) {
            view.note("saveMacroIni", [name, lines.length])
            const files = view.macroFiles
            files[name] = lines.slice()
            view.macroFiles = files
            return true
        }
        function keyboardStatus() { return view.status }
        // The settings file as the program reads it at the start ([] when there is none).
        property var apConfig: []
        function loadApConfig() { view.note("loadApConfig", arguments); return view.apConfig }
        function autoSwitchState() {
            return { enabled: false, rules: [{ name: "steam_app_570", profile: 3 }], defaultProfile: 0, path: "",
                     sourceNote: "", problems: [] }
        }
        function openApplications() { return [] }
        function saveAutoSwitchRules() { return "" }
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
        name: "SceneTruth"
        when: windowShown

        property var settings: null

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
        function callIndex(name) { return view.names().indexOf(name) }
        function openPage(index) {
            mouseClick(child("funcButton" + index))
            tryVerify(function() { return frame().curID === index && !frame().sliding }, 5000)
        }
        function pageOf(index) { return frame().loaders[index].item }
        // An edit on the key page made by clicks: key 0 (stored 0) reset to its default.
        function editKeyPage() {
            openPage(0)
            const page = pageOf(0)
            mouseClick(page.keyModel.keys[0])
            mouseClick(findChild(page, "resetButton"))
            verify(page.hasUnappliedEdits())
        }

        function init() {
            view.currentProfile = 0
            view.loadAnswer = true
            view.saveAnswer = true
            view.transferAnswer = ({})
            view.status = { state: "connected", model: "R5-UDOROVIV", firmware: "01.02", layoutMode: 1,
                            keyboardMode: 1, profile: 0 }
            view.apConfig = []
            Scene.globalSetting_stringList = []
            settings = createTemporaryObject(settingsComponent, top)
            // Animations off as the settings file would have them: no choice left unapplied.
            settings.setAnimation(false)
            startScene()
        }
        // The program's start: the settings file read, then the scene made and run.
        function startScene() {
            loader.source = ""
            view.clear()
            ctl.clear()
            settings.load(view)
            loader.setSource("../../resources/modules/qml/main.qml",
                             { settings: settings, ui_View: view, ui_Ctl: ctl })
            verify(scene() !== null)
            scene().initUI()
            scene().run()
            tryCompare(scene(), "visible", true)
            tryCompare(child("menuFunc"), "x", 8)
            view.clear()
        }
        function cleanup() {
            loader.source = ""
        }

        // ---- the keyboard's state -------------------------------------------------------

        function test_keyboard_state_shown_data() {
            return [
                { tag: "connected", status: { state: "connected", model: "R5-UDOROVIV", firmware: "01.02",
                                              layoutMode: 1, keyboardMode: 1, profile: 2 },
                  state: "● CONNECTED", rows: ["MODEL", "R5-UDOROVIV", "FIRMWARE", "01.02", "LAYOUT", "UK",
                                               "KEYBOARD MODE", "GAMING", "PROFILE", "P03"],
                  line: "● R5-UDOROVIV   FIRMWARE 01.02   LAYOUT UK   GAMING   P03" },
                { tag: "connected, reads pending", status: { state: "connected", model: "R5-UDOROVIV", firmware: "",
                                                             layoutMode: -1, keyboardMode: -1, profile: 0 },
                  state: "● CONNECTED", rows: ["MODEL", "R5-UDOROVIV", "FIRMWARE", "UNKNOWN", "LAYOUT", "UNKNOWN",
                                               "KEYBOARD MODE", "UNKNOWN", "PROFILE", "P01"],
                  line: "● R5-UDOROVIV   UNKNOWN   P01" },
                { tag: "unplugged", status: { state: "absent", model: "R5-UDOROVIV", firmware: "", layoutMode: -1,
                                              keyboardMode: -1, profile: 0 },
                  state: "○ NOT CONNECTED", hint: "Plug in the R5.", line: "○ R5-UDOROVIV   NOT CONNECTED" },
                { tag: "no access", status: { state: "denied", model: "R5-UDOROVIV", firmware: "", layoutMode: -1,
                                              keyboardMode: -1, profile: 0 },
                  state: "○ NO ACCESS", hint: "The R5 is plugged in, but this user may not open it.",
                  line: "○ R5-UDOROVIV   NO ACCESS" },
                // A simulated keyboard never reads as a real one.
                { tag: "simulated", status: { state: "connected", model: "R5-UDOROVIV", firmware: "01.02",
                                              layoutMode: 1, keyboardMode: 0, profile: 1, simulated: true },
                  state: "● SIMULATED", rows: ["MODEL", "R5-UDOROVIV", "FIRMWARE", "01.02", "LAYOUT", "UK",
                                               "KEYBOARD MODE", "STANDARD", "PROFILE", "P02"],
                  line: "● R5-UDOROVIV   SIMULATED   FIRMWARE 01.02   LAYOUT UK   STANDARD   P02" },
                { tag: "simulated, unplugged", status: { state: "absent", model: "R5-UDOROVIV", firmware: "",
                                                         layoutMode: -1, keyboardMode: -1, profile: 0, simulated: true },
                  state: "○ SIMULATED · NOT CONNECTED", hint: "Plug in the R5.",
                  line: "○ R5-UDOROVIV   SIMULATED · NOT CONNECTED" }
            ]
        }
        function test_keyboard_state_shown(data) {
            scene().keyboardStatusChanged(data.status)
            const card = child("keyboardCard")
            verify(card.visible, "the start screen shows the keyboard")
            compare(findChild(card, "cardState").text, data.state)
            const hint = findChild(card, "cardHint")
            compare(hint.visible, data.hint !== undefined)
            if (data.hint !== undefined)
                verify(hint.text.startsWith(data.hint), hint.text)
            if (data.rows !== undefined)
                for (let i = 0; i < data.rows.length; ++i)
                    compare(findChild(card, "cardCell" + i).text, data.rows[i])
            compare(child("statusLine").text.replace(/\u00a0/g, " "), data.line)
            // A page open: the card goes, the status line stays.
            openPage(1)
            verify(!card.visible)
            verify(child("statusLine").visible)
            compare(child("statusLine").text.replace(/\u00a0/g, " "), data.line)
        }

        // The scene asks the program at its initUI, then follows its news; Chinese too.
        function test_keyboard_state_read_at_start_and_translated() {
            compare(Scene.keyboardStatus.model, "R5-UDOROVIV")
            const strings = []
            for (let i = 0; i < 181; ++i)
                strings.push("")
            strings[115] = "已连接"
            strings[116] = "未连接"
            strings[180] = "模拟"
            Scene.globalSetting_stringList = strings
            compare(findChild(child("keyboardCard"), "cardState").text, "● 已连接")
            scene().keyboardStatusChanged({ state: "connected", model: "R5-UDOROVIV", firmware: "01.02", layoutMode: 1,
                                            keyboardMode: 1, profile: 0, simulated: true })
            compare(findChild(child("keyboardCard"), "cardState").text, "● 模拟")
            scene().keyboardStatusChanged({ state: "absent", model: "R5-UDOROVIV", firmware: "", layoutMode: -1,
                                            keyboardMode: -1, profile: 0 })
            compare(findChild(child("keyboardCard"), "cardState").text, "○ 未连接")
        }

        // ---- a write the keyboard did not take --------------------------------------------

        function test_write_failure_told_data() {
            return [
                { tag: "connected", info: { subjects: ["keys", "palette", "keys"], connected: true },
                  text: "The keyboard did not take: key assignments, palette. The settings are kept in the profile. "
                        + "The keyboard may need to be plugged in again; then apply once more." },
                { tag: "unplugged", info: { subjects: ["lighting", "whatever"], connected: false },
                  text: "The keyboard did not take: lighting, other settings. The keyboard is not connected. The "
                        + "settings are kept in the profile. The keyboard may need to be plugged in again; then "
                        + "apply once more." }
            ]
        }
        function test_write_failure_told(data) {
            scene().keyboardWriteFailed(data.info)
            verify(prompt().open)
            compare(findChild(prompt(), "promptTitle").text, "Not written to the keyboard")
            compare(promptText(), data.text)
            answer(0)
            verify(!prompt().open)
        }

        // A switch the keyboard did not take: the bar goes back to the keyboard's profile at
        // the program's word, and the notice tells the switch for what it is (with what else
        // failed, worded as before).
        function test_failed_switch_keeps_the_keyboards_profile_data() {
            return [
                { tag: "unplugged", connected: false, others: [], title: "Profile not switched",
                  text: "The keyboard is not connected, so it did not switch to P04; P01 stays current. Plug the "
                        + "keyboard in, then click P04 again." },
                { tag: "not answering", connected: true, others: [], title: "Profile not switched",
                  text: "The keyboard did not switch to P04; it stays on P01. Click P04 again to try once more." },
                { tag: "with a key write", connected: true, others: ["keys"], title: "Not written to the keyboard",
                  text: "The keyboard did not switch to P04; it stays on P01. The keyboard did not take: key "
                        + "assignments. The settings are kept in the profile. The keyboard may need to be plugged "
                        + "in again; then apply once more." }
            ]
        }
        function test_failed_switch_keeps_the_keyboards_profile(data) {
            const bar = child("menuProf")
            openPage(0)
            mouseClick(findChild(bar, "profileButton3"))
            compare(callsTo("ui_21H_SetCurrentProfile"), ["ui_21H_SetCurrentProfile(3)"])
            compare(bar.currentIndex, 3)
            // The program: the write failed, the view is back on P01.
            view.currentProfile = 0
            view.clear()
            scene().profileSwitchFailed(3, 0)
            compare(bar.currentIndex, 0, "the bar shows the keyboard's profile")
            verify(callsTo("getKeydefine").length >= 2, "the key page read P01 again")
            verify(!prompt().open, "the words come with the notice")
            scene().keyboardWriteFailed({ subjects: data.others.concat(["profile"]), connected: data.connected,
                                          profileAsked: 3, profileKept: 0 })
            verify(prompt().open)
            compare(findChild(prompt(), "promptTitle").text, data.title)
            compare(promptText(), data.text)
            answer(0)
            verify(!prompt().open)
            compare(callsTo("ui_21H_SetCurrentProfile"), [], "the keyboard is not asked again")
        }

        // A device check (after a replug) found the keyboard on another profile than the bar
        // showed: the bar follows and says so, with or without edits kept.
        function test_keyboard_found_on_another_profile_data() {
            return [
                { tag: "no edits", edit: false, title: "The keyboard's profile",
                  text: "The keyboard is on P03, not on P01: the window shows P03 now." },
                { tag: "edits kept", edit: true, title: "The keyboard changed underneath",
                  text: "The keyboard is on P03, not on P01: the window shows P03 now. Your changes on KEY are not "
                        + "applied and are kept here; APPLY writes them to P03." }
            ]
        }
        function test_keyboard_found_on_another_profile(data) {
            if (data.edit)
                editKeyPage()
            view.currentProfile = 2
            view.clear()
            scene().keyboardProfileFound(2, 0)
            compare(child("menuProf").currentIndex, 2)
            verify(prompt().open, "the move is told")
            compare(findChild(prompt(), "promptTitle").text, data.title)
            compare(promptText(), data.text)
            answer(0)
            verify(!prompt().open)
            compare(callsTo("ui_21H_SetCurrentProfile"), [], "the keyboard is not told again")
        }

        // ---- edits not applied ----------------------------------------------------------

        // A profile switch with an edit on the key page, answered each way. The calls after
        // the answer are the profile change's own: the new profile, then the lighting read.
        function test_profile_switch_asks_data() {
            return [
                { tag: "apply", answer: 0, applied: true, switched: true },
                { tag: "discard", answer: 1, applied: false, switched: true },
                { tag: "cancel", answer: 2, applied: false, switched: false }
            ]
        }
        function test_profile_switch_asks(data) {
            editKeyPage()
            view.clear()
            mouseClick(findChild(child("menuProf"), "profileButton1"))
            verify(prompt().open)
            compare(promptText(), "The changes on KEY are not applied yet. Apply them to P01 before switching to "
                                  + "P02, or discard them?")
            compare(child("menuProf").currentIndex, 0, "the bar waits for the answer")
            compare(callsTo("ui_21H_SetCurrentProfile").length, 0)
            answer(data.answer)
            verify(!prompt().open)
            compare(callsTo("ui_0C0DH_SetKeyMatrix").length, data.applied ? 1 : 0)
            compare(callsTo("ui_21H_SetCurrentProfile"), data.switched ? ["ui_21H_SetCurrentProfile(1)"] : [])
            compare(child("menuProf").currentIndex, data.switched ? 1 : 0)
            if (data.applied)
                verify(callIndex("ui_0C0DH_SetKeyMatrix") < callIndex("ui_21H_SetCurrentProfile"))
            if (data.switched)
                verify(callIndex("syncLed") > callIndex("ui_21H_SetCurrentProfile"))
            compare(pageOf(0).hasUnappliedEdits(), !data.switched)
        }

        // Leaving the page (another function, or the open page's button) asks the same.
        function test_leaving_the_page_asks_data() {
            return [
                { tag: "apply, to another page", button: 2, answer: 0, page: 2, sent: 1 },
                { tag: "discard, to another page", button: 2, answer: 1, page: 2, sent: 0 },
                { tag: "cancel, to another page", button: 2, answer: 2, page: 0, sent: 0 },
                { tag: "discard, page closed", button: 0, answer: 1, page: -1, sent: 0 },
                { tag: "cancel, page closed", button: 0, answer: 2, page: 0, sent: 0 }
            ]
        }
        function test_leaving_the_page_asks(data) {
            editKeyPage()
            view.clear()
            mouseClick(child("funcButton" + data.button))
            verify(prompt().open)
            compare(promptText(), "The changes on KEY are not applied yet. Apply them before leaving the page, or "
                                  + "discard them?")
            compare(frame().curID, 0)
            answer(data.answer)
            tryVerify(function() { return frame().curID === data.page && !frame().sliding }, 5000)
            compare(child("menuFunc").currentIndex, data.page)
            compare(callsTo("ui_0C0DH_SetKeyMatrix").length, data.sent)
            compare(pageOf(0).hasUnappliedEdits(), data.answer === 2)
            // No edit left (or kept on purpose): no second question.
            if (data.answer !== 2) {
                mouseClick(child("funcButton0"))
                verify(!prompt().open)
            }
        }

        // The keyboard reported a lighting change while the colour page has an edit.
        function test_lighting_change_asks_data() {
            return [
                { tag: "apply over it", answer: 0, sent: 1, speed: 2 },
                { tag: "discard", answer: 1, sent: 0, speed: 4 }
            ]
        }
        function test_lighting_change_asks(data) {
            openPage(2)
            const page = pageOf(2)
            const speed = findChild(page, "speedSlider")
            compare(speed.currentIndex, 4)
            mouseClick(speed, 30, speed.height / 2)           // step 2
            compare(speed.currentIndex, 2)
            verify(page.hasUnappliedEdits())
            view.clear()
            scene().zzzBrindo()
            verify(prompt().open)
            compare(findChild(prompt(), "promptTitle").text, "The keyboard changed its lighting")
            compare(findChild(prompt(), "promptButton2"), null, "apply or discard, nothing else")
            answer(data.answer)
            compare(callsTo("ui_08H_SetLEDType").length, data.sent)
            compare(speed.currentIndex, data.speed)
            verify(!page.hasUnappliedEdits())
            // Another report without edits: no question.
            scene().zzzBrindo()
            verify(!prompt().open)
        }

        // A call of the program that comes while a prompt is open waits for the answer,
        // and runs after what the answer does, in the order the calls came. (A prompt whose
        // answer acts on the profile closes instead: tst_unapplied_work.)
        function test_program_calls_wait_for_the_answer() {
            openPage(0)
            view.clear()
            mouseClick(findChild(child("menuDown"), "resetButton"))   // ALL RESET asks
            verify(prompt().open)
            view.currentProfile = 3
            scene().followProfile(3)
            view.currentProfile = 2
            scene().followProfile(2)
            compare(child("menuProf").currentIndex, 0, "nothing followed under the prompt")
            compare(callsTo("getKeydefine").length, 0)
            answer(0)                                            // RESET: the pages show the defaults
            compare(child("menuProf").currentIndex, 3, "P04 followed after the answer")
            verify(prompt().open, "the reset left edits, kept over the change and said so")
            compare(findChild(prompt(), "promptTitle").text, "The keyboard changed underneath")
            verify(promptText().indexOf("APPLY writes them to P04.") >= 0, promptText())
            answer(0)
            compare(child("menuProf").currentIndex, 2, "then P03")
            verify(prompt().open, "told again for the second change")
            verify(promptText().indexOf("APPLY writes them to P03.") >= 0, promptText())
            answer(0)
            verify(!prompt().open)
            compare(callsTo("ui_21H_SetCurrentProfile"), [], "the keyboard is not told again")
        }

        // Another program changed the profile: pages with edits keep them and say so once.
        function test_other_program_keeps_edits_data() {
            return [
                { tag: "keep", answer: 0, kept: true },
                { tag: "discard", answer: 1, kept: false }
            ]
        }
        function test_other_program_keeps_edits(data) {
            openPage(2)                                           // made, with no edit
            editKeyPage()
            view.clear()
            // As the program does: its current profile is the new one when the scene is told.
            view.currentProfile = 3
            scene().followProfile(3)
            compare(child("menuProf").currentIndex, 3)
            verify(prompt().open)
            compare(findChild(prompt(), "promptTitle").text, "The keyboard changed underneath")
            compare(promptText(), "Another program made P04 the keyboard's current profile. Your changes on KEY "
                                  + "are not applied and are kept here; APPLY writes them to P04.")
            compare(pageOf(0).keyModel.getKey[0].keyCode, 41, "the key page kept its edit")
            compare(callsTo("getKeydefine").length, 128, "over the new profile, read once")
            verify(callsTo("ui_88H_GetLEDType").length > 0, "the colour page read the new profile")
            answer(data.answer)
            compare(pageOf(0).hasUnappliedEdits(), data.kept)
            // Told once: a further change while the edit stays says nothing more.
            scene().refreshProfile()
            verify(!prompt().open)
            compare(callsTo("ui_21H_SetCurrentProfile").length, 0, "the keyboard is not told again")
        }

        // RESET of a profile, and LOAD over the current one, ask first.
        function test_profile_menu_asks_data() {
            return [
                { tag: "reset, confirmed", profile: 2, entry: 2, answer: 0, call: "resetProfile(2)" },
                { tag: "reset, cancelled", profile: 2, entry: 2, answer: 1, call: "" },
                { tag: "reset current, confirmed", profile: 0, entry: 2, answer: 0, call: "resetProfile(0)", rerun: true },
                { tag: "load current, confirmed", profile: 0, entry: 0, answer: 0, call: "loadProfile(0)", rerun: true },
                { tag: "load current, cancelled", profile: 0, entry: 0, answer: 1, call: "" },
                { tag: "load other, not asked", profile: 1, entry: 0, answer: -1, call: "loadProfile(1)" }
            ]
        }
        function test_profile_menu_asks(data) {
            const menuProf = child("menuProf")
            mouseClick(findChild(menuProf, "profileButton" + data.profile), 10, 10, Qt.RightButton)
            const menu = findChild(menuProf, "contextMenu")
            tryCompare(menu, "opacity", 1)
            view.clear()
            mouseClick(findChild(menuProf, "profileMenu" + data.entry))
            compare(prompt().open, data.answer >= 0)
            if (data.answer >= 0) {
                compare(view.calls.filter(c => !c.startsWith("playMedia")), [])
                answer(data.answer)
            }
            const calls = view.calls.filter(c => c.startsWith("loadProfile") || c.startsWith("resetProfile"))
            compare(calls, data.call === "" ? [] : [data.call])
            compare(callsTo("ui_21H_SetCurrentProfile").length, data.rerun ? 1 : 0)
        }

        // LOAD and SAVE say, once done, which file it was and what it holds, and a LOAD
        // whether the keyboard has it yet; OK closes the notice. A cancelled dialog says
        // nothing (not even what an earlier transfer held).
        function test_profile_file_told_data() {
            const all = { file: "/home/u/Desktop/mine.pf", name: "mine.pf", profile: 0, readable: true, keys: true,
                          lighting: true, palette: true, pictures: [2, 5] }
            const lit = { file: "/home/u/Desktop/lit.pf", name: "lit.pf", profile: 2, readable: true, keys: false,
                          lighting: true, palette: false, pictures: [] }
            const odd = { file: "/home/u/odd.pf", name: "odd.pf", profile: 1, readable: false, keys: false,
                          lighting: false, palette: false, pictures: [] }
            const saved = { file: "/home/u/Desktop/P02.pf", name: "P02.pf", profile: 1, readable: true, keys: true,
                            lighting: true, palette: false, pictures: [] }
            return [
                { tag: "load current", profile: 0, entry: 0, confirm: true, done: true, transfer: all,
                  title: "Profile loaded", text: "mine.pf is loaded into P01. It holds key assignments, lighting, "
                                                 + "palette, user pictures 2, 5. All of it has been sent to the keyboard." },
                { tag: "load other", profile: 2, entry: 0, done: true, transfer: lit, title: "Profile loaded",
                  text: "lit.pf is loaded into P03. It holds lighting. The keyboard gets it when you switch to P03." },
                { tag: "load, nothing known", profile: 1, entry: 0, done: true, transfer: odd, title: "Profile loaded",
                  text: "odd.pf is loaded into P02. It holds nothing the keyboard uses." },
                { tag: "save", profile: 1, entry: 1, done: true, transfer: saved, title: "Profile saved",
                  text: "P02 is saved as /home/u/Desktop/P02.pf. It holds key assignments, lighting." },
                { tag: "load cancelled", profile: 2, entry: 0, done: false, transfer: lit },
                { tag: "save cancelled", profile: 1, entry: 1, done: false, transfer: saved }
            ]
        }
        function test_profile_file_told(data) {
            view.loadAnswer = data.done
            view.saveAnswer = data.done
            view.transferAnswer = data.transfer
            const menuProf = child("menuProf")
            mouseClick(findChild(menuProf, "profileButton" + data.profile), 10, 10, Qt.RightButton)
            tryCompare(findChild(menuProf, "contextMenu"), "opacity", 1)
            view.clear()
            mouseClick(findChild(menuProf, "profileMenu" + data.entry))
            if (data.confirm)
                answer(0)
            if (!data.done) {
                verify(!prompt().open, "nothing to tell")
                return
            }
            verify(prompt().open, "the user is told")
            compare(findChild(prompt(), "promptTitle").text, data.title)
            compare(promptText(), data.text)
            if (data.confirm)
                verify(callIndex("syncLed") > callIndex("ui_21H_SetCurrentProfile"), "the current profile re-read")
            answer(0)
            verify(!prompt().open)
        }

        // Closing the window with an edit not applied asks too.
        function test_closing_asks_data() {
            return [
                { tag: "apply", answer: 0, closed: true, sent: 1 },
                { tag: "cancel", answer: 2, closed: false, sent: 0 }
            ]
        }
        function test_closing_asks(data) {
            editKeyPage()
            view.clear()
            mouseClick(child("closeButton"))
            verify(prompt().open)
            answer(data.answer)
            compare(callsTo("ui_0C0DH_SetKeyMatrix").length, data.sent)
            if (data.closed)
                tryCompare(ctl, "calls", ["onMinimize()"])
            else
                compare(ctl.calls, [])
        }

        // ---- recording and the settings panel -------------------------------------------

        function test_opening_the_settings_panel_stops_recording() {
            openPage(1)
            const page = pageOf(1)
            mouseClick(findChild(page, "macroList").lvItems.itemAtIndex(0), 20, 10)
            mouseClick(findChild(page, "recordButton"))
            verify(page.isRecordStart)
            scene().detectKeyboard(true, 4)
            mouseClick(child("settingButton"))
            verify(!page.isRecordStart)
            // Keys typed into the panel are not recorded; what came before is saved.
            scene().detectKeyboard(false, 4)
            scene().detectKeyboard(true, 41)
            wait(0)
            compare(view.macroFiles["Macro1"], ["A    [Down]", "A      [Up]"])
            mouseClick(child("settingButton"))
            tryCompare(child("settingsPanel"), "visible", false)
            verify(findChild(page, "recordButton").enabled)
        }

        // ---- tool tips ------------------------------------------------------------------

        // The control a row names: on a page, in the settings panel, in a part of the scene
        // (under: its objectName), or anywhere in the scene.
        function control(data) {
            if (data.page !== undefined) {
                openPage(data.page)
                const page = pageOf(data.page)
                if (data.typed !== undefined) {
                    mouseClick(findChild(page, "nameInput"))
                    keyClick(data.typed)
                }
                tryVerify(function() { return findChild(page, data.item) !== null })
                return findChild(page, data.item)
            }
            if (data.panel) {
                mouseClick(child("settingButton"))
                tryVerify(function() { return child("settingsPage") !== null && !child("settingsPanel").sliding })
                return findChild(child("settingsPage"), data.item)
            }
            return data.under !== undefined ? findChild(child(data.under), data.item) : child(data.item)
        }
        function verifyInside(tips, what) {
            const box = findChild(tips, "tipBox")
            const r = box.mapToItem(scene(), 0, 0, box.width, box.height)
            verify(r.x >= 0 && r.y >= 0 && r.x + r.width <= scene().width && r.y + r.height <= scene().height,
                   what + ": tip at " + r + " inside the window")
        }

        function test_tool_tips_data() {
            return [
                // At the top and at the left and right edges.
                { tag: "close", item: "closeButton", index: 168, text: "CLOSE" },
                { tag: "settings", item: "settingButton", index: 167, text: "SETTINGS" },
                { tag: "help", item: "logo", index: 169, text: "HELP" },
                { tag: "record", page: 1, item: "recordButton", index: 170, text: "RECORD" },
                { tag: "page apply", page: 2, item: "applyButton", index: 107, text: "APPLY" },
                { tag: "key reset", page: 0, item: "resetButton", index: 177, text: "RESET THIS KEY" },
                { tag: "direction arrow", page: 2, wheel: "cell2", item: "wheel", index: 51, text: "LEFT" },
                { tag: "settings reset", panel: true, item: "resetButton", index: 440, text: "RESET THE SETTINGS" },
                { tag: "settings apply", panel: true, item: "applyButton", index: 441, text: "APPLY THE SETTINGS" },
                { tag: "remove rule", page: 4, item: "removeRule", index: 442, text: "REMOVE THIS RULE" },
                { tag: "add rule", page: 4, typed: "a", item: "addRule", index: 443, text: "ADD THE RULE" },
                // At the bottom edge.
                { tag: "all reset", under: "menuDown", item: "resetButton", index: 444, text: "RESET EVERY PAGE" },
                { tag: "all save", under: "menuDown", item: "applyButton", index: 445,
                  text: "APPLY EVERY PAGE TO THE KEYBOARD" }
            ]
        }
        function test_tool_tips(data) {
            const strings = []
            for (let i = 0; i < 460; ++i)
                strings.push("")
            let item = control(data)
            if (data.wheel !== undefined)
                item = findChild(item, data.wheel)
            verify(item !== null)
            const tips = child("tipLayer")
            mouseMove(item, item.width / 2, item.height / 2)
            tryCompare(tips, "shown", true)
            compare(tips.shownText, data.text)
            verifyInside(tips, data.tag)
            mouseMove(scene(), 800, 15)
            tryCompare(tips, "shown", false)
            // In the language shown, a longer text too.
            strings[data.index] = "zh" + data.index + " " + data.text + " " + data.text
            Scene.globalSetting_stringList = strings
            mouseMove(item, item.width / 2, item.height / 2)
            tryCompare(tips, "shown", true)
            compare(tips.shownText, strings[data.index])
            verifyInside(tips, data.tag + " in another language")
        }

        // A tip goes with its control, and Escape puts it away (also the one the settings
        // button would show when the focus comes back to it).
        function test_tool_tip_goes_data() {
            return [
                { tag: "Escape", how: "escape" },
                { tag: "settings panel opened by a click, closed by Escape", how: "panel by pointer" },
                { tag: "settings panel opened by Enter, closed by Escape", how: "panel by keys" },
                { tag: "its page goes by Ctrl+1", how: "page" }
            ]
        }
        function test_tool_tip_goes(data) {
            const tips = child("tipLayer")
            if (data.how === "escape") {
                mouseMove(child("closeButton"), 10, 10)
                tryCompare(tips, "shown", true)
                keyClick(Qt.Key_Escape)
            } else if (data.how === "panel by pointer") {
                mouseMove(child("settingButton"), 10, 10)
                tryCompare(tips, "shown", true)
                mouseClick(child("settingButton"))
                tryCompare(child("settingsPanel"), "sliding", false)
                keyClick(Qt.Key_Escape)
                tryCompare(child("settingsPanel"), "visible", false)
            } else if (data.how === "panel by keys") {
                mouseMove(scene(), 800, 15)
                scene().setKeyboardUsed(true)
                child("settingButton").forceActiveFocus()
                tryCompare(tips, "shown", true)
                keyClick(Qt.Key_Return)
                tryCompare(child("settingsPanel"), "sliding", false)
                verify(child("settingsPanel").visible)
                keyClick(Qt.Key_Escape)
                tryCompare(child("settingsPanel"), "visible", false)
                verify(child("settingButton").activeFocus, "the focus came back")
            } else {
                openPage(2)
                const apply = findChild(pageOf(2), "applyButton")
                mouseMove(apply, 10, 10)
                tryCompare(tips, "shown", true)
                keyClick(Qt.Key_1, Qt.ControlModifier)
                tryVerify(function() { return frame().curID === 0 && !frame().sliding }, 5000)
            }
            verify(!tips.shown, "no tip shown")
            compare(tips.owner, null, "no tip on its way")
        }

        // ---- the skin's own colours ---------------------------------------------------------

        // The settings file as the program keeps it: skin, animations off, the built-in
        // swatches, swatch 0 at full brightness.
        function storedSettings(skin) {
            return [1, skin, 0, 1, -1, false, "", 0,
                    0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100, 200, 170, 255, 255, 180, 180,
                    160, 190, 160, 0, 7, "file:modules/help/index.html"]
        }
        function sameColour(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + ": " + actual + ", expected " + expected)
        }
        function test_skin_colours_data() {
            const amber = "#ff9a1f", cyan = "#00e5ff"
            // The context menus' fills, normal and lit: blue-grey in skin 1, warm graphite in 2.
            const menu1 = ["#b0101820", "#d0203040"], menu2 = ["#b01c150f", "#d03a2a18"]
            return [
                { tag: "skin 1", stored: 1, accent: cyan, text: "#00ffff", menu: menu1 },
                { tag: "skin 2 chosen", stored: 1, choose: 1, accent: amber, text: "#ffb040", menu: menu2 },
                { tag: "skin 2 from the settings file", stored: 2, accent: amber, text: "#ffb040", menu: menu2 },
                { tag: "back to skin 1", stored: 2, choose: 0, accent: cyan, text: "#00ffff", menu: menu1 },
                { tag: "a colour the user picked stays", stored: 1, swatch: 2, choose: 1, accent: amber,
                  text: "#ffb400", menu: menu2 }
            ]
        }
        function test_skin_colours(data) {
            view.apConfig = storedSettings(data.stored)
            startScene()
            if (data.choose !== undefined) {
                mouseClick(child("settingButton"))
                tryVerify(function() { return child("settingsPage") !== null && !child("settingsPanel").sliding })
                const page = child("settingsPage")
                if (data.swatch !== undefined)
                    mouseClick(findChild(page, "swatch" + data.swatch), 5, 5)
                const skins = findChild(page, "skinList")
                mouseClick(findChild(skins, "bar"))
                tryVerify(function() { return findChild(skins, "slide").isOpen })
                mouseClick(findChild(skins, "row" + data.choose))
                compare(Scene.skin_No, data.choose + 1)
                // The panel asks on closing: its frame and title in the new skin's colours.
                mouseClick(child("settingButton"))
                tryCompare(prompt(), "open", true)
                sameColour(findChild(prompt(), "promptPanel").border.color, data.accent, "prompt frame")
                sameColour(findChild(prompt(), "promptTitle").color, data.text, "prompt title")
                answer(0)
                tryCompare(child("settingsPanel"), "visible", false)
            }
            // The start screen's card.
            const card = child("keyboardCard")
            tryCompare(card, "visible", true)
            sameColour(card.border.color, data.accent, "card frame")
            sameColour(child("statusLine").color, data.text, "status line")
            // A prompt: ALL RESET asks.
            mouseClick(findChild(child("menuDown"), "resetButton"))
            tryCompare(prompt(), "open", true)
            sameColour(findChild(prompt(), "promptPanel").border.color, data.accent, "prompt frame")
            sameColour(findChild(prompt(), "promptTitle").color, data.text, "prompt title")
            // Its focused button's ring (Enter would take it; the keyboard is in use).
            scene().setKeyboardUsed(true)
            const ring = findChild(findChild(prompt(), "promptButton0"), "focusRing")
            tryCompare(ring, "visible", true)
            sameColour(ring.border.color, data.accent, "focus ring")
            answer(1)
            // A tool tip.
            const tips = child("tipLayer")
            mouseMove(scene(), 800, 15)
            mouseMove(child("closeButton"), 10, 10)
            tryCompare(tips, "shown", true)
            sameColour(findChild(tips, "tipBox").border.color, data.accent, "tip frame")
            sameColour(findChild(tips, "tipText").color, data.text, "tip text")
            // The profile bar's context menu (a right click on P02), then the macro list's.
            const bar = child("menuProf")
            const p02 = findChild(bar, "profileButton1")
            mouseClick(p02, p02.width / 2, p02.height / 2, Qt.RightButton)
            tryCompare(findChild(bar, "contextMenu"), "opacity", 1)
            menuColours(findChild(bar, "profileMenu0"), findChild(bar, "profileMenu1"), data.menu, "profile menu")
            mouseClick(findChild(bar, "profileMenu3"))
            tryCompare(findChild(bar, "contextMenu"), "visible", false)
            openPage(1)
            const row = findChild(pageOf(1), "macroList").lvItems.itemAtIndex(0)
            mouseClick(row, 20, 10, Qt.RightButton)
            tryCompare(findChild(pageOf(1), "contextMenu"), "opacity", 1)
            menuColours(findChild(pageOf(1), "macroMenu0"), findChild(pageOf(1), "macroMenu1"), data.menu, "macro menu")
            mouseClick(findChild(pageOf(1), "macroMenu3"))
        }
        // A menu's entry under the pointer is lit, the one beside it is not.
        function menuColours(first, second, fills, what) {
            mouseMove(first, first.width / 2, first.height / 2)
            sameColour(first.color, fills[1], what + " entry lit")
            sameColour(second.color, fills[0], what + " entry")
        }
    }
}
