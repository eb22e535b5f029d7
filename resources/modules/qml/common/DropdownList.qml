pragma ComponentBehavior: Bound
import QtQuick

// A bar showing the current entry; a click drops the list of entries below it. Entries
// come from mdItems (role textX). The open list is raised above its neighbours. From the
// keyboard: Space, Enter or Alt+Down open it, the arrows move through it, Enter takes the
// entry and Escape closes it; while closed, Up and Down choose the entry before or after.
Item {
    id: root
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: root.enabled || !root.parent || !root.parent.enabled ? 1.0 : 0.2
    property ListModel mdItems: ListModel { }
    property bool isSelect: slide.isOpen
    property int defaultIndex: -1
    // What the accessibility tree calls it (the label beside it on screen).
    property string name: ""
    // The entry the keyboard is on while the list is open.
    property int keyIndex: -1
    signal listElementClicked(int index)
    signal listOpened()
    signal listClosed()

    readonly property int rowStep: 22 // rows overlap by one pixel
    // Between the texts (and the arrow) and the sides.
    readonly property int margin: 5
    // The rows are made when the list first opens, and kept: most lists of a page are
    // never opened, and their rows would cost the page's making time and memory.
    property bool rowsMade: false
    // Bumped whenever an entry's text changes, so the bar re-reads it.
    property int revision: 0

    // The width a layout gives it; it grows where its widest entry (or LARGER text, a longer
    // language) would not show whole, as the bar and the rows lay it out.
    property real baseWidth: 151
    readonly property real neededWidth: {
        var rev = root.revision // re-measure on model edits
        var widest = metrics.advanceWidth(root.noneText())
        for (var i = 0; rev >= 0 && i < root.mdItems.count; ++i)
            widest = Math.max(widest, metrics.advanceWidth(String(root.mdItems.get(i).textX)))
        return Math.ceil(widest + metrics.advanceWidth(arrow.text)) + 2 * root.margin + 4
    }
    width: Math.max(root.baseWidth, root.neededWidth)
    height: 23
    z: slide.shown ? 100 : 0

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
        root.keyIndex = root.defaultIndex >= 0 ? root.defaultIndex : 0
        slide.show()
    }
    // An entry chosen (by a click or the keyboard): the list closes and tells the page.
    function choose(index) {
        if (index < 0 || index >= root.mdItems.count)
            return
        root.setCurIndex(index)
        slide.close()
        root.listElementClicked(index)
    }
    Keys.onPressed: (event) => {
        const open = slide.isOpen || slide.opening
        const count = root.mdItems.count
        if (event.key === Qt.Key_Escape && open) {
            slide.close()
        } else if (open && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            root.keyIndex = Math.max(0, Math.min(count - 1, root.keyIndex + (event.key === Qt.Key_Up ? -1 : 1)))
        } else if (open && (event.key === Qt.Key_Home || event.key === Qt.Key_End)) {
            root.keyIndex = event.key === Qt.Key_Home ? 0 : count - 1
        } else if (open && Scene.isActivation(event)) {
            root.choose(root.keyIndex)
        } else if (!open && (Scene.isActivation(event) || event.key === Qt.Key_F4
                             || (event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)))) {
            root.toggleByKey()
        } else if (!open && (event.key === Qt.Key_Up || event.key === Qt.Key_Down) && count > 0) {
            const next = Math.max(0, Math.min(count - 1, root.defaultIndex + (event.key === Qt.Key_Up ? -1 : 1)))
            if (next !== root.defaultIndex)
                root.choose(next)
        } else {
            return
        }
        event.accepted = true
    }

    function setCurIndex(index) { root.defaultIndex = index }
    function getCurIndex() { return root.defaultIndex }
    function showList() { slide.show() }
    function closeList() { slide.close() }

    function currentText() {
        var rev = root.revision // re-evaluate on model edits
        var i = root.defaultIndex
        if (rev >= 0 && i >= 0 && i < root.mdItems.count)
            return String(root.mdItems.get(i).textX)
        return root.noneText()
    }
    function noneText() { return "【 " + Scene.str(1) + " 】" }

    Connections {
        target: root.mdItems
        function onDataChanged() { root.revision++ }
        function onCountChanged() { root.revision++ }
    }

    DropSlide {
        id: slide
        objectName: "slide"
        target: rows
        distance: dropArea.height
        duration: Scene.animation_speed * (0.1 + 0.05 * root.mdItems.count)
        easingType: Easing.OutQuad
        onOpenStarted: {
            root.rowsMade = true
            root.listOpened()
        }
        onCloseFinished: root.listClosed()
    }

    FontMetrics {
        id: metrics
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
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
        anchors.leftMargin: root.margin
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
        anchors.rightMargin: root.margin
        anchors.verticalCenter: bar.verticalCenter
        text: "▼"
        color: barMouse.containsMouse ? Scene.globalSetting_color : Scene.globalSetting_color_enable
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }
    MouseArea {
        id: barMouse
        objectName: "bar"
        anchors.fill: bar
        hoverEnabled: true
        onClicked: slide.toggle()
    }
    FocusRing { anchors.fill: bar }

    // The dropped list: clipped below the bar, its rows slide down into view.
    Item {
        id: dropArea
        objectName: "dropArea"
        y: root.height - 1
        width: root.width
        height: root.mdItems.count > 0 ? (root.mdItems.count - 1) * root.rowStep + root.height : 0
        clip: true
        visible: slide.shown

        Item {
            id: rows
            width: parent.width
            height: parent.height
            y: -height

            Repeater {
                model: root.rowsMade ? root.mdItems : null
                delegate: Item {
                    id: row
                    required property int index
                    required property string textX
                    objectName: "row" + row.index
                    readonly property bool keyed: root.activeFocus && row.index === root.keyIndex
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: row.textX
                    Accessible.checkable: true
                    Accessible.checked: row.index === root.defaultIndex
                    Accessible.onPressAction: root.choose(row.index)
                    y: row.index * root.rowStep
                    width: rows.width
                    height: root.height
                    Image {
                        asynchronous: true
                        anchors.fill: parent
                        source: Scene.source_slider
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: root.margin
                        anchors.right: parent.right
                        anchors.rightMargin: 2
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: row.textX
                        color: (rowMouse.containsMouse || row.keyed || row.index === root.defaultIndex)
                               ? Scene.globalSetting_color : Scene.globalSetting_color_enable
                        font.family: Scene.globalSetting_fontFamily
                        font.pixelSize: Scene.globalSetting_size
                        font.bold: true
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: slide.isOpen || slide.opening
                        onClicked: root.choose(row.index)
                    }
                    FocusRing { anchors.margins: 1; forced: row.keyed }
                }
            }
        }
    }
}
