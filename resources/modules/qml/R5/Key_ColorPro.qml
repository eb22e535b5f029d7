import QtQuick
import R5Items
import "../common"
import "LightMath.js" as LightMath

// One key of the colour page's on-screen keyboard. The preview recolours only the key's
// face, which paints the light and the label together (opaque while lit, the label alone
// while dark); the picture changes only when the skin or the selection does. While a
// picture is painted the keys take the keyboard: the arrows go to the key beside, Space or
// Enter paint the key.
Item {
    id: key
    property int softId: -1
    property int matrix: -1
    property int keyType: 0
    property string keyText: ""
    // Selected by the last paint rectangle.
    property bool isSelected: false
    // Light shown by the preview: an opaque colour already blended onto the key face,
    // so the software renderer need not draw the picture beneath; none while dark.
    // Written straight into the face: no binding runs on a recolour.
    property alias lightColor: face.color
    property alias isLit: face.lit
    // The preview writes the face itself: an alias write costs a lookup each time.
    readonly property KeyFace lightFace: face
    // Row number, set by the preview's row script.
    property int posYId: -1
    // Names the key for the accessibility tree: namer.spokenName(matrix, label) (the page,
    // set by the model).
    property var namer: null
    property bool tabStop: false
    signal navigate(var key, int dx, int dy)
    signal paint(var key)
    signal focused(int softId)

    activeFocusOnTab: key.tabStop && key.enabled
    Accessible.role: Accessible.Button
    Accessible.name: key.namer ? key.namer.spokenName(key.matrix, key.keyText) : key.keyText
    Accessible.description: Scene.text(261, "Space paints the key in the palette colour.")
    Accessible.ignored: !key.tabStop && !key.activeFocus && !key.paintable
    Accessible.focusable: key.paintable
    Accessible.onPressAction: key.paint(key)
    // True while the page paints a picture (set by the model).
    property bool paintable: false
    onActiveFocusChanged: if (key.activeFocus) key.focused(key.softId)
    Keys.onPressed: (event) => {
        if (Scene.isActivation(event))
            key.paint(key)
        else if (event.key === Qt.Key_Left)
            key.navigate(key, -1, 0)
        else if (event.key === Qt.Key_Right)
            key.navigate(key, 1, 0)
        else if (event.key === Qt.Key_Up)
            key.navigate(key, 0, -1)
        else if (event.key === Qt.Key_Down)
            key.navigate(key, 0, 1)
        else
            return
        event.accepted = true
    }
    readonly property real x0: x + width / 2
    readonly property real y0: y + height / 2

    // Until its picture has loaded, the key has the size the skins' picture of its type has.
    width: pic.status === Image.Ready ? pic.implicitWidth : LightMath.keyWidth(key.keyType)
    height: pic.status === Image.Ready ? pic.implicitHeight : LightMath.keyHeight(key.keyType)

    Image {
        id: pic
        asynchronous: true
        visible: key.keyType > 0
        source: key.keyType > 0 ? Scene.keyPicture(key.keyType, key.isSelected ? 1 : 0) : ""
    }
    // Inside the picture's rim, which stays visible around a lit key. A label wider than
    // the face shrinks to fit it.
    KeyFace {
        id: face
        anchors.fill: parent
        anchors.margins: 3
        text: key.keyText
        textColor: "#E0FFFFFF"
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.fontSize(10)
        font.bold: true
        minimumPixelSize: 7
    }
}
