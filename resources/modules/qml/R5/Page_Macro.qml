import QtQuick
import "../common"
import "MacroLines.js" as MacroLines

// Macro page: the macro files on the left, the chosen macro's action lines on the right,
// live recording from the global key capture, and hand editing (keys, mouse buttons,
// delays, cut, copy, paste, delete). Every edit is saved to the macro file at once.
// While recording, the keys typed into the window are the recording's alone: they reach
// it through the key capture, as keys typed elsewhere do, and no control or shortcut of
// the scene acts on them. Escape typed into the window cancels a recording, however it
// was started, and the macro keeps its lines; Escape is never recorded. A recording
// started with Enter on RECORD leaves that Enter out and puts the focus on STOP; Enter
// there ends it (without that Enter). The Menu key opens the macro list's menu.
Item {
    id: page_Macro
    objectName: "pageMacro"
    width: 759
    height: 396

    property bool isRecordStart: false
    property string scrapbook: ""
    property bool isUnlimitedCopy: true
    readonly property alias macroModel: macroModel
    readonly property alias actionModel: actionModel
    // Selected rows (-1 = none).
    readonly property int macroIndex: page_Macro.rowIndex(macroList.lvItems.currentIndex, macroModel.count)
    readonly property int actionIndex: page_Macro.rowIndex(actionList.lvItems.currentIndex, actionModel.count)
    readonly property bool hasMacro: page_Macro.macroIndex >= 0
    // The delay that the add button uses, after the typed text has been taken.
    property int delayValue: MacroLines.DELAY_DEFAULT
    // LOAD, SAVE, RENAME, CANCEL of the macro list's right-click menu.
    property var menuLabels: ["LOAD", "SAVE", "RENAME", "CANCEL"]
    // The key that started a recording, left out until it is released (-1: none).
    property int recordIgnoreCode: -1

    // --- the window's keys while recording ----------------------------------------------

    // Where the focus was when a recording took the keys; it goes back there at the end.
    property Item heldFocus: null
    // A key typed into the window while recording. `onStop`: the focus is on STOP, whose
    // Enter or Space ends the recording.
    function recordingKey(event, onStop) {
        event.accepted = true
        if (event.isAutoRepeat)
            return
        const mods = event.modifiers & ~Qt.KeypadModifier
        if (mods === Qt.NoModifier && event.key === Qt.Key_Escape) {
            page_Macro.cancelRecord()
            if (onStop)
                recordButton.forceActiveFocus()
        } else if (onStop && Scene.isActivation(event)) {
            page_Macro.stopRecordByKey(Scene.usbCodeOf(event))
        }
    }
    // The keys go to the recording: STOP keeps them when it has the focus, the sink takes
    // them otherwise. A click elsewhere during the recording does not take them away; a
    // prompt does, until it is answered. `focused`: the item that had the focus before the
    // recording disabled any control.
    function holdKeys(focused) {
        if (!page_Macro.isRecordStart || Scene.promptOpen || stopButton.activeFocus || recordSink.activeFocus)
            return
        const before = focused !== undefined ? focused : page_Macro.Window.activeFocusItem
        if (page_Macro.heldFocus === null && before !== null)
            page_Macro.heldFocus = before
        recordSink.forceActiveFocus()
    }
    // Once the recording has ended (the controls it disabled are enabled again).
    function releaseKeys() {
        const held = page_Macro.heldFocus
        page_Macro.heldFocus = null
        const now = page_Macro.Window.activeFocusItem
        const lost = now === null || now === recordSink || (page_Macro.Window.window !== null
                                                            && now === page_Macro.Window.window.contentItem)
        if (lost && held !== null && held !== recordSink && held.visible && held.enabled)
            held.forceActiveFocus()
    }
    // Taken back once the focus change that took them has ended.
    Timer {
        id: holdAgain
        interval: 0
        onTriggered: page_Macro.holdKeys()
    }
    Connections {
        target: page_Macro.Window
        function onActiveFocusItemChanged() {
            if (page_Macro.isRecordStart)
                holdAgain.restart()
        }
    }
    Connections {
        target: Scene
        function onPromptOpenChanged() {
            if (page_Macro.isRecordStart)
                holdAgain.restart()
        }
    }
    Item {
        id: recordSink
        objectName: "recordSink"
        Keys.onPressed: (event) => {
            if (page_Macro.isRecordStart)
                page_Macro.recordingKey(event, false)
        }
        Keys.onReleased: (event) => { event.accepted = page_Macro.isRecordStart }
        Keys.onShortcutOverride: (event) => { event.accepted = page_Macro.isRecordStart }
    }

    Image {
        objectName: "background"
        asynchronous: true
        source: Scene.source_bgMacro
    }

    // --- the page's functions called by the frame ---------------------------------

    // The keyboard's macro slots (the hardware definition's maxMacro for this model).
    readonly property int macroSlots: 16

    function initUI() {
        // A library without a single file would leave nothing to record into: the page
        // has no visible add button. Give every keyboard slot its file, as a first run needs.
        var files = page_Macro.view().getMacroIniNames()
        if (!files || files.length === 0)
            page_Macro.view().initMacroIni(page_Macro.macroSlots)
        page_Macro.refreshMacroList()
    }

    function translateStrings() {
        page_Macro.menuLabels = [page_Macro.label(84, "LOAD"), page_Macro.label(85, "SAVE"),
                                 page_Macro.label(112, "RENAME"), page_Macro.label(78, "CANCEL")]
        // LEFT, RIGHT, MIDDLE, BACKWARD, FORWARD: entry i is mouse code 0xf0 + i.
        var buttons = [[51, "LEFT"], [52, "RIGHT"], [53, "MIDDLE"], [480, "BACKWARD"], [481, "FORWARD"]]
        for (var i = 0; i < buttons.length; ++i)
            mouseModel.setProperty(i, "textX", page_Macro.label(47, "MOUSE") + "【 "
                                   + page_Macro.label(buttons[i][0], buttons[i][1]) + " 】")
    }
    // The commands of action lines as the list shows them, in the scene's language; the
    // lines themselves (and the macro file) keep the English commands.
    readonly property var shownCommands: {
        var words = {}
        words[MacroLines.DOWN] = "[" + Scene.text(485, "Down") + "]"
        words[MacroLines.UP] = "[" + Scene.text(486, "Up") + "]"
        words[MacroLines.DELAY] = "[" + Scene.text(487, "Delay") + "]"
        return words
    }

    // Escape is never recorded: typed into the window it cancels (its capture may come
    // before the scene's key), typed elsewhere it is left out rather than cancel.
    readonly property int escapeCode: 0x29
    // Captured keys: recorded while recording, and always offered to the capture box.
    function detectKeyboard(isDown, usbCode) {
        if (page_Macro.isRecordStart && usbCode === page_Macro.recordIgnoreCode) {
            if (!isDown)
                page_Macro.recordIgnoreCode = -1
        } else if (page_Macro.isRecordStart && usbCode !== page_Macro.escapeCode) {
            var name = page_Macro.keyName(usbCode)
            if (name !== "")
                page_Macro.appendAction(name + (isDown ? MacroLines.DOWN : MacroLines.UP))
        }
        keyCapture.detectKeyboard(isDown, usbCode)
    }

    // --- helpers ---------------------------------------------------------------------

    function view() { return Scene.ui_View }

    function label(index, fallback) {
        var s = Scene.str(index)
        return s !== "" ? s : fallback
    }

    // The selected macro's name, or "" when none is selected. Read anew each time: a rename
    // changes the text without moving the selection.
    function currentName() {
        var i = page_Macro.macroIndex
        return i >= 0 ? String(macroModel.get(i).textX) : ""
    }

    function rowIndex(index, count) {
        return (index >= 0 && index < count) ? index : -1
    }

    function keyName(code) {
        var table = Scene.keyCodeString
        if (table === null || table === undefined || code < 0)
            return ""
        var name = table.keycodeTostr(code)
        if ((name === undefined || name === null) && code >= 0xf0 && code <= 0xf4)
            name = table.mousecodeTostr(code)
        return (name === undefined || name === null) ? "" : String(name)
    }

    function refreshMacroList() {
        var files = page_Macro.view().getMacroIniNames()
        macroList.lvItems.currentIndex = -1
        macroModel.clear()
        for (var i = 0; files && i < files.length; ++i) {
            var n = String(files[i])
            macroModel.append({ textX: n.substring(0, Math.max(0, n.length - 4)), textR: "" })
        }
        page_Macro.refreshActions()
    }

    function selectMacro(index) {
        macroList.lvItems.currentIndex = page_Macro.rowIndex(index, macroModel.count)
        page_Macro.refreshActions()
    }

    function findMacro(name) {
        for (var i = 0; i < macroModel.count; ++i) {
            if (String(macroModel.get(i).textX) === name)
                return i
        }
        return -1
    }

    function refreshActions() {
        actionList.lvItems.currentIndex = -1
        actionModel.clear()
        if (!page_Macro.hasMacro)
            return
        var lines = page_Macro.view().loadMacroIni(page_Macro.currentName())
        for (var i = 0; lines && i < lines.length; ++i) {
            var parts = MacroLines.split(lines[i])
            actionModel.append({ textX: parts.value, textR: parts.command })
        }
    }

    function allActions() {
        var out = []
        for (var i = 0; i < actionModel.count; ++i) {
            var row = actionModel.get(i)
            out[i] = String(row.textX) + String(row.textR)
        }
        return out
    }

    function save() {
        if (!page_Macro.hasMacro)
            return
        if (!page_Macro.view().saveMacroIni(page_Macro.currentName(), page_Macro.allActions())) {
            actionList.lvItems.currentIndex = -1
            actionModel.clear()
        }
    }

    function rowOf(line) {
        var parts = MacroLines.split(line)
        return { textX: parts.value, textR: parts.command }
    }

    function appendAction(line) {
        actionModel.append(page_Macro.rowOf(line))
        actionList.lvItems.positionViewAtEnd()
    }

    // Puts lines before the selected line, or at the end, and saves once.
    function insertLines(lines) {
        if (!page_Macro.hasMacro)
            return
        var at = page_Macro.actionIndex
        for (var i = 0; i < lines.length; ++i) {
            var pos = MacroLines.insertAt(actionModel, at, page_Macro.rowOf(lines[i]))
            if (at >= 0)
                at = pos + 1
        }
        // The selection stays on the line it was on.
        if (at >= 0)
            actionList.lvItems.currentIndex = at
        page_Macro.save()
    }

    // --- recording -----------------------------------------------------------------------

    function startRecord() {
        if (!page_Macro.hasMacro || page_Macro.isRecordStart)
            return
        const focused = page_Macro.Window.activeFocusItem
        actionList.lvItems.currentIndex = -1
        actionModel.clear()
        page_Macro.isRecordStart = true
        page_Macro.holdKeys(focused)
    }
    // Recording takes keys typed anywhere on the desktop: it must never go on out of sight,
    // nor while the page is locked (the settings panel is open over it, and keys typed
    // into the panel's fields are not the macro's).
    onVisibleChanged: {
        if (!page_Macro.visible)
            page_Macro.stopRecord()
    }
    onEnabledChanged: {
        if (!page_Macro.enabled)
            page_Macro.stopRecord()
    }
    // Started from the keyboard by the key `usbCode`: that key is not recorded.
    function startRecordByKey(usbCode) {
        page_Macro.startRecord()
        if (!page_Macro.isRecordStart)
            return
        page_Macro.recordIgnoreCode = usbCode
        stopButton.forceActiveFocus()
    }
    // Stopped from the keyboard by the key `usbCode`: its press, if the capture saw it
    // before the stop, is no part of the macro.
    function stopRecordByKey(usbCode) {
        var name = page_Macro.keyName(usbCode)
        while (page_Macro.isRecordStart && name !== "" && actionModel.count > 0) {
            var last = actionModel.get(actionModel.count - 1)
            if (String(last.textX) !== name || String(last.textR) !== MacroLines.DOWN)
                break
            actionModel.remove(actionModel.count - 1)
        }
        page_Macro.stopRecord()
        recordButton.forceActiveFocus()
    }
    // Escape: the recording ends and the macro keeps the lines it had.
    function cancelRecord() {
        if (!page_Macro.isRecordStart)
            return
        page_Macro.isRecordStart = false
        page_Macro.recordIgnoreCode = -1
        page_Macro.releaseKeys()
        page_Macro.refreshActions()
        if (page_Macro.refreshWaiting) {
            page_Macro.refreshWaiting = false
            page_Macro.refreshFromOutside()
        }
    }
    function stopRecord() {
        if (!page_Macro.isRecordStart)
            return
        page_Macro.recordIgnoreCode = -1
        page_Macro.isRecordStart = false
        page_Macro.releaseKeys()
        // Nothing typed: the macro keeps the lines it had.
        if (actionModel.count === 0) {
            page_Macro.refreshActions()
        } else {
            var held = MacroLines.unreleased(page_Macro.allActions())
            for (var i = 0; i < held.length; ++i)
                page_Macro.appendAction(held[i] + MacroLines.UP)
            page_Macro.save()
        }
        if (page_Macro.refreshWaiting) {
            page_Macro.refreshWaiting = false
            page_Macro.refreshFromOutside()
        }
    }
    // Another program changed the macro files: the list shows them again, keeping the
    // selection on its macro. A recording under way finishes first.
    property bool refreshWaiting: false
    function refreshFromOutside() {
        if (page_Macro.isRecordStart) {
            page_Macro.refreshWaiting = true
            return
        }
        var current = page_Macro.currentName()
        page_Macro.refreshMacroList()
        if (current !== "")
            page_Macro.selectMacro(page_Macro.findMacro(current))
    }

    // --- line edits ------------------------------------------------------------------------

    function deleteLine() {
        var i = page_Macro.actionIndex
        if (i < 0)
            return
        actionList.lvItems.currentIndex = -1
        actionModel.remove(i)
        page_Macro.save()
    }
    function cutLine() {
        var i = page_Macro.actionIndex
        if (i < 0)
            return
        page_Macro.scrapbook = page_Macro.allActions()[i]
        page_Macro.isUnlimitedCopy = false
        actionList.lvItems.currentIndex = -1
        actionModel.remove(i)
        page_Macro.save()
    }
    function copyLine() {
        var i = page_Macro.actionIndex
        if (i < 0)
            return
        page_Macro.scrapbook = page_Macro.allActions()[i]
        page_Macro.isUnlimitedCopy = true
    }
    function pasteLine() {
        if (page_Macro.scrapbook === "" || !page_Macro.hasMacro)
            return
        var line = page_Macro.scrapbook
        if (!page_Macro.isUnlimitedCopy)
            page_Macro.scrapbook = ""
        page_Macro.insertLines([line])
    }

    // --- adding by hand ----------------------------------------------------------------------

    function addKeyStroke(name) {
        if (name === "")
            return
        page_Macro.insertLines([name + MacroLines.DOWN, name + MacroLines.UP])
    }
    function addCapturedKey() {
        page_Macro.addKeyStroke(page_Macro.keyName(keyCapture.tmpKeycodeUSB))
    }
    function addMouseButton() {
        var i = mouseMenu.getCurIndex()
        if (i < 0 || i > 4)
            return
        page_Macro.addKeyStroke(page_Macro.keyName(0xf0 + i))
    }
    // Takes the typed delay: at least 10 ms, at most 65535 ms.
    function commitDelay() {
        page_Macro.delayValue = MacroLines.clampDelay(delayInput.text)
        delayInput.text = String(page_Macro.delayValue)
    }
    function addDelay() {
        if (delayInput.activeFocus || delayInput.text !== String(page_Macro.delayValue))
            page_Macro.commitDelay()
        page_Macro.insertLines([String(page_Macro.delayValue) + MacroLines.DELAY])
    }

    // --- the macro files ------------------------------------------------------------------------

    function addMacro() {
        var name = String(page_Macro.view().createMacroIni())
        if (name === "" || name === "undefined")
            return
        macroModel.append({ textX: name, textR: "" })
        page_Macro.selectMacro(macroModel.count - 1)
    }
    function deleteMacro() {
        if (!page_Macro.hasMacro)
            return
        if (page_Macro.view().deleteMacroIni(page_Macro.currentName())) {
            var i = page_Macro.macroIndex
            macroList.lvItems.currentIndex = -1
            macroModel.remove(i)
            page_Macro.refreshActions()
        }
    }

    function openMenu(index) {
        if (page_Macro.isRecordStart || index < 0 || index >= macroModel.count)
            return
        contextMenu.row = index
        var item = macroList.lvItems.itemAtIndex(index)
        var p = item !== null ? item.mapToItem(page_Macro, 0, 0) : macroList.mapToItem(page_Macro, 0, 0)
        contextMenu.x = macroList.x + macroList.width + 2
        contextMenu.y = Math.min(Math.max(p.y, macroList.y), page_Macro.height - contextMenu.height)
        contextMenu.opened = true
        // Its first entry takes the focus, so Escape and the arrows work on the menu
        // however it was opened.
        menuLoad.forceActiveFocus()
    }
    function closeMenu() {
        var hadFocus = contextMenu.activeFocus
        contextMenu.opened = false
        if (hadFocus)
            macroList.forceActiveFocus()
    }
    function focusMenuEntry(index) {
        var entries = [menuLoad, menuSave, menuRename, menuCancel]
        entries[((index % 4) + 4) % 4].forceActiveFocus()
    }
    function menuChosen(entry) {
        var row = contextMenu.row
        page_Macro.closeMenu()
        if (row < 0 || row >= macroModel.count)
            return
        var name = String(macroModel.get(row).textX)
        if (entry === 0) {
            page_Macro.view().loadMacroIniFromFile(name)
            if (name === page_Macro.currentName())
                page_Macro.refreshActions()
        } else if (entry === 1) {
            page_Macro.view().saveMacroIniToFile(name)
        } else if (entry === 2) {
            macroList.editFileName(row)
        }
    }
    function renameMacro(oldName, newName) {
        var current = page_Macro.currentName()
        if (newName !== oldName && newName !== "") {
            var ui = page_Macro.view()
            // The program says why it refused; an older one only renames.
            var refusal = typeof ui.renameMacro === "function" ? ui.renameMacro(oldName, newName)
                                                               : ui.renameMacroIniFile(oldName, newName)
            if (typeof refusal === "string" && refusal !== "")
                page_Macro.tellRefusal(refusal, newName)
        }
        // Show what the folder holds now: a refused name must not stay on screen, and the
        // list keeps the library's order. The selection stays on the macro it was on.
        page_Macro.refreshMacroList()
        var renamed = page_Macro.findMacro(oldName) < 0
        if (current === oldName && renamed)
            current = newName
        page_Macro.selectMacro(page_Macro.findMacro(current))
    }

    readonly property var refusalTexts: ({
        taken: [163, "A macro named \"%1\" exists already."],
        badName: [164, "\"%1\" cannot be a macro name: it may not hold / or \\, nor be . or .."],
        tooLong: [165, "\"%1\" is too long for a macro name."],
        failed: [166, "The macro file could not be renamed; it keeps its name."]
    })
    // A long refused name is told by its start and end: the prompt stays a few lines.
    function shownName(name) {
        return name.length <= 60 ? name : name.substring(0, 40) + "…" + name.substring(name.length - 16)
    }
    function tellRefusal(why, newName) {
        var entry = page_Macro.refusalTexts[why] || page_Macro.refusalTexts.failed
        Scene.ask({ title: Scene.text(162, "Cannot rename"),
                    text: Scene.format(Scene.text(entry[0], entry[1]), [page_Macro.shownName(newName)]),
                    buttons: [Scene.text(131, "OK")], defaultButton: 0, cancelButton: 0 }, null)
    }

    // --- the scene ---------------------------------------------------------------------

    ListModel { id: macroModel }
    ListModel { id: actionModel }
    ListModel {
        id: mouseModel
        ListElement { textX: "MOUSE【 LEFT 】" }
        ListElement { textX: "MOUSE【 RIGHT 】" }
        ListElement { textX: "MOUSE【 MIDDLE 】" }
        ListElement { textX: "MOUSE【 BACKWARD 】" }
        ListElement { textX: "MOUSE【 FORWARD 】" }
    }

    // Left column: the macro files.
    Text {
        id: macroHeader
        x: 119
        y: 55
        text: page_Macro.label(44, "MACRO")
        font.bold: true
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        color: Scene.globalSetting_color
    }
    // Add and delete exist but are not shown.
    Button_2state {
        id: addMacroButton
        visible: false
        source0: Scene.source_add_0
        source1: Scene.source_add_1
        tip: Scene.text(175, "NEW MACRO")
        onClicked: page_Macro.addMacro()
    }
    Button_2state {
        id: deleteMacroButton
        visible: false
        source0: Scene.source_delete_0
        source1: Scene.source_delete_1
        tip: Scene.text(176, "DELETE MACRO")
        onClicked: page_Macro.deleteMacro()
    }
    FileList {
        id: macroList
        objectName: "macroList"
        x: 119
        y: 77
        width: 141
        height: 198
        enabled: !page_Macro.isRecordStart
        opacity: enabled ? 1.0 : 0.5
        mdItems: macroModel
        name: page_Macro.label(44, "MACRO")
        description: Scene.text(251, "Menu key: LOAD, SAVE, RENAME")
        onListElementClicked: (index) => { page_Macro.selectMacro(index) }
        onListElementRightBtnClicked: (index) => { page_Macro.openMenu(index) }
        onEditFileName_completed: (oldName, newName) => { page_Macro.renameMacro(oldName, newName) }
    }

    // Right column: the action lines.
    Text {
        id: actionHeader
        x: 468
        y: 55
        text: page_Macro.label(45, "ACTION")
        font.bold: true
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        color: Scene.globalSetting_color
    }
    Row {
        x: 468 + 141 - width
        y: 50
        spacing: 4
        Button_2state {
            id: recordButton
            objectName: "recordButton"
            width: 22
            height: 22
            source0: Scene.source_record_0
            source1: Scene.source_record_1
            tip: Scene.text(170, "RECORD")
            enabled: page_Macro.hasMacro && !page_Macro.isRecordStart
            onClicked: page_Macro.startRecord()
            ownKeys: true
            Keys.onPressed: (event) => {
                if (Scene.isActivation(event) && !event.isAutoRepeat) {
                    event.accepted = true
                    page_Macro.startRecordByKey(Scene.usbCodeOf(event))
                }
            }
        }
        Button_2state {
            id: stopButton
            objectName: "stopButton"
            width: 22
            height: 22
            source0: Scene.source_stop_0
            source1: Scene.source_stop_1
            tip: Scene.text(171, "STOP RECORDING")
            description: Scene.text(256, "Escape cancels the recording.")
            enabled: page_Macro.isRecordStart
            onClicked: page_Macro.stopRecord()
            ownKeys: true
            Keys.onPressed: (event) => {
                if (page_Macro.isRecordStart)
                    page_Macro.recordingKey(event, true)
            }
            Keys.onReleased: (event) => { event.accepted = page_Macro.isRecordStart }
            Keys.onShortcutOverride: (event) => { event.accepted = page_Macro.isRecordStart }
        }
    }
    FileList {
        id: actionList
        objectName: "actionList"
        x: 468
        y: 77
        width: 141
        height: 198
        mdItems: actionModel
        name: page_Macro.label(45, "ACTION")
        shownR: page_Macro.shownCommands
    }

    // While recording: the mark, in the skin's accent, with the number of lines so far.
    Item {
        id: recordingMark
        objectName: "recordingMark"
        x: actionList.x
        y: actionList.y + actionList.height + 6
        width: actionList.width
        height: Math.max(recordingLabel.implicitHeight, 12)
        visible: page_Macro.isRecordStart
        readonly property int count: actionModel.count
        Accessible.role: Accessible.StaticText
        Accessible.name: Scene.format(Scene.text(191, "RECORDING, %1 ACTIONS"), [recordingMark.count])
        Accessible.focusable: false
        Rectangle {
            id: recordingDot
            width: 8
            height: 8
            radius: 4
            anchors.verticalCenter: parent.verticalCenter
            color: Scene.accentColor
            // It pulses, unless animations are off.
            SequentialAnimation on opacity {
                running: recordingMark.visible && Scene.animation_speed > 10
                loops: Animation.Infinite
                onRunningChanged: if (!running) recordingDot.opacity = 1
                NumberAnimation { from: 1.0; to: 0.25; duration: 500 }
                NumberAnimation { from: 0.25; to: 1.0; duration: 500 }
            }
        }
        Text {
            id: recordingLabel
            objectName: "recordingLabel"
            x: recordingDot.width + 6
            anchors.verticalCenter: parent.verticalCenter
            width: recordingCount.x - x - 4
            elide: Text.ElideRight
            text: page_Macro.label(190, "RECORDING")
            font.bold: true
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            color: Scene.accentColor
        }
        Text {
            id: recordingCount
            objectName: "recordingCount"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: String(recordingMark.count)
            font.bold: true
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            color: Scene.accentColor
        }
    }

    // Edit buttons, each naming itself to its left while hovered.
    Column {
        x: 446
        y: 77
        spacing: 2
        Button_2state {
            id: deleteLineButton
            objectName: "deleteLineButton"
            width: 20
            height: 20
            source0: Scene.source_solidDelete_0
            source1: Scene.source_solidDelete_1
            name: page_Macro.label(80, "DELETE")
            enabled: page_Macro.actionIndex >= 0
            onClicked: page_Macro.deleteLine()
            Text {
                anchors.right: parent.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: deleteLineButton.mouse.containsMouse || (deleteLineButton.activeFocus && Scene.keyboardUsed)
                text: page_Macro.label(80, "DELETE")
                font.bold: true
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size
                color: Scene.globalSetting_color
            }
        }
        Button_2state {
            id: cutButton
            objectName: "cutButton"
            width: 20
            height: 20
            source0: Scene.source_solidCut_0
            source1: Scene.source_solidCut_1
            name: page_Macro.label(81, "CUT")
            enabled: page_Macro.actionIndex >= 0
            onClicked: page_Macro.cutLine()
            Text {
                anchors.right: parent.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: cutButton.mouse.containsMouse || (cutButton.activeFocus && Scene.keyboardUsed)
                text: page_Macro.label(81, "CUT")
                font.bold: true
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size
                color: Scene.globalSetting_color
            }
        }
        Button_2state {
            id: pasteButton
            objectName: "pasteButton"
            width: 20
            height: 20
            source0: Scene.source_solidPaste_0
            source1: Scene.source_solidPaste_1
            name: page_Macro.label(82, "PASTE")
            enabled: page_Macro.scrapbook !== "" && page_Macro.hasMacro
            onClicked: page_Macro.pasteLine()
            Text {
                anchors.right: parent.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: pasteButton.mouse.containsMouse || (pasteButton.activeFocus && Scene.keyboardUsed)
                text: page_Macro.label(82, "PASTE")
                font.bold: true
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size
                color: Scene.globalSetting_color
            }
        }
        Button_2state {
            id: copyButton
            objectName: "copyButton"
            width: 20
            height: 20
            source0: Scene.source_solidCopy_0
            source1: Scene.source_solidCopy_1
            name: page_Macro.label(83, "COPY")
            enabled: page_Macro.actionIndex >= 0
            onClicked: page_Macro.copyLine()
            Text {
                anchors.right: parent.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: copyButton.mouse.containsMouse || (copyButton.activeFocus && Scene.keyboardUsed)
                text: page_Macro.label(83, "COPY")
                font.bold: true
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size
                color: Scene.globalSetting_color
            }
        }
    }

    // Adding by hand: mouse buttons, a captured key, a delay.
    Item {
        id: handArea
        x: 290
        y: 205
        width: 178
        height: 90
        z: mouseMenu.isSelect ? 10 : 0

        // The mouse buttons first: they are the top row (an open list is raised above the rest).
        DropdownList {
            id: mouseMenu
            objectName: "mouseMenu"
            // A wider list (LARGER text) grows to the left, into the gap beside the macro
            // list, and keeps its add button beside it.
            x: 151 - mouseMenu.width
            y: 0
            z: isSelect ? 2 : 1
            mdItems: mouseModel
            name: page_Macro.label(47, "MOUSE")
            Component.onCompleted: mouseMenu.setCurIndex(0)
        }
        Button_2state {
            id: addMouseButton
            objectName: "addMouseButton"
            x: 155
            y: 0
            width: 23
            height: 23
            source0: Scene.source_add_0
            source1: Scene.source_add_1
            tip: Scene.text(174, "ADD MOUSE BUTTON")
            enabled: page_Macro.hasMacro
            onClicked: page_Macro.addMouseButton()
        }
        KeyInput_2 {
            id: keyCapture
            objectName: "keyCapture"
            name: Scene.text(244, "KEY TO ADD")
            x: 0
            y: 30
        }
        Button_2state {
            id: addKeyButton
            objectName: "addKeyButton"
            x: 155
            y: 30
            width: 23
            height: 23
            source0: Scene.source_add_0
            source1: Scene.source_add_1
            tip: Scene.text(172, "ADD KEY")
            enabled: page_Macro.hasMacro && keyCapture.tmpKeycodeUSB > 0
            onClicked: page_Macro.addCapturedKey()
        }

        Rectangle {
            id: delayBox
            x: 0
            y: 60
            width: 151
            height: 23
            color: "black"
            border.width: 1
            border.color: delayInput.activeFocus ? Scene.globalSetting_color : Scene.globalSetting_color_enable
            FocusRing { target: delayInput }
            Row {
                anchors.centerIn: parent
                Text {
                    objectName: "delayLabel"
                    text: Scene.text(483, "DELAY") + "【 "
                    font.bold: true
                    font.family: Scene.globalSetting_fontFamily
                    font.pixelSize: Scene.globalSetting_size
                    color: Scene.globalSetting_color_enable
                }
                TextInput {
                    id: delayInput
                    objectName: "delayInput"
                    text: String(MacroLines.DELAY_DEFAULT)
                    maximumLength: 5
                    validator: IntValidator { bottom: 0; top: MacroLines.DELAY_MAX }
                    selectByMouse: true
                    font.bold: true
                    font.family: Scene.globalSetting_fontFamily
                    font.pixelSize: Scene.globalSetting_size
                    color: Scene.globalSetting_color
                    selectionColor: Scene.globalSetting_color
                    onAccepted: page_Macro.commitDelay()
                    onEditingFinished: page_Macro.commitDelay()
                    activeFocusOnTab: page_Macro.visible
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Scene.text(252, "DELAY IN MS")
                    Accessible.focusable: true
                    // Escape drops what was typed and gives the focus on.
                    Keys.onEscapePressed: {
                        delayInput.text = String(page_Macro.delayValue)
                        const next = delayInput.nextItemInFocusChain(true)
                        if (next)
                            next.forceActiveFocus()
                        else
                            delayInput.focus = false
                    }
                }
                Text {
                    objectName: "delayUnit"
                    text: " 】" + Scene.text(484, "ms")
                    font.bold: true
                    font.family: Scene.globalSetting_fontFamily
                    font.pixelSize: Scene.globalSetting_size
                    color: Scene.globalSetting_color_enable
                }
            }
        }
        Button_2state {
            id: addDelayButton
            objectName: "addDelayButton"
            x: 155
            y: 60
            width: 23
            height: 23
            source0: Scene.source_add_0
            source1: Scene.source_add_1
            tip: Scene.text(173, "ADD DELAY")
            enabled: page_Macro.hasMacro
            onClicked: page_Macro.addDelay()
        }

    }

    // Right-click menu of the macro list; a click anywhere else in the window closes it.
    MenuDismissArea {
        objectName: "macroMenuDismiss"
        menu: contextMenu
        active: contextMenu.opened
        onDismissed: page_Macro.closeMenu()
    }
    Column {
        id: contextMenu
        objectName: "contextMenu"
        property bool opened: false
        property int row: -1
        // Wide enough for the longest label at the scene's text size.
        readonly property real entryWidth: Math.max(45, Math.ceil(Math.max(menuLoad.textWidth, menuSave.textWidth,
                                                                           menuRename.textWidth, menuCancel.textWidth)) + 8)
        z: 20
        visible: opacity > 0
        opacity: contextMenu.opened ? 1.0 : 0.0
        Behavior on opacity {
            NumberAnimation { duration: (contextMenu.opened ? 1.5 : 1.0) * Scene.animation_speed * 0.25 }
        }
        MacroMenuEntry {
            id: menuLoad
            objectName: "macroMenu0"
            width: contextMenu.entryWidth
            label: page_Macro.menuLabels[0]
            onChosen: page_Macro.menuChosen(0)
            onMoveFocus: (delta) => page_Macro.focusMenuEntry(0 + delta)
            onDismissed: page_Macro.closeMenu()
        }
        MacroMenuEntry {
            id: menuSave
            objectName: "macroMenu1"
            width: contextMenu.entryWidth
            label: page_Macro.menuLabels[1]
            onChosen: page_Macro.menuChosen(1)
            onMoveFocus: (delta) => page_Macro.focusMenuEntry(1 + delta)
            onDismissed: page_Macro.closeMenu()
        }
        MacroMenuEntry {
            id: menuRename
            objectName: "macroMenu2"
            width: contextMenu.entryWidth
            label: page_Macro.menuLabels[2]
            onChosen: page_Macro.menuChosen(2)
            onMoveFocus: (delta) => page_Macro.focusMenuEntry(2 + delta)
            onDismissed: page_Macro.closeMenu()
        }
        MacroMenuEntry {
            id: menuCancel
            objectName: "macroMenu3"
            width: contextMenu.entryWidth
            label: page_Macro.menuLabels[3]
            onChosen: page_Macro.menuChosen(3)
            onMoveFocus: (delta) => page_Macro.focusMenuEntry(3 + delta)
            onDismissed: page_Macro.closeMenu()
        }
    }
}
