import QtQuick

// Black panel with a scrolling list of rows (textX left, textR right) and in-place rename.
Rectangle {
    id: root
    property ListModel mdItems: ListModel { }
    property alias lvItems: listView
    signal listElementClicked(int index)
    signal listElementRightBtnClicked(int index)
    signal editFileName_start(int tarIndex)
    signal editFileName_stop()
    signal editFileName_completed(string oldName, string newName)
    width: 151
    height: 200
    color: "black"
    function editFileName(index) { }
    function stopEditFileName() { }
    ListView { id: listView; anchors.fill: parent; model: root.mdItems; currentIndex: -1 }
}
