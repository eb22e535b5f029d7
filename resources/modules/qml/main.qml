import QtQuick
import "basic"
import "common"
import "R5"

// The whole window: background and decoration, the keyboard frame, the top and bottom
// bars, the logo, the sliding settings panel, the busy lock and the start-up and closing
// animations. The program calls the root functions below.
Item {
    id: mainIten
    width: 1000
    height: 600
    // Loaded hidden; run() shows it, once its backgrounds have been decoded (off the GUI
    // thread, while the rest was made). Shown from then on, whatever loads later: a skin
    // chosen right after the start must not hide it again while its pictures decode.
    // The start-up animation begins as it shows: played while hidden, its first part
    // would be missed, and a click that ends it early would reach no control.
    property bool started: false
    property bool shown: false
    visible: false
    onStartedChanged: mainIten.showWhenReady()
    function showWhenReady() {
        if (mainIten.shown || !mainIten.started || !environment.picturesReady || !decoration.picturesReady)
            return
        mainIten.shown = true
        mainIten.visible = true
        firstLoadTimer.start()
        mainIten.playIntro()
    }
    // Later pictures load in step with the scene. The switch waits for the event loop:
    // it changes how the backgrounds load while their status is still being reported.
    property bool firstLoad: true
    Timer {
        id: firstLoadTimer
        interval: 0
        onTriggered: mainIten.firstLoad = false
    }
    clip: true     // the closing animation shrinks the scene

    // The keyboard: the scene holds the focus while no control does, so Tab starts at the
    // function menu and the shortcuts work anywhere a control leaves the key alone.
    focus: true
    Keys.onPressed: (event) => { event.accepted = mainIten.handleKey(event) }
    // The host saw a key press (true) or a mouse press (false) in the window.
    function setKeyboardUsed(used) { Scene.keyboardUsed = Boolean(used) }
    // Ctrl+1 .. Ctrl+5 open the functions, Ctrl+S is ALL SAVE, F1 opens the help, Escape
    // closes the settings panel and puts away a tool tip. Only F1 while a prompt is open or
    // the scene is locked; none while a macro records (the keys are the recording's).
    function handleKey(event) {
        if (mainR5.recording && !Scene.promptOpen)
            return true
        const mods = event.modifiers & ~Qt.KeypadModifier
        // Help changes nothing: it opens whatever the scene is doing.
        if (mods === Qt.NoModifier && event.key === Qt.Key_F1) {
            mainIten.openHelp()
            return true
        }
        if (Scene.promptOpen || mainIten.busy)
            return false
        if (mods === Qt.ControlModifier && event.key >= Qt.Key_1 && event.key <= Qt.Key_5) {
            if (!menuUp.isGlobalSettingSelect)
                mainR5.openPageByKey(event.key - Qt.Key_1)
        } else if (mods === Qt.ControlModifier && event.key === Qt.Key_S) {
            if (menuDown.enabled)
                menuDown.applyAll()
        } else if (mods === Qt.NoModifier && event.key === Qt.Key_Escape && menuUp.isGlobalSettingSelect) {
            mainIten.closeSettings()
            // Escape puts away the tip too, also the one of the settings button that the
            // focus goes back to.
            tipLayer.dismiss()
        } else if (mods === Qt.NoModifier && event.key === Qt.Key_Escape && tipLayer.owner !== null) {
            tipLayer.dismiss()
        } else {
            return false
        }
        return true
    }
    // Whether the focused control is item or inside it (a Flickable is no focus scope, so
    // its own activeFocus says nothing of its children).
    function holdsFocus(item) {
        for (let p = mainIten.Window.activeFocusItem; p !== null; p = p.parent) {
            if (p === item)
                return true
        }
        return false
    }
    // The settings panel's choices not applied, as an entry of the prompts for edits not
    // applied ([] when there are none).
    function settingsEdits() {
        const page = settingsLoader.page
        if (!page || !page.hasUnappliedEdits())
            return []
        return [{ index: -1, name: Scene.text(167, "SETTINGS"), page: page }]
    }
    // The panel closes; choices not applied are applied or discarded first, as the user
    // answers.
    function closeSettings() {
        const edited = mainIten.settingsEdits()
        if (edited.length === 0) {
            menuUp.isGlobalSettingSelect = false
            return
        }
        mainR5.askUnapplied(edited, Scene.text(132, "Changes not applied"),
                            Scene.text(179, "Apply them, so that the next start keeps them, or discard them?"), false,
                            function(answer) { menuUp.isGlobalSettingSelect = false })
    }
    // The window closes once edits not applied (pages and settings, in one question) are
    // applied or discarded; a cancel keeps it open.
    function closeWindow() {
        mainR5.askBeforeLeaving(Scene.text(136, "Apply them before closing, or discard them?"),
                                function() { closing.start() }, mainIten.settingsEdits())
    }
    // The window system asks to close the window: true when nothing is unapplied and it
    // may close at once; otherwise the user is asked, and the window closes after the
    // answer (through the close animation).
    function windowCloseRequested() {
        if (mainR5.editedPages().length === 0 && mainIten.settingsEdits().length === 0)
            return true
        if (!Scene.promptOpen && !closing.running)
            mainIten.closeWindow()
        return false
    }
    readonly property string helpUrl: "file:modules/help/index.html"
    // The help page in the scene's language, by the desktop's program for it; where the
    // desktop has none, inside the window.
    function openHelp() {
        mainIten.playSound(3)
        const ctl = mainIten.ui_Ctl
        if (!ctl)
            return
        const code = mainIten.settings.languageCode()
        if (!ctl.openHelp(code))
            helpView.show(ctl.helpText(code))
    }

    // The application settings, read before the scene is made (see GlobalSettings).
    required property GlobalSettings settings

    // The program's objects, set by the host as the scene is made.
    property var ui_View: null
    property var ui_Ctl: null
    property var hid: null
    onUi_ViewChanged: Scene.ui_View = mainIten.ui_View
    onUi_CtlChanged: Scene.ui_Ctl = mainIten.ui_Ctl
    onHidChanged: Scene.hid = mainIten.hid

    // The scene-wide look, as the settings page set it (kept in Scene for every file).
    readonly property int globalSetting_size: Scene.globalSetting_size
    readonly property color globalSetting_color: Scene.globalSetting_color
    readonly property color globalSetting_color_enable: Scene.globalSetting_color_enable
    readonly property color globalSetting_color_disable: Scene.globalSetting_color_disable
    readonly property int animation_speed: Scene.animation_speed
    readonly property var globalSetting_stringList: Scene.globalSetting_stringList
    readonly property string globalSetting_fontFamily: Scene.globalSetting_fontFamily
    readonly property string globalSetting_url: Scene.globalSetting_url
    readonly property int skin_No: Scene.skin_No
    readonly property bool isCustomBackground: Scene.isCustomBackground
    readonly property string sourceCustomBackground: Scene.sourceCustomBackground
    readonly property bool isMainBackground: Scene.isMainBackground

    property bool busy: false
    // True while the start-up animation runs (logo, backgrounds, bars, menus).
    readonly property bool introRunning: startup.running || barsIn.running || mainR5.poweringOn

    // Pages that capture keys listen to this (through the keyboard frame).
    signal msg_KB(bool isDown, int usbCode)
    onMsg_KB: (isDown, usbCode) => mainR5.msg_KB(isDown, usbCode)

    // Locks the whole view for `interval` ms (0: until the next pass of the event loop).
    // A new lock while one runs replaces its remaining time; the view stays locked.
    function setProtectUI(interval) {
        const ms = Math.max(0, Math.floor(Number(interval)) || 0)
        protectTimer.stop()
        protectTimer.interval = ms
        mainIten.busy = true
        if (mainIten.ui_View)
            mainIten.ui_View.setEnabled(false)
        protectTimer.start()
    }
    // The settings are normally read before the scene was made; the frame reads the
    // keyboard's state now.
    function initUI() {
        if (!mainIten.settings.loaded)
            mainIten.settings.initUI()
        if (mainIten.ui_View && typeof mainIten.ui_View.keyboardStatus === "function")
            mainIten.keyboardStatusChanged(mainIten.ui_View.keyboardStatus())
        mainR5.initUI()
    }
    // The program learnt something of the keyboard (plugged in or out, a discovery's reads,
    // a profile or mode change): the start screen and the status line show it.
    function keyboardStatusChanged(status) {
        const before = Scene.keyboardStatus.state
        Scene.keyboardStatus = status
        if (status.state !== before)
            console.info("keyboard status: " + status.state + (status.simulated ? ", simulated" : ""))
    }
    // The keyboard did not take a write (or holds something else than was written): told
    // once, until a write works again (the program counts). info: { subjects, connected }.
    readonly property var writeSubjects: ({
        keys: [151, "key assignments"], lighting: [152, "lighting"], palette: [153, "palette"],
        picture: [154, "user picture"], macro: [155, "macro"], keyboardMode: [156, "keyboard mode"],
        profile: [157, "profile switch"]
    })
    // A failed switch (profileAsked, profileKept: the profile the keyboard stays on) is told
    // as one; what else failed is told after it.
    function keyboardWriteFailed(info) {
        const names = []
        const subjects = info.subjects || []
        const switchTold = info.profileAsked !== undefined && info.profileKept !== undefined
        for (let i = 0; i < subjects.length; ++i) {
            if (switchTold && subjects[i] === "profile")
                continue
            const entry = mainIten.writeSubjects[subjects[i]] || [158, "other settings"]
            const name = Scene.text(entry[0], entry[1])
            if (names.indexOf(name) < 0)
                names.push(name)
        }
        const parts = []
        if (switchTold) {
            const asked = mainR5.profileLabel(Number(info.profileAsked))
            const kept = mainR5.profileLabel(Number(info.profileKept))
            parts.push(info.connected
                ? Scene.format(Scene.text(400, "The keyboard did not switch to %1; it stays on %2."), [asked, kept])
                : Scene.format(Scene.text(401, "The keyboard is not connected, so it did not switch to %1; %2 stays "
                                               + "current."), [asked, kept]))
        }
        if (names.length > 0) {
            parts.push(Scene.format(Scene.text(148, "The keyboard did not take: %1."), [names.join(", ")]))
            if (!info.connected && !switchTold)
                parts.push(Scene.text(150, "The keyboard is not connected."))
            parts.push(Scene.text(149, "The settings are kept in the profile. The keyboard may need to be plugged "
                                       + "in again; then apply once more."))
        } else if (switchTold) {
            const asked = mainR5.profileLabel(Number(info.profileAsked))
            parts.push(info.connected ? Scene.format(Scene.text(402, "Click %1 again to try once more."), [asked])
                                      : Scene.format(Scene.text(403, "Plug the keyboard in, then click %1 again."),
                                                     [asked]))
        }
        console.info("keyboard write failed: " + subjects.join(", "))
        const title = switchTold && names.length === 0 ? Scene.text(404, "Profile not switched")
                                                       : Scene.text(147, "Not written to the keyboard")
        Scene.ask({ title: title, text: parts.join(" "),
                    buttons: [Scene.text(131, "OK")], defaultButton: 0, cancelButton: 0 }, null)
    }
    // The keyboard did not take a switch to `asked`: the bar and the pages go back to
    // `kept`, the profile it is on (the notice above tells why).
    function profileSwitchFailed(asked, kept) { mainR5.profileSwitchFailed(Number(asked), Number(kept)) }
    // The keyboard took the user's switch to `index`: the bar and the pages move there.
    function profileSwitched(index) { mainR5.profileSwitched(Number(index)) }
    // A device check found the keyboard on `index`, not on `before` as the bar showed (it
    // was plugged in again, or switched on the keyboard itself): the bar follows, and says so.
    function keyboardProfileFound(index, before) { mainR5.keyboardProfileFound(Number(index), Number(before)) }
    function zzzBrindo() { mainR5.zzzBrindo() }
    function keyboardModeSet(asked, mode) { mainR5.keyboardModeSet(Number(asked), Number(mode)) }
    // Another program (r5ctl, the automatic switcher) made profile `index` current, or the
    // keyboard named it after a device check: the bar and the pages follow.
    function followProfile(index) { mainR5.followProfile(Number(index)) }
    // Another program changed the current profile's file, the settings or the macros.
    function refreshProfile() { mainR5.refreshProfile() }
    function refreshSettings() { mainIten.settings.initUI() }
    function refreshMacros() { mainR5.refreshMacros() }
    function refreshAutoSwitch() { mainR5.refreshAutoSwitch() }
    // Shows the scene and plays the start-up animation (once the scene is shown; again if
    // it already is).
    function run() {
        if (mainIten.shown)
            mainIten.playIntro()
        else
            mainIten.started = true
    }
    // With animations off the scene shows at once in its final state: the intro is not
    // stepped through frame by frame.
    function playIntro() {
        startup.restart()
        if (Scene.animation_speed <= mainIten.animationsOffSpeed)
            mainIten.finishIntro()
    }
    readonly property int animationsOffSpeed: 10
    // Every part of the intro ends at once, in the state it would have ended in.
    function finishIntro() {
        if (startup.running)
            startup.complete() // its end starts the bars and the menus
        if (barsIn.running)
            barsIn.complete()
        mainR5.finishPowerOn()
    }
    function detectKeyboard(isDown, usbCode) { mainIten.msg_KB(isDown, usbCode) }
    function detectMouse(isDown, mbtnCode, x, y) { }
    function setSkin() {
        menuDown.setSkin()
        mainR5.setSkin()
    }
    // The settings page re-labels itself when its settings load a language.
    function translateStrings(code) {
        mainR5.translateStrings(code)
    }
    // Called by the host once the first frame that shows the scene is on screen. The
    // start sound plays now (see beginStartup), and the parts made on first use are
    // prepared in the background from now on, so that their first opening costs no more
    // than a later one.
    function firstFrameShown() {
        mainIten.firstFrameDone = true
        if (mainIten.startSoundPending) {
            mainIten.startSoundPending = false
            mainIten.playSound(1)
        }
        warmUpTimer.start()
        settingsLoader.loadCode()
        mainR5.firstFrameShown()
    }
    property bool firstFrameDone: false
    property bool startSoundPending: false
    // The preparation waits a while after the start, which keeps the memory and the
    // processor to itself; a part the pointer heads for is prepared at once
    // (prepareSettings, Main_R5's preparePage).
    property int warmUpDelay: 2000
    Timer {
        id: warmUpTimer
        interval: mainIten.warmUpDelay
        onTriggered: {
            environment.preload = true
            settingsLoader.start()
            mainR5.warmUp()
        }
    }
    function prepareSettings() { settingsLoader.start() }
    function beginStartup() {
        // The sound players are made at the first sound; made before the first frame,
        // they would hold it up, so the start sound waits for it.
        if (mainIten.firstFrameDone)
            mainIten.playSound(1)
        else
            mainIten.startSoundPending = true
    }
    function playSound(index) {
        if (mainIten.ui_View)
            mainIten.ui_View.playMedia_Index(index)
    }

    Connections {
        target: Scene
        function onProtectUIRequested(interval: int) { mainIten.setProtectUI(interval) }
    }
    Connections {
        target: mainIten.settings
        function onRequestTranslate(code: string) { mainIten.translateStrings(code) }
        function onRequestSkin() { mainIten.setSkin() }
    }

    // Dragging the frameless window by any free spot. On Wayland only the window system
    // may move a window, so the move is handed to it; elsewhere the window follows the
    // pointer's offsets from where it was pressed.
    MouseArea {
        id: dragArea
        anchors.fill: parent
        hoverEnabled: true
        property point pressAt
        property bool systemMove: false
        onPressed: (mouse) => {
            dragArea.pressAt = Qt.point(mouse.x, mouse.y)
            dragArea.systemMove = Qt.platform.pluginName.startsWith("wayland") && mainIten.ui_Ctl !== null
                                  && mainIten.ui_Ctl.startSystemMove()
        }
        onPositionChanged: (mouse) => {
            if (!dragArea.pressed || dragArea.systemMove || !mainIten.ui_Ctl)
                return
            mainIten.ui_Ctl.onXChanged(mouse.x - dragArea.pressAt.x)
            mainIten.ui_Ctl.onYChanged(mouse.y - dragArea.pressAt.y)
        }
    }

    Text {
        id: busyIndicator
        anchors.centerIn: parent
        z: 99
        visible: mainIten.busy
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.fontSize(16)
        font.bold: true
        text: qsTr("LOADING ......")
        SequentialAnimation on opacity {
            running: mainIten.busy
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }

    Timer {
        id: protectTimer
        interval: 1000
        onTriggered: {
            mainIten.busy = false
            if (mainIten.ui_View)
                mainIten.ui_View.setEnabled(true)
        }
    }

    Environment {
        id: environment
        objectName: "environment"
        firstLoad: mainIten.firstLoad
        opacity: 0
        onPicturesReadyChanged: mainIten.showWhenReady()
    }

    Main_R5 {
        id: mainR5
        objectName: "mainR5"
        settingsOpen: menuUp.isGlobalSettingSelect
    }

    Environment_Decoration {
        id: decoration
        objectName: "decoration"
        firstLoad: mainIten.firstLoad
        opacity: 0
        onPicturesReadyChanged: mainIten.showWhenReady()
    }

    Menu_Down {
        id: menuDown
        objectName: "menuDown"
        y: 600
        enabled: !menuUp.isGlobalSettingSelect
        held: mainR5.switching
        onBtnTotalResetClicked: Scene.btnTotalResetClicked()
        onBtnTotalApplyClicked: Scene.btnTotalApplyClicked()
    }

    Menu_Up {
        id: menuUp
        objectName: "menuUp"
        y: -600
        onBtnClicked: (index) => {
            if (index === 0 && menuUp.isGlobalSettingSelect)
                mainIten.closeSettings()
            else if (index === 0)
                menuUp.isGlobalSettingSelect = true
            else if (index === 1)
                mainIten.closeWindow()
        }
        onSettingsHovered: mainIten.prepareSettings()
        onIsGlobalSettingSelectChanged: {
            if (menuUp.isGlobalSettingSelect) {
                settingsPanel.show()
                // The rest of the scene is locked now: the focus goes into the panel (Escape
                // closes it from there). Pointer users see no ring.
                if (settingsLoader.page)
                    settingsLoader.page.focusFirst()
            } else {
                // Closed with the focus inside: it goes back to the settings button.
                if (mainIten.holdsFocus(settingsPanel))
                    menuUp.settingsButton.forceActiveFocus()
                settingsPanel.close()
            }
        }
    }

    Image {
        id: logo
        objectName: "logo"
        width: 220
        height: 44
        x: (mainIten.width - width) / 2
        y: 270
        opacity: 0
        source: (logoMouse.containsMouse || (logo.activeFocus && Scene.keyboardUsed)) ? Scene.source_web_1 : Scene.source_web_0
        activeFocusOnTab: logo.visible && logo.opacity > 0
        Accessible.role: Accessible.Link
        Accessible.name: Scene.text(169, "HELP")
        Accessible.description: "F1"
        Accessible.focusable: true
        Accessible.onPressAction: logo.open()
        Keys.onPressed: (event) => {
            if (Scene.isActivation(event)) {
                event.accepted = true
                logo.open()
            }
        }
        // The help page (the settings' address as shipped) as F1 opens it; any other
        // address as it stands.
        function open() {
            if (Scene.globalSetting_url === mainIten.helpUrl) {
                mainIten.openHelp()
                return
            }
            mainIten.playSound(3)
            if (mainIten.ui_Ctl)
                mainIten.ui_Ctl.openUrl(Scene.globalSetting_url)
        }
        FocusRing { }
        MouseArea {
            id: logoMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onContainsMouseChanged: {
                if (logoMouse.containsMouse)
                    Scene.showTip(logo, Scene.text(169, "HELP"))
                else
                    Scene.hideTip(logo)
            }
            onClicked: logo.open()
        }
    }

    // The settings page slides in from the left under the top bar.
    Flickable {
        id: settingsPanel
        objectName: "settingsPanel"
        x: 5
        y: 27
        width: 340
        height: 420
        clip: true
        interactive: false
        visible: false
        contentWidth: width
        contentHeight: height
        readonly property bool sliding: panelOpening.running || panelClosing.running

        function show() {
            settingsLoader.ensure()
            if (panelClosing.running) {
                panelClosing.complete()
                settingsPanel.show()
            } else if (panelOpening.running) {
                panelOpening.complete()
            } else {
                settingsPanel.visible = true
                panelOpening.start()
            }
        }
        function close() {
            if (panelClosing.running) {
                panelClosing.complete()
            } else if (panelOpening.running) {
                panelOpening.complete()
                settingsPanel.close()
            } else if (settingsPanel.visible) {
                panelClosing.start()
            }
        }

        // The page is made on first use (or in the background after the first frame).
        Loader {
            id: settingsLoader
            objectName: "settingsLoader"
            // Untyped: naming the page's type would load its code with the scene.
            readonly property var page: settingsLoader.item
            asynchronous: true
            readonly property url url: Qt.resolvedUrl("basic/Page_Globalsetting.qml")
            // The page's code, loaded here as the pages' code is (Main_R5's loadPageCode).
            property Component code: null
            function loadCode() {
                if (settingsLoader.code === null)
                    settingsLoader.code = Qt.createComponent(settingsLoader.url)
            }
            // Starts making the page (in the background while asynchronous).
            function start() {
                settingsLoader.loadCode()
                if (settingsLoader.status === Loader.Null)
                    settingsLoader.setSource(settingsLoader.url,
                                             { objectName: "settingsPage", settings: mainIten.settings })
            }
            // Made now: a load under way is finished at once. (Its code is loaded by then: a
            // Loader turned synchronous while its code loads would start again without the
            // page's properties.)
            function ensure() {
                settingsLoader.asynchronous = false
                settingsLoader.start()
            }
        }
        Connections {
            target: settingsLoader.page
            function onRequestClose() { menuUp.isGlobalSettingSelect = false }
        }

        NumberAnimation {
            id: panelOpening
            target: settingsPanel
            property: "contentX"
            from: settingsPanel.width
            to: 0
            easing.type: Easing.OutCubic
            duration: 0.8 * Scene.animation_speed
        }
        NumberAnimation {
            id: panelClosing
            target: settingsPanel
            property: "contentX"
            from: 0
            to: settingsPanel.width
            easing.type: Easing.OutCubic
            duration: 0.8 * Scene.animation_speed
            onFinished: settingsPanel.visible = false
        }
    }

    // Tool tips, and the scene's own prompts over everything but the busy indicator.
    TipLayer {
        id: tipLayer
        objectName: "tipLayer"
    }
    PromptDialog {
        id: promptDialog
        objectName: "promptDialog"
    }
    HelpView {
        id: helpView
        objectName: "helpView"
    }

    SequentialAnimation {
        id: startup
        ScriptAction {
            script: mainIten.beginStartup()
        }
        NumberAnimation {
            target: logo
            property: "opacity"
            from: 0
            to: 1
            easing.type: Easing.InCirc
            duration: Scene.animation_speed
        }
        NumberAnimation {
            target: logo
            property: "y"
            from: 270
            to: 4
            easing.type: Easing.OutExpo
            duration: 1.5 * Scene.animation_speed
        }
        ParallelAnimation {
            NumberAnimation {
                target: environment
                property: "opacity"
                from: 0
                to: 1
                easing.type: Easing.OutCirc
                duration: Scene.animation_speed
            }
            NumberAnimation {
                target: decoration
                property: "opacity"
                from: 0
                to: 1
                easing.type: Easing.OutCirc
                duration: Scene.animation_speed
            }
        }
        onFinished: {
            barsIn.restart()
            mainR5.playOnPowerOn()
        }
    }

    ParallelAnimation {
        id: barsIn
        NumberAnimation {
            target: menuUp
            property: "y"
            from: -600
            to: 0
            easing.type: Easing.OutElastic
            duration: Scene.animation_speed
        }
        NumberAnimation {
            target: menuDown
            property: "y"
            from: 600
            to: 600 - menuDown.height
            easing.type: Easing.OutElastic
            duration: Scene.animation_speed
        }
    }

    NumberAnimation {
        id: closing
        target: mainIten
        property: "height"
        from: 600
        to: 0
        easing.type: Easing.InOutCubic
        duration: Scene.animation_speed
        onFinished: {
            if (mainIten.ui_Ctl)
                mainIten.ui_Ctl.onMinimize()
        }
    }
}
