import QtQuick
import "../common"
import "LightMath.js" as LightMath

// One key of the key definition page's on-screen keyboard: its picture and label, and the
// frame that marks it hovered, selected or remapped. The pointer is handled by the model,
// once for the whole keyboard (a click selects a key, a press starts dragging a copy of it).
// From the keyboard: the arrows go to the key beside, Enter or Space select this key, and
// Shift+Enter does what dropping it on the KEYBOARD box does.
Item {
    id: root
    property int matrix: -1
    property int keyType: 0
    property string label: ""
    property int keyCode: 0
    property int keyCode_Default: 0
    readonly property bool isDefault: root.keyCode === root.keyCode_Default
    property bool isSelected: false
    // Under the pointer (set by the model).
    property bool hovered: false
    // Names the key for the accessibility tree: namer.spokenName(keyCode, keyCode_Default,
    // label) (the page, set by the model).
    property var namer: null
    // Whether Tab reaches the keyboard at this key (set by the model).
    property bool tabStop: false

    signal keyClicked(int matrix)
    signal navigate(var key, int dx, int dy)
    signal dropByKey(var key)
    signal focused(var key)

    activeFocusOnTab: root.tabStop && root.enabled
    Accessible.role: Accessible.Button
    Accessible.name: root.namer ? root.namer.spokenName(root.keyCode, root.keyCode_Default, root.label) : root.label
    Accessible.description: Scene.text(253, "Enter selects the key; Shift+Enter gives the selected key this key's code.")
    Accessible.checkable: true
    Accessible.checked: root.isSelected
    Accessible.focusable: true
    Accessible.onPressAction: root.keyClicked(root.matrix)
    onActiveFocusChanged: if (root.activeFocus) root.focused(root)
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ShiftModifier))
            root.dropByKey(root)
        else if (Scene.isActivation(event))
            root.keyClicked(root.matrix)
        else if (event.key === Qt.Key_Left)
            root.navigate(root, -1, 0)
        else if (event.key === Qt.Key_Right)
            root.navigate(root, 1, 0)
        else if (event.key === Qt.Key_Up)
            root.navigate(root, 0, -1)
        else if (event.key === Qt.Key_Down)
            root.navigate(root, 0, 1)
        else
            return
        event.accepted = true
    }

    // Until its picture has loaded, the key has the size the skins' picture of its type
    // has: the label is laid out once, not again when the picture arrives.
    width: face.status === Image.Ready ? face.implicitWidth : LightMath.keyWidth(root.keyType)
    height: face.status === Image.Ready ? face.implicitHeight : LightMath.keyHeight(root.keyType)
    opacity: root.enabled ? 1.0 : 0.4

    Image {
        id: face
        asynchronous: true
        visible: root.keyType > 0
        source: root.keyType > 0 ? Scene.keyPicture(root.keyType, 0) : ""
    }
    Image {
        id: frameLit
        asynchronous: true
        visible: root.keyType > 0
        source: root.keyType > 0 ? Scene.keyPicture(root.keyType, 1) : ""
        opacity: (root.hovered || root.isSelected) ? 1.0 : (root.isDefault ? 0.0 : 0.5)
    }
    // A remapped key shows what it does now below its own label.
    readonly property string assigned: (!root.isDefault && root.namer) ? root.namer.faceText(root.keyCode) : ""
    Text {
        id: ownLabel
        objectName: "keyLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.assigned === "" ? (parent.height - height) / 2 : 1
        // Long labels (PrtSc, ScrLk, Pause) shrink to fit a narrow key instead of running
        // into the next one.
        width: parent.width - 2
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        text: root.label
        font.pixelSize: Scene.fontSize(root.assigned === "" ? 11 : 8)
        font.bold: root.assigned === ""
        font.family: Scene.globalSetting_fontFamily
        color: (root.isDefault || root.assigned !== "") ? Scene.globalSetting_color_enable : Scene.globalSetting_color
    }
    Text {
        objectName: "keyAssigned"
        visible: root.assigned !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: ownLabel.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1
        // Lines break between words only ("VOLUME / UP", never "VOLUM / E UP"); the text
        // shrinks until its longest word and its lines fit the cap, whose full width it
        // may use (CALCULATOR on a one-unit cap needs it, at 4 px).
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 4
        text: root.assigned
        font.pixelSize: Scene.fontSize(10)
        font.bold: true
        font.family: Scene.globalSetting_fontFamily
        color: Scene.globalSetting_color
    }
}
