import QtQuick
import "../common"

// Bottom bar: whole-device reset and apply. Each locks the scene for a while and tells
// the keyboard pages, which reset or apply themselves.
Item {
    id: root
    width: 1000
    height: 50
    opacity: 0.2 + 0.8 * enabled

    signal btnTotalResetClicked()
    signal btnTotalApplyClicked()
    // True while a profile switch waits for the keyboard: the pages take no reset or apply
    // (it would reach the keyboard after the switch). The status line stays as it is.
    property bool held: false

    function setSkin() { }
    // ALL RESET asks first: it returns every page to the defaults.
    function resetAll() {
        if (root.held)
            return
        Scene.ask({ title: Scene.text(113, "ALL RESET"),
                    text: Scene.text(143, "Return the keys and the lighting on every page to the defaults? Nothing "
                                          + "reaches the keyboard until you apply."),
                    buttons: [Scene.text(77, "RESET"), Scene.text(78, "CANCEL")],
                    defaultButton: 0, cancelButton: 1 },
                  function(answer) {
                      if (answer !== 0)
                          return
                      Scene.setProtectUI(800)
                      root.btnTotalResetClicked()
                  })
    }
    function applyAll() {
        if (root.held)
            return
        Scene.setProtectUI(2000)
        root.btnTotalApplyClicked()
    }

    Image {
        source: Scene.source_listDnContainer
    }
    // The keyboard's state, in small type on every page.
    StatusLine {
        objectName: "statusLine"
        x: 24
        width: resetButton.x - x - 16
        anchors.verticalCenter: resetButton.verticalCenter
    }
    Button_2state {
        id: resetButton
        objectName: "resetButton"
        width: 30
        height: 30
        x: 350
        y: 13
        source0: Scene.source_reset_0
        source1: Scene.source_reset_1
        name: resetLabel.text
        tip: Scene.text(444, "RESET EVERY PAGE")
        onClicked: root.resetAll()
    }
    Text {
        id: resetLabel
        anchors.left: resetButton.right
        anchors.leftMargin: 5
        anchors.verticalCenter: resetButton.verticalCenter
        text: Scene.str(113) || "ALL RESET"
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
        color: (resetLabelMouse.containsMouse || resetButton.mouse.containsMouse || (resetButton.activeFocus && Scene.keyboardUsed))
               ? Scene.globalSetting_color
               : Scene.globalSetting_color_enable
        MouseArea {
            id: resetLabelMouse
            anchors.fill: parent
            anchors.margins: -4
            hoverEnabled: true
            onClicked: {
                if (Scene.ui_View)
                    Scene.ui_View.playMedia_Index(4)
                root.resetAll()
            }
        }
    }
    Button_2state {
        id: applyButton
        objectName: "applyButton"
        width: 30
        height: 30
        x: resetLabel.x + resetLabel.width + 35
        y: 13
        source0: Scene.source_apply_0
        source1: Scene.source_apply_1
        name: applyLabel.text
        tip: Scene.text(445, "APPLY EVERY PAGE TO THE KEYBOARD")
        onClicked: root.applyAll()
    }
    Text {
        id: applyLabel
        anchors.left: applyButton.right
        anchors.leftMargin: 5
        anchors.verticalCenter: applyButton.verticalCenter
        text: Scene.str(114) || "ALL SAVE"
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
        color: (applyLabelMouse.containsMouse || applyButton.mouse.containsMouse || (applyButton.activeFocus && Scene.keyboardUsed))
               ? Scene.globalSetting_color
               : Scene.globalSetting_color_enable
        MouseArea {
            id: applyLabelMouse
            anchors.fill: parent
            anchors.margins: -4
            hoverEnabled: true
            onClicked: {
                if (Scene.ui_View)
                    Scene.ui_View.playMedia_Index(4)
                root.applyAll()
            }
        }
    }
}
