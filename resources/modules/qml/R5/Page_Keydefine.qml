import QtQuick
import "../common"
import "KeyCodes.js" as KeyCodes

// Key definition page: pick a key on the on-screen keyboard and make it a standard key,
// a media function or a macro; apply writes the whole key matrix. Remapping needs the
// keyboard's gaming mode, which the check box switches at once.
Item {
    id: page_Keydefine
    objectName: "pageKeydefine"
    width: 759
    height: 442

    property bool isGameMode: false
    readonly property bool gameModeOn: gameModeBox.isSelect
    readonly property alias keyModel: keyModel
    // What the menus show: the first menu's entry (-1 none, 0 KEYBOARD, 1 MEDIA, 2 MACRO),
    // the KEYBOARD box's key code (-1 none), the media entry and the macro entry (-1 none).
    property int menuIndex: -1
    property int keyBoxCode: -1
    property int mediaChoice: -1
    property int macroChoice: -1
    // Macro names as listed (file names without ".bin").
    property var macroNames: []
    // Why the gaming-mode box shows other than the user asked ("" when it took).
    property string gameModeNote: ""
    // A mode switch sent and not answered yet (-1 none, else the mode asked for): the box
    // keeps what the user chose until the keyboard says what it took.
    property int gameModeWanted: -1
    // The key codes as last read from the profile or applied: anything else on screen is
    // an edit not applied yet.
    property string appliedState: ""
    // The profile that edits kept over another program's change go to ("" while none are).
    property string keptFor: ""

    Image {
        objectName: "background"
        asynchronous: true
        source: Scene.source_bgKeydefine
    }

    // --- the page's functions called by the frame ---------------------------------

    function initUI(isFirst, HWDef) {
        if (isFirst)
            keyModel.build(HWDef)
        page_Keydefine.refreshMacroList()
        page_Keydefine.loadCodes()
        gameModeBox.isSelect = !!Number(page_Keydefine.view().ui_82H_GetKeyboardMode())
        page_Keydefine.gameModeNote = ""
    }

    // The keyboard's mode as read in the background (at a device check, when the page reads
    // the profile): the box follows it unless a switch of the user's is under way.
    Connections {
        target: Scene
        function onKeyboardStatusChanged() {
            var mode = Number(Scene.keyboardStatus.keyboardMode)
            if (page_Keydefine.gameModeWanted < 0 && mode >= 0)
                gameModeBox.isSelect = mode > 0
        }
    }

    // --- edits not applied --------------------------------------------------------------

    // One element per key-matrix slot: its code.
    function editState() {
        var slots = keyModel.getKey
        var codes = []
        for (var i = 0; i < slots.length; ++i)
            codes.push(slots[i].keyCode)
        return JSON.stringify(codes)
    }
    function showState(codes) {
        var slots = keyModel.getKey
        for (var i = 0; i < slots.length && i < codes.length; ++i)
            slots[i].keyCode = Number(codes[i]) & 0xFFFF
        page_Keydefine.showSelected()
    }
    function hasUnappliedEdits() {
        return page_Keydefine.appliedState !== "" && page_Keydefine.editState() !== page_Keydefine.appliedState
    }
    function applyEdits() { page_Keydefine.pageApply() }
    function discardEdits() { page_Keydefine.loadCodes() }

    function keyCodeToUI(code) {
        code = Number(code) & 0xFFFF
        switch (KeyCodes.kind(code)) {
        case KeyCodes.KIND_KEY:
            page_Keydefine.showKeyBox(code & 0xFF)
            page_Keydefine.showMenu(0)
            break
        case KeyCodes.KIND_MEDIA:
            page_Keydefine.showMedia(KeyCodes.mediaIndex(code))
            page_Keydefine.showMenu(1)
            break
        case KeyCodes.KIND_MACRO: {
            page_Keydefine.refreshMacroList()
            var slot = code & 0xFF
            var found = -1
            var names = page_Keydefine.macroNames
            for (var i = 0; i < names.length; ++i) {
                var cfg = page_Keydefine.view().loadMacroIniConfig(names[i])
                if (cfg && cfg.length > 0 && Number(cfg[0]) === slot)
                    found = i
            }
            page_Keydefine.showMacro(found)
            page_Keydefine.showMenu(2)
            break
        }
        default:
            page_Keydefine.showMenu(-1)
        }
    }

    function translateStrings() {
        var firstLabels = [46, 48, 50]
        var fallback = ["KEYBOARD", "MEDIA", "MACRO"]
        for (var i = 0; i < firstLabels.length; ++i)
            firstMenuModel.setProperty(i, "textX", page_Keydefine.label(firstLabels[i], fallback[i]))
        for (var j = 0; j < KeyCodes.media.length; ++j)
            mediaModel.setProperty(j, "textX", page_Keydefine.label(KeyCodes.media[j].str, KeyCodes.mediaFallback[j]))
    }

    // Whole-device reset and apply (bottom bar).
    function pageReset() {
        var slots = keyModel.getKey
        for (var i = 0; i < slots.length; ++i)
            slots[i].keyCode = slots[i].keyCode_Default
        page_Keydefine.showSelected()
    }
    function pageApply() {
        var slots = keyModel.getKey
        // Without a hardware definition there is no matrix to send; an empty list would be
        // taken as all zeros and wipe every key of the keyboard and the profile.
        if (slots.length === 0)
            return
        var codes = []
        for (var i = 0; i < slots.length; ++i)
            codes.push(slots[i].keyCode)
        page_Keydefine.view().ui_0C0DH_SetKeyMatrix(KeyCodes.toBytes(codes))
        page_Keydefine.appliedState = page_Keydefine.editState()
        page_Keydefine.keptFor = ""
    }

    Connections {
        target: Scene
        function onBtnTotalResetClicked() { page_Keydefine.pageReset() }
        function onBtnTotalApplyClicked() { page_Keydefine.pageApply() }
    }

    // --- helpers ---------------------------------------------------------------------

    function view() { return Scene.ui_View }

    function showMenu(index) {
        page_Keydefine.menuIndex = index
        firstMenu.setCurIndex(index)
    }
    // The box keeps only codes that have a name; others show the box empty.
    function showKeyBox(code) {
        keyBox.setKeycodeUSB(code)
        var table = Scene.keyCodeString
        var known = code >= 0 && table !== null && table !== undefined && table.keycodeTostr(code) !== undefined
        page_Keydefine.keyBoxCode = known ? code : -1
    }
    function showMedia(index) {
        page_Keydefine.mediaChoice = index
        mediaList.setCurIndex(index)
    }
    function showMacro(index) {
        page_Keydefine.macroChoice = index
        macroList.setCurIndex(index)
    }

    function label(index, fallback) {
        var s = Scene.str(index)
        return s !== "" ? s : fallback
    }

    function loadCodes() {
        var slots = keyModel.getKey
        for (var i = 0; i < slots.length; ++i)
            slots[i].keyCode = KeyCodes.fromPair(page_Keydefine.view().getKeydefine(i))
        page_Keydefine.appliedState = page_Keydefine.editState()
        page_Keydefine.keptFor = ""
        page_Keydefine.showSelected()
    }

    function selectedKey() {
        var slots = keyModel.getKey
        var m = keyModel.curKeyMatrix
        return (m >= 0 && m < slots.length) ? slots[m] : null
    }

    function setSelectedCode(code) {
        var key = page_Keydefine.selectedKey()
        if (key !== null && key.matrix !== keyModel.lockedMatrix)
            key.keyCode = code & 0xFFFF
    }

    function showSelected() {
        var key = page_Keydefine.selectedKey()
        if (key !== null)
            page_Keydefine.keyCodeToUI(key.keyCode)
    }

    function refreshMacroList() {
        var old = page_Keydefine.macroChoice
        var chosen = (old >= 0 && old < page_Keydefine.macroNames.length) ? page_Keydefine.macroNames[old] : null
        var files = page_Keydefine.view().getMacroIniNames()
        var names = []
        macroModel.clear()
        for (var i = 0; files && i < files.length; ++i) {
            var n = String(files[i])
            n = n.substring(0, Math.max(0, n.length - 4))
            names[i] = n
            macroModel.append({ textX: n, textR: "" })
        }
        page_Keydefine.macroNames = names
        // The chosen entry follows its name through the new list.
        page_Keydefine.showMacro(chosen === null ? -1 : names.indexOf(chosen))
    }

    // The run type offered by the (hidden) option boxes; the first one is chosen.
    function runType() {
        if (runType2.isSelect) return 2
        if (runType3.isSelect) return 3
        return 1
    }

    // --- user actions (they need gaming mode) -----------------------------------------

    function chooseFirstMenu(index) {
        if (!page_Keydefine.gameModeOn) {
            firstMenu.setCurIndex(page_Keydefine.menuIndex)
            return
        }
        page_Keydefine.showMenu(index)
        page_Keydefine.showKeyBox(-1)
        page_Keydefine.showMedia(-1)
        page_Keydefine.showMacro(-1)
    }

    function clearKeyBox() {
        if (!page_Keydefine.gameModeOn)
            return
        page_Keydefine.showKeyBox(-1)
        page_Keydefine.setSelectedCode(0)
    }

    // A second click on the chosen entry deselects it in the list: that is no assignment,
    // so the key keeps its code and the menus show that code again.
    function chooseMedia(index) {
        if (!page_Keydefine.gameModeOn)
            return
        if (index < 0 || index >= KeyCodes.media.length) {
            page_Keydefine.showSelected()
            return
        }
        page_Keydefine.showMedia(index)
        page_Keydefine.setSelectedCode(KeyCodes.media[index].code)
    }

    function chooseMacro(index) {
        if (!page_Keydefine.gameModeOn)
            return
        if (index < 0 || index >= page_Keydefine.macroNames.length) {
            page_Keydefine.showSelected()
            return
        }
        var name = page_Keydefine.macroNames[index]
        var cfg = page_Keydefine.view().loadMacroIniConfig(name)
        if (!cfg || cfg.length < 2)
            return
        var slot = Number(cfg[0])
        // A macro bound to no keyboard slot has nothing to play: assigning it would send
        // it to a slot that does not exist and leave the key dead.
        if (!(slot >= 0 && slot <= 255))
            return
        page_Keydefine.showMacro(index)
        page_Keydefine.view().setMacroIniConfig(name, [cfg[0], cfg[1]])
        page_Keydefine.view().ui_10H_SetMacroKey(slot, name)
        page_Keydefine.setSelectedCode(KeyCodes.macroCode(page_Keydefine.runType(), slot))
    }

    function resetSelected() {
        if (!page_Keydefine.gameModeOn)
            return
        var key = page_Keydefine.selectedKey()
        if (key === null)
            return
        key.keyCode = key.keyCode_Default
        page_Keydefine.keyCodeToUI(key.keyCode)
    }

    // The box switches the keyboard at once; when the keyboard answers (gameModeSwitched)
    // it shows what the keyboard took: a set that did not take (or a keyboard that did not
    // answer) is said beside it.
    function switchGameMode(wanted) {
        page_Keydefine.gameModeWanted = wanted ? 1 : 0
        page_Keydefine.gameModeNote = ""
        page_Keydefine.view().ui_02H_SetKeyboardMode(wanted ? 1 : 0)
    }
    function gameModeSwitched(asked, mode) {
        // An answer to an earlier click that a later one overtook: the later one's follows.
        if (page_Keydefine.gameModeWanted !== Number(asked))
            return
        page_Keydefine.gameModeWanted = -1
        var wanted = Number(asked) > 0
        var now = Number(mode)
        if (!(now >= 0)) {
            gameModeBox.isSelect = !wanted
            page_Keydefine.gameModeNote = Scene.text(161, "The keyboard did not answer: its mode is unchanged.")
            return
        }
        gameModeBox.isSelect = now > 0
        if ((now > 0) === wanted)
            page_Keydefine.gameModeNote = ""
        else if (now > 0)
            page_Keydefine.gameModeNote = Scene.text(160, "The keyboard stayed in gaming mode.")
        else
            page_Keydefine.gameModeNote = Scene.text(159, "The keyboard stayed in standard mode.")
    }

    function applyClicked() {
        if (!page_Keydefine.gameModeOn)
            return
        Scene.setProtectUI(800)
        if (page_Keydefine.menuIndex === 2 && page_Keydefine.macroChoice >= 0)
            page_Keydefine.chooseMacro(page_Keydefine.macroChoice)
        page_Keydefine.pageApply()
    }

    // A key dropped on the KEYBOARD box gives the selected key its standard code.
    function isOverKeyBox(x, y) {
        if (!keyBox.visible || !page_Keydefine.gameModeOn)
            return false
        var p = keyModel.mapToItem(keyBox, x, y)
        return p.x >= 0 && p.y >= 0 && p.x < keyBox.width && p.y < keyBox.height
    }

    // Shift+Enter on a key: what dropping it on the KEYBOARD box does.
    function dropKeyByKeyboard(key) {
        if (!keyBox.visible || !page_Keydefine.gameModeOn)
            return
        var code = Number(key.keyCode_Default)
        if ((code & 0xFF00) !== 0)
            return
        page_Keydefine.setSelectedCode(code)
        page_Keydefine.showKeyBox(code)
    }
    // A key as the accessibility tree names it: its name in the key-code table and what it
    // is assigned to ("CapsLock, assigned to LCtrl").
    function spokenName(code, defaultCode, label) {
        var table = Scene.keyCodeString
        var own = table ? table.keycodeTostr(Number(defaultCode) & 0xFF) : undefined
        var name = own !== undefined ? String(own) : String(label)
        return Scene.format(Scene.text(240, "%1, assigned to %2"), [name, page_Keydefine.assignmentText(code)])
    }
    function assignmentText(code) {
        code = Number(code) & 0xFFFF
        switch (KeyCodes.kind(code)) {
        case KeyCodes.KIND_KEY: {
            var table = Scene.keyCodeString
            var name = (table && (code & 0xFF) !== 0) ? table.keycodeTostr(code & 0xFF) : undefined
            return name !== undefined ? String(name) : Scene.text(241, "none")
        }
        case KeyCodes.KIND_MEDIA: {
            var i = KeyCodes.mediaIndex(code)
            return i >= 0 ? page_Keydefine.label(KeyCodes.media[i].str, KeyCodes.mediaFallback[i]) : Scene.text(241, "none")
        }
        case KeyCodes.KIND_MACRO:
            return Scene.format(Scene.text(242, "macro in slot %1"), [(code & 0xFF) + 1])
        default:
            return Scene.text(241, "none")
        }
    }

    // What a remapped key's face shows: as assignmentText, a macro shortened to fit a key.
    function faceText(code) {
        code = Number(code) & 0xFFFF
        if (KeyCodes.kind(code) === KeyCodes.KIND_MACRO)
            return Scene.format(Scene.text(434, "M%1"), [(code & 0xFF) + 1])
        return page_Keydefine.assignmentText(code)
    }
    // "Caps → MUTE" for every key of the keyboard whose code is not its own, in the
    // keyboard's order.
    function remappedEntries() {
        var keys = keyModel.keys
        var out = []
        for (var i = 0; i < keys.length; ++i) {
            var key = keys[i]
            if (key && !key.isDefault)
                out.push(key.label + " \u2192 " + page_Keydefine.assignmentText(key.keyCode))
        }
        return out
    }
    readonly property var remapped: page_Keydefine.remappedEntries()

    function dropKey(key, x, y) {
        keyBox.isIn = false
        if (!page_Keydefine.isOverKeyBox(x, y))
            return
        var code = Number(key.keyCode_Default)
        if ((code & 0xFF00) !== 0)
            return
        page_Keydefine.setSelectedCode(code)
        page_Keydefine.showKeyBox(code)
    }

    // --- the scene ---------------------------------------------------------------------

    ListModel {
        id: firstMenuModel
        ListElement { textX: "KEYBOARD" }
        ListElement { textX: "MEDIA" }
        ListElement { textX: "MACRO" }
    }
    ListModel {
        id: mediaModel
        Component.onCompleted: {
            for (var i = 0; i < KeyCodes.mediaFallback.length; ++i)
                mediaModel.append({ textX: KeyCodes.mediaFallback[i], textR: "" })
        }
    }
    ListModel { id: macroModel }

    Item {
        id: menuArea
        objectName: "menuArea"
        x: 0
        y: 0
        width: 759
        height: 70
        enabled: page_Keydefine.gameModeOn
        opacity: enabled ? 1.0 : 0.3
        // Dropped lists lie over the keyboard; a dragged key lies over everything.
        z: 1

        // First in the Tab order: the kind of assignment, then its value.
        DropdownList {
            id: firstMenu
            objectName: "firstMenu"
            x: 140
            y: 15
            z: isSelect ? 3 : 1
            name: Scene.text(243, "ASSIGN AS")
            mdItems: firstMenuModel
            onListElementClicked: (index) => { page_Keydefine.chooseFirstMenu(index) }
        }

        Item {
            id: secondLevel
            x: 140
            y: 43
            width: 151
            height: 23
            z: (mediaList.isSelect || macroList.isSelect) ? 2 : 0

            KeyInput {
                id: keyBox
                objectName: "keyBox"
                name: page_Keydefine.label(46, "KEYBOARD")
                visible: page_Keydefine.menuIndex === 0
                onClearKey: page_Keydefine.clearKeyBox()
            }
            FileListButton {
                id: mediaList
                objectName: "mediaList"
                name: page_Keydefine.label(48, "MEDIA")
                visible: page_Keydefine.menuIndex === 1
                mdItems: mediaModel
                onListElementClicked: (index) => { page_Keydefine.chooseMedia(index) }
            }
            FileListButton {
                id: macroList
                objectName: "macroList"
                name: page_Keydefine.label(44, "MACRO")
                visible: page_Keydefine.menuIndex === 2
                mdItems: macroModel
                onRequestToUpdateList: page_Keydefine.refreshMacroList()
                onListElementClicked: (index) => { page_Keydefine.chooseMacro(index) }
            }
        }

        // Run types of a macro assignment: kept on the page but not shown; the first wins.
        Checkbox { id: runType1; visible: false; isSelect: true; chkStr: "Macro runs one-time after pressing the button" }
        Checkbox { id: runType2; visible: false; chkStr: "Macro runs endless loop until button is released" }
        Checkbox { id: runType3; visible: false; chkStr: "Macro runs endless loop until any button is pressed" }

        Image {
            id: twoButtonFrame
            asynchronous: true
            x: 420
            y: 7
            source: Scene.source_twoButtonFrame
            Button_2state {
                id: resetButton
                objectName: "resetButton"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                source0: Scene.source_reset_0
                source1: Scene.source_reset_1
                tip: Scene.text(177, "RESET THIS KEY")
                onClicked: page_Keydefine.resetSelected()
            }
            Button_2state {
                id: applyButton
                objectName: "applyButton"
                x: parent.width - width - 12
                anchors.verticalCenter: parent.verticalCenter
                source0: Scene.source_apply_0
                source1: Scene.source_apply_1
                tip: Scene.text(107, "APPLY")
                onClicked: page_Keydefine.applyClicked()
            }
        }
    }

    // The on-screen keyboard and the gaming-mode box come after the menus in the Tab order;
    // the menus stay above the keyboard (z).
    Model_KeyDefine_R5 {
        id: keyModel
        objectName: "keyModel"
        // The same place as the colour page's keyboard, below the menus.
        x: 1
        y: 68
        onKeyClicked: (matrix) => {
            page_Keydefine.showSelected()
        }
        onDragMoved: (key, x, y) => {
            var over = page_Keydefine.isOverKeyBox(x, y)
            keyBox.isIn = over
            keyModel.dragOverTarget = over
        }
        onDragDropped: (key, x, y) => { page_Keydefine.dropKey(key, x, y) }
        onKeyDroppedByKey: (key) => { page_Keydefine.dropKeyByKeyboard(key) }
        namer: page_Keydefine
    }

    Checkbox {
        id: gameModeBox
        objectName: "gameModeBox"
        x: 20
        y: 305
        isSelect: page_Keydefine.isGameMode
        chkStr: page_Keydefine.label(79, "GAMING MODE")
        onClicked: (select) => { page_Keydefine.switchGameMode(select) }
    }
    // Why the menus are dimmed, while they are (beside the box that lifts it; a note of
    // a switch that did not take has the place first).
    Text {
        id: gameModeHint
        objectName: "gameModeHint"
        x: gameModeBox.x + gameModeBox.width + 14
        anchors.verticalCenter: gameModeBox.verticalCenter
        width: page_Keydefine.width - x - 20
        visible: !page_Keydefine.gameModeOn && page_Keydefine.gameModeNote === ""
        text: Scene.text(431, "Tick GAMING MODE to remap keys: the menus above work in gaming mode only.")
        elide: Text.ElideRight
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
        Accessible.role: Accessible.StaticText
        Accessible.name: gameModeHint.text
    }

    // What is remapped to what, below the keyboard.
    Column {
        id: remappedList
        objectName: "remappedList"
        x: 20
        y: 335
        width: 720
        spacing: 4
        Text {
            objectName: "remappedTitle"
            text: page_Keydefine.remapped.length > 0
                  ? Scene.format(Scene.text(432, "REMAPPED KEYS (%1)"), [page_Keydefine.remapped.length])
                  : Scene.text(433, "No key is remapped.")
            color: Scene.globalSetting_color
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            font.bold: true
        }
        Text {
            id: remappedText
            objectName: "remappedText"
            width: parent.width
            visible: page_Keydefine.remapped.length > 0
            // Many remapped keys (a profile that holds no key assignments) end in "...".
            text: page_Keydefine.remapped.join("    ")
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
            color: Scene.globalSetting_color_enable
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            Accessible.role: Accessible.StaticText
            Accessible.name: remappedText.text
        }
    }

    Text {
        id: gameModeNoteText
        objectName: "gameModeNote"
        x: gameModeBox.x + gameModeBox.width + 14
        anchors.verticalCenter: gameModeBox.verticalCenter
        visible: text !== ""
        text: page_Keydefine.gameModeNote
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }
}
