import QtQuick
import "../common"

// The help page inside the window, for a desktop with no program to open it with (F1
// asks the desktop first). A panel over the dimmed scene with the page's text, scrolled
// by the wheel, the arrows, Page Up / Page Down, Home and End; CLOSE, Escape or F1 close
// it. While it shows, the scene below takes neither clicks nor keys, and the focus goes
// back where it was when it closes.
Item {
    id: root
    anchors.fill: parent
    visible: root.open
    z: 98 // over a prompt too: F1 works whatever the scene is doing

    property bool open: false
    // The page's body, as rich text.
    property string text: ""
    property Item returnFocus: null

    Accessible.role: Accessible.Dialog
    Accessible.name: Scene.text(169, "HELP")

    function show(text) {
        root.text = String(text)
        flick.contentY = 0
        if (!root.open) {
            const before = root.Window.activeFocusItem
            root.returnFocus = before
            root.open = true
        }
        root.forceActiveFocus()
    }
    function close() {
        if (!root.open)
            return
        root.open = false
        const item = root.returnFocus
        root.returnFocus = null
        if (item !== null && item.visible && item.enabled)
            item.forceActiveFocus()
        else if (root.parent)
            root.parent.forceActiveFocus()
    }
    function scrollBy(dy) {
        flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, flick.contentY + dy))
    }

    // Every key stays here: the scene's shortcuts do not act below the help.
    Keys.onPressed: (event) => {
        const page = flick.height - 40
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_F1)
            root.close()
        else if (event.key === Qt.Key_Down)
            root.scrollBy(40)
        else if (event.key === Qt.Key_Up)
            root.scrollBy(-40)
        else if (event.key === Qt.Key_PageDown || event.key === Qt.Key_Space)
            root.scrollBy(page)
        else if (event.key === Qt.Key_PageUp)
            root.scrollBy(-page)
        else if (event.key === Qt.Key_Home)
            flick.contentY = 0
        else if (event.key === Qt.Key_End)
            root.scrollBy(flick.contentHeight)
        else if (Scene.isActivation(event) && closeButton.activeFocus)
            root.close()
        event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: "#B0000000"
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }

    Rectangle {
        id: panel
        objectName: "helpPanel"
        x: 60
        y: 36
        width: parent.width - 120
        height: parent.height - 72
        color: "#F0080C10"
        border.width: 1
        border.color: Scene.accentColor
        radius: 3

        Text {
            id: title
            x: 20
            y: 12
            text: Scene.text(169, "HELP")
            color: Scene.accentColor
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size + 4
            font.bold: true
        }
        Rectangle {
            id: closeButton
            objectName: "helpClose"
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 10
            width: closeLabel.implicitWidth + 24
            height: 24
            radius: 2
            activeFocusOnTab: root.open
            Accessible.role: Accessible.Button
            Accessible.name: closeLabel.text
            Accessible.focusable: true
            Accessible.onPressAction: root.close()
            color: closeMouse.containsMouse ? "#40FFFFFF" : "#20FFFFFF"
            border.width: 1
            border.color: closeMouse.containsMouse ? Scene.accentColor : Scene.globalSetting_color_enable
            FocusRing { }
            Text {
                id: closeLabel
                anchors.centerIn: parent
                text: Scene.text(168, "CLOSE")
                color: closeMouse.containsMouse ? Scene.accentColor : Scene.globalSetting_color_enable
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size
                font.bold: true
            }
            MouseArea {
                id: closeMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.close()
            }
        }
        Rectangle {
            x: 20
            y: 42
            width: panel.width - 40
            height: 1
            color: Scene.accentColor
            opacity: 0.4
        }

        Flickable {
            id: flick
            objectName: "helpFlick"
            x: 20
            y: 52
            width: panel.width - 40
            height: panel.height - 64
            clip: true
            contentWidth: width
            contentHeight: body.height
            boundsBehavior: Flickable.StopAtBounds
            Text {
                id: body
                objectName: "helpText"
                width: flick.width - 12
                text: root.text
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                lineHeight: 1.15
                color: "#FFD8E4EA"
                linkColor: Scene.accentColor
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size + 1
            }
        }
        // Where the text stands in its length.
        Rectangle {
            visible: flick.contentHeight > flick.height
            x: flick.x + flick.width - 4
            y: flick.y + flick.visibleArea.yPosition * flick.height
            width: 4
            height: Math.max(20, flick.visibleArea.heightRatio * flick.height)
            radius: 2
            color: Scene.accentColor
            opacity: 0.6
        }
    }
}
