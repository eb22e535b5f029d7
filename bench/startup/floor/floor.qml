import QtQuick

// One 1000 x 600 picture and a few texts: the least a scene like ours can show.
Item {
    width: 1000
    height: 600

    Image {
        anchors.fill: parent
        source: "picture.png"
    }

    Column {
        x: 48
        y: 48
        spacing: 14

        Text { text: "R5 start-up floor"; color: "white"; font.pixelSize: 30; font.bold: true }
        Text { text: "One picture and a few texts in a QQuickWidget"; color: "#d0d8e0"; font.pixelSize: 18 }
        Text { text: "KEY   MACRO   COLOR   BACKLIGHTING"; color: "#8fb8ff"; font.pixelSize: 16 }
        Text { text: "Profile 1"; color: "#d0d8e0"; font.pixelSize: 14 }
    }
}
