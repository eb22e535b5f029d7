import QtQuick
import "../common"
import "KeptEdits.js" as KeptEdits

// The keyboard half of the scene: function menu on the left, profile bar on the right and
// between them the sliding frame with the four keyboard pages. Reads the keyboard's state
// at start, switches profiles, and hands captured keys to the pages that capture them.
Item {
    id: mainItem_R5
    width: 1000
    height: 600

    // True while the settings panel is open: menus and frame are dimmed and locked.
    property bool settingsOpen: false
    property int curID: -1      // page shown: 0 keys, 1 macro, 2 colour, 3 backlighting, 4 auto
    property int pendingID: -1  // page to open once the closing slide ends
    property bool completed: false
    property var hwDef: []
    // True once initUI has read the keyboard: pages made after that initialise themselves.
    property bool initialised: false
    // The four pages, each made on first use (or in the background after the first frame
    // on screen); null until then. Untyped, and loaded by name: naming their types here
    // would load every page's code with the scene, before its first frame.
    readonly property var pageKeydefine: keydefineLoader.item
    readonly property var pageMacro: macroLoader.item
    readonly property var pageColor: colorLoader.item
    readonly property var pageBackLighting: backLightingLoader.item
    readonly property var pageAuto: autoLoader.item
    readonly property bool isMainBackground: curID < 0
    readonly property bool sliding: opening.running || closing.running
    readonly property bool poweringOn: powerOn.running
    onIsMainBackgroundChanged: Scene.isMainBackground = isMainBackground
    // A macro recording takes every key typed into the window.
    readonly property bool recording: Boolean(mainItem_R5.pageMacro && mainItem_R5.pageMacro.isRecordStart)

    // Captured keys: relayed to the pages that capture them, kept nowhere.
    signal msg_KB(bool isDown, int usbCode)
    onMsg_KB: (isDown, usbCode) => {
        if (mainItem_R5.pageMacro)
            mainItem_R5.pageMacro.detectKeyboard(isDown, usbCode)
        if (mainItem_R5.pageColor)
            mainItem_R5.pageColor.detectKeyboard(isDown, usbCode)
    }

    function initUI() {
        const ui = Scene.ui_View
        if (!ui)
            return
        mainItem_R5.hwDef = ui.loadHWDef() || []
        const usbStr = ui.loadUsbStr() || []
        const usbCode = ui.loadUsbCode() || []
        const maxProfile = Number(ui.getMaxProfile()) || 0
        keyCodeString.initUI(mainItem_R5.hwDef, usbStr, usbCode)
        Scene.keyCodeString = keyCodeString
        menuProf.initProfile(maxProfile)
        menuProf.setCurIndex(Number(ui.ui_A1H_GetCurrentProfile()))
        // The key definition page lists the macros, so the library is set up here even
        // while the macro page has not been made; at the start, once the first frame is
        // on screen (firstFrameShown).
        if (mainItem_R5.firstFrameDone)
            mainItem_R5.ensureMacroLibrary()
        // Pages not made yet read the same state when they are made. The key models are
        // built once, when a page is first initialised; a later initUI only re-reads.
        const first = !mainItem_R5.initialised
        mainItem_R5.initialised = true
        if (mainItem_R5.pageKeydefine)
            mainItem_R5.pageKeydefine.initUI(first, mainItem_R5.hwDef)
        if (mainItem_R5.pageMacro)
            mainItem_R5.pageMacro.initUI()
        ui.syncLed()
        if (mainItem_R5.pageColor)
            mainItem_R5.pageColor.initUI(first, mainItem_R5.hwDef)
        if (mainItem_R5.pageBackLighting)
            mainItem_R5.pageBackLighting.initUI()
    }

    // Once the first frame is on screen, not before it: the pages' code loads, and a new
    // user's macro library (many files) is written.
    property bool firstFrameDone: false
    function firstFrameShown() {
        mainItem_R5.firstFrameDone = true
        mainItem_R5.loadPageCode()
        if (mainItem_R5.initialised)
            mainItem_R5.ensureMacroLibrary()
    }
    // The pages' code loads once the first frame is on screen, so that a page's first
    // opening does not wait for it; the pages themselves are made later. It loads here,
    // before a Loader makes a page in the background: a Loader would load it on Qt's
    // loader thread, whose locking ThreadSanitizer cannot see. Held here, so that it
    // stays loaded.
    property var pageCode: []
    function loadPageCode() {
        if (mainItem_R5.pageCode.length > 0)
            return
        mainItem_R5.pageCode = mainItem_R5.loaders.map(loader => Qt.createComponent(loader.source))
    }
    // A library without a single file would leave nothing to record into or to assign:
    // every keyboard slot gets its file, as a first run needs.
    readonly property int macroSlots: 16
    function ensureMacroLibrary() {
        const ui = Scene.ui_View
        if (!ui)
            return
        const files = ui.getMacroIniNames()
        if (!files || files.length === 0)
            ui.initMacroIni(mainItem_R5.macroSlots)
    }

    // A page just made takes the state the frame's initUI and profile changes would have
    // given it, and the labels of the current language.
    function pageMade(index) {
        const hw = mainItem_R5.hwDef
        if (index === 0 && mainItem_R5.pageKeydefine) {
            const page = mainItem_R5.pageKeydefine
            if (mainItem_R5.initialised) {
                mainItem_R5.ensureMacroLibrary()
                page.initUI(true, hw)
            }
            page.translateStrings()
        } else if (index === 1 && mainItem_R5.pageMacro) {
            const macro = mainItem_R5.pageMacro
            if (mainItem_R5.initialised)
                macro.initUI()
            macro.translateStrings()
        } else if (index === 2 && mainItem_R5.pageColor) {
            const colour = mainItem_R5.pageColor
            if (mainItem_R5.initialised)
                colour.initUI(true, hw)
            colour.translateStrings()
            if (colour.visible)
                colour.playEffect(true)
        } else if (index === 3 && mainItem_R5.pageBackLighting) {
            const back = mainItem_R5.pageBackLighting
            if (mainItem_R5.initialised)
                back.initUI()
            back.translateStrings()
        } else if (index === 4 && mainItem_R5.pageAuto) {
            mainItem_R5.pageAuto.initUI()
        }
    }

    // Every page is made in the background from now on, one after the other.
    function warmUp() {
        mainItem_R5.warming = true
        mainItem_R5.warmNext()
    }
    property bool warming: false
    readonly property var loaders: [keydefineLoader, macroLoader, colorLoader, backLightingLoader, autoLoader]
    function warmNext() {
        if (!mainItem_R5.warming)
            return
        for (let i = 0; i < mainItem_R5.loaders.length; ++i) {
            const loader = mainItem_R5.loaders[i]
            if (!loader.active) {
                mainItem_R5.loadPageCode()
                loader.active = true
                return
            }
            if (loader.status === Loader.Loading)
                return
        }
        mainItem_R5.warming = false
    }
    // Page `index` is made in the background (the pointer is on its button).
    function preparePage(index) {
        if (index < 0 || index >= mainItem_R5.loaders.length)
            return
        mainItem_R5.loadPageCode()
        mainItem_R5.loaders[index].active = true
    }
    // Page `index` now: a background load under way is finished at once.
    function ensurePage(index) {
        if (index < 0 || index >= mainItem_R5.loaders.length)
            return
        const loader = mainItem_R5.loaders[index]
        loader.asynchronous = false
        loader.active = true
    }

    // The keyboard's current profile becomes `index`; the pages re-read it.
    function changeProfile(index) {
        const ui = Scene.ui_View
        if (!ui)
            return
        ui.ui_21H_SetCurrentProfile(index)
        mainItem_R5.readProfile()
    }
    // The user's switch to `index`. The bar, the status and the pages stay on the keyboard's
    // profile, `index` marked as asked for, until the keyboard took it (profileSwitched);
    // meanwhile the pages take no edits, which would reach the keyboard after the switch.
    property int switchPending: -1
    readonly property bool switching: mainItem_R5.switchPending >= 0
    function switchTo(index) {
        const ui = Scene.ui_View
        if (!ui)
            return
        if (typeof ui.switchProfile !== "function") {
            mainItem_R5.changeProfile(index)
            return
        }
        if (ui.switchProfile(index) === true) {
            mainItem_R5.switchPending = -1
            menuProf.setCurIndex(index)
            mainItem_R5.readProfile()
            return
        }
        mainItem_R5.switchPending = index
        menuProf.setCurIndex(mainItem_R5.currentIndex())
        console.info("profile bar: switching to " + menuProf.label(index))
    }
    // The keyboard took the switch to `index`: the bar moves and the pages read it.
    function profileSwitched(index) {
        mainItem_R5.withdrawStalePrompts(index)
        mainItem_R5.whenAnswered(function() {
            mainItem_R5.switchPending = -1
            if (index < 0 || index >= menuProf.count)
                return
            menuProf.setCurIndex(index)
            console.info("profile bar: " + menuProf.label(index))
            mainItem_R5.readProfile()
        })
    }
    // The pages read the current profile.
    function readProfile() {
        const ui = Scene.ui_View
        if (!ui)
            return
        if (mainItem_R5.pageKeydefine)
            mainItem_R5.pageKeydefine.initUI(false, mainItem_R5.hwDef)
        ui.syncLed()
        mainItem_R5.refreshLighting()
    }

    // A LOAD or SAVE of profile `index` is done: the user is told which file it was and
    // what it holds, and for a LOAD whether the keyboard has it already.
    function tellProfileFile(index, loaded) {
        const ui = Scene.ui_View
        const t = (ui && typeof ui.profileTransfer === "function") ? ui.profileTransfer() : null
        if (!t || t.file === undefined)
            return
        const name = menuProf.label(index)
        const held = mainItem_R5.profileContentText(t)
        let text
        if (loaded) {
            text = Scene.format(Scene.text(421, "%1 is loaded into %2. It holds %3."), [t.name, name, held])
            if (t.readable) {
                const current = Number(ui.ui_A1H_GetCurrentProfile()) === index
                text += " " + (current ? Scene.text(422, "All of it has been sent to the keyboard.")
                                       : Scene.format(Scene.text(423, "The keyboard gets it when you switch to %1."),
                                                      [name]))
            }
        } else {
            text = Scene.format(Scene.text(425, "%1 is saved as %2. It holds %3."), [name, t.file, held])
        }
        console.info("profile file: " + text)
        Scene.ask({ title: loaded ? Scene.text(420, "Profile loaded") : Scene.text(424, "Profile saved"), text: text,
                    buttons: [Scene.text(131, "OK")], defaultButton: 0, cancelButton: 0 }, null)
    }
    // "key assignments, lighting, palette, user pictures 1, 3"
    function profileContentText(t) {
        const parts = []
        if (t.keys)
            parts.push(Scene.text(426, "key assignments"))
        if (t.lighting)
            parts.push(Scene.text(427, "lighting"))
        if (t.palette)
            parts.push(Scene.text(428, "palette"))
        const pictures = t.pictures || []
        if (pictures.length > 0)
            parts.push(Scene.format(Scene.text(429, "user pictures %1"), [pictures.join(", ")]))
        return parts.length > 0 ? parts.join(", ") : Scene.text(430, "nothing the keyboard uses")
    }

    // Another program made `index` current: the bar shows it and the pages read it. The
    // keyboard is not told again (it is already there).
    function followProfile(index) {
        mainItem_R5.withdrawStalePrompts(index)
        mainItem_R5.whenAnswered(function() { mainItem_R5.followProfileNow(index) })
    }
    function followProfileNow(index) {
        if (index < 0 || index >= menuProf.count)
            return
        menuProf.setCurIndex(index)
        console.info("profile bar: " + menuProf.label(index))
        mainItem_R5.rereadKeepingEdits(Scene.format(Scene.text(140, "Another program made %1 the keyboard's "
                                                                    + "current profile."), [menuProf.label(index)]),
                                       menuProf.label(index))
    }
    function profileLabel(index) { return menuProf.label(index) }
    // The keyboard did not take a switch: the bar goes back to the profile it is on and the
    // pages read that one again (edits made meanwhile are kept, and said so).
    function profileSwitchFailed(asked, kept) {
        mainItem_R5.withdrawStalePrompts(kept)
        mainItem_R5.whenAnswered(function() {
            mainItem_R5.switchPending = -1
            // A switch that was waited for left the bar where it is: only the notice tells.
            if (kept === menuProf.currentIndex)
                return
            mainItem_R5.showKeyboardProfile(kept, Scene.format(Scene.text(400, "The keyboard did not switch to %1; "
                                                                              + "it stays on %2."),
                                                               [menuProf.label(asked), menuProf.label(kept)]), false)
        })
    }
    // The keyboard, found again, is on another profile than the bar showed: the bar
    // follows and the user is told, whether or not edits are kept.
    function keyboardProfileFound(index, before) {
        mainItem_R5.withdrawStalePrompts(index)
        mainItem_R5.whenAnswered(function() {
            mainItem_R5.showKeyboardProfile(index, Scene.format(Scene.text(406, "The keyboard is on %1, not on %2: "
                                                                               + "the window shows %1 now."),
                                                                [menuProf.label(index), menuProf.label(before)]), true)
        })
    }
    function showKeyboardProfile(index, what, tell) {
        if (index < 0 || index >= menuProf.count)
            return
        menuProf.setCurIndex(index)
        console.info("profile bar: " + menuProf.label(index))
        const edited = mainItem_R5.editedPages()
        mainItem_R5.rereadKeepingEdits(what, menuProf.label(index))
        // With edits the question above says it.
        if (tell && edited.length === 0)
            Scene.ask({ title: Scene.text(405, "The keyboard's profile"), text: what,
                        buttons: [Scene.text(131, "OK")], defaultButton: 0, cancelButton: 0 }, null)
    }
    // The current profile's file changed outside: every page that shows it reads it again.
    function refreshProfile() {
        mainItem_R5.whenAnswered(function() {
            const current = mainItem_R5.currentLabel()
            mainItem_R5.rereadKeepingEdits(Scene.format(Scene.text(141, "Another program changed %1, the current "
                                                                        + "profile."), [current]), current)
        })
    }
    // The keyboard answered a gaming-mode switch: `mode` is what it holds now (-1 no answer).
    function keyboardModeSet(asked, mode) {
        if (mainItem_R5.pageKeydefine)
            mainItem_R5.pageKeydefine.gameModeSwitched(asked, mode)
    }
    // The rules file changed outside, or windows came and went.
    function refreshAutoSwitch() {
        if (mainItem_R5.pageAuto)
            mainItem_R5.pageAuto.initUI()
    }
    function refreshMacros() {
        mainItem_R5.whenAnswered(function() {
            if (mainItem_R5.pageMacro)
                mainItem_R5.pageMacro.refreshFromOutside()
        })
    }

    // The keyboard changed its lighting by itself: the lighting pages show it, and edits
    // not applied there are applied over it or discarded, as the user answers.
    function zzzBrindo() {
        mainItem_R5.whenAnswered(function() { mainItem_R5.lightingReported() })
    }
    function lightingReported() {
        const edited = mainItem_R5.editedPages().filter(e => e.index === 2 || e.index === 3)
        mainItem_R5.refreshLighting(edited.map(e => e.index))
        if (edited.length === 0)
            return
        mainItem_R5.askUnapplied(edited, Scene.text(137, "The keyboard changed its lighting"),
                                 Scene.text(138, "The keyboard changed its lighting by itself. Apply your changes "
                                                 + "over it, or discard them and show the keyboard's lighting?"),
                                 false, function(answer) { })
    }
    // Re-reads the lighting pages, except those listed (by page index).
    function refreshLighting(keep) {
        const skip = keep || []
        const colour = skip.indexOf(2) < 0 ? mainItem_R5.pageColor : null
        if (colour)
            colour.initUI(false, mainItem_R5.hwDef)
        if (mainItem_R5.pageBackLighting && skip.indexOf(3) < 0)
            mainItem_R5.pageBackLighting.initUI()
        if (colour && colour.visible)
            colour.playEffect(true)
    }

    // --- edits not applied, and the calls that wait for an answer -----------------------

    function currentIndex() {
        return Number(Scene.ui_View ? Scene.ui_View.ui_A1H_GetCurrentProfile() : 0)
    }
    function currentLabel() {
        return menuProf.label(Number(Scene.ui_View ? Scene.ui_View.ui_A1H_GetCurrentProfile() : 0))
    }

    // The pages made so far whose edits are not applied, as { index, page }.
    function editedPages() {
        const out = []
        for (let i = 0; i < mainItem_R5.loaders.length; ++i) {
            const page = mainItem_R5.loaders[i].item
            if (page && typeof page.hasUnappliedEdits === "function" && page.hasUnappliedEdits())
                out.push({ index: i, page: page })
        }
        return out
    }
    function pageName(index) {
        return Scene.text(menuFunc.labelIndex[index], menuFunc.labelDefault[index] || "")
    }
    // An entry may bring its own name (the settings panel's does).
    function pageNames(edited) {
        return edited.map(e => e.name !== undefined ? e.name : mainItem_R5.pageName(e.index)).join(", ")
    }

    // Asks whether to apply or discard the edits of `edited`, and does it; then(answer)
    // follows: 0 applied, 1 discarded, 2 cancelled (only offered withCancel).
    function askUnapplied(edited, title, question, withCancel, then) {
        const buttons = withCancel ? [Scene.text(107, "APPLY"), Scene.text(129, "DISCARD"), Scene.text(78, "CANCEL")]
                                   : [Scene.text(107, "APPLY"), Scene.text(129, "DISCARD")]
        const request = { title: title, buttons: buttons, defaultButton: 0,
                       text: Scene.format(Scene.text(133, "The changes on %1 are not applied yet."),
                                          [mainItem_R5.pageNames(edited)]) + " " + question }
        if (withCancel)
            request.cancelButton = 2
        // An answer applies to the profile current now: the prompt holds only while it is.
        if (edited.some(e => e.index >= 0))
            request.profile = mainItem_R5.currentIndex()
        Scene.ask(request, function(answer) {
            for (let i = 0; i < edited.length; ++i) {
                if (answer === 0)
                    edited[i].page.applyEdits()
                else if (answer === 1)
                    edited[i].page.discardEdits()
            }
            then(answer)
        })
    }
    // Runs then() at once when no page has edits not applied; otherwise asks (apply,
    // discard or cancel) and runs it unless cancelled. more: further entries to ask about
    // in the same question (the settings panel's).
    function askBeforeLeaving(question, then, more) {
        const edited = mainItem_R5.editedPages().concat(more || [])
        if (edited.length === 0) {
            then()
            return
        }
        mainItem_R5.askUnapplied(edited, Scene.text(132, "Changes not applied"), question, true, function(answer) {
            if (answer !== 2)
                then()
        })
    }
    // The user picked profile `index` on the bar.
    function requestProfile(index) {
        const before = Number(Scene.ui_View ? Scene.ui_View.ui_A1H_GetCurrentProfile() : -1)
        const edited = mainItem_R5.editedPages()
        if (edited.length === 0 || before === index) {
            mainItem_R5.switchTo(index)
            return
        }
        // The bar shows the profile the edits belong to until the user answers.
        menuProf.setCurIndex(before)
        mainItem_R5.askUnapplied(edited, Scene.text(132, "Changes not applied"),
                                 Scene.format(Scene.text(134, "Apply them to %1 before switching to %2, or discard "
                                                              + "them?"), [menuProf.label(before), menuProf.label(index)]),
                                 true, function(answer) {
                                     if (answer === 2)
                                         return
                                     mainItem_R5.switchTo(index)
                                 })
    }
    // The user picked function `index` on the menu (-1: the open page's button again).
    function requestPage(index) {
        const open = mainItem_R5.curID
        const page = (open >= 0 && open < mainItem_R5.loaders.length) ? mainItem_R5.loaders[open].item : null
        const edited = (index !== open && page && typeof page.hasUnappliedEdits === "function"
                        && page.hasUnappliedEdits()) ? [{ index: open, page: page }] : []
        if (edited.length === 0) {
            mainItem_R5.show(index)
            return
        }
        menuFunc.setCurIndex(open)
        mainItem_R5.askUnapplied(edited, Scene.text(132, "Changes not applied"),
                                 Scene.text(135, "Apply them before leaving the page, or discard them?"), true,
                                 function(answer) {
                                     if (answer === 2)
                                         return
                                     menuFunc.setCurIndex(index)
                                     mainItem_R5.show(index)
                                 })
    }
    // Pages re-read the current profile; those with edits not applied keep them: what the
    // user changed and did not apply is laid over what the profile holds now, and APPLY
    // writes that. The user is told once (until those edits are applied or discarded, or
    // they are to go to another profile).
    property var toldStates: ({})
    // KEEP / DISCARD questions not answered yet: what was kept is not said before the answer.
    property int keepQuestions: 0
    function rereadKeepingEdits(what, target) {
        const edited = mainItem_R5.editedPages()
        const kept = edited.map(e => e.index)
        const told = mainItem_R5.toldStates
        const untold = edited.filter(e => told[e.index] !== target + "\n" + e.page.appliedState)
        if (mainItem_R5.pageKeydefine && kept.indexOf(0) < 0)
            mainItem_R5.pageKeydefine.initUI(false, mainItem_R5.hwDef)
        mainItem_R5.refreshLighting(kept)
        for (let i = 0; i < edited.length; ++i) {
            mainItem_R5.carryEdits(edited[i].page, target)
            told[edited[i].index] = target + "\n" + edited[i].page.appliedState
        }
        mainItem_R5.toldStates = told
        const withdrawn = mainItem_R5.promptsWithdrawn
        mainItem_R5.promptsWithdrawn = false
        if (untold.length === 0)
            return
        mainItem_R5.keepQuestions++
        Scene.ask({ title: Scene.text(139, "The keyboard changed underneath"),
                    text: what + " " + Scene.format(Scene.text(142, "Your changes on %1 are not applied and are kept "
                                                                    + "here; APPLY writes them to %2."),
                                                    [mainItem_R5.pageNames(edited), target])
                          + (withdrawn ? " " + Scene.text(407, "The question that was open about them is closed: "
                                                               + "nothing was applied or discarded.") : ""),
                    buttons: [Scene.text(130, "KEEP"), Scene.text(129, "DISCARD")],
                    defaultButton: 0, cancelButton: 0 },
                  function(answer) {
                      mainItem_R5.keepQuestions--
                      if (answer !== 1)
                          return
                      for (let i = 0; i < edited.length; ++i)
                          edited[i].page.discardEdits()
                  })
    }
    // The page reads the profile now current (discardEdits) and shows it with the user's
    // changes on top; it says where APPLY writes them.
    function carryEdits(page, target) {
        const base = page.appliedState
        const edited = page.editState()
        page.discardEdits()
        const merged = KeptEdits.carry(base, edited, page.editState())
        if (merged !== null)
            page.showState(merged)
        page.keptFor = target
    }
    // The open page's kept edits, and where they go.
    readonly property var openPage: (mainItem_R5.curID >= 0 && mainItem_R5.curID < mainItem_R5.loaders.length)
                                    ? mainItem_R5.loaders[mainItem_R5.curID].item : null
    readonly property string openPageKeptFor: (mainItem_R5.openPage && typeof mainItem_R5.openPage.keptFor === "string")
                                              ? mainItem_R5.openPage.keptFor : ""

    // The current profile became `profile` underneath (another program, the keyboard): the
    // prompts whose answer would act on the profile before it (APPLY of edits made there, a
    // LOAD over it) close unanswered, and the question that follows says so. Their answer
    // would have written to `profile` what was meant for another.
    property bool promptsWithdrawn: false
    function withdrawStalePrompts(profile) {
        Scene.withdrawPrompts(function(request) {
            const stale = request.profile !== undefined && request.profile !== profile
            if (stale)
                mainItem_R5.promptsWithdrawn = true
            return stale
        })
    }

    // Calls from the program (other programs' changes, the keyboard's lighting reports)
    // run at once, or once the prompt on screen was answered, in the order they came.
    property var waitingCalls: []
    function whenAnswered(call) {
        if (!Scene.promptOpen && mainItem_R5.waitingCalls.length === 0) {
            call()
            return
        }
        const list = mainItem_R5.waitingCalls
        list.push(call)
        mainItem_R5.waitingCalls = list
        mainItem_R5.runWaitingCalls()
    }
    function runWaitingCalls() {
        while (mainItem_R5.waitingCalls.length > 0 && !Scene.promptOpen) {
            const list = mainItem_R5.waitingCalls
            const call = list.shift()
            mainItem_R5.waitingCalls = list
            call()
        }
    }
    Connections {
        target: Scene
        function onPromptsIdle() { mainItem_R5.runWaitingCalls() }
    }

    // Ctrl+1 .. Ctrl+5: page `index` opens (if it is not open) and shows at once; the
    // focus goes to its function button, from which Tab enters the page.
    function openPageByKey(index) {
        if (index < 0 || index >= menuFunc.count)
            return
        if (menuFunc.currentIndex !== index)
            menuFunc.select(index)
        mainItem_R5.finishSlides()
        menuFunc.focusButton(index)
    }
    // Every slide of the frame ends now, on the page asked for last.
    function finishSlides() {
        if (powerOn.running)
            powerOn.complete()
        if (closing.running)
            closing.complete()
        if (opening.running)
            opening.complete()
    }

    function finishPowerOn() {
        if (powerOn.running)
            powerOn.complete()
    }

    function playOnPowerOn() {
        powerOn.stop()
        menuProf.x = mainItem_R5.width
        menuFunc.x = -menuFunc.width
        menuProf.visible = true
        menuFunc.visible = true
        powerOn.start()
    }

    function setSkin() {
        menuFunc.setSkin()
        menuProf.setSkin()
    }
    function translateStrings(code) {
        menuFunc.translateStrings()
        menuProf.translateStrings()
        if (mainItem_R5.pageKeydefine)
            mainItem_R5.pageKeydefine.translateStrings()
        if (mainItem_R5.pageMacro)
            mainItem_R5.pageMacro.translateStrings()
        if (mainItem_R5.pageColor)
            mainItem_R5.pageColor.translateStrings()
        if (mainItem_R5.pageBackLighting)
            mainItem_R5.pageBackLighting.translateStrings()
    }

    // Shows page `index`; -1 closes the frame. A request during a slide finishes that
    // slide first, and the frame ends on the page asked for last.
    function show(index) {
        if (Scene.ui_View)
            Scene.ui_View.playMedia_Index(2)
        mainItem_R5.ensurePage(index)
        // A page asked for while the menus still slide in shows at once.
        if (index >= 0)
            frame.visible = true
        if (closing.running) {
            mainItem_R5.pendingID = index
            closing.complete()
        } else if (opening.running) {
            mainItem_R5.curID = index
            opening.complete()
            if (index < 0)
                frame.contentX = -2 * frame.width
        } else if (index < 0) {
            mainItem_R5.pendingID = -1
            closing.start()
        } else if (mainItem_R5.curID < 0) {
            mainItem_R5.curID = index
            opening.start()
        } else if (index !== mainItem_R5.curID) {
            mainItem_R5.pendingID = index
            closing.start()
        }
    }

    KeyCodeString {
        id: keyCodeString
    }

    // The function menu comes first in the Tab order: menu, page, profile bar.
    Menu_Func {
        id: menuFunc
        objectName: "menuFunc"
        x: 8
        y: 180
        visible: false
        enabled: !mainItem_R5.settingsOpen
        Component.onCompleted: setCurIndex(-1)
        onIndexChanged_btn: (index) => mainItem_R5.requestPage(index)
        onButtonHovered: (index) => mainItem_R5.preparePage(index)
        onPressedByKey: mainItem_R5.finishSlides()
    }

    Flickable {
        id: frame
        objectName: "frame"
        x: 171
        y: 96
        width: 759
        height: 442
        clip: true
        interactive: false
        visible: false
        enabled: !mainItem_R5.settingsOpen && !mainItem_R5.switching
        // A switch waits for the keyboard a moment only, as a rule: no dimming for it.
        opacity: 0.2 + 0.8 * !mainItem_R5.settingsOpen
        contentWidth: width
        contentHeight: height
        contentX: -2 * width

        Loader {
            id: keydefineLoader
            objectName: "keydefineLoader"
            y: 0
            active: false
            asynchronous: true
            visible: mainItem_R5.curID === 0
            source: "Page_Keydefine.qml"
            onLoaded: mainItem_R5.pageMade(0)
            onStatusChanged: if (status !== Loader.Loading) mainItem_R5.warmNext()
        }
        Loader {
            id: macroLoader
            objectName: "macroLoader"
            y: 46
            active: false
            asynchronous: true
            visible: mainItem_R5.curID === 1
            source: "Page_Macro.qml"
            onLoaded: mainItem_R5.pageMade(1)
            onStatusChanged: if (status !== Loader.Loading) mainItem_R5.warmNext()
        }
        Loader {
            id: colorLoader
            objectName: "colorLoader"
            y: 0
            active: false
            asynchronous: true
            visible: mainItem_R5.curID === 2 && frame.visible
            source: "Page_Color.qml"
            onLoaded: mainItem_R5.pageMade(2)
            onStatusChanged: if (status !== Loader.Loading) mainItem_R5.warmNext()
            onVisibleChanged: {
                if (mainItem_R5.completed && mainItem_R5.pageColor)
                    mainItem_R5.pageColor.playEffect(colorLoader.visible)
            }
        }
        Loader {
            id: backLightingLoader
            objectName: "backLightingLoader"
            y: 46
            active: false
            asynchronous: true
            visible: mainItem_R5.curID === 3 && frame.visible
            source: "Page_BackLighting.qml"
            onLoaded: mainItem_R5.pageMade(3)
            onStatusChanged: if (status !== Loader.Loading) mainItem_R5.warmNext()
            onVisibleChanged: {
                if (mainItem_R5.completed && backLightingLoader.visible && mainItem_R5.pageBackLighting)
                    mainItem_R5.pageBackLighting.syncColor()
            }
        }
        Loader {
            id: autoLoader
            objectName: "autoLoader"
            y: 46
            active: false
            asynchronous: true
            visible: mainItem_R5.curID === 4 && frame.visible
            source: "Page_Auto.qml"
            onLoaded: mainItem_R5.pageMade(4)
            onStatusChanged: if (status !== Loader.Loading) mainItem_R5.warmNext()
            onVisibleChanged: {
                // What the page shows may have changed while it was hidden (windows opened).
                if (mainItem_R5.completed && autoLoader.visible && mainItem_R5.pageAuto)
                    mainItem_R5.pageAuto.initUI()
            }
        }
    }

    // Edits kept over another program's change, on the open page: where APPLY writes them.
    Text {
        id: keptNote
        objectName: "keptNote"
        x: frame.x + 310
        y: frame.y + 50
        width: frame.width - 330
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        visible: mainItem_R5.openPageKeptFor !== "" && mainItem_R5.keepQuestions === 0 && frame.visible
                 && !mainItem_R5.sliding
        opacity: frame.opacity
        text: Scene.format(Scene.text(178, "Kept changes: APPLY writes them to %1."), [mainItem_R5.openPageKeptFor])
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
        Accessible.role: Accessible.StaticText
        Accessible.name: keptNote.text
    }

    NumberAnimation {
        id: opening
        target: frame
        property: "contentX"
        from: -2 * frame.width
        to: 0
        easing.type: Easing.OutCubic
        duration: 0.5 * Scene.animation_speed
    }
    NumberAnimation {
        id: closing
        target: frame
        property: "contentX"
        from: 0
        to: -2 * frame.width
        easing.type: Easing.InCubic
        duration: 0.5 * Scene.animation_speed
        onFinished: {
            mainItem_R5.curID = mainItem_R5.pendingID
            if (mainItem_R5.curID >= 0)
                opening.start()
        }
    }

    // The start screen: the keyboard's state, while no page is open.
    KeyboardCard {
        id: keyboardCard
        objectName: "keyboardCard"
        x: frame.x + (frame.width - width) / 2
        y: frame.y + 60
        visible: mainItem_R5.curID < 0 && menuFunc.visible && !mainItem_R5.sliding
        enabled: !mainItem_R5.settingsOpen
        opacity: 0.2 + 0.8 * enabled
    }

    Menu_Prof {
        id: menuProf
        objectName: "menuProf"
        x: mainItem_R5.width - width - 8
        y: 95
        visible: false
        enabled: !mainItem_R5.settingsOpen
        pendingIndex: mainItem_R5.switchPending
        onIndexChanged_btn: (index) => mainItem_R5.requestProfile(index)
        onProfileReloaded: (index) => mainItem_R5.changeProfile(index)
        onProfileFileDone: (index, loaded) => mainItem_R5.tellProfileFile(index, loaded)
    }

    ParallelAnimation {
        id: powerOn
        NumberAnimation {
            target: menuProf
            property: "x"
            to: mainItem_R5.width - menuProf.width - 8
            easing.type: Easing.OutElastic
            duration: Scene.animation_speed
        }
        NumberAnimation {
            target: menuFunc
            property: "x"
            to: 8
            easing.type: Easing.OutElastic
            duration: Scene.animation_speed
        }
        onFinished: {
            frame.visible = true
            const index = menuFunc.getCurIndex()
            if (index >= 0 && !opening.running && !closing.running && mainItem_R5.curID < 0) {
                mainItem_R5.curID = index
                opening.start()
            }
        }
    }

    Component.onCompleted: mainItem_R5.completed = true
}
