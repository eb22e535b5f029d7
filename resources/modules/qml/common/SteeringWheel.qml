pragma ComponentBehavior: Bound
import QtQuick

// A 3 x 3 cross of 21-px cells: centre 0, right 1 ("►"), left 2 ("◄"), up 3, down 4.
// Only right and left can be chosen; the chosen or hovered one shows the filled picture.
// From the keyboard the Left and Right keys choose.
Item {
    id: root
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: root.enabled || !root.parent || !root.parent.enabled ? 1.0 : 0.2
    property int currentIndex: 1
    property int textSize: 12
    property color textColor: "#000000"
    signal wheelClicked(int index)
    property string name: ""

    activeFocusOnTab: root.visible && root.enabled
    Accessible.role: Accessible.Grouping
    Accessible.name: root.name
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left)
            root.choose(2)
        else if (event.key === Qt.Key_Right)
            root.choose(1)
        else
            return
        event.accepted = true
    }
    // A cell chosen (by a click, the keyboard or the accessibility tree).
    function choose(cell) {
        if (!root.enabled)
            return
        root.currentIndex = cell
        root.wheelClicked(cell)
    }

    width: 61
    height: 61

    function setCurIndex(index) { root.currentIndex = index }
    function getCurIndex() { return root.currentIndex }

    Repeater {
        // cell number, its column and row in the cross, label, whether it can be chosen
        model: [
            { cell: 0, col: 1, row: 1, label: "", active: false },
            { cell: 1, col: 2, row: 1, label: "►", active: true, tip: 52, tipDefault: "RIGHT" },
            { cell: 2, col: 0, row: 1, label: "◄", active: true, tip: 51, tipDefault: "LEFT" },
            { cell: 3, col: 1, row: 0, label: "", active: false },
            { cell: 4, col: 1, row: 2, label: "", active: false }
        ]
        delegate: Item {
            id: cell
            required property var modelData
            objectName: "cell" + modelData.cell
            x: modelData.col * 20
            y: modelData.row * 20
            width: 21
            height: 21
            Accessible.role: cell.modelData.active ? Accessible.RadioButton : Accessible.NoRole
            Accessible.name: cell.modelData.active ? Scene.text(cell.modelData.tip, cell.modelData.tipDefault) : ""
            Accessible.ignored: !cell.modelData.active
            Accessible.checkable: cell.modelData.active
            Accessible.checked: root.currentIndex === cell.modelData.cell
            Accessible.onPressAction: if (cell.modelData.active) root.choose(cell.modelData.cell)
            Accessible.onToggleAction: if (cell.modelData.active) root.choose(cell.modelData.cell)
            FocusRing {
                anchors.margins: -1
                forced: root.activeFocus && root.currentIndex === cell.modelData.cell
            }
            Image {
                asynchronous: true
                anchors.fill: parent
                source: (cell.modelData.active
                         && (root.currentIndex === cell.modelData.cell || cellMouse.containsMouse))
                        ? Scene.sourceSliderFiller1 : Scene.sourceSliderFiller0
                opacity: cell.modelData.active ? 1.0 : 0.5
            }
            Text {
                anchors.centerIn: parent
                text: cell.modelData.label
                color: root.textColor
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.fontSize(root.textSize)
                font.bold: true
            }
            MouseArea {
                id: cellMouse
                anchors.fill: parent
                hoverEnabled: cell.modelData.active
                enabled: cell.modelData.active
                // The arrows name their direction in a tool tip.
                onContainsMouseChanged: {
                    if (cellMouse.containsMouse)
                        Scene.showTip(cell, Scene.text(cell.modelData.tip, cell.modelData.tipDefault))
                    else
                        Scene.hideTip(cell)
                }
                onClicked: root.choose(cell.modelData.cell)
            }
        }
    }
}
