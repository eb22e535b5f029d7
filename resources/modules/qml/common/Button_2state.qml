import QtQuick

// Picture button: source1 while hovered, source0 otherwise; dimmed while pressed or
// disabled. A click plays the click sound. An icon-only button names itself in a tool
// tip (tip).
Item {
    id: root
    property string source0: ""
    property string source1: ""
    property string tip: ""
    property alias mouse: mouseArea
    signal clicked()

    implicitWidth: img.implicitWidth
    implicitHeight: img.implicitHeight

    Image {
        id: img
        anchors.fill: parent
        source: (root.enabled && mouseArea.containsMouse) ? root.source1 : root.source0
        opacity: (!root.enabled || mouseArea.pressed) ? 0.2 : 1.0
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: {
            if (root.tip === "")
                return
            if (mouseArea.containsMouse)
                Scene.showTip(root, root.tip)
            else
                Scene.hideTip(root)
        }
        onClicked: {
            Scene.hideTip(root)
            if (Scene.ui_View)
                Scene.ui_View.playMedia_Index(4)
            root.clicked()
        }
    }
    Component.onDestruction: Scene.hideTip(root)
}
