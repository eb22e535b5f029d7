import QtQuick

// Wide box that captures the next key press while selected.
Rectangle {
    id: root
    property bool isSelect: false
    property int tmpKeycodeUSB: 0
    property string tmpKeyString: ""
    property string text: ""
    signal inputComplete(int usbCode)
    width: 151
    height: 23
    color: "black"
    function detectKeyboard(isDown, usbCode) { }
    function setKeycodeUSB(keycode) { }
}
