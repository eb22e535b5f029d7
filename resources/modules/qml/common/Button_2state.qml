import QtQuick

// Picture button: source1 while hovered, source0 otherwise; dimmed while pressed or
// disabled. A click plays the click sound. An icon-only button names itself in a tool
// tip (tip). Enter and Space press it too; it takes the focus on Tab and shows its tool
// tip then.
Item {
    id: root
    property string source0: ""
    property string source1: ""
    property string tip: ""
    // The name the accessibility tree gives it (the tool tip unless set).
    property string name: root.tip
    property string description: ""
    property alias mouse: mouseArea
    // Set when the user of the button handles Enter and Space itself.
    property bool ownKeys: false
    signal clicked()

    implicitWidth: img.implicitWidth
    implicitHeight: img.implicitHeight

    activeFocusOnTab: root.visible && root.enabled
    Accessible.role: Accessible.Button
    Accessible.name: root.name
    Accessible.description: root.description
    Accessible.focusable: true
    Accessible.onPressAction: root.activate()
    Keys.onPressed: (event) => {
        if (!root.ownKeys && Scene.isActivation(event)) {
            event.accepted = true
            root.activate()
        }
    }
    onActiveFocusChanged: {
        if (root.tip === "")
            return
        if (root.activeFocus && Scene.keyboardUsed)
            Scene.showTip(root, root.tip)
        else if (!root.activeFocus && !mouseArea.containsMouse)
            Scene.hideTip(root)
    }

    // What a click does: the click sound, then clicked.
    function activate() {
        if (!root.enabled || !root.visible)
            return
        Scene.hideTip(root)
        if (Scene.ui_View)
            Scene.ui_View.playMedia_Index(4)
        root.clicked()
    }

    Image {
        id: img
        anchors.fill: parent
        source: (root.enabled && mouseArea.containsMouse) ? root.source1 : root.source0
        opacity: (!root.enabled || mouseArea.pressed) ? 0.2 : 1.0
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: {
            if (root.tip === "")
                return
            if (mouseArea.containsMouse)
                Scene.showTip(root, root.tip)
            else
                Scene.hideTip(root)
        }
        onClicked: root.activate()
    }
    FocusRing { }
    Component.onDestruction: Scene.hideTip(root)
}
