import QtQuick

// Small box showing an assigned key's name; a click clears it.
Rectangle {
    id: root
    property int keycodeUSB: -1
    property string keyname: ""
    property string keynameDefault: "【 KEYS 】"
    property string keycancel: "╳"
    property bool isIn: false
    signal clearKey()
    width: 65
    height: 23
    color: "black"
    function setKeycodeUSB(keycode) { }
}
