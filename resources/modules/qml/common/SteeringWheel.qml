import QtQuick

// Cross of five cells; right (1) and left (2) are selectable.
Item {
    id: root
    property int currentIndex: 1
    property int textSize: 12
    property color textColor: "#000000"
    signal wheelClicked(int index)
    width: 61
    height: 61
    function setCurIndex(index) { root.currentIndex = index }
    function getCurIndex() { return root.currentIndex }
}
