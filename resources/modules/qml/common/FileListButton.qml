import QtQuick

// A bar like DropdownList's whose dropped list is a FileList on the file-list picture.
// Opening first asks the page to refresh the entries (requestToUpdateList). From the
// keyboard: Space, Enter or an arrow opens it, the arrows move through the rows, Enter
// does what a click on the row does, Escape closes it.
Item {
    id: root
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: root.enabled || !root.parent || !root.parent.enabled ? 1.0 : 0.2
    property ListModel mdItems: ListModel { }
    property bool isSelect: slide.isOpen
    signal listElementClicked(int index)
    signal requestToUpdateList()
    signal listOpened()
    signal listClosed()

    // Bumped whenever an entry's text changes, so the bar re-reads it.
    property int revision: 0
    // What the accessibility tree calls it (the label beside it on screen).
    property string name: ""
    // The rows are made when the list first opens, and kept: a list that is never opened
    // would cost its page a row of texts, pictures and an editor per entry. Until then the
    // chosen entry is kept here.
    property bool rowsMade: false
    property int chosenBeforeRows: -1

    activeFocusOnTab: root.visible && root.enabled
    Accessible.role: Accessible.ComboBox
    Accessible.name: root.name !== "" ? root.name + ": " + root.currentText() : root.currentText()
    Accessible.focusable: true
    Accessible.onPressAction: root.toggleByKey()
    onActiveFocusChanged: if (!root.activeFocus && slide.shown) slide.close()

    function toggleByKey() {
        if (slide.isOpen || slide.opening) {
            slide.close()
            return
        }
        slide.show()
        fileList.keyIndex = Math.max(0, fileList.lvItems.currentIndex)
    }
    Keys.onPressed: (event) => {
        const open = slide.isOpen || slide.opening
        if (event.key === Qt.Key_Escape && open)
            slide.close()
        else if (!open && (Scene.isActivation(event) || event.key === Qt.Key_F4 || event.key === Qt.Key_Up
                           || event.key === Qt.Key_Down))
            root.toggleByKey()
        else if (!open || !fileList.handleKey(event))
            return
        event.accepted = true
    }

    width: 151
    height: 23
    z: slide.shown ? 100 : 0

    function setCurIndex(index) {
        if (root.rowsMade)
            fileList.lvItems.currentIndex = index
        else
            root.chosenBeforeRows = index
    }
    function getCurIndex() { return root.rowsMade ? fileList.lvItems.currentIndex : root.chosenBeforeRows }
    function makeRows() {
        if (root.rowsMade)
            return
        root.rowsMade = true
        // Giving the view its model moves its current row to the first; put back the
        // entry chosen meanwhile.
        fileList.lvItems.currentIndex = root.chosenBeforeRows < root.mdItems.count ? root.chosenBeforeRows : -1
    }
    function showList() { slide.show() }
    function closeList() { slide.close() }

    function currentText() {
        var rev = root.revision // re-evaluate on model edits
        var i = root.getCurIndex()
        if (rev >= 0 && i >= 0 && i < root.mdItems.count)
            return String(root.mdItems.get(i).textX)
        return "【 " + Scene.str(1) + " 】"
    }

    Connections {
        target: root.mdItems
        function onDataChanged() { root.revision++ }
        function onCountChanged() {
            // As the list's own view does once its rows exist.
            if (root.mdItems.count === 0)
                root.chosenBeforeRows = -1
            root.revision++
        }
    }

    DropSlide {
        id: slide
        objectName: "slide"
        target: panel
        distance: dropArea.height
        duration: Scene.animation_speed * 0.5
        easingType: Easing.OutQuad
        onOpenStarted: {
            root.requestToUpdateList()
            root.makeRows()
            root.listOpened()
        }
        onCloseFinished: root.listClosed()
    }

    Image {
        id: bar
        asynchronous: true
        source: Scene.source_slider
        width: root.width
        height: root.height
    }
    Text {
        objectName: "barText"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: arrow.left
        anchors.verticalCenter: bar.verticalCenter
        elide: Text.ElideRight
        text: root.currentText()
        color: (barMouse.containsMouse || (root.activeFocus && Scene.keyboardUsed)) ? Scene.globalSetting_color
                                                             : Scene.globalSetting_color_enable
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }
    Text {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: bar.verticalCenter
        text: "▼"
        color: barMouse.containsMouse ? Scene.globalSetting_color : Scene.globalSetting_color_enable
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }
    MouseArea {
        id: barMouse
        anchors.fill: bar
        hoverEnabled: true
        onClicked: slide.toggle()
    }
    FocusRing { anchors.fill: bar }

    Item {
        id: dropArea
        objectName: "dropArea"
        y: root.height
        width: root.width
        height: 200
        clip: true
        visible: slide.shown

        Item {
            id: panel
            width: parent.width
            height: parent.height
            y: -height
            Image {
                asynchronous: true
                anchors.fill: parent
                source: Scene.source_fileList
            }
            FileList {
                id: fileList
                objectName: "fileList"
                anchors.fill: parent
                color: "transparent"
                mdItems: root.mdItems
                rowsMade: root.rowsMade
                name: root.name
                selectOnMove: false
                tabStop: false
                showKey: root.activeFocus
                enabled: slide.isOpen || slide.opening
                onListElementClicked: function(index) {
                    slide.close()
                    root.listElementClicked(index)
                }
            }
        }
    }
}
