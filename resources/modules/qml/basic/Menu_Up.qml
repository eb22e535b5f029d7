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
    // The pointer or the keyboard focus came onto the settings button: the panel's page
    // can be prepared.
    signal settingsHovered()

    function setSkin() { }
    function toggleSettings() {
        // The tip has told what the button does; it would only cover the panel now.
        Scene.hideTip(settingButton)
        if (Scene.ui_View)
            Scene.ui_View.playMedia_Index(2)
        root.btnClicked(0)
    }
    // The settings button, where the focus goes back when the panel closes.
    readonly property Item settingsButton: settingButton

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
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: Scene.text(167, "SETTINGS")
        Accessible.checkable: true
        Accessible.checked: root.isGlobalSettingSelect
        Accessible.focusable: true
        Accessible.onPressAction: root.toggleSettings()
        Keys.onPressed: (event) => {
            if (Scene.isActivation(event)) {
                event.accepted = true
                root.toggleSettings()
            }
        }
        onActiveFocusChanged: {
            if (settingButton.activeFocus)
                root.settingsHovered()
            if (settingButton.activeFocus && Scene.keyboardUsed)
                Scene.showTip(settingButton, Scene.text(167, "SETTINGS"))
            else if (!settingButton.activeFocus && !settingMouse.containsMouse)
                Scene.hideTip(settingButton)
        }
        FocusRing { }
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
            onClicked: root.toggleSettings()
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
