pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// Seven palette swatches and a LOOP box (index 7) of the lighting pages. The selected
// swatch is marked by a bar under it, the hovered one is framed.
Item {
    id: strip
    property var colors: [[255, 0, 0], [0, 255, 0], [255, 255, 0], [0, 0, 255],
        [0, 255, 255], [255, 0, 255], [255, 255, 255]]
    property int currentIndex: 6
    signal swatchClicked(int index)

    width: loopBox.x + loopBox.width
    height: 36

    function setCurIndex(index) { strip.currentIndex = index }
    function getCurIndex() { return strip.currentIndex }

    Row {
        id: cells
        spacing: 2
        Repeater {
            model: 7
            Item {
                id: cell
                required property int index
                width: 19
                height: 36
                readonly property var rgb: strip.colors[cell.index] || [0, 0, 0]
                Rectangle {
                    width: 19
                    height: 31
                    color: Qt.rgba(cell.rgb[0] / 255, cell.rgb[1] / 255, cell.rgb[2] / 255, 1)
                    border.width: hover.containsMouse ? 1 : 0
                    border.color: Scene.globalSetting_color
                    opacity: strip.enabled ? 1.0 : 0.3
                }
                Rectangle {
                    y: 33
                    width: 19
                    height: 3
                    visible: strip.currentIndex === cell.index
                    color: Scene.globalSetting_color
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        strip.currentIndex = cell.index
                        strip.swatchClicked(cell.index)
                    }
                }
            }
        }
    }
    Checkbox {
        id: loopBox
        x: cells.width + 8
        y: 8
        chkStr: Scene.str(2)
        isSelect: strip.currentIndex === 7
        onClicked: {
            // The box selects LOOP; clicking it again keeps LOOP selected.
            strip.currentIndex = 7
            loopBox.isSelect = true
            strip.swatchClicked(7)
        }
    }
}
