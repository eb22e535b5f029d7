import QtQuick
import "../common"

// One key of the key definition page's on-screen keyboard: its picture and label, the
// frame that marks it hovered, selected or remapped, a click that selects it and a press
// that starts dragging a copy of it (the model draws the copy and the page tests the drop).
Item {
    id: root
    property int matrix: -1
    property int keyType: 0
    property string label: ""
    property int keyCode: 0
    property int keyCode_Default: 0
    readonly property bool isDefault: root.keyCode === root.keyCode_Default
    property bool isSelected: false

    // Pointer positions are given in the key's own coordinates.
    signal keyClicked(int matrix)
    signal dragStart(var key, real x, real y)
    signal dragMove(real x, real y)
    signal dragEnd(real x, real y)

    width: face.implicitWidth
    height: face.implicitHeight
    opacity: root.enabled ? 1.0 : 0.4

    Image {
        id: face
        asynchronous: true
        visible: root.keyType > 0
        source: root.keyType > 0 ? Scene.keyPicture(root.keyType, 0) : ""
    }
    Image {
        id: frameLit
        asynchronous: true
        visible: root.keyType > 0
        source: root.keyType > 0 ? Scene.keyPicture(root.keyType, 1) : ""
        opacity: (mouseArea.containsMouse || root.isSelected) ? 1.0 : (root.isDefault ? 0.0 : 0.5)
    }
    Text {
        anchors.centerIn: parent
        // Long labels (PrtSc, ScrLk, Pause) shrink to fit a narrow key instead of running
        // into the next one.
        width: parent.width - 2
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 7
        text: root.label
        font.pixelSize: 11
        font.bold: true
        font.family: Scene.globalSetting_fontFamily
        color: root.isDefault ? Scene.globalSetting_color_enable : Scene.globalSetting_color
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        property bool dragging: false
        property point pressAt
        onPressed: (mouse) => {
            mouseArea.dragging = false
            mouseArea.pressAt = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: (mouse) => {
            if (!mouseArea.pressed)
                return
            if (!mouseArea.dragging) {
                // A few pixels of slack so that a shaky click still selects.
                if (Math.abs(mouse.x - mouseArea.pressAt.x) < 4 && Math.abs(mouse.y - mouseArea.pressAt.y) < 4)
                    return
                mouseArea.dragging = true
                root.dragStart(root, mouseArea.pressAt.x, mouseArea.pressAt.y)
            }
            root.dragMove(mouse.x, mouse.y)
        }
        onReleased: (mouse) => {
            if (mouseArea.dragging) {
                mouseArea.dragging = false
                root.dragEnd(mouse.x, mouse.y)
            }
        }
        onCanceled: {
            if (mouseArea.dragging) {
                mouseArea.dragging = false
                root.dragEnd(-1e6, -1e6)
            }
        }
        onClicked: root.keyClicked(root.matrix)
    }
}
