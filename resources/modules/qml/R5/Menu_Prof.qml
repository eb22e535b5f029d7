pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// Profile bar: one button per keyboard profile (P01, P02, ...). A left click on another
// profile selects it and emits indexChanged_btn; a right click opens LOAD, SAVE, RESET,
// CANCEL for that profile. RESET, and LOAD over the current profile, ask first. Loading or
// resetting the current profile emits profileReloaded, so the frame re-reads it. One Tab
// stop (the current profile): Up and Down move between the profiles, Enter and Space pick
// the focused one, the Menu key (or Shift+F10) opens its menu, whose entries the arrows,
// Enter and Escape work.
Item {
    id: root
    // Narrow enough that the on-screen keyboards of the pages (up to x 910 in the window)
    // stay clear of the bar, which ends 8 px from the window's right edge.
    width: 73
    height: 430
    opacity: 0.2 + 0.8 * enabled

    property int count: 0
    property int currentIndex: -1
    property int menuIndex: -1 // the profile the context menu is open for
    // A profile asked for that the keyboard has not taken yet (-1 none): marked, not current.
    property int pendingIndex: -1
    signal indexChanged_btn(int index)
    // The current profile's file was replaced (LOAD, RESET): the profile change runs again.
    signal profileReloaded(int index)
    // A LOAD (loaded) or SAVE of profile `index` took place: the frame says what it held.
    signal profileFileDone(int index, bool loaded)

    function initProfile(n) {
        const wanted = Math.floor(Number(n))
        root.closeMenu()
        root.currentIndex = -1
        root.count = (wanted > 0) ? Math.min(wanted, 10) : 0
    }
    // An index outside the buttons selects none.
    function setCurIndex(index) {
        const i = Math.floor(Number(index))
        root.currentIndex = (i >= 0 && i < root.count) ? i : -1
    }
    function getCurIndex() { return root.currentIndex }
    function select(index) {
        if (index === root.currentIndex || index < 0 || index >= root.count)
            return
        root.currentIndex = index
        root.indexChanged_btn(index)
    }
    // A left click on profile `index` (or Enter on it).
    function pick(index) {
        root.closeMenu()
        if (Scene.ui_View)
            Scene.ui_View.playMedia_Index(4)
        root.select(index)
    }
    function menuHasFocus() {
        for (let i = 0; i < 4; ++i) {
            const entry = menuEntries.itemAt(i)
            if (entry !== null && entry.activeFocus)
                return true
        }
        return false
    }
    function label(index) { return "P" + (index < 9 ? "0" : "") + (index + 1) }
    function setSkin() { }
    function translateStrings() { }

    // Tab reaches the profile bar at the current profile (the first while none is).
    readonly property int tabIndex: root.currentIndex >= 0 ? root.currentIndex : 0
    function focusButton(index) {
        const button = buttons.itemAt(Math.max(0, Math.min(root.count - 1, index)))
        if (button !== null)
            button.forceActiveFocus()
    }
    // The menu of profile `index`, opened beside its button (from the keyboard or by a
    // right-click), its first entry focused.
    function openMenuByKey(index) {
        if (buttons.itemAt(index) === null)
            return
        root.openMenu(index)
        menuEntries.itemAt(0).forceActiveFocus()
    }
    function focusEntry(index) {
        const entry = menuEntries.itemAt(((index % 4) + 4) % 4)
        if (entry !== null)
            entry.forceActiveFocus()
    }

    // The menu of profile `index` opens left of the bar, level with its button: the bar's
    // labels stay readable while it is open.
    function openMenu(index) {
        const button = buttons.itemAt(index)
        if (button === null)
            return
        root.menuIndex = index
        const at = button.mapToItem(root, 0, 0)
        contextMenu.x = -contextMenu.width - 4
        contextMenu.y = Math.max(0, Math.min(at.y, root.height - contextMenu.height))
        fadeOut.stop()
        contextMenu.visible = true
        fadeIn.restart()
    }
    function closeMenu() {
        if (!contextMenu.visible || fadeOut.running)
            return
        // The focus goes back to the profile whose menu it was.
        if (contextMenu.activeFocus || root.menuHasFocus())
            root.focusButton(root.menuIndex)
        fadeIn.stop()
        fadeOut.restart()
    }
    function menuChosen(entry) {
        const index = root.menuIndex
        root.closeMenu()
        const ui = Scene.ui_View
        if (!ui || index < 0 || index >= root.count)
            return
        const name = root.label(index)
        if (entry === 0 && index === root.currentIndex) {
            root.confirm(Scene.text(84, "LOAD"),
                         Scene.format(Scene.text(145, "Load a profile file over %1, the current profile? What %1 holds now "
                                                      + "is replaced, and changes not applied on the pages are lost."), [name]),
                         function() { root.load(index) }, index)
        } else if (entry === 0) {
            root.load(index)
        } else if (entry === 1) {
            if (ui.saveProfile(index) === true)
                root.profileFileDone(index, false)
        } else if (entry === 2) {
            root.confirm(Scene.text(77, "RESET"),
                         Scene.format(Scene.text(144, "Reset %1 to the defaults? Its keys, lighting and pictures are "
                                                      + "replaced in the profile file."), [name]),
                         function() { root.reset(index) }, index === root.currentIndex ? index : undefined)
        }
    }
    // profile: the current profile the question is about; the question closes unanswered
    // once another is current (it would reload that one).
    function confirm(title, text, then, profile) {
        Scene.ask({ title: title, text: text, buttons: [title, Scene.text(78, "CANCEL")],
                    defaultButton: 0, cancelButton: 1, profile: profile },
                  function(answer) {
                      if (answer === 0)
                          then()
                  })
    }
    function load(index) {
        const ui = Scene.ui_View
        if (!ui)
            return
        // Nothing loaded (the dialog cancelled, the file not taken): the pages keep what
        // they show, edits included.
        if (ui.loadProfile(index) !== true)
            return
        if (index === root.currentIndex)
            root.profileReloaded(index)
        root.profileFileDone(index, true)
    }
    function reset(index) {
        const ui = Scene.ui_View
        if (!ui)
            return
        ui.resetProfile(index)
        if (index === root.currentIndex)
            root.profileReloaded(index)
    }

    Image {
        source: Scene.source_listPfContainer
    }
    Column {
        x: 12
        y: 97
        spacing: 7
        Repeater {
            id: buttons
            model: root.count
            delegate: Item {
                id: button
                required property int index
                objectName: "profileButton" + index
                readonly property bool pending: root.pendingIndex === button.index
                // A profile asked for is not lit by the pointer over it: only its mark shows.
                readonly property bool lit: root.currentIndex === index || (mouse.containsMouse && !button.pending)
                width: 49
                height: 26
                activeFocusOnTab: button.index === root.tabIndex && root.visible && root.enabled
                Accessible.role: Accessible.RadioButton
                Accessible.name: root.label(button.index)
                Accessible.description: button.pending
                                        ? Scene.format(Scene.text(408, "Switching to %1: waiting for the keyboard"),
                                                       [root.label(button.index)])
                                        : Scene.text(250, "Menu key: LOAD, SAVE, RESET")
                Accessible.checkable: true
                Accessible.checked: root.currentIndex === button.index
                Accessible.focusable: true
                Accessible.onPressAction: root.pick(button.index)
                Accessible.onToggleAction: root.pick(button.index)
                Keys.onPressed: (event) => {
                    if (Scene.isActivation(event))
                        root.pick(button.index)
                    else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                        root.focusButton(button.index + (event.key === Qt.Key_Up ? -1 : 1))
                    else if (event.key === Qt.Key_Home || event.key === Qt.Key_End)
                        root.focusButton(event.key === Qt.Key_Home ? 0 : root.count - 1)
                    else if (Scene.isMenuKey(event))
                        root.openMenuByKey(button.index)
                    else
                        return
                    event.accepted = true
                }
                FocusRing { }

                Image {
                    source: button.lit ? Scene.source_profileFW_1 : Scene.source_profileFW_0
                }
                // Asked for, not taken yet: the lit picture, dimmed, pulses over the unlit one
                // (and stays dimmed where animations are off).
                Item {
                    objectName: "pendingMark"
                    anchors.fill: parent
                    visible: button.pending && !button.lit
                    opacity: 0.6
                    Image {
                        source: Scene.source_profileFW_1
                        SequentialAnimation on opacity {
                            running: button.pending && !button.lit && Scene.animation_speed > 0
                            loops: Animation.Infinite
                            NumberAnimation { from: 0.3; to: 1; duration: 500 }
                            NumberAnimation { from: 1; to: 0.3; duration: 500 }
                        }
                    }
                }
                Text {
                    anchors.centerIn: parent
                    text: root.label(button.index)
                    font.family: Scene.globalSetting_fontFamily
                    font.pixelSize: Scene.globalSetting_size
                    font.bold: true
                    color: button.lit ? Scene.globalSetting_color : Scene.globalSetting_color_enable
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: (event) => {
                        // The menu takes the keys, so Escape and the arrows work on it
                        // however it was opened.
                        if (event.button === Qt.RightButton)
                            root.openMenuByKey(button.index)
                        else
                            root.pick(button.index)
                    }
                }
            }
        }
    }

    MenuDismissArea {
        objectName: "profileMenuDismiss"
        menu: contextMenu
        active: contextMenu.visible && !fadeOut.running
        onDismissed: root.closeMenu()
    }

    Column {
        id: contextMenu
        objectName: "contextMenu"
        visible: false
        opacity: 0
        enabled: !fadeOut.running
        z: 10
        // Wide enough for the longest entry at the scene's text size.
        readonly property real entryWidth: {
            let widest = 0
            for (let i = 0; i < menuEntries.count; ++i) {
                const entry = menuEntries.itemAt(i)
                if (entry !== null)
                    widest = Math.max(widest, entry.textWidth)
            }
            return Math.max(60, Math.ceil(widest) + 16)
        }
        Repeater {
            id: menuEntries
            model: [84, 85, 77, 78]
            delegate: Rectangle {
                id: entry
                required property int index
                required property int modelData
                objectName: "profileMenu" + index
                readonly property real textWidth: entryMetrics.advanceWidth
                width: contextMenu.entryWidth
                height: Math.max(20, Math.ceil(entryMetrics.height) + 6)
                color: entryMouse.containsMouse ? Scene.menuLitColor : Scene.menuColor
                border.width: 1
                border.color: "#40FFFFFF"
                Accessible.role: Accessible.MenuItem
                Accessible.name: entryText.text
                Accessible.focusable: true
                Accessible.onPressAction: root.menuChosen(entry.index)
                Keys.onPressed: (event) => {
                    if (Scene.isActivation(event))
                        root.menuChosen(entry.index)
                    else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
                        root.closeMenu()
                    else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                        root.focusEntry(entry.index + (event.key === Qt.Key_Up ? -1 : 1))
                    else
                        return
                    event.accepted = true
                }
                FocusRing { anchors.margins: -1 }
                TextMetrics {
                    id: entryMetrics
                    font: entryText.font
                    text: entryText.text
                }
                Text {
                    id: entryText
                    anchors.fill: parent
                    anchors.margins: 2
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: Scene.str(entry.modelData) || ["LOAD", "SAVE", "RESET", "CANCEL"][entry.index]
                    font.family: Scene.globalSetting_fontFamily
                    font.pixelSize: Scene.globalSetting_size
                    font.bold: true
                    color: (entryMouse.containsMouse || (entry.activeFocus && Scene.keyboardUsed)) ? Scene.globalSetting_color
                                                                           : Scene.globalSetting_color_enable
                }
                MouseArea {
                    id: entryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.menuChosen(entry.index)
                }
            }
        }
        NumberAnimation {
            id: fadeIn
            target: contextMenu
            property: "opacity"
            to: 1
            duration: 1.5 * Scene.animation_speed
        }
        NumberAnimation {
            id: fadeOut
            target: contextMenu
            property: "opacity"
            to: 0
            duration: 1.0 * Scene.animation_speed
            onFinished: contextMenu.visible = false
        }
    }
}
