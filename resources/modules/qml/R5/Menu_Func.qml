pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// Function menu: KEY, MACRO, COLOR, BACKLIGHTING and AUTO (automatic profile switching).
// Clicking the selected button deselects it (index -1), clicking another selects it;
// every click emits indexChanged_btn. Each button takes the focus on Tab; Up and Down move
// between them, Enter and Space press the focused one.
Item {
    id: root
    width: 150
    height: root.count * 37 + (root.count - 1) * 10
    opacity: 0.2 + 0.8 * enabled

    readonly property int count: 5
    property int currentIndex: -1
    signal indexChanged_btn(int index)
    // The pointer came onto button `index`, or the keyboard focus did: its page can be
    // prepared.
    signal buttonHovered(int index)
    // A button pressed from the keyboard (after indexChanged_btn): the frame shows the
    // page at once, so that the next Tab lands on it.
    signal pressedByKey(int index)

    readonly property var labelIndex: [74, 75, 76, 86, 200]
    readonly property var labelDefault: ["KEY", "MACRO", "COLOR", "BACKLIGHTING", "AUTO"]
    readonly property var icon0: [Scene.source_iconKey_0, Scene.source_iconMacro_0, Scene.source_iconColor_0,
                                  Scene.source_iconColor_0, Scene.source_iconAuto_0]
    readonly property var icon1: [Scene.source_iconKey_1, Scene.source_iconMacro_1, Scene.source_iconColor_1,
                                  Scene.source_iconColor_1, Scene.source_iconAuto_1]

    function setCurIndex(index) { root.currentIndex = (index >= 0 && index < root.count) ? index : -1 }
    function getCurIndex() { return root.currentIndex }
    function select(index) {
        root.currentIndex = (root.currentIndex === index) ? -1 : index
        root.indexChanged_btn(root.currentIndex)
    }
    // Button `index` takes the keyboard focus.
    function focusButton(index) {
        const button = buttons.itemAt(Math.max(0, Math.min(root.count - 1, index)))
        if (button !== null)
            button.forceActiveFocus()
    }
    function label(index) { return Scene.str(root.labelIndex[index]) || root.labelDefault[index] }
    // Labels and pictures follow the string table and the skin by themselves.
    function setSkin() { }
    function translateStrings() { }

    Column {
        spacing: 10
        Repeater {
            id: buttons
            model: root.count
            delegate: Item {
                id: button
                required property int index
                objectName: "funcButton" + index
                readonly property bool lit: root.currentIndex === index || mouse.containsMouse
                width: 150
                height: 37
                activeFocusOnTab: root.visible && root.enabled
                Accessible.role: Accessible.Button
                Accessible.name: root.label(button.index)
                Accessible.description: "Ctrl+" + (button.index + 1)
                Accessible.checkable: true
                Accessible.checked: root.currentIndex === button.index
                Accessible.focusable: true
                Accessible.onPressAction: root.select(button.index)
                Keys.onPressed: (event) => {
                    if (Scene.isActivation(event)) {
                        root.select(button.index)
                        root.pressedByKey(button.index)
                    } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        root.focusButton(button.index + (event.key === Qt.Key_Up ? -1 : 1))
                    } else {
                        return
                    }
                    event.accepted = true
                }
                onActiveFocusChanged: if (button.activeFocus) root.buttonHovered(button.index)
                FocusRing { }

                Image {
                    source: button.lit ? Scene.source_funcButton_1 : Scene.source_funcButton_0
                }
                Image {
                    id: icon
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    source: button.lit ? root.icon1[button.index] : root.icon0[button.index]
                }
                Text {
                    anchors.left: icon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.label(button.index)
                    elide: Text.ElideRight
                    font.family: Scene.globalSetting_fontFamily
                    font.pixelSize: Scene.globalSetting_size + 1
                    font.bold: true
                    color: button.lit ? Scene.globalSetting_color : Scene.globalSetting_color_enable
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: if (mouse.containsMouse) root.buttonHovered(button.index)
                    onClicked: root.select(button.index)
                }
            }
        }
    }
}
