import QtQuick

// Key capture box (151 x 23). A click clears the key and starts (or stops) capturing;
// while capturing, the next key event relayed through detectKeyboard is taken.
Rectangle {
    id: root
    property bool isSelect: false
    property int tmpKeycodeUSB: 0
    property string tmpKeyString: ""
    property string text: root.tmpKeyString === "" ? "KEY【 PRESS ANY 】"
                                                   : "KEY 【 " + root.tmpKeyString + " 】"
    signal inputComplete(int usbCode)

    width: 151
    height: 23
    color: "black"
    border.width: 1
    border.color: (root.isSelect || mouseArea.containsMouse) ? Scene.globalSetting_color
                                                             : Scene.globalSetting_color_enable

    // A press or a release while capturing; either one completes the capture.
    function detectKeyboard(isDown, usbCode) {
        if (!root.isSelect)
            return
        root.setKeycodeUSB(usbCode)
        root.inputComplete(usbCode)
    }
    // Ends capturing and stores code with its name; a negative code or one without a
    // name stores 0 and no name.
    function setKeycodeUSB(keycode) {
        root.isSelect = false
        var name = root.nameOf(keycode)
        root.tmpKeycodeUSB = name === "" ? 0 : keycode
        root.tmpKeyString = name
    }
    // The key's name from the frame's tables (a Map or a plain object), or "".
    function nameOf(keycode) {
        var tables = Scene.keyCodeString
        var code = Number(keycode)
        if (!tables || !tables.keycode2str || isNaN(code) || code < 0)
            return ""
        var map = tables.keycode2str
        var name = (typeof map.get === "function") ? map.get(code) : map[code]
        return (name === undefined || name === null) ? "" : String(name)
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 6
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.text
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
            root.tmpKeycodeUSB = 0
            root.tmpKeyString = ""
            root.isSelect = !root.isSelect
        }
    }
}
