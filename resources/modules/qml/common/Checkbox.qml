import QtQuick

// Check box picture with a bold label 5 px to its right. A click plays the click sound,
// toggles the box and reports the new state.
Item {
    id: root
    property bool isSelect: false
    property string chkStr: ""
    signal clicked(bool select)

    implicitWidth: box.width + 5 + label.implicitWidth
    implicitHeight: Math.max(box.height, label.implicitHeight)
    opacity: 0.2 + 0.8 * enabled

    Image {
        id: box
        asynchronous: true
        width: 15
        height: 15
        anchors.verticalCenter: parent.verticalCenter
        source: root.isSelect ? Scene.source_checkbox_1 : Scene.source_checkbox_0
    }
    Text {
        id: label
        x: box.width + 5
        anchors.verticalCenter: parent.verticalCenter
        text: root.chkStr
        color: (root.isSelect || mouseArea.containsMouse) ? Scene.globalSetting_color
                                                          : Scene.globalSetting_color_enable
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            if (Scene.ui_View)
                Scene.ui_View.playMedia_Index(4)
            root.isSelect = !root.isSelect
            root.clicked(root.isSelect)
        }
    }
}
