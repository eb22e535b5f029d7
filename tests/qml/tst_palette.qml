import QtQuick
import QtTest
import "../../resources/modules/qml/common"

Item {
    width: 400
    height: 200

    Palette { id: palette; x: 10; y: 10 }
    Item { id: away; x: 300; y: 150; width: 10; height: 10; activeFocusOnTab: true }
    SignalSpy { id: setSpy; target: palette; signalName: "colorSet" }

    TestCase {
        name: "Palette"
        when: windowShown

        function input(name) { return findChild(palette, name).input }
        function inputs() { return [input("inputR").text, input("inputG").text, input("inputB").text] }
        function emitted(i) { return Array.prototype.slice.call(setSpy.signalArguments[i]) }
        function rgb() { return [palette.r, palette.g, palette.b] }
        function typeInto(name, keys) {
            var field = input(name)
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < keys.length; ++i)
                keyClick(keys.charAt(i))
        }

        function init() {
            away.forceActiveFocus()
            palette.setRGB(0, 10, 20, 30)
            setSpy.clear()
        }

        // Positions along the 96-px bar for rates (position / 95 / 0.125) in every level.
        function test_levels_data() {
            return [
                { tag: "level 0 start", rate: 0, rgb: [0, 0, 0] },
                { tag: "level 0", rate: 0.5, rgb: [128, 0, 0] },
                { tag: "level 1", rate: 1.25, rgb: [255, 64, 0] },
                { tag: "level 2", rate: 2.5, rgb: [127, 255, 0] },
                { tag: "level 3", rate: 3.75, rgb: [0, 255, 191] },
                { tag: "level 4", rate: 4.5, rgb: [0, 127, 255] },
                { tag: "level 5", rate: 5.25, rgb: [64, 0, 255] },
                { tag: "level 6", rate: 6.5, rgb: [255, 128, 255] },
                { tag: "level 7 start is white", rate: 7, rgb: [255, 255, 255] },
                { tag: "level 7", rate: 7.5, rgb: [127, 127, 127] },
                { tag: "level 8 is black", rate: 8, rgb: [0, 0, 0] },
            ]
        }
        function test_levels(data) {
            compare(palette.colorAt(data.rate * 0.125 * 95), data.rgb)
        }

        // Presses on the bar itself, at whole pixels.
        function test_pick_data() {
            return [
                { tag: "very bottom is black", x: 95, rgb: [0, 0, 0] },
                { tag: "red", x: 12, rgb: [255, 3, 0] },
                { tag: "just past cyan", x: 48, rgb: [0, 244, 255] },
            ]
        }
        function test_pick(data) {
            mousePress(findChild(palette, "bar"), data.x, 6)
            mouseRelease(findChild(palette, "bar"), data.x, 6)
            compare(rgb(), data.rgb)
            compare(inputs(), data.rgb.map(String))
            compare(setSpy.count, 1)
            compare(emitted(0), [1].concat(data.rgb))
        }

        // Typing is refused where the number would pass 255 or exceed three digits.
        function test_inputNeverAbove255_data() {
            return [
                { tag: "256 refused at the 6", keys: "256", shown: "25" },
                { tag: "300 refused at the second 0", keys: "300", shown: "30" },
                { tag: "999", keys: "999", shown: "99" },
                { tag: "255 accepted", keys: "255", shown: "255" },
                { tag: "four digits", keys: "1234", shown: "123" },
                { tag: "letters refused", keys: "a7b", shown: "7" },
            ]
        }
        function test_inputNeverAbove255(data) {
            typeInto("inputG", data.keys)
            compare(input("inputG").text, data.shown)
            keyClick(Qt.Key_Return)
            compare(palette.g, parseInt(data.shown, 10))
            verify(palette.g <= 255)
        }

        function test_enterCommits() {
            typeInto("inputR", "200")
            compare(setSpy.count, 0) // nothing taken while typing
            keyClick(Qt.Key_Enter)
            compare(rgb(), [200, 20, 30])
            compare(setSpy.count, 1)
            compare(emitted(0), [2, 200, 20, 30])
        }

        function test_focusLossCommits() {
            typeInto("inputB", "77")
            away.forceActiveFocus()
            compare(rgb(), [10, 20, 77])
            compare(emitted(0), [2, 10, 20, 77])
        }

        function test_emptyInputShowsValueAgain() {
            typeInto("inputR", "")
            away.forceActiveFocus()
            compare(input("inputR").text, "10")
            compare(rgb(), [10, 20, 30])
            compare(setSpy.count, 0)
        }

        function test_endEditingCommits() {
            typeInto("inputG", "5")
            palette.endEditing()
            compare(rgb(), [10, 5, 30])
            verify(!input("inputG").activeFocus)
        }

        // The inputs follow every source but their own.
        function test_sources_data() {
            return [
                { tag: "other", source: 0, inputsFollow: true },
                { tag: "bar", source: 1, inputsFollow: true },
                { tag: "inputs", source: 2, inputsFollow: false },
                { tag: "swatch", source: 3, inputsFollow: true },
            ]
        }
        function test_sources(data) {
            palette.setRGB(data.source, 1, 2, 3)
            compare(rgb(), [1, 2, 3])
            compare(inputs(), data.inputsFollow ? ["1", "2", "3"] : ["10", "20", "30"])
            compare(emitted(0), [data.source, 1, 2, 3])
        }

        function test_outOfRangeValuesAreClamped() {
            palette.setRGB(0, 300, -5, 12.6)
            compare(rgb(), [255, 0, 13])
            compare(inputs(), ["255", "0", "13"])
        }
    }
}
