pragma ComponentBehavior: Bound
import QtQuick

// Seven-step slider: seven 20-px filler cells on a 141-px track over the slider picture.
// While pressed, the cells up to the pointer fill; the release picks the step. The arrow
// keys, Home and End step it from the keyboard, as a release there would.
Item {
    id: root
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: root.enabled || !root.parent || !root.parent.enabled ? 1.0 : 0.2
    property int minIndex: 0
    property int currentIndex: 7
    signal sliderClicked(int index)
    property string name: ""
    // The value as the accessibility tree reads it.
    readonly property int value: root.currentIndex
    readonly property int minimumValue: root.minIndex
    readonly property int maximumValue: 7
    readonly property int stepSize: 1

    activeFocusOnTab: root.visible && root.enabled
    Accessible.role: Accessible.Slider
    Accessible.name: root.name
    Accessible.description: root.currentIndex + " / 7"
    Accessible.focusable: true
    Accessible.onIncreaseAction: root.stepTo(root.currentIndex + 1)
    Accessible.onDecreaseAction: root.stepTo(root.currentIndex - 1)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Right || event.key === Qt.Key_Up)
            root.stepTo(root.currentIndex + 1)
        else if (event.key === Qt.Key_Left || event.key === Qt.Key_Down)
            root.stepTo(root.currentIndex - 1)
        else if (event.key === Qt.Key_Home)
            root.stepTo(root.minIndex)
        else if (event.key === Qt.Key_End)
            root.stepTo(7)
        else
            return
        event.accepted = true
    }
    // A step chosen from the keyboard or the accessibility tree, as a release would.
    function stepTo(index) {
        const next = Math.max(root.minIndex, Math.min(7, index))
        if (next === root.currentIndex || !root.enabled)
            return
        root.currentIndex = next
        root.sliderClicked(next)
    }

    readonly property int cellWidth: 20
    readonly property int trackWidth: 141
    readonly property int trackX: 5

    width: 151
    height: 23

    // A value below the slider's lowest step shows (and is) that step: what the cells
    // show is what the slider gives.
    function setCurIndex(index) { root.currentIndex = Math.max(root.minIndex, Math.min(7, index)) }
    function getCurIndex() { return root.currentIndex }

    // The step for a pointer at track position x: 0 to 7, never below minIndex.
    function indexAt(x) {
        var pos = Math.max(0, Math.min(x, root.trackWidth - 1))
        return Math.max(root.minIndex, Math.ceil(pos / (root.trackWidth - 1) * 7))
    }

    Image {
        asynchronous: true
        anchors.fill: parent
        source: Scene.source_slider
    }
    Repeater {
        model: 7
        delegate: Image {
            id: cell
            asynchronous: true
            required property int index
            objectName: "cell" + index
            x: root.trackX + index * root.cellWidth
            y: 5
            width: root.cellWidth
            height: 13
            readonly property bool filled: mouseArea.pressed
                ? (index * root.cellWidth <= mouseArea.mouseX - root.trackX)
                : (root.currentIndex >= index + 1)
            source: filled ? Scene.sourceSliderFiller1 : Scene.sourceSliderFiller0
        }
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        onReleased: function(mouse) {
            root.currentIndex = root.indexAt(mouse.x - root.trackX)
            root.sliderClicked(root.currentIndex)
        }
    }
    FocusRing { }
}
