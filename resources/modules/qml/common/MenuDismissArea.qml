import QtQuick

// While a context menu is open, a press anywhere outside it closes it (and goes no
// further, as a desktop menu's does); a press on the menu reaches it. It covers the
// whole window, above the scene, for as long as the menu is open.
MouseArea {
    id: root
    // The open menu; presses inside it pass through.
    property Item menu: null
    property bool active: false
    signal dismissed()
    // The menu's window: this area's own has none until it has a parent.
    parent: root.menu !== null && root.menu.Window.window ? root.menu.Window.window.contentItem : null
    anchors.fill: parent
    z: 1000
    visible: root.active
    enabled: root.active
    acceptedButtons: Qt.AllButtons
    onPressed: (mouse) => {
        if (root.menu !== null && root.menu.visible) {
            const p = root.mapToItem(root.menu, mouse.x, mouse.y)
            if (root.menu.contains(p)) {
                mouse.accepted = false
                return
            }
        }
        root.dismissed()
    }
    onWheel: (wheel) => { wheel.accepted = true }
}
