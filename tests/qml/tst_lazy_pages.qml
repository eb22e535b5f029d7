import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"
import "fixtures"

// The keyboard pages and the settings page are made when first opened. A page made after
// the profile, the language or the skin changed shows what it would have shown had it
// been there from the start; the whole-device reset and apply leave pages that were never
// made alone. With animations on, the intro takes clicks as soon as the controls are
// drawn. Each test starts from a newly made scene, with no page made.
Item {
    id: top
    width: 1000
    height: 600

    // Two profiles that differ in every value the pages show.
    RecordingView {
        id: view
        hwDef: [2, 128, 10, 20, 1, "Esc", 0, 41, 58, 20, 1, "A", 89, 4]
        usbStr: ["A", "Esc"]
        usbCode: ["4", "41"]
        maxProfile: 2
        currentProfile: 0
        // Key slot 0: Esc in profile 1, the media key MUTE (0x30e2) in profile 2.
        readonly property var keyPairs: [[41, 0], [0xe2, 0x30]]
        // WAVE / SPOTLIGHT; backlighting entry 1 / entry 3.
        readonly property var ledTypes: [[0x02, 63, 4, 0, 7, 1, 4], [0x0B, 27, 2, 1, 3, 3, 2]]
        readonly property var strings: ({ "025044": Array.from({ length: 115 }, function(v, i) { return "zh" + i }) })
        function getKeydefine(i) { view.note("getKeydefine", arguments); return i === 0 ? view.keyPairs[view.currentProfile] : [0, 0] }
        function ui_88H_GetLEDType() { view.note("ui_88H_GetLEDType", arguments); return view.ledTypes[view.currentProfile] }
        function ui_82H_GetKeyboardMode() { view.note("ui_82H_GetKeyboardMode", arguments); return 1 }
        // The macro library's files; initMacroIni makes one per slot.
        property var macroFiles: ["Macro1.bin"]
        function getMacroIniNames() { view.note("getMacroIniNames", arguments); return view.macroFiles }
        function initMacroIni(slots) {
            view.note("initMacroIni", arguments)
            view.macroFiles = Array.from({ length: slots }, function(v, i) { return "Macro" + (i + 1) + ".bin" })
        }
        function chkLanguages() { return { "CHINESE (Simp)": "025044", "ENGLISH": "031000" } }
        function getGlobalStrings(code) { view.note("getGlobalStrings", arguments); return view.strings[code] || [] }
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
        name: "LazyPages"
        when: windowShown

        property var settings: null

        function scene() { return loader.item }
        function child(name) { return findChild(scene(), name) }
        function frame() { return child("mainR5") }
        function pageOf(index) {
            return [frame().pageKeydefine, frame().pageMacro, frame().pageColor, frame().pageBackLighting][index]
        }
        function openPage(index) {
            mouseClick(child("funcButton" + index))
            tryVerify(function() { return frame().curID === index && !frame().sliding }, 5000)
            verify(pageOf(index) !== null)
        }
        // The scene made anew, with this test's settings, view and controller.
        function loadScene() {
            loader.source = ""
            loader.setSource("../../resources/modules/qml/main.qml",
                             { settings: settings, ui_View: view, ui_Ctl: ctl })
        }
        function callsTo(name) { return view.calls.filter(c => c.startsWith(name + "(")) }

        // A scene as the program makes it: the settings read first, then the scene,
        // initUI and run.
        function init() {
            view.currentProfile = 0
            view.macroFiles = ["Macro1.bin"]
            view.clear()
            ctl.clear()
            settings = createTemporaryObject(settingsComponent, top)
            settings.load(view)
            settings.setAnimation(false)
            loadScene()
            verify(scene() !== null)
            scene().initUI()
            scene().run()
            tryCompare(scene(), "visible", true) // its backgrounds decoded
            for (let i = 0; i < 4; ++i)
                compare(pageOf(i), null, "page " + i + " made before it was opened")
            compare(child("settingsPage"), null)
        }
        function cleanup() {
            loader.source = ""
        }

        // What each page shows of the current profile, the language and the skin.
        function shown(index) {
            const page = pageOf(index)
            switch (index) {
            case 0: return { value: page.keyModel.getKey[0].keyCode, label: findChild(page, "firstMenu").mdItems.get(0).textX }
            case 1: return { value: page.macroModel.count, label: page.menuLabels[0] }
            case 2: return { value: page.currentEffect, label: findChild(page, "menuKind").mdItems.get(0).textX }
            default: return { value: page.effect, label: page.entryLabels[0] }
            }
        }

        // Each row: a page, and what it shows when made after the profile was switched to
        // P02, the language to Chinese and the skin to skin 2.
        function test_pageMadeLaterShowsTheStateOfItsTime_data() {
            return [
                { tag: "key definition", page: 0, value: 0x30e2, label: "zh46" },
                { tag: "macro", page: 1, value: 1, label: "zh84" },
                { tag: "colour", page: 2, value: 0x0B, label: "zh6" },
                { tag: "backlighting", page: 3, value: 3, label: "zh88" },
            ]
        }
        function test_pageMadeLaterShowsTheStateOfItsTime(data) {
            mouseClick(findChild(child("menuProf"), "profileButton1"))
            compare(view.currentProfile, 1)
            settings.setLanguage(0) // CHINESE (Simp)
            settings.setSkin(1)
            openPage(data.page)
            const page = pageOf(data.page)
            const s = shown(data.page)
            compare(s.value, data.value)
            compare(s.label, data.label)
            compare(Scene.skin_No, 2)
            const background = findChild(page, "background")
            verify(String(background.source).indexOf("/skin2/") >= 0, background.source)
            tryCompare(background, "status", Image.Ready)
        }

        // A new user's macro library (a file per slot) is written once the first frame is
        // on screen, not while the scene waits for it; a key definition page made before
        // then writes it first, so that it lists the macros.
        function test_newMacroLibraryWaitsForTheFirstFrame_data() {
            return [
                { tag: "first frame", prepareKeyPage: false },
                { tag: "key definition page made first", prepareKeyPage: true },
            ]
        }
        function test_newMacroLibraryWaitsForTheFirstFrame(data) {
            view.macroFiles = []
            loadScene()
            view.clear()
            scene().initUI()
            scene().run()
            tryCompare(scene(), "visible", true)
            compare(callsTo("initMacroIni"), [], "written before the first frame")
            if (data.prepareKeyPage) {
                frame().preparePage(0)
                tryVerify(function() { return pageOf(0) !== null }, 5000)
                compare(callsTo("initMacroIni"), ["initMacroIni(16)"])
                compare(pageOf(0).macroNames.length, 16)
            }
            scene().firstFrameShown()
            compare(callsTo("initMacroIni"), ["initMacroIni(16)"])
            compare(view.macroFiles.length, 16)
            // A later initUI (another program changed the data) finds the library there.
            scene().initUI()
            compare(callsTo("initMacroIni").length, 1)
        }

        // Once the first frame is on screen the pages' code loads; the pages themselves are
        // not made by it.
        function test_pageCodeLoadsAfterTheFirstFrameWithoutMakingPages() {
            scene().warmUpDelay = 60000 // no preparation during this test
            compare(frame().pageCode, [])
            scene().firstFrameShown()
            const code = frame().pageCode.concat([child("settingsLoader").code])
            compare(code.length, 6)
            verify(code.every(c => c.status === Component.Ready), code.map(c => c.errorString()).join(" "))
            for (let i = 0; i < 5; ++i)
                verify(frame().loaders[i].item === null, "page " + i + " made")
            compare(child("settingsPage"), null)
        }

        // A page made in the background (before its first opening) is initialised the
        // same way, and a later profile change reaches it.
        function test_pageMadeInTheBackgroundFollowsProfileChanges() {
            frame().preparePage(2)
            tryVerify(function() { return pageOf(2) !== null }, 5000)
            compare(pageOf(2).currentEffect, 0x02)
            mouseClick(findChild(child("menuProf"), "profileButton1"))
            compare(pageOf(2).currentEffect, 0x0B)
            openPage(2)
            compare(pageOf(2).currentEffect, 0x0B)
        }

        // The keyboard focus on a page's button, or on the settings button, prepares what it
        // opens, as the pointer over it does; the other pages stay unmade.
        function test_focusPreparesWhatTheButtonOpens_data() {
            return [
                { tag: "KEY", button: ["menuFunc", "funcButton0"], made: function() { return pageOf(0) } },
                { tag: "COLOR", button: ["menuFunc", "funcButton2"], made: function() { return pageOf(2) } },
                { tag: "settings", button: ["menuUp", "settingButton"], made: function() { return child("settingsPage") } },
            ]
        }
        function test_focusPreparesWhatTheButtonOpens(data) {
            findChild(child(data.button[0]), data.button[1]).forceActiveFocus()
            tryVerify(function() { return data.made() !== null }, 5000)
            const made = [0, 1, 2, 3].filter(i => pageOf(i) !== null).length
                         + (child("settingsPage") !== null ? 1 : 0)
            compare(made, 1, "only what the focused button opens")
        }

        // Each row: the pages made before the bottom bar's button, and the device calls
        // that button may then cause (none from a page that was never made).
        function test_wholeDeviceButtonsLeavePagesNeverMadeAlone_data() {
            return [
                { tag: "apply, no page made", button: "applyButton", made: [], calls: [] },
                { tag: "reset, no page made", button: "resetButton", made: [], calls: [] },
                { tag: "apply, key page made", button: "applyButton", made: [0], calls: ["ui_0C0DH_SetKeyMatrix"] },
                { tag: "apply, lighting pages made", button: "applyButton", made: [2, 3],
                  calls: ["ui_30H_SetColor", "ui_12H_SetUserPicture", "ui_08H_SetLEDType"] },
                { tag: "reset, colour page made", button: "resetButton", made: [2], calls: ["loadDefaultProfile"] },
            ]
        }
        function test_wholeDeviceButtonsLeavePagesNeverMadeAlone(data) {
            for (let i = 0; i < data.made.length; ++i) {
                openPage(data.made[i])
                mouseClick(child("funcButton" + data.made[i])) // closed again
                tryVerify(function() { return frame().curID < 0 && !frame().sliding }, 5000)
            }
            view.clear()
            mouseClick(findChild(child("menuDown"), data.button))
            // ALL RESET asks first.
            if (data.button === "resetButton") {
                tryCompare(child("promptDialog"), "open", true)
                mouseClick(findChild(child("promptDialog"), "promptButton0"))
            }
            const device = ["ui_0C0DH_SetKeyMatrix", "ui_30H_SetColor", "ui_12H_SetUserPicture",
                            "ui_08H_SetLEDType", "loadDefaultProfile"]
            for (let i = 0; i < device.length; ++i)
                compare(callsTo(device[i]).length > 0, data.calls.indexOf(device[i]) >= 0, device[i])
            for (let p = 0; p < 4; ++p)
                compare(pageOf(p) !== null, data.made.indexOf(p) >= 0, "page " + p)
            // A page first opened after a whole-device reset shows the profile, as it would
            // have had it existed and not been reset.
            if (data.button === "resetButton" && data.made.indexOf(0) < 0) {
                openPage(0)
                compare(pageOf(0).keyModel.getKey[0].keyCode, 41)
            }
        }

        // With animations on, a function button takes a click as soon as the menu is
        // drawn (while it still slides in) and its page opens at once; the logo takes
        // clicks from the first frame.
        function test_introTakesClicksAtOnce() {
            settings.setAnimation(true)
            loadScene()
            scene().initUI()
            scene().run()
            // The first frame: the scene shows once its backgrounds are decoded.
            tryCompare(scene(), "visible", true)
            verify(scene().introRunning)
            mouseClick(child("logo"))
            compare(ctl.calls.filter(c => c.startsWith("openHelp")).length, 1)
            // The menu slides in from the left edge: clicked once it is on screen.
            tryVerify(function() { return child("menuFunc").visible && child("menuFunc").x > 0 }, 10000)
            verify(scene().introRunning) // the menus still slide in
            mouseClick(child("funcButton1"))
            compare(frame().curID, 1)
            verify(child("frame").visible)
            verify(pageOf(1) !== null)
            verify(pageOf(1).visible)
            tryVerify(function() { return !scene().introRunning }, 10000)
            compare(child("menuFunc").x, 8)
            tryCompare(child("frame"), "contentX", 0)
            compare(frame().curID, 1)
        }

        // The scene, once shown, stays shown while the pictures of a skin chosen at that
        // very moment decode (another program's settings can arrive then).
        function test_sceneStaysShownWhileANewSkinDecodes() {
            loadScene()
            const s = scene()
            let skinChosen = false
            let hidden = false
            // Whichever change shows the scene, the skin is chosen right after it.
            const chooseSkin = function() {
                if (s.visible && !skinChosen) {
                    skinChosen = true
                    settings.setSkin(1)
                }
            }
            s.startedChanged.connect(chooseSkin)
            findChild(s, "environment").picturesReadyChanged.connect(chooseSkin)
            findChild(s, "decoration").picturesReadyChanged.connect(chooseSkin)
            s.visibleChanged.connect(function() { if (!s.visible) hidden = true })
            s.initUI()
            s.run()
            tryVerify(function() { return skinChosen })
            compare(Scene.skin_No, 2)
            verify(!hidden, "hidden again while the new skin decoded")
            verify(s.visible)
            tryCompare(findChild(s, "environment"), "picturesReady", true)
            tryCompare(findChild(s, "decoration"), "picturesReady", true)
            verify(!hidden)
        }
    }
}
