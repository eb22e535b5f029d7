pragma Singleton
import QtQuick

// Scene-wide state every component reads: the look chosen on the settings page, the
// string table, the skin's pictures and the program's published objects. The root item
// (main.qml) hands the program's objects in and mirrors the look under its own names.
QtObject {
    // The program's objects, set by main.qml once the view host has published them.
    property var ui_View: null
    property var ui_Ctl: null
    property var hid: null

    // Look, fed by the settings page.
    property int globalSetting_size: 11
    property color globalSetting_color: "#FF00FFFF"
    property color globalSetting_color_enable: "#FFAAAAAA"
    property color globalSetting_color_disable: "#80FFFFFF"
    property int animation_speed: 800
    property var globalSetting_stringList: []
    property string globalSetting_fontFamily: "Arial"
    property string globalSetting_url: "file:modules/help/index.html"
    property int skin_No: 1
    property bool isCustomBackground: false
    property string sourceCustomBackground: ""
    property bool isMainBackground: true

    // The frame's key-code tables (KeyCodeString), set by Main_R5 when it is built.
    property var keyCodeString: null

    // Keyboard use: the focus ring shows only once a key was pressed, and a mouse press
    // hides it again (the host watches the window's input and sets this), so pointer
    // users see the scene as before.
    property bool keyboardUsed: false
    // Each skin's own colours, skin N at N - 1: its accent (the accent its pictures are
    // drawn in, tools/gen-skins/palette.cpp; the skins test holds the two equal), the text
    // colour it starts with (R, G, B; a shade brighter than the accent, so the focus ring
    // stands apart from the text it goes round), the fills of cards and of prompts and
    // tool tips, and the fills of context-menu entries (half transparent; lit while hovered
    // or focused).
    // Frames of cards, prompts, tool tips and the focus ring take the accent; texts take
    // the text colour the user picks, which is the skin's own until the user picks another.
    readonly property var skinLooks: [
        { accent: "#FF00E5FF", text: [0, 255, 255], card: "#C0060A0E", panel: "#E8080C10",
          menu: "#B0101820", menuLit: "#D0203040" },
        { accent: "#FFFF9A1F", text: [255, 176, 64], card: "#C00B0805", panel: "#E80E0A07",
          menu: "#B01C150F", menuLit: "#D03A2A18" }
    ]
    function skinLook(n) {
        return skinLooks[n >= 1 && n <= skinLooks.length ? n - 1 : 0]
    }
    readonly property var look: skinLook(skin_No)
    readonly property color accentColor: look.accent
    readonly property color cardColor: look.card
    readonly property color panelColor: look.panel
    readonly property color menuColor: look.menu
    readonly property color menuLitColor: look.menuLit
    // A text size given for NORMAL text, scaled with the chosen text size (LARGER).
    function fontSize(px) {
        return Math.round(px * globalSetting_size / 11)
    }
    // Activation by Enter, Return or Space (no modifier but the keypad's).
    function isActivation(event) {
        const mods = event.modifiers & ~Qt.KeypadModifier
        return mods === Qt.NoModifier
               && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
    }
    // The key that opens a context menu: the Menu key or Shift+F10.
    function isMenuKey(event) {
        return event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
    }
    // The USB code of the key that activated something, so a key capture started by it
    // does not take that same key.
    function usbCodeOf(event) {
        if (event.key === Qt.Key_Enter)
            return 0x58
        if (event.key === Qt.Key_Return)
            return 0x28
        if (event.key === Qt.Key_Space)
            return 0x2C
        return -1
    }

    // Bottom bar: whole-device reset and apply; every keyboard page answers them.
    signal btnTotalResetClicked()
    signal btnTotalApplyClicked()

    // Any component may lock the scene for a while after a device write; main.qml owns
    // the lock (busy indicator and protect timer).
    signal protectUIRequested(int interval)
    function setProtectUI(interval) { protectUIRequested(interval) }

    // Entry i of the string table, or "" while the table is shorter.
    function str(i) {
        var list = globalSetting_stringList
        return (list && i < list.length) ? String(list[i]) : ""
    }
    // Entry i, or the English fallback while the language has no such entry.
    function text(i, fallback) {
        var s = str(i)
        return s !== "" ? s : fallback
    }
    // "%1", "%2", ... of a text replaced by the arguments, in order.
    function format(pattern, args) {
        var out = String(pattern)
        for (var i = 0; i < args.length; ++i)
            out = out.split("%" + (i + 1)).join(String(args[i]))
        return out
    }

    // The keyboard as the program last told it (myQQuickView::keyboardStatus): state
    // ("connected", "absent", "denied"), model, firmware, layoutMode, keyboardMode,
    // profile, simulated. Unknown values are "" or -1.
    property var keyboardStatus: ({ state: "absent", model: "", firmware: "", layoutMode: -1,
                                    keyboardMode: -1, profile: -1, simulated: false })
    readonly property bool keyboardConnected: keyboardStatus.state === "connected"
    readonly property bool keyboardSimulated: keyboardStatus.simulated === true
    // The status in words, as the start screen and the status line show it. A simulated
    // keyboard never reads as a real one.
    function keyboardStateText() {
        if (keyboardStatus.state === "connected")
            return keyboardSimulated ? text(180, "SIMULATED") : text(115, "CONNECTED")
        if (keyboardStatus.state === "denied")
            return text(117, "NO ACCESS")
        return (keyboardSimulated ? text(180, "SIMULATED") + " · " : "") + text(116, "NOT CONNECTED")
    }
    function keyboardModeText() {
        var mode = Number(keyboardStatus.keyboardMode)
        if (!(mode >= 0))
            return text(127, "UNKNOWN")
        return mode > 0 ? text(126, "GAMING") : text(125, "STANDARD")
    }
    // The keyboard's layout mode by name: 0 is US, 1 is UK; another value is told as its
    // number, "" while it is not read.
    function layoutText() {
        var mode = Number(keyboardStatus.layoutMode)
        if (!(mode >= 0))
            return ""
        if (mode === 0)
            return text(460, "US")
        return mode === 1 ? text(461, "UK") : String(mode)
    }
    function profileText() {
        var p = Number(keyboardStatus.profile)
        if (!(p >= 0))
            return text(127, "UNKNOWN")
        return "P" + (p < 9 ? "0" : "") + (p + 1)
    }

    // Prompts: the scene's own modal dialog (PromptDialog, made by main.qml) shows them
    // one at a time, in the order asked. request: { title, text, buttons: [labels],
    // defaultButton (Enter), cancelButton (Escape; none when absent) }; answered(index)
    // runs once the user chose. A component shown without the dialog (a page tested on
    // its own) gets the default answer at once.
    property var promptHost: null
    readonly property bool promptOpen: promptHost !== null && promptHost.open
    // The last prompt was answered: calls that waited for it may run.
    signal promptsIdle()
    function ask(request, answered) {
        if (promptHost !== null) {
            promptHost.enqueue(request, answered)
            return
        }
        if (answered)
            answered(request.defaultButton !== undefined ? request.defaultButton : 0)
    }

    // The prompts about something that no longer holds close unanswered (PromptDialog.withdraw).
    function withdrawPrompts(stale) {
        if (promptHost !== null)
            promptHost.withdraw(stale)
    }

    // Tool tips of icon-only buttons, shown by the scene's tip layer (main.qml).
    property var tipHost: null
    function showTip(item, tip) {
        if (tipHost !== null)
            tipHost.showFor(item, tip)
    }
    function hideTip(item) {
        if (tipHost !== null)
            tipHost.hideFor(item)
    }

    // Every skin picture, so that changing skin_No re-skins the scene at once.
    readonly property string skinRoot: "file:modules/img/skin" + skin_No
    readonly property string source_background_main: skinRoot + "/background_main.png"
    readonly property string source_background: skinRoot + "/background.png"
    readonly property string source_frameBackground: skinRoot + "/frame/frameBackground.png"
    readonly property string source_decoration1: skinRoot + "/frame/decoration1.png"
    readonly property string source_decoration2: skinRoot + "/frame/decoration2.png"
    readonly property string source_web_0: skinRoot + "/frame/web_0.png"
    readonly property string source_web_1: skinRoot + "/frame/web_1.png"

    readonly property string source_slider: skinRoot + "/common/slider.png"
    readonly property string source_line: skinRoot + "/common/line.png"
    readonly property string source_fileList: skinRoot + "/common/fileList.png"
    readonly property string source_inputValue: skinRoot + "/common/inputValue.png"
    readonly property string source_palette: skinRoot + "/common/palette.png"
    readonly property string source_paletteIndex: skinRoot + "/common/paletteIndex.png"
    readonly property string source_checkbox_0: skinRoot + "/common/checkbox_0.png"
    readonly property string source_checkbox_1: skinRoot + "/common/checkbox_1.png"
    readonly property string source_reset_0: skinRoot + "/common/reset_0.png"
    readonly property string source_reset_1: skinRoot + "/common/reset_1.png"
    readonly property string source_apply_0: skinRoot + "/common/apply_0.png"
    readonly property string source_apply_1: skinRoot + "/common/apply_1.png"
    readonly property string source_twoButtonFrame: skinRoot + "/common/twoButtonFrame.png"
    readonly property string source_add_0: skinRoot + "/common/add_0.png"
    readonly property string source_add_1: skinRoot + "/common/add_1.png"
    readonly property string source_delete_0: skinRoot + "/common/delete_0.png"
    readonly property string source_delete_1: skinRoot + "/common/delete_1.png"
    readonly property string source_record_0: skinRoot + "/common/record_0.png"
    readonly property string source_record_1: skinRoot + "/common/record_1.png"
    readonly property string source_stop_0: skinRoot + "/common/stop_0.png"
    readonly property string source_stop_1: skinRoot + "/common/stop_1.png"
    readonly property string source_solidDelete_0: skinRoot + "/common/solidDelete_0.png"
    readonly property string source_solidDelete_1: skinRoot + "/common/solidDelete_1.png"
    readonly property string source_solidCut_0: skinRoot + "/common/solidCut_0.png"
    readonly property string source_solidCut_1: skinRoot + "/common/solidCut_1.png"
    readonly property string source_solidPaste_0: skinRoot + "/common/solidPaste_0.png"
    readonly property string source_solidPaste_1: skinRoot + "/common/solidPaste_1.png"
    readonly property string source_solidCopy_0: skinRoot + "/common/solidCopy_0.png"
    readonly property string source_solidCopy_1: skinRoot + "/common/solidCopy_1.png"
    readonly property string sourceSliderFiller0: skinRoot + "/common/sliderFiller_0.png"
    readonly property string sourceSliderFiller1: skinRoot + "/common/sliderFiller_1.png"
    readonly property string source_group4Base: skinRoot + "/common/group4Base.png"
    readonly property string source_group4Filler: skinRoot + "/common/group4Filler.png"
    readonly property string source_group8Base: skinRoot + "/common/group8Base.png"
    readonly property string source_group8Filler: skinRoot + "/common/group8Filler.png"
    readonly property string source_slider11Base: skinRoot + "/common/slider11Base.png"
    readonly property string source_slider11Filler: skinRoot + "/common/slider11Filler.png"
    readonly property string source_fileListFrame: skinRoot + "/common/fileListFrame.png"
    readonly property string source_buttonFrame: skinRoot + "/common/buttonFrame.png"
    readonly property string source_wheelCell_0: skinRoot + "/common/wheelCell_0.png"
    readonly property string source_wheelCell_1: skinRoot + "/common/wheelCell_1.png"

    readonly property string source_appSetting_0: skinRoot + "/list_up/appSetting_0.png"
    readonly property string source_appSetting_1: skinRoot + "/list_up/appSetting_1.png"
    readonly property string source_appMinimize_0: skinRoot + "/list_up/appMinimize_0.png"
    readonly property string source_appMinimize_1: skinRoot + "/list_up/appMinimize_1.png"
    readonly property string source_listUpContainer: skinRoot + "/list_up/listUpContainer.png"
    readonly property string source_listDnContainer: skinRoot + "/list_dn/listDnContainer.png"
    readonly property string source_listPfContainer: skinRoot + "/list_pf/listPfContainer.png"
    readonly property string source_profileFW_0: skinRoot + "/list_pf/profileFW_0.png"
    readonly property string source_profileFW_1: skinRoot + "/list_pf/profileFW_1.png"
    readonly property string source_funcButton_0: skinRoot + "/list_fn/funcButton_0.png"
    readonly property string source_funcButton_1: skinRoot + "/list_fn/funcButton_1.png"
    readonly property string source_iconKey_0: skinRoot + "/list_fn/iconKey_0.png"
    readonly property string source_iconKey_1: skinRoot + "/list_fn/iconKey_1.png"
    readonly property string source_iconMacro_0: skinRoot + "/list_fn/iconMacro_0.png"
    readonly property string source_iconMacro_1: skinRoot + "/list_fn/iconMacro_1.png"
    readonly property string source_iconColor_0: skinRoot + "/list_fn/iconColor_0.png"
    readonly property string source_iconColor_1: skinRoot + "/list_fn/iconColor_1.png"
    readonly property string source_iconAuto_0: skinRoot + "/list_fn/iconAuto_0.png"
    readonly property string source_iconAuto_1: skinRoot + "/list_fn/iconAuto_1.png"
    readonly property string source_bgGlobalSetting: skinRoot + "/list_center/bgGlobalSetting.png"
    readonly property string source_bgColor: skinRoot + "/list_center/bgColor.png"
    readonly property string source_bgKeydefine: skinRoot + "/list_center/bgKeydefine.png"
    readonly property string source_bgMacro: skinRoot + "/list_center/bgMacro.png"
    readonly property string source_bgCommon: skinRoot + "/list_center/bgCommon.png"
    // Pictures of the sibling model R6; declared for it, never shown here.
    readonly property string source_msColor: skinRoot + "/model_ms/colorMS.png"
    readonly property string source_msKeydefine: skinRoot + "/model_ms/keydefineMS.png"

    // On-screen key pictures: "-0" normal, "-1" selected or hovered.
    function keyPicture(type, state) {
        return skinRoot + "/model_kb/k" + type + "-" + state + ".png"
    }
}
