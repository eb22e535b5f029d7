import QtQuick
import "../common"

// The keyboard half of the scene: function menu on the left, profile bar on the right and
// between them the sliding frame with the four keyboard pages. Reads the keyboard's state
// at start, switches profiles, and hands captured keys to the pages that capture them.
Item {
    id: mainItem_R5
    width: 1000
    height: 600

    // True while the settings panel is open: menus and frame are dimmed and locked.
    property bool settingsOpen: false
    property int curID: -1      // page shown: 0 keys, 1 macro, 2 colour, 3 backlighting
    property int pendingID: -1  // page to open once the closing slide ends
    property bool completed: false
    property var hwDef: []
    property bool modelsBuilt: false
    readonly property bool isMainBackground: curID < 0
    readonly property bool sliding: opening.running || closing.running
    onIsMainBackgroundChanged: Scene.isMainBackground = isMainBackground

    // Captured keys: relayed to the pages that capture them, kept nowhere.
    signal msg_KB(bool isDown, int usbCode)
    onMsg_KB: (isDown, usbCode) => {
        pageMacro.detectKeyboard(isDown, usbCode)
        pageColor.detectKeyboard(isDown, usbCode)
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
        // The key models are built once; a later initUI only re-reads.
        const first = !mainItem_R5.modelsBuilt
        mainItem_R5.modelsBuilt = true
        pageKeydefine.initUI(first, mainItem_R5.hwDef)
        pageMacro.initUI()
        ui.syncLed()
        pageColor.initUI(first, mainItem_R5.hwDef)
        pageBackLighting.initUI()
    }

    // The keyboard's current profile becomes `index`; the pages re-read it.
    function changeProfile(index) {
        const ui = Scene.ui_View
        if (!ui)
            return
        ui.ui_21H_SetCurrentProfile(index)
        pageKeydefine.initUI(false, mainItem_R5.hwDef)
        ui.syncLed()
        pageColor.initUI(false, mainItem_R5.hwDef)
        pageBackLighting.initUI()
        if (pageColor.visible)
            pageColor.playEffect(true)
    }

    // The keyboard changed its lighting by itself.
    function zzzBrindo() {
        pageColor.initUI(false, mainItem_R5.hwDef)
        pageBackLighting.initUI()
        if (pageColor.visible)
            pageColor.playEffect(true)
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
        pageKeydefine.translateStrings()
        pageMacro.translateStrings()
        pageColor.translateStrings()
        pageBackLighting.translateStrings()
    }

    // Shows page `index`; -1 closes the frame. A request during a slide finishes that
    // slide first, and the frame ends on the page asked for last.
    function show(index) {
        if (Scene.ui_View)
            Scene.ui_View.playMedia_Index(2)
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
        enabled: !mainItem_R5.settingsOpen
        opacity: 0.2 + 0.8 * enabled
        contentWidth: width
        contentHeight: height
        contentX: -2 * width

        Page_Keydefine {
            id: pageKeydefine
            y: 0
            visible: mainItem_R5.curID === 0
        }
        Page_Macro {
            id: pageMacro
            y: 46
            visible: mainItem_R5.curID === 1
        }
        Page_Color {
            id: pageColor
            y: 0
            visible: mainItem_R5.curID === 2 && frame.visible
            onVisibleChanged: if (mainItem_R5.completed) pageColor.playEffect(visible)
        }
        Page_BackLighting {
            id: pageBackLighting
            y: 46
            visible: mainItem_R5.curID === 3 && frame.visible
            onVisibleChanged: if (mainItem_R5.completed && visible) pageBackLighting.syncColor()
        }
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

    Menu_Func {
        id: menuFunc
        objectName: "menuFunc"
        x: 8
        y: 180
        visible: false
        enabled: !mainItem_R5.settingsOpen
        Component.onCompleted: setCurIndex(-1)
        onIndexChanged_btn: (index) => mainItem_R5.show(index)
    }
    Menu_Prof {
        id: menuProf
        objectName: "menuProf"
        x: mainItem_R5.width - width - 8
        y: 95
        visible: false
        enabled: !mainItem_R5.settingsOpen
        onIndexChanged_btn: (index) => mainItem_R5.changeProfile(index)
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
