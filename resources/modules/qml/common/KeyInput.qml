import QtQuick

// Box (65 x 23) showing the name of an assigned key, or the prompt while none is set; it
// grows to the right for a name or a text size that needs more, so no name is cut.
// Hovering shows the clear mark; a click clears the key. The border lights while hovered
// or while a dragged key is over the box (isIn). Enter, Space or Delete clear it from the
// keyboard.
Rectangle {
    id: root
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: root.enabled || !root.parent || !root.parent.enabled ? 1.0 : 0.2
    property int keycodeUSB: -1
    property string keyname: ""
    property string keynameDefault: "【 " + Scene.text(488, "KEYS") + " 】"
    property string keycancel: "╳"
    property bool isIn: false
    signal clearKey()
    property string name: ""

    activeFocusOnTab: root.visible && root.enabled
    Accessible.role: Accessible.Button
    Accessible.name: root.name + ": " + (root.keycodeUSB === -1 ? Scene.text(241, "none") : root.keyname)
    Accessible.description: Scene.text(254, "Press to clear the key.")
    Accessible.focusable: true
    Accessible.onPressAction: root.clear()
    Keys.onPressed: (event) => {
        if (Scene.isActivation(event) || event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) {
            event.accepted = true
            root.clear()
        }
    }
    function clear() {
        root.keycodeUSB = -1
        root.keyname = ""
        root.clearKey()
    }

    width: Math.max(65, Math.ceil(shownMetrics.advanceWidth) + 12)
    height: 23
    color: "black"
    border.width: 1
    border.color: (mouseArea.containsMouse || root.isIn) ? Scene.globalSetting_color
                                                         : Scene.globalSetting_color_enable

    // Stores code with its name from the key-code tables; a code without a name stores none.
    function setKeycodeUSB(keycode) {
        var name = root.nameOf(keycode)
        if (name !== "") {
            root.keycodeUSB = keycode
            root.keyname = name
        } else {
            root.keycodeUSB = -1
            root.keyname = ""
        }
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

    // The name or prompt as shown when not hovered: the box keeps its width under the pointer.
    TextMetrics {
        id: shownMetrics
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
        text: root.keycodeUSB === -1 ? root.keynameDefault : root.keyname
    }
    Text {
        objectName: "label"
        anchors.centerIn: parent
        width: parent.width - 4
        height: parent.height - 2
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: mouseArea.containsMouse ? root.keycancel : shownMetrics.text
        color: (mouseArea.containsMouse || root.isIn) ? Scene.globalSetting_color
                                                      : Scene.globalSetting_color_enable
        opacity: (mouseArea.containsMouse && mouseArea.pressed) ? 0.5 : 1.0
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: mouseArea.containsMouse ? 10 : Scene.globalSetting_size
        font.bold: true
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clear()
    }
    FocusRing { }
}
