import QtQuick

// Bar showing the current entry; a click drops the list of entries below it.
Item {
    id: root
    property ListModel mdItems: ListModel { }
    property bool isSelect: false
    property int defaultIndex: -1
    signal listElementClicked(int index)
    signal listOpened()
    signal listClosed()
    width: 141
    height: 23
    function setCurIndex(index) { root.defaultIndex = index }
    function getCurIndex() { return root.defaultIndex }
    function showList() { }
    function closeList() { }
}
