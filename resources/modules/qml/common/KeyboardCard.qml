pragma ComponentBehavior: Bound
import QtQuick

// The start screen's card: whether the keyboard is there, and what it reported of itself
// (model, firmware, layout, keyboard mode, current profile); a hint when it is not
// plugged in or this user may not open it.
Rectangle {
    id: root
    width: 460
    height: column.height + 36
    radius: 3
    color: Scene.cardColor
    border.width: 1
    border.color: Scene.keyboardConnected ? Scene.accentColor : Scene.globalSetting_color_disable

    // Read out as one text: the state, then what the keyboard told or what to do.
    Accessible.role: Accessible.StaticText
    Accessible.focusable: false
    Accessible.name: (root.status.model || "R5") + ", " + Scene.keyboardStateText()
    Accessible.description: root.connected ? root.rows.map(r => r[0] + " " + r[1]).join(", ")
                                           : hintText.text

    readonly property var status: Scene.keyboardStatus
    readonly property bool connected: Scene.keyboardConnected
    readonly property var rows: [
        [Scene.text(120, "MODEL"), root.status.model || "R5"],
        [Scene.text(121, "FIRMWARE"), root.status.firmware || Scene.text(127, "UNKNOWN")],
        [Scene.text(122, "LAYOUT"), Scene.layoutText() || Scene.text(127, "UNKNOWN")],
        [Scene.text(123, "KEYBOARD MODE"), Scene.keyboardModeText()],
        [Scene.text(124, "PROFILE"), Scene.profileText()]
    ]

    component Label: Text {
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
        color: Scene.globalSetting_color_enable
    }

    Column {
        id: column
        x: 24
        y: 18
        width: root.width - 48
        spacing: 10

        Item {
            width: parent.width
            height: stateText.height
            Label {
                id: modelText
                objectName: "cardModel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.status.model || "R5"
                font.pixelSize: Scene.globalSetting_size + 5
                color: Scene.globalSetting_color
            }
            Label {
                id: stateText
                objectName: "cardState"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: (root.connected ? "● " : "○ ") + Scene.keyboardStateText()
                font.pixelSize: Scene.globalSetting_size + 3
                color: root.connected ? Scene.globalSetting_color : "#FFFF7070"
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Scene.globalSetting_color
            opacity: 0.4
        }
        // Connected: what the keyboard told.
        Grid {
            objectName: "cardRows"
            visible: root.connected
            columns: 2
            columnSpacing: 24
            rowSpacing: 7
            Repeater {
                model: root.connected ? root.rows.length * 2 : 0
                delegate: Label {
                    required property int index
                    objectName: "cardCell" + index
                    text: root.rows[Math.floor(index / 2)][index % 2]
                    color: index % 2 === 0 ? Scene.globalSetting_color_enable : Scene.globalSetting_color
                }
            }
        }
        // Not connected, or not ours to open: what to do.
        Label {
            id: hintText
            objectName: "cardHint"
            visible: !root.connected
            width: parent.width
            wrapMode: Text.Wrap
            lineHeight: 1.2
            text: root.status.state === "denied"
                  ? Scene.text(119, "The R5 is plugged in, but this user may not open it. Install the access rule "
                               + "(tools/install-udev-rule.sh, or the package), then plug the keyboard in again.")
                  : Scene.text(118, "Plug in the R5.")
            color: Scene.globalSetting_color
            font.pixelSize: Scene.globalSetting_size + 1
        }
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: Scene.text(128, "Choose a function on the left to set up the keyboard.")
            opacity: 0.8
        }
    }
}
