import QtQuick

// The keyboard focus ring: a frame in the skin's accent around its parent while the
// parent holds the keyboard focus, shown only after keyboard use.
Rectangle {
    id: ring
    objectName: "focusRing"
    // The item whose focus is shown; its parent by default.
    property Item target: ring.parent
    // Shown regardless of the target's own focus (a group marks its current member).
    property bool forced: false
    anchors.fill: ring.parent
    anchors.margins: -3
    z: 60
    radius: 3
    color: "transparent"
    border.width: 2
    border.color: Scene.accentColor
    visible: Scene.keyboardUsed && (ring.forced || (ring.target !== null && ring.target.activeFocus))
}
