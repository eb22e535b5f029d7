import QtQuick
import "../common"

// One entry of the macro list's right-click menu: 45 x 20, half transparent, lit while hovered.
Rectangle {
    id: root
    property string label: ""
    signal chosen()
    width: 45
    height: 20
    color: entryMouse.containsMouse ? "#C0303840" : "#A0000000"
    Text {
        anchors.centerIn: parent
        text: root.label
        font.bold: true
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: 9
        color: entryMouse.containsMouse ? Scene.globalSetting_color : Scene.globalSetting_color_enable
    }
    MouseArea {
        id: entryMouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.chosen()
    }
}
