import QtQuick
import QtTest
import "../../resources/modules/qml/common"

Item {
    width: 400
    height: 300

    QtObject {
        id: mock
        property var sounds: []
        function playMedia_Index(i) { var s = sounds; s.push(i); sounds = s }
    }

    Button_2state { id: button; x: 10; y: 10; width: 30; height: 30; source0: "file:b0.png"; source1: "file:b1.png" }
    Checkbox { id: box; x: 10; y: 60; chkStr: "NORMAL" }
    FileListButton {
        id: fileButton
        x: 100
        y: 10
        mdItems: ListModel {
            ListElement { textX: "one"; textR: "" }
            ListElement { textX: "two"; textR: "" }
        }
    }
    FileListButton {
        id: fresh
        x: 260
        y: 10
        mdItems: ListModel {
            ListElement { textX: "one"; textR: "" }
            ListElement { textX: "two"; textR: "" }
            ListElement { textX: "three"; textR: "" }
        }
    }
    Item { id: away; x: 380; y: 280; width: 10; height: 10 }
    SignalSpy { id: buttonSpy; target: button; signalName: "clicked" }
    SignalSpy { id: boxSpy; target: box; signalName: "clicked" }
    SignalSpy { id: fileClickSpy; target: fileButton; signalName: "listElementClicked" }

    TestCase {
        name: "Buttons"
        when: windowShown

        function init() {
            Scene.animation_speed = 10
            mock.sounds = []
            buttonSpy.clear()
            boxSpy.clear()
            fileClickSpy.clear()
            box.isSelect = false
            button.enabled = true
            box.enabled = true
            mouseMove(away, 1, 1)
        }
        function cleanup() { Scene.ui_View = null }

        // Clicks work without the program's view (as here) and play sound 4 with it.
        function test_clickSound_data() {
            return [ { tag: "no view", view: false, sounds: [] },
                     { tag: "with view", view: true, sounds: [4, 4] } ]
        }
        function test_clickSound(data) {
            Scene.ui_View = data.view ? mock : null
            mouseClick(button, 5, 5)
            mouseClick(box, 5, 5)
            compare(buttonSpy.count, 1)
            compare(boxSpy.count, 1)
            compare(mock.sounds, data.sounds)
        }

        function test_buttonPictures() {
            var img = button.children[0]
            compare(String(img.source), "file:b0.png")
            mouseMove(button, 5, 5)
            compare(String(img.source), "file:b1.png")
            compare(img.opacity, 1.0)
            mousePress(button, 5, 5)
            compare(img.opacity, 0.2)
            mouseRelease(button, 5, 5)
            button.enabled = false
            compare(String(img.source), "file:b0.png")
            compare(img.opacity, 0.2)
        }

        function test_checkboxToggles() {
            mouseClick(box, 5, 5)
            verify(box.isSelect)
            mouseClick(box, 5, 5)
            verify(!box.isSelect)
            compare(boxSpy.count, 2)
            compare(boxSpy.signalArguments[0][0], true)
            compare(boxSpy.signalArguments[1][0], false)
            box.enabled = false
            compare(box.opacity, 0.2)
        }

        function test_fileListButtonAsksForEntriesFirst() {
            var order = []
            var onUpdate = function() { order.push("update") }
            var onOpened = function() { order.push("opened") }
            fileButton.requestToUpdateList.connect(onUpdate)
            fileButton.listOpened.connect(onOpened)
            fileButton.showList()
            fileButton.requestToUpdateList.disconnect(onUpdate)
            fileButton.listOpened.disconnect(onOpened)
            compare(order, ["update", "opened"])
            tryCompare(fileButton, "isSelect", true)
            fileButton.closeList()
            tryCompare(fileButton, "isSelect", false)
        }

        function test_fileListButtonChoose() {
            fileButton.showList()
            tryCompare(fileButton, "isSelect", true)
            // The list drops below the 23-px bar; the second 20-px row.
            mouseClick(fileButton, 20, 23 + 30)
            compare(fileClickSpy.count, 1)
            compare(fileClickSpy.signalArguments[0][0], 1)
            compare(fileButton.getCurIndex(), 1)
            tryCompare(fileButton, "isSelect", false)
            compare(findChild(fileButton, "barText").text, "two")
        }

        // The rows are made at the first opening; an entry chosen before shows in the bar
        // and is the marked row once they exist.
        function test_fileListButtonRowsMadeAtFirstOpening() {
            var view = findChild(fresh, "fileList").lvItems
            fresh.setCurIndex(1)
            compare(fresh.getCurIndex(), 1)
            compare(findChild(fresh, "barText").text, "two")
            compare(view.count, 0)
            fresh.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(fresh, "isSelect", true)
            compare(view.count, 3)
            compare(view.currentIndex, 1)
            verify(view.itemAtIndex(1).Accessible.selected)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(fresh.getCurIndex(), 2)
            compare(findChild(fresh, "barText").text, "three")
            tryCompare(fresh, "isSelect", false)
            compare(view.count, 3, "kept after closing")
        }
    }
}
