import QtQuick

// Like DropdownList, but the list that drops is a FileList.
Item {
    id: root
    property ListModel mdItems: ListModel { }
    property bool isSelect: false
    signal listElementClicked(int index)
    signal requestToUpdateList()
    signal listOpened()
    signal listClosed()
    width: 151
    height: 23
    function setCurIndex(index) { }
    function getCurIndex() { return -1 }
    function showList() { }
    function closeList() { }
}
