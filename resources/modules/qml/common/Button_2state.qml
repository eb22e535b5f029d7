import QtQuick

// Picture button: source1 while hovered, source0 otherwise; dimmed while pressed or disabled.
Item {
    id: root
    property string source0: ""
    property string source1: ""
    property alias mouse: mouseArea
    signal clicked()
    width: img.implicitWidth
    height: img.implicitHeight

    Image {
        id: img
        source: (root.enabled && mouseArea.containsMouse) ? root.source1 : root.source0
        opacity: (!root.enabled || mouseArea.pressed) ? 0.2 : 1.0
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
