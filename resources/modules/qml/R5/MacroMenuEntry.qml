import QtQuick
import "../common"

// One entry of the macro list's right-click menu: 45 x 20 (wider when the menu's longest
// label needs it), half transparent in the skin's menu fill, lit while hovered or focused.
// Enter and Space choose it; the arrows move to the entry beside and Escape (or Tab)
// dismisses the menu.
Rectangle {
    id: root
    property string label: ""
    // The label's width, for the menu to make every entry as wide as its longest label.
    readonly property real textWidth: entryText.implicitWidth
    signal chosen()
    signal moveFocus(int delta)
    signal dismissed()
    width: 45
    height: 20
    color: (entryMouse.containsMouse || (root.activeFocus && Scene.keyboardUsed)) ? Scene.menuLitColor : Scene.menuColor
    Accessible.role: Accessible.MenuItem
    Accessible.name: root.label
    Accessible.focusable: true
    Accessible.onPressAction: root.chosen()
    Keys.onPressed: (event) => {
        if (Scene.isActivation(event))
            root.chosen()
        else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
            root.moveFocus(event.key === Qt.Key_Up ? -1 : 1)
        else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
            root.dismissed()
        else
            return
        event.accepted = true
    }
    Text {
        id: entryText
        anchors.centerIn: parent
        text: root.label
        font.bold: true
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.fontSize(9)
        color: (entryMouse.containsMouse || (root.activeFocus && Scene.keyboardUsed)) ? Scene.globalSetting_color
                                                               : Scene.globalSetting_color_enable
    }
    MouseArea {
        id: entryMouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.chosen()
    }
    FocusRing { anchors.margins: -1 }
}
