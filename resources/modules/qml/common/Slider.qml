import QtQuick

// Seven-step slider on the slider picture.
Item {
    id: root
    property int minIndex: 0
    property int currentIndex: 7
    signal sliderClicked(int index)
    width: 141
    height: 23
    function setCurIndex(index) { root.currentIndex = index }
    function getCurIndex() { return root.currentIndex }
}
