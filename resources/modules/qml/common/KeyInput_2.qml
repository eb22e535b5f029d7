import QtQuick

// Key capture box (151 x 23). A click clears the key and starts (or stops) capturing;
// while capturing, the next key event relayed through detectKeyboard is taken. Enter or
// Space starts it from the keyboard; that key itself is not taken (its release would be).
Rectangle {
    id: root
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: root.enabled || !root.parent || !root.parent.enabled ? 1.0 : 0.2
    property bool isSelect: false
    property int tmpKeycodeUSB: 0
    property string tmpKeyString: ""
    property string text: root.tmpKeyString === "" ? Scene.text(74, "KEY") + "【 " + Scene.text(482, "PRESS ANY") + " 】"
                                                   : Scene.text(74, "KEY") + " 【 " + root.tmpKeyString + " 】"
    signal inputComplete(int usbCode)
    property string name: ""
    // The key that started the capture, left out until it is released (-1: none).
    property int ignoreCode: -1

    activeFocusOnTab: root.visible && root.enabled
    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: root.isSelect
    Accessible.name: root.name + ": " + (root.tmpKeyString !== "" ? root.tmpKeyString : Scene.text(241, "none"))
    Accessible.description: Scene.text(255, "Press, then press the key to add.")
    Accessible.focusable: true
    Accessible.onPressAction: root.toggle(-1)
    Keys.onPressed: (event) => {
        if (Scene.isActivation(event) && !event.isAutoRepeat) {
            event.accepted = true
            root.toggle(Scene.usbCodeOf(event))
        }
    }
    // A click: clears the key and starts or stops capturing.
    function toggle(fromKey) {
        root.tmpKeycodeUSB = 0
        root.tmpKeyString = ""
        root.isSelect = !root.isSelect
        root.ignoreCode = root.isSelect ? fromKey : -1
    }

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
        if (usbCode === root.ignoreCode) {
            if (!isDown)
                root.ignoreCode = -1
            return
        }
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
        onClicked: root.toggle(-1)
    }
    FocusRing { }
}
