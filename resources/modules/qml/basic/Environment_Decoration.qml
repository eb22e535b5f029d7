import QtQuick
import "../common"

// Decoration layer: two ornaments centred at (78, 93) and (923, 93).
Item {
    id: root
    width: 1000
    height: 600

    // Decoded off the GUI thread while the scene is made; later changes load at once.
    property bool firstLoad: true
    readonly property bool picturesReady: left.status !== Image.Loading && right.status !== Image.Loading

    Image {
        id: left
        asynchronous: root.firstLoad
        x: 78 - width / 2
        y: 93 - height / 2
        source: Scene.source_decoration1
    }
    Image {
        id: right
        asynchronous: root.firstLoad
        x: 923 - width / 2
        y: 93 - height / 2
        source: Scene.source_decoration2
    }
}
