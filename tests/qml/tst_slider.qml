import QtQuick
import QtTest
import "../../resources/modules/qml/common"

Item {
    width: 400
    height: 200

    Slider { id: slider; x: 20; y: 20 }
    SteeringWheel { id: wheel; x: 20; y: 80 }
    // A container that dims itself when disabled, as the keyboard frame does.
    Item {
        id: panel
        x: 200
        y: 20
        width: 200
        height: 160
        opacity: panel.enabled ? 1.0 : 0.2
        Slider { id: inner }
        SteeringWheel { id: innerWheel; y: 40 }
        DropdownList { id: innerList; y: 110 }
    }
    SignalSpy { id: sliderSpy; target: slider; signalName: "sliderClicked" }
    SignalSpy { id: wheelSpy; target: wheel; signalName: "wheelClicked" }

    TestCase {
        name: "Slider"
        when: windowShown

        function init() {
            slider.minIndex = 0
            slider.setCurIndex(7)
            sliderSpy.clear()
            wheel.setCurIndex(1)
            wheelSpy.clear()
        }

        // Disabled, a control dims as a whole; inside a disabled container that dims
        // itself, the container's dimming is all (not dimmed twice).
        function test_disabledDimsOnce_data() {
            return [
                { tag: "slider", control: () => inner },
                { tag: "steering wheel", control: () => innerWheel },
                { tag: "drop-down list", control: () => innerList },
            ]
        }
        function test_disabledDimsOnce(data) {
            const control = data.control()
            compare(control.opacity, 1.0)
            control.enabled = false
            compare(control.opacity, 0.2)
            control.enabled = true
            panel.enabled = false
            verify(!control.enabled)
            compare(control.opacity, 1.0)
            panel.enabled = true
            compare(control.opacity, 1.0)
        }

        // x is the pointer position relative to the slider; its 141-px track starts at 5.
        function test_release_data() {
            return [
                { tag: "far left", x: 0, min: 0, expected: 0 },
                { tag: "track start", x: 5, min: 0, expected: 0 },
                { tag: "first pixel of track", x: 6, min: 0, expected: 1 },
                { tag: "middle", x: 5 + 70, min: 0, expected: 4 },
                { tag: "one cell in", x: 5 + 20, min: 0, expected: 1 },
                { tag: "just past one cell", x: 5 + 21, min: 0, expected: 2 },
                { tag: "far right", x: 150, min: 0, expected: 7 },
                { tag: "far left, minimum raised", x: 0, min: 1, expected: 1 },
                { tag: "far right, minimum raised", x: 150, min: 1, expected: 7 },
            ]
        }
        function test_release(data) {
            slider.minIndex = data.min
            slider.setCurIndex(3)
            mouseClick(slider, data.x, 10)
            compare(slider.getCurIndex(), data.expected)
            compare(sliderSpy.count, 1)
            compare(sliderSpy.signalArguments[0][0], data.expected)
        }

        // The value is taken where the button comes up, not where it went down.
        function test_dragThenRelease() {
            mousePress(slider, 140, 10)
            mouseMove(slider, 40, 10)
            compare(sliderSpy.count, 0)
            mouseRelease(slider, 40, 10)
            compare(slider.getCurIndex(), 2)
            compare(sliderSpy.count, 1)
        }

        function filledCells() {
            var out = []
            for (var i = 0; i < 7; ++i)
                out.push(String(findChild(slider, "cell" + i).source) === Scene.sourceSliderFiller1)
            return out
        }

        // Cells show the value; while pressed they follow the pointer instead.
        function test_cellsFill() {
            slider.setCurIndex(2)
            compare(filledCells(), [true, true, false, false, false, false, false])
            mousePress(slider, 5 + 45, 10) // left edges 0, 20, 40 are at or left of 45
            compare(filledCells(), [true, true, true, false, false, false, false])
            mouseMove(slider, 5 + 120, 10)
            compare(filledCells(), [true, true, true, true, true, true, true])
            mouseRelease(slider, 5 + 120, 10)
            compare(slider.getCurIndex(), 6)
            compare(filledCells(), [true, true, true, true, true, true, false])
        }

        function test_wheel_data() {
            return [
                { tag: "left", cell: "cell2", expected: 2, signals: 1 },
                { tag: "right", cell: "cell1", expected: 1, signals: 1 },
                { tag: "centre is inert", cell: "cell0", expected: 1, signals: 0 },
                { tag: "upper is inert", cell: "cell3", expected: 1, signals: 0 },
                { tag: "lower is inert", cell: "cell4", expected: 1, signals: 0 },
            ]
        }
        function test_wheel(data) {
            mouseClick(findChild(wheel, data.cell))
            compare(wheel.getCurIndex(), data.expected)
            compare(wheelSpy.count, data.signals)
            if (data.signals > 0)
                compare(wheelSpy.signalArguments[0][0], data.expected)
        }
    }
}
