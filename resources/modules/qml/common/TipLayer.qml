import QtQuick

// Tool tips of the scene's icon-only buttons: a small label in the scene's colours that
// shows below the button a moment after the pointer came onto it (Scene.showTip).
Item {
    id: root
    anchors.fill: parent
    z: 97

    property var owner: null
    property string tip: ""
    readonly property bool shown: tipBox.visible
    readonly property string shownText: tipText.text
    property int delay: 500

    Component.onCompleted: Scene.tipHost = root
    Component.onDestruction: if (Scene.tipHost === root) Scene.tipHost = null

    function showFor(item, text) {
        root.owner = item
        root.tip = String(text)
        tipBox.visible = false
        if (root.tip !== "")
            timer.restart()
    }
    function hideFor(item) {
        if (root.owner !== item)
            return
        timer.stop()
        tipBox.visible = false
        root.owner = null
    }
    function place() {
        const item = root.owner
        if (!item || !item.visible)
            return
        const below = item.mapToItem(root, item.width / 2, item.height + 6)
        tipBox.x = Math.max(2, Math.min(root.width - tipBox.width - 2, below.x - tipBox.width / 2))
        tipBox.y = below.y + tipBox.height > root.height - 2
                   ? item.mapToItem(root, 0, 0).y - tipBox.height - 6 : below.y
        tipText.text = root.tip
        tipBox.visible = true
    }

    Timer {
        id: timer
        interval: root.delay
        onTriggered: root.place()
    }

    Rectangle {
        id: tipBox
        objectName: "tipBox"
        visible: false
        width: tipText.implicitWidth + 14
        height: tipText.implicitHeight + 8
        radius: 2
        color: "#E8080C10"
        border.width: 1
        border.color: Scene.globalSetting_color
        Accessible.role: Accessible.ToolTip
        Accessible.name: tipText.text
        Text {
            id: tipText
            objectName: "tipText"
            anchors.centerIn: parent
            color: Scene.globalSetting_color
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            font.bold: true
        }
    }
}
