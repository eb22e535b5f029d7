import QtQuick
import QtTest
import "../../resources/modules/qml/common"

Item {
    id: top
    width: 400
    height: 300

    DropdownList {
        id: dd
        x: 10
        y: 10
        mdItems: ListModel {
            ListElement { textX: "SKIN 1" }
            ListElement { textX: "SKIN 2" }
            ListElement { textX: "SKIN 3" }
        }
    }
    // A list never opened: its rows are not made until it opens.
    DropdownList {
        id: fresh
        x: 200
        y: 10
        mdItems: ListModel {
            ListElement { textX: "ONE" }
            ListElement { textX: "TWO" }
        }
    }
    SignalSpy { id: openedSpy; target: dd; signalName: "listOpened" }
    SignalSpy { id: closedSpy; target: dd; signalName: "listClosed" }
    SignalSpy { id: clickedSpy; target: dd; signalName: "listElementClicked" }

    TestCase {
        name: "DropdownList"
        when: windowShown

        function slide() { return findChild(dd, "slide") }
        function settle() {
            tryVerify(function() { return !slide().opening && !slide().closing })
        }

        function init() {
            Scene.animation_speed = 800
            dd.closeList()
            settle()
            dd.setCurIndex(-1)
            openedSpy.clear()
            closedSpy.clear()
            clickedSpy.clear()
        }

        // Each row: the calls, made back to back (mid-slide), and whether the list ends open.
        // Rows are made at the first opening and kept after it closes; the bar shows the
        // entry chosen before any opening, and the rows made later mark it.
        function test_rowsMadeAtFirstOpening() {
            fresh.setCurIndex(1)
            compare(findChild(fresh, "barText").text, "TWO")
            compare(findChild(fresh, "row0"), null)
            fresh.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(findChild(fresh, "row1") !== null)
            compare(findChild(fresh, "row1").Accessible.checked, true)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            compare(fresh.getCurIndex(), 0)
            tryVerify(function() { return !findChild(fresh, "slide").shown })
            verify(findChild(fresh, "row0") !== null, "kept after closing")
        }

        function test_sequences_data() {
            return [
                { tag: "open", calls: ["show"], open: true, opened: 1, closed: 0 },
                { tag: "close while opening", calls: ["show", "close"], open: false, opened: 1, closed: 1 },
                { tag: "reopen while closing", calls: ["show", "close", "show"], open: true, opened: 2, closed: 1 },
                { tag: "show twice", calls: ["show", "show"], open: true, opened: 1, closed: 0 },
                { tag: "close when closed", calls: ["close"], open: false, opened: 0, closed: 0 },
            ]
        }
        function test_sequences(data) {
            for (var i = 0; i < data.calls.length; ++i) {
                if (data.calls[i] === "show")
                    dd.showList()
                else
                    dd.closeList()
            }
            settle()
            compare(dd.isSelect, data.open)
            compare(findChild(dd, "dropArea").visible, data.open)
            compare(openedSpy.count, data.opened)
            compare(closedSpy.count, data.closed)
        }

        function test_closeAfterFullyOpen() {
            dd.showList()
            settle()
            verify(dd.isSelect)
            dd.closeList()
            verify(dd.isSelect) // still true until the closing slide ends
            settle()
            verify(!dd.isSelect)
            compare(closedSpy.count, 1)
        }

        function test_chooseRow() {
            mouseClick(dd, 20, 10)
            tryCompare(dd, "isSelect", true)
            // Rows step 22 px below the bar, which overlaps the first row by a pixel.
            mouseClick(dd, 20, dd.height - 1 + 2 * 22 + 10)
            compare(clickedSpy.count, 1)
            compare(clickedSpy.signalArguments[0][0], 2)
            compare(dd.getCurIndex(), 2)
            settle()
            verify(!dd.isSelect)
        }

        function test_clickTogglesBar() {
            mouseClick(dd, 20, 10)
            settle()
            verify(dd.isSelect)
            mouseClick(dd, 20, 10)
            settle()
            verify(!dd.isSelect)
            compare(clickedSpy.count, 0)
        }

        function test_barText() {
            Scene.globalSetting_stringList = ["Arial", "OPTIONS"]
            compare(findChild(dd, "barText").text, "【 OPTIONS 】")
            dd.setCurIndex(1)
            compare(findChild(dd, "barText").text, "SKIN 2")
            dd.mdItems.setProperty(1, "textX", "HAUT 2")
            compare(findChild(dd, "barText").text, "HAUT 2")
            dd.setCurIndex(7) // out of range shows the prompt
            compare(findChild(dd, "barText").text, "【 OPTIONS 】")
        }

        function test_openListIsRaised() {
            compare(dd.z, 0)
            dd.showList()
            verify(dd.z > 0)
            settle()
            verify(dd.z > 0)
        }
    }
}
