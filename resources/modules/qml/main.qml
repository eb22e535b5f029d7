import QtQuick

// The main scene's frame: every root function the program calls, each entered in a log
// that the window shows, and the busy lock. Pages and chrome come with their own files.
Item {
    id: mainIten
    width: 1000
    height: 600
    visible: false // loaded hidden; run() shows it

    // Pages that capture keys listen to this.
    signal msg_KB(bool isDown, int usbCode)

    // Calls received from the program, oldest first, as "name(arg, ...)".
    property var calls: []
    property bool busy: protectTimer.running

    function record(name, args) {
        var list = calls
        list.push(name + "(" + args.join(", ") + ")")
        if (list.length > 200)
            list.shift()
        calls = list
    }

    function setProtectUI(interval) {
        record("setProtectUI", [interval])
        ui_View.setEnabled(false)
        protectTimer.interval = interval
        protectTimer.restart()
    }
    function initUI() { record("initUI", []) }
    function zzzBrindo() { record("zzzBrindo", []) }
    function run() {
        record("run", [])
        visible = true
    }
    function detectKeyboard(isDown, usbCode) {
        record("detectKeyboard", [isDown, usbCode])
        msg_KB(isDown, usbCode)
    }
    function detectMouse(isDown, mbtnCode, x, y) { record("detectMouse", [isDown, mbtnCode, x, y]) }
    function setSkin() { record("setSkin", []) }
    function translateStrings(code) { record("translateStrings", [code]) }

    Timer {
        id: protectTimer
        interval: 1000
        onRunningChanged: if (!running) ui_View.setEnabled(true)
    }

    // Drag the frameless window by its background.
    MouseArea {
        anchors.fill: parent
        property point pressAt
        onPressed: (mouse) => { pressAt = Qt.point(mouse.x, mouse.y) }
        onPositionChanged: (mouse) => {
            ui_Ctl.onXChanged(mouse.x - pressAt.x)
            ui_Ctl.onYChanged(mouse.y - pressAt.y)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "#E0202830"
        border.color: "#FF00FFFF"

        Text {
            id: title
            x: 24; y: 18
            color: "#FF00FFFF"
            font.pixelSize: 18
            text: "R5-UDOROVIV"
        }
        Text {
            anchors.right: parent.right; anchors.rightMargin: 24; y: 20
            color: "#FFAAAAAA"
            font.pixelSize: 14
            text: "\u2715"
            MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: ui_Ctl.onMinimize() }
        }
        Column {
            x: 24; y: 60
            spacing: 2
            Repeater {
                model: mainIten.calls.slice(-24)
                Text { color: "#FFAAAAAA"; font.pixelSize: 12; text: modelData }
            }
        }
    }

    Text {
        anchors.centerIn: parent
        z: 99
        visible: mainIten.busy
        color: "#FF00FFFF"
        font.pixelSize: 16
        text: qsTr("LOADING ......")
        SequentialAnimation on opacity {
            running: mainIten.busy
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }
}
