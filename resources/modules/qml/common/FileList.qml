pragma ComponentBehavior: Bound
import QtQuick

// Black panel (151 x 200 unless sized) with a list of 20-px rows, textX left and textR
// right, separated by lines. A left click selects a row or, if it was selected, deselects
// it; a right click asks for the row's menu. Flicking and a draggable 5-px scroll bar
// scroll the list. A row's textX can be renamed in place. From the keyboard the arrows,
// Home and End move through the rows (choosing each when selectOnMove), Space and Enter
// do what a click on the row does, and the Menu key (or Shift+F10) asks for its menu.
Rectangle {
    id: root
    property ListModel mdItems: ListModel { }
    property alias lvItems: listView
    signal listElementClicked(int index)
    signal listElementRightBtnClicked(int index)
    signal editFileName_start(int tarIndex)
    signal editFileName_stop()
    signal editFileName_completed(string oldName, string newName)

    // The row being renamed, or -1.
    property int editIndex: -1
    // What the accessibility tree calls it.
    property string name: ""
    property string description: ""
    // The row the keyboard is on; moving it chooses the row when selectOnMove.
    property int keyIndex: -1
    property bool selectOnMove: true
    // Whether Tab stops here (not when a drop-down bar drives the list).
    property bool tabStop: true
    // The keyboard's row is marked while the list (or the bar driving it) has the focus.
    property bool showKey: root.activeFocus
    // False keeps the view without rows (a drop-down that was never opened).
    property bool rowsMade: true
    // How a row's textR is shown: textR -> shown text (the model keeps it as it is); a
    // textR the map does not hold is shown unchanged.
    property var shownR: ({})
    function showR(textR) {
        const shown = root.shownR ? root.shownR[textR] : undefined
        return shown !== undefined ? String(shown) : textR
    }

    activeFocusOnTab: root.tabStop && root.visible && root.enabled
    Accessible.role: Accessible.List
    Accessible.name: root.name
    Accessible.description: root.description
    Accessible.focusable: root.tabStop
    onActiveFocusChanged: {
        if (root.activeFocus && listView.currentIndex >= 0)
            root.keyIndex = listView.currentIndex
    }
    Keys.onPressed: (event) => { event.accepted = root.handleKey(event) }

    // A click on row index: selects it, or deselects it if it was selected.
    function clickRow(index) {
        if (index < 0 || index >= root.mdItems.count)
            return
        root.keyIndex = index
        listView.currentIndex = (listView.currentIndex === index) ? -1 : index
        root.listElementClicked(listView.currentIndex)
    }
    // The keyboard's row moves to index (kept inside the list).
    function moveKey(index) {
        const count = root.mdItems.count
        if (count === 0)
            return
        const next = Math.max(0, Math.min(count - 1, index))
        root.keyIndex = next
        listView.positionViewAtIndex(next, ListView.Contain)
        if (root.selectOnMove && listView.currentIndex !== next) {
            listView.currentIndex = next
            root.listElementClicked(next)
        }
    }
    // Keys of the list; true when taken.
    function handleKey(event) {
        const page = Math.max(1, Math.floor(root.height / 20) - 1)
        const at = root.keyIndex >= 0 ? root.keyIndex : listView.currentIndex
        if (event.key === Qt.Key_Up)
            root.moveKey(at < 0 ? 0 : at - 1)
        else if (event.key === Qt.Key_Down)
            root.moveKey(at < 0 ? 0 : at + 1)
        else if (event.key === Qt.Key_Home)
            root.moveKey(0)
        else if (event.key === Qt.Key_End)
            root.moveKey(root.mdItems.count - 1)
        else if (event.key === Qt.Key_PageUp)
            root.moveKey(at - page)
        else if (event.key === Qt.Key_PageDown)
            root.moveKey(at + page)
        else if (Scene.isActivation(event) && at >= 0)
            root.clickRow(at)
        else if (Scene.isMenuKey(event) && at >= 0)
            root.listElementRightBtnClicked(at)
        else
            return false
        return true
    }

    width: 151
    height: 200
    color: "black"

    // Puts row index into edit mode, all its text selected.
    function editFileName(index) {
        if (index < 0 || index >= root.mdItems.count)
            return
        if (root.editIndex !== -1)
            root.stopEditFileName()
        listView.positionViewAtIndex(index, ListView.Contain)
        root.editIndex = index
        root.editFileName_start(index)
    }
    // Leaves edit mode without renaming.
    function stopEditFileName() {
        if (root.editIndex === -1)
            return
        root.editIndex = -1
        root.editFileName_stop()
    }
    // Ends an edit with the typed name: the model takes it and the rename is reported.
    // An empty name, or the same name, renames nothing.
    function finishEdit(index, newName) {
        if (index !== root.editIndex)
            return
        root.editIndex = -1
        var oldName = String(root.mdItems.get(index).textX)
        var name = String(newName)
        if (name.trim() !== "" && name !== oldName) {
            root.mdItems.setProperty(index, "textX", name)
            root.editFileName_completed(oldName, name)
        }
        root.editFileName_stop()
    }

    // Watches the model itself: the view learns of changes only at its next layout, so a
    // clear followed at once by a refill would otherwise keep a stale selection.
    Connections {
        target: root.mdItems
        function onCountChanged() {
            if (root.mdItems.count === 0)
                listView.currentIndex = -1
            if (root.editIndex >= root.mdItems.count)
                root.stopEditFileName()
        }
    }

    ListView {
        id: listView
        anchors.fill: parent
        clip: true
        model: root.rowsMade ? root.mdItems : null
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: false

        delegate: Item {
            id: row
            required property int index
            required property string textX
            required property string textR
            readonly property bool lit: rowMouse.containsMouse || row.index === listView.currentIndex
            readonly property bool editing: root.editIndex >= 0 && row.index === root.editIndex
            width: listView.width
            height: 20
            Accessible.role: Accessible.ListItem
            Accessible.name: row.textR !== "" ? row.textX + ", " + root.showR(row.textR) : row.textX
            Accessible.selectable: true
            Accessible.selected: row.index === listView.currentIndex
            Accessible.onPressAction: root.clickRow(row.index)
            Accessible.onToggleAction: root.clickRow(row.index)
            FocusRing { anchors.margins: 1; forced: root.showKey && row.index === root.keyIndex }

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 5
                anchors.right: rightText.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.editing
                elide: Text.ElideRight
                text: row.textX
                color: row.lit ? Scene.globalSetting_color : Scene.globalSetting_color_enable
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size
                font.bold: true
            }
            Text {
                id: rightText
                objectName: "rightText"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.showR(row.textR)
                color: row.lit ? Scene.globalSetting_color : Scene.globalSetting_color_enable
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size
                font.bold: true
            }
            Image {
                asynchronous: true
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                source: Scene.source_line
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: function(mouse) {
                    if (mouse.button === Qt.RightButton) {
                        root.listElementRightBtnClicked(row.index)
                        return
                    }
                    root.clickRow(row.index)
                }
            }
            // The name editor exists only while the row is renamed.
            property Item editor: null
            function syncEditor() {
                if (row.editing && row.editor === null) {
                    row.editor = editorComponent.createObject(row, { rowIndex: row.index, name: row.textX })
                } else if (!row.editing && row.editor !== null) {
                    const ed = row.editor
                    row.editor = null
                    if (ed.activeFocus)
                        ed.focus = false
                    ed.destroy()
                }
            }
            onEditingChanged: row.syncEditor()
            Component.onCompleted: row.syncEditor()
        }
    }

    // The name editor, made in the row being renamed for one edit: an editor in every row
    // would cost each list a text field per row.
    Component {
        id: editorComponent
        TextInput {
            id: editor
            required property int rowIndex
            required property string name
            objectName: root.editIndex === editor.rowIndex ? "nameEditor" : ""
            // Set when Return or Enter ended the edit, so the focus loss that follows is
            // not taken as a cancel.
            property bool done: false
            anchors.fill: parent
            leftPadding: 5
            rightPadding: 5
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            color: Scene.globalSetting_color
            selectionColor: Scene.globalSetting_color_enable
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            font.bold: true
            Accessible.role: Accessible.EditableText
            Accessible.name: Scene.text(112, "RENAME")
            // Starts with the row's name, all selected (typing replaces it), and the focus.
            Component.onCompleted: {
                editor.text = editor.name
                editor.selectAll()
                editor.forceActiveFocus()
            }
            Keys.onReturnPressed: editor.finish()
            Keys.onEnterPressed: editor.finish()
            // The keyboard leaves the name with Tab (taking it) or Escape (dropping it),
            // back to the list.
            Keys.onTabPressed: { editor.finish(); root.forceActiveFocus() }
            Keys.onBacktabPressed: { editor.finish(); root.forceActiveFocus() }
            Keys.onEscapePressed: { root.stopEditFileName(); root.forceActiveFocus() }
            onActiveFocusChanged: {
                if (!editor.activeFocus && root.editIndex === editor.rowIndex && !editor.done)
                    root.stopEditFileName()
            }
            function finish() {
                editor.done = true
                root.finishEdit(editor.rowIndex, editor.text)
                editor.focus = false
            }
        }
    }

    FocusRing { anchors.margins: -2; target: root.tabStop ? root : null }

    // Scroll bar, shown only when the rows do not fit; drag it to scroll.
    Rectangle {
        id: scrollBar
        objectName: "scrollBar"
        readonly property real range: listView.contentHeight - listView.height
        visible: range > 0
        x: root.width - width - 1
        width: 5
        radius: 2.5
        height: Math.max(20, root.height * root.height / Math.max(1, listView.contentHeight))
        y: range > 0 ? (listView.contentY - listView.originY) / range * (root.height - height) : 0
        color: Scene.globalSetting_color_enable
        MouseArea {
            anchors.fill: parent
            anchors.margins: -2
            property real pressY: 0
            property real pressContentY: 0
            onPressed: function(mouse) {
                pressY = mapToItem(root, mouse.x, mouse.y).y
                pressContentY = listView.contentY - listView.originY
            }
            onPositionChanged: function(mouse) {
                if (!pressed || root.height <= scrollBar.height)
                    return
                var dy = mapToItem(root, mouse.x, mouse.y).y - pressY
                var c = pressContentY + dy * scrollBar.range / (root.height - scrollBar.height)
                listView.contentY = listView.originY + Math.max(0, Math.min(scrollBar.range, c))
            }
        }
    }
}
