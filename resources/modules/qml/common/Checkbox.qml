import QtQuick

// Check box picture with a bold label to its right.
Item {
    id: root
    property bool isSelect: false
    property string chkStr: ""
    signal clicked(bool select)
    width: box.width + 5 + label.implicitWidth
    height: Math.max(box.height, label.implicitHeight)

    Image { id: box; source: root.isSelect ? Scene.source_checkbox_1 : Scene.source_checkbox_0 }
    Text { id: label; x: box.width + 5; text: root.chkStr }
}
