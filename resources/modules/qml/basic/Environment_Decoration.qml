import QtQuick
import "../common"

// Decoration layer: two ornaments centred at (78, 93) and (923, 93).
Item {
    id: root
    width: 1000
    height: 600

    Image {
        x: 78 - width / 2
        y: 93 - height / 2
        source: Scene.source_decoration1
    }
    Image {
        x: 923 - width / 2
        y: 93 - height / 2
        source: Scene.source_decoration2
    }
}
