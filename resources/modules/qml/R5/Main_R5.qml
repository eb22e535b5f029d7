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
    // True once initUI has read the keyboard: pages made after that initialise themselves.
    property bool initialised: false
    // The four pages, each made on first use (or in the background after the first frame
    // on screen); null until then.
    readonly property Page_Keydefine pageKeydefine: keydefineLoader.item as Page_Keydefine
    readonly property Page_Macro pageMacro: macroLoader.item as Page_Macro
    readonly property Page_Color pageColor: colorLoader.item as Page_Color
    readonly property Page_BackLighting pageBackLighting: backLightingLoader.item as Page_BackLighting
    readonly property bool isMainBackground: curID < 0
    readonly property bool sliding: opening.running || closing.running
    readonly property bool poweringOn: powerOn.running
    onIsMainBackgroundChanged: Scene.isMainBackground = isMainBackground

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
        // while the macro page has not been made.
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

    // A library without a single file would leave nothing to record into or to assign:
    // every keyboard slot gets its file, as a first run needs.
    readonly property int macroSlots: 16
    function ensureMacroLibrary() {
        const ui = Scene.ui_View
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
            if (mainItem_R5.initialised)
                page.initUI(true, hw)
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
        }
    }

    // Every page is made in the background from now on, one after the other.
    function warmUp() {
        mainItem_R5.warming = true
        mainItem_R5.warmNext()
    }
    property bool warming: false
    readonly property var loaders: [keydefineLoader, macroLoader, colorLoader, backLightingLoader]
    function warmNext() {
        if (!mainItem_R5.warming)
            return
        for (let i = 0; i < mainItem_R5.loaders.length; ++i) {
            const loader = mainItem_R5.loaders[i]
            if (!loader.active) {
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
        if (index >= 0 && index < mainItem_R5.loaders.length)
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
        if (mainItem_R5.pageKeydefine)
            mainItem_R5.pageKeydefine.initUI(false, mainItem_R5.hwDef)
        ui.syncLed()
        mainItem_R5.refreshLighting()
    }

    // Another program made `index` current: the bar shows it and the pages read it. The
    // keyboard is not told again (it is already there).
    function followProfile(index) {
        if (index < 0 || index >= menuProf.count)
            return
        menuProf.setCurIndex(index)
        console.info("profile bar: " + menuProf.label(index))
        mainItem_R5.refreshProfile()
    }
    // The current profile's file changed outside: every page that shows it reads it again.
    function refreshProfile() {
        if (mainItem_R5.pageKeydefine)
            mainItem_R5.pageKeydefine.initUI(false, mainItem_R5.hwDef)
        mainItem_R5.refreshLighting()
    }
    function refreshMacros() {
        if (mainItem_R5.pageMacro)
            mainItem_R5.pageMacro.refreshMacroList()
    }

    // The keyboard changed its lighting by itself.
    function zzzBrindo() {
        mainItem_R5.refreshLighting()
    }
    function refreshLighting() {
        const colour = mainItem_R5.pageColor
        if (colour)
            colour.initUI(false, mainItem_R5.hwDef)
        if (mainItem_R5.pageBackLighting)
            mainItem_R5.pageBackLighting.initUI()
        if (colour && colour.visible)
            colour.playEffect(true)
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

        Loader {
            id: keydefineLoader
            objectName: "keydefineLoader"
            y: 0
            active: false
            asynchronous: true
            visible: mainItem_R5.curID === 0
            sourceComponent: Component {
                Page_Keydefine { objectName: "pageKeydefine" }
            }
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
            sourceComponent: Component {
                Page_Macro { objectName: "pageMacro" }
            }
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
            sourceComponent: Component {
                Page_Color { objectName: "pageColor" }
            }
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
            sourceComponent: Component {
                Page_BackLighting { objectName: "pageBackLighting" }
            }
            onLoaded: mainItem_R5.pageMade(3)
            onStatusChanged: if (status !== Loader.Loading) mainItem_R5.warmNext()
            onVisibleChanged: {
                if (mainItem_R5.completed && backLightingLoader.visible && mainItem_R5.pageBackLighting)
                    mainItem_R5.pageBackLighting.syncColor()
            }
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
        onButtonHovered: (index) => mainItem_R5.preparePage(index)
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
