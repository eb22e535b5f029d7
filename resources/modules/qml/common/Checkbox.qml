import QtQuick

// Check box picture with a bold label 5 px to its right. A click plays the click sound,
// toggles the box and reports the new state. Space and Enter do the same; a box that is
// one of a set (radio) is named so in the accessibility tree. A radio box leaves its state
// to its owner (usually a binding such as isSelect: page.effect === index) and only
// reports the click: setting it here would break that binding and leave stale ticks.
Item {
    id: root
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: root.enabled || !root.parent || !root.parent.enabled ? 1.0 : 0.2
    property bool isSelect: false
    property string chkStr: ""
    // One of a set of which one is chosen (a radio button for the accessibility tree).
    property bool radio: false
    // Whether Tab stops here (a group that moves through its members by arrows says no).
    property bool tabStop: true
    property string description: ""
    signal clicked(bool select)

    implicitWidth: box.width + 5 + label.implicitWidth
    implicitHeight: Math.max(box.height, label.implicitHeight)

    activeFocusOnTab: root.tabStop && root.visible && root.enabled
    Accessible.role: root.radio ? Accessible.RadioButton : Accessible.CheckBox
    Accessible.name: root.chkStr
    Accessible.description: root.description
    Accessible.checkable: true
    Accessible.checked: root.isSelect
    Accessible.focusable: root.tabStop
    Accessible.onPressAction: root.toggle()
    Accessible.onToggleAction: root.toggle()
    Keys.onPressed: (event) => {
        if (Scene.isActivation(event)) {
            event.accepted = true
            root.toggle()
        }
    }

    // What a click does.
    function toggle() {
        if (!root.enabled)
            return
        if (Scene.ui_View)
            Scene.ui_View.playMedia_Index(4)
        if (root.radio) {
            root.clicked(true)
            return
        }
        root.isSelect = !root.isSelect
        root.clicked(root.isSelect)
    }

    Image {
        id: box
        asynchronous: true
        width: 15
        height: 15
        anchors.verticalCenter: parent.verticalCenter
        source: root.isSelect ? Scene.source_checkbox_1 : Scene.source_checkbox_0
    }
    Text {
        id: label
        x: box.width + 5
        anchors.verticalCenter: parent.verticalCenter
        text: root.chkStr
        color: (root.isSelect || mouseArea.containsMouse) ? Scene.globalSetting_color
                                                          : Scene.globalSetting_color_enable
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.toggle()
    }
    FocusRing { }
}
