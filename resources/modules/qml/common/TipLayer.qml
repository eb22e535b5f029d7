import QtQuick

// Tool tips of the scene's icon-only buttons: a small label in the skin's colours that
// shows below the button (above it at the bottom of the window) a moment after the pointer
// or the keyboard focus came onto it (Scene.showTip). It lies wholly inside the window, and
// goes when its button hides or goes, when a prompt opens, and on Escape (dismiss).
Item {
    id: root
    anchors.fill: parent
    z: 97

    property Item owner: null
    property string tip: ""
    // Placed and waiting for nothing but its button to stay visible.
    property bool placed: false
    readonly property bool shown: tipBox.visible
    readonly property string shownText: tipText.text
    property int delay: 500
    // Room kept between the tip and the window's edges.
    readonly property int margin: 2

    Component.onCompleted: Scene.tipHost = root
    Component.onDestruction: if (Scene.tipHost === root) Scene.tipHost = null

    function showFor(item, text) {
        root.placed = false
        root.owner = item
        root.tip = String(text)
        if (root.tip !== "")
            timer.restart()
        else
            timer.stop()
    }
    function hideFor(item) {
        if (root.owner !== item)
            return
        root.dismiss()
    }
    // No tip until a button asks again.
    function dismiss() {
        timer.stop()
        root.placed = false
        root.owner = null
    }
    function place() {
        const item = root.owner
        if (!item || !item.visible || Scene.promptOpen)
            return
        // The text first: the box's size follows it, and the position follows the size.
        tipText.text = root.tip
        const below = item.mapToItem(root, item.width / 2, item.height + 6)
        const left = below.x - tipBox.width / 2
        tipBox.x = Math.max(root.margin, Math.min(root.width - tipBox.width - root.margin, left))
        const above = item.mapToItem(root, 0, 0).y - tipBox.height - 6
        const y = below.y + tipBox.height > root.height - root.margin ? above : below.y
        tipBox.y = Math.max(root.margin, Math.min(root.height - tipBox.height - root.margin, y))
        root.placed = true
    }

    Timer {
        id: timer
        interval: root.delay
        onTriggered: root.place()
    }
    Connections {
        target: Scene
        function onPromptOpenChanged() {
            if (Scene.promptOpen)
                root.dismiss()
        }
    }

    // A button that hides takes its tip with it for good: it does not come back with the
    // button unless the button asks again.
    Connections {
        target: root.owner
        function onVisibleChanged() {
            if (root.owner !== null && !root.owner.visible)
                root.dismiss()
        }
    }

    Rectangle {
        id: tipBox
        objectName: "tipBox"
        // Item.visible is the effective one: a button on a page that slid away or in a panel
        // that closed takes its tip with it.
        visible: root.placed && root.owner !== null && root.owner.visible
        width: tipText.implicitWidth + 14
        height: tipText.implicitHeight + 8
        radius: 2
        color: Scene.panelColor
        border.width: 1
        border.color: Scene.accentColor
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
