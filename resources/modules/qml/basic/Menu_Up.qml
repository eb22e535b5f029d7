import QtQuick
import "../common"

// Top bar: the application-settings toggle on the left, the close button on the right.
// btnClicked(0): settings toggled; btnClicked(1): close asked.
Item {
    id: root
    width: 1000
    height: 30

    property bool isGlobalSettingSelect: false
    signal btnClicked(int index)
    // The pointer came onto the settings button: the panel's page can be prepared.
    signal settingsHovered()

    function setSkin() { }

    Image {
        source: Scene.source_listUpContainer
    }
    Image {
        id: settingButton
        objectName: "settingButton"
        x: 8
        y: 2
        width: 30
        height: 26
        source: (root.isGlobalSettingSelect || settingMouse.containsMouse) ? Scene.source_appSetting_1
                                                                         : Scene.source_appSetting_0
        MouseArea {
            id: settingMouse
            anchors.fill: parent
            hoverEnabled: true
            onContainsMouseChanged: {
                if (settingMouse.containsMouse) {
                    root.settingsHovered()
                    Scene.showTip(settingButton, Scene.text(167, "SETTINGS"))
                } else {
                    Scene.hideTip(settingButton)
                }
            }
            onClicked: {
                if (Scene.ui_View)
                    Scene.ui_View.playMedia_Index(2)
                root.btnClicked(0)
            }
        }
    }
    Button_2state {
        id: closeButton
        objectName: "closeButton"
        x: root.width - width - 8
        y: 2
        width: 30
        height: 26
        source0: Scene.source_appMinimize_0
        source1: Scene.source_appMinimize_1
        tip: Scene.text(168, "CLOSE")
        onClicked: root.btnClicked(1)
    }
}
