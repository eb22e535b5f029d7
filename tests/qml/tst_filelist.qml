import QtQuick
import QtTest
import "../../resources/modules/qml/common"

Item {
    width: 400
    height: 400

    ListModel { id: files }
    FileList { id: list; x: 10; y: 10; mdItems: files }
    Rectangle {
        id: elsewhere
        x: 200
        y: 10
        width: 50
        height: 50
        activeFocusOnTab: true
    }
    SignalSpy { id: clickSpy; target: list; signalName: "listElementClicked" }
    SignalSpy { id: rightSpy; target: list; signalName: "listElementRightBtnClicked" }
    SignalSpy { id: renamedSpy; target: list; signalName: "editFileName_completed" }
    SignalSpy { id: startSpy; target: list; signalName: "editFileName_start" }
    SignalSpy { id: stopSpy; target: list; signalName: "editFileName_stop" }

    TestCase {
        name: "FileList"
        when: windowShown

        function fill(n) {
            files.clear()
            for (var i = 0; i < n; ++i)
                files.append({ textX: "macro" + i, textR: String(i) })
        }
        function rowPoint(i) { return { x: 20, y: i * 20 + 10 } }
        function editor() { return findChild(list, "nameEditor") }

        function init() {
            fill(4)
            list.lvItems.currentIndex = -1
            list.stopEditFileName()
            clickSpy.clear()
            rightSpy.clear()
            renamedSpy.clear()
            startSpy.clear()
            stopSpy.clear()
        }

        function test_nothingSelectedAtFirst() {
            compare(list.lvItems.currentIndex, -1)
        }

        // Each click in order, with the current index it reports.
        function test_clicks_data() {
            return [
                { tag: "select", rows: [1], reported: [1] },
                { tag: "select other", rows: [1, 2], reported: [1, 2] },
                { tag: "deselect", rows: [2, 2], reported: [2, -1] },
                { tag: "reselect", rows: [0, 0, 0], reported: [0, -1, 0] },
            ]
        }
        function test_clicks(data) {
            for (var i = 0; i < data.rows.length; ++i) {
                var p = rowPoint(data.rows[i])
                mouseClick(list, p.x, p.y)
            }
            compare(clickSpy.count, data.reported.length)
            for (var j = 0; j < data.reported.length; ++j)
                compare(clickSpy.signalArguments[j][0], data.reported[j])
            compare(list.lvItems.currentIndex, data.reported[data.reported.length - 1])
        }

        function test_rightClick() {
            var p = rowPoint(3)
            mouseClick(list, p.x, p.y, Qt.RightButton)
            compare(rightSpy.count, 1)
            compare(rightSpy.signalArguments[0][0], 3)
            compare(clickSpy.count, 0)
            compare(list.lvItems.currentIndex, -1)
        }

        function test_emptiedModelDeselects() {
            var p = rowPoint(2)
            mouseClick(list, p.x, p.y)
            compare(list.lvItems.currentIndex, 2)
            files.clear()
            compare(list.lvItems.currentIndex, -1)
            fill(3)
            compare(list.lvItems.currentIndex, -1)
        }

        function test_scrollBarOnlyWhenRowsOverflow() {
            fill(5)
            verify(!findChild(list, "scrollBar").visible)
            fill(30)
            tryVerify(function() { return findChild(list, "scrollBar").visible })
        }

        function test_scrollBarDrag() {
            fill(30)
            var view = list.lvItems
            tryVerify(function() { return findChild(list, "scrollBar").visible })
            var bar = findChild(list, "scrollBar")
            compare(view.contentY - view.originY, 0)
            mouseDrag(bar, 2, 5, 0, list.height) // far past the bottom: stops at the end
            compare(view.contentY - view.originY, view.contentHeight - view.height)
            mouseDrag(bar, 2, 5, 0, -list.height)
            compare(view.contentY - view.originY, 0)
        }

        function test_renameWithEnter_data() {
            return [ { tag: "Return", key: Qt.Key_Return }, { tag: "Enter", key: Qt.Key_Enter } ]
        }
        function test_renameWithEnter(data) {
            list.editFileName(1)
            compare(startSpy.count, 1)
            compare(startSpy.signalArguments[0][0], 1)
            var ed = editor()
            verify(ed)
            tryVerify(function() { return ed.activeFocus })
            compare(ed.selectedText, "macro1") // all selected: typing replaces the name
            keyClick(Qt.Key_N)
            keyClick(Qt.Key_E)
            keyClick(Qt.Key_W)
            keyClick(data.key)
            compare(files.get(1).textX, "new")
            compare(renamedSpy.count, 1)
            compare(renamedSpy.signalArguments[0][0], "macro1")
            compare(renamedSpy.signalArguments[0][1], "new")
            compare(stopSpy.count, 1)
            verify(!editor())
        }

        function test_focusLossRenamesNothing() {
            list.editFileName(2)
            var ed = editor()
            tryVerify(function() { return ed.activeFocus })
            keyClick(Qt.Key_X)
            elsewhere.forceActiveFocus()
            compare(files.get(2).textX, "macro2")
            compare(renamedSpy.count, 0)
            compare(stopSpy.count, 1)
            verify(!editor())
        }

        function test_emptyNameRenamesNothing() {
            list.editFileName(0)
            var ed = editor()
            tryVerify(function() { return ed.activeFocus })
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Return)
            compare(files.get(0).textX, "macro0")
            compare(renamedSpy.count, 0)
        }

        // A row holds a name editor only while it is renamed (an editor in every row would
        // cost each list a text field per row).
        function test_editorOnlyWhileRenaming() {
            var view = list.lvItems
            var editors = function() {
                var n = 0
                for (var i = 0; i < view.count; ++i) {
                    var row = view.itemAtIndex(i)
                    for (var j = 0; row && j < row.children.length; ++j) {
                        if (typeof row.children[j].cursorPosition === "number")
                            ++n
                    }
                }
                return n
            }
            verify(view.count > 1)
            compare(editors(), 0)
            list.editFileName(1)
            compare(editors(), 1)
            list.stopEditFileName()
            tryVerify(function() { return editors() === 0 }, 1000, "the editor is dropped")
        }

        function test_stopEditFileName() {
            list.editFileName(0)
            verify(editor())
            list.stopEditFileName()
            verify(!editor())
            compare(files.get(0).textX, "macro0")
            compare(renamedSpy.count, 0)
            compare(stopSpy.count, 1)
        }
    }
}
