pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// Seven palette swatches and a LOOP box (index 7) of the lighting pages. The selected
// swatch is marked by a bar under it, the hovered one is framed. One Tab stop: the Left
// and Right keys choose the swatch beside (LOOP after the seventh), as a click would.
Item {
    id: strip
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: strip.enabled || !strip.parent || !strip.parent.enabled ? 1.0 : 0.2
    property var colors: [[255, 0, 0], [0, 255, 0], [255, 255, 0], [0, 0, 255],
        [0, 255, 255], [255, 0, 255], [255, 255, 255]]
    property int currentIndex: 6
    signal swatchClicked(int index)
    property string name: Scene.text(35, "COLOR")

    activeFocusOnTab: strip.visible && strip.enabled
    Accessible.role: Accessible.Grouping
    Accessible.name: strip.name
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Up)
            strip.choose(Math.max(0, strip.currentIndex - 1))
        else if (event.key === Qt.Key_Right || event.key === Qt.Key_Down)
            strip.choose(Math.min(7, strip.currentIndex + 1))
        else if (event.key === Qt.Key_Home)
            strip.choose(0)
        else if (event.key === Qt.Key_End)
            strip.choose(7)
        else
            return
        event.accepted = true
    }
    // A swatch (0..6) or LOOP (7) chosen, as a click would.
    function choose(index) {
        if (!strip.enabled || index === strip.currentIndex)
            return
        strip.currentIndex = index
        strip.swatchClicked(index)
    }
    // "#RRGGBB" of swatch i, for its name.
    function hex(rgb) {
        let out = "#"
        for (let i = 0; i < 3; ++i)
            out += ("0" + Math.max(0, Math.min(255, Number(rgb[i]) || 0)).toString(16).toUpperCase()).slice(-2)
        return out
    }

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
                Accessible.role: Accessible.RadioButton
                Accessible.name: Scene.format(Scene.text(249, "COLOR %1"), [cell.index + 1]) + ", " + strip.hex(cell.rgb)
                Accessible.checkable: true
                Accessible.checked: strip.currentIndex === cell.index
                Accessible.onPressAction: {
                    strip.currentIndex = cell.index
                    strip.swatchClicked(cell.index)
                }
                FocusRing { anchors.margins: -2; forced: strip.activeFocus && strip.currentIndex === cell.index }
                Rectangle {
                    width: 19
                    height: 31
                    color: Qt.rgba(cell.rgb[0] / 255, cell.rgb[1] / 255, cell.rgb[2] / 255, 1)
                    border.width: hover.containsMouse ? 1 : 0
                    border.color: Scene.globalSetting_color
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
        objectName: "loopBox"
        FocusRing { forced: strip.activeFocus && strip.currentIndex === 7 }
        x: cells.width + 8
        y: 8
        chkStr: Scene.str(2)
        radio: true
        tabStop: false
        isSelect: strip.currentIndex === 7
        onClicked: {
            // The box selects LOOP; clicking it again keeps LOOP selected.
            strip.currentIndex = 7
            strip.swatchClicked(7)
        }
    }
}
