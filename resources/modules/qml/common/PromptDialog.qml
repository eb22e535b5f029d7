pragma ComponentBehavior: Bound
import QtQuick

// The scene's own modal dialog: a panel in the scene's colours over a dimmed scene, with a
// title, a text and up to three buttons. Prompts asked while one is shown wait their turn
// (Scene.ask). Enter takes the default button, Escape the cancel button. The keyboard
// focus moves into the prompt (to its default button), Tab and the arrows move between
// its buttons only, and the focus goes back where it was once the last prompt is answered.
Item {
    id: root
    anchors.fill: parent
    visible: root.open
    z: 98

    // { request, answered } shown now, or null; the ones waiting.
    property var current: null
    property var waiting: []
    property bool answering: false
    readonly property bool open: root.current !== null
    readonly property var request: root.current !== null ? root.current.request : ({})
    readonly property var buttons: root.request.buttons || []
    // Where the focus was before the prompt took it.
    property Item returnFocus: null

    Accessible.role: Accessible.Dialog
    Accessible.name: root.request.title || ""
    Accessible.description: root.request.text || ""

    Component.onCompleted: Scene.promptHost = root
    Component.onDestruction: if (Scene.promptHost === root) Scene.promptHost = null

    function enqueue(request, answered) {
        const list = root.waiting
        list.push({ request: request, answered: answered })
        root.waiting = list
        if (root.current === null && !root.answering)
            root.showNext()
    }
    function showNext() {
        const list = root.waiting
        if (list.length === 0) {
            root.current = null
            Scene.promptsIdle()
            return
        }
        if (root.returnFocus === null) {
            const before = root.Window.activeFocusItem
            root.returnFocus = (before !== null && !root.holds(before)) ? before : null
        }
        root.current = list.shift()
        root.waiting = list
        root.focusButton(root.request.defaultButton !== undefined ? root.request.defaultButton : 0)
    }
    function holds(item) {
        for (let p = item; p !== null; p = p.parent) {
            if (p === root)
                return true
        }
        return false
    }
    function focusButton(index) {
        const count = buttonRepeater.count
        const button = count > 0 ? buttonRepeater.itemAt(((index % count) + count) % count) : null
        if (button !== null)
            button.forceActiveFocus()
        else
            root.forceActiveFocus()
    }
    // The focus goes back to where it was, if that can still take it.
    function restoreFocus() {
        const item = root.returnFocus
        root.returnFocus = null
        if (item !== null && item.visible && item.enabled)
            item.forceActiveFocus()
        else if (root.parent)
            root.parent.forceActiveFocus()
    }
    // The user chose button `index`: the prompt closes, its answer runs, the next shows.
    function choose(index) {
        const shown = root.current
        if (shown === null || index < 0 || index >= root.buttons.length)
            return
        root.current = null
        root.answering = true
        if (shown.answered)
            shown.answered(index)
        root.answering = false
        if (root.current === null)
            root.showNext()
        if (root.current === null)
            root.restoreFocus()
    }

    // The prompts, shown or waiting, for which stale(request) holds close unanswered: what
    // they asked about is no longer so. Their answers do not run.
    function withdraw(stale) {
        const list = root.waiting.filter(entry => !stale(entry.request))
        root.waiting = list
        if (root.current === null || !stale(root.current.request))
            return
        root.current = null
        if (root.answering)
            return
        root.showNext()
        if (root.current === null)
            root.restoreFocus()
    }

    Keys.onReturnPressed: root.choose(root.request.defaultButton !== undefined ? root.request.defaultButton : 0)
    Keys.onEnterPressed: root.choose(root.request.defaultButton !== undefined ? root.request.defaultButton : 0)
    Keys.onEscapePressed: {
        if (root.request.cancelButton !== undefined)
            root.choose(root.request.cancelButton)
    }

    // The scene below takes no pointer while a prompt is open.
    Rectangle {
        anchors.fill: parent
        color: "#90000000"
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }

    Rectangle {
        id: panel
        objectName: "promptPanel"
        width: 440
        height: content.height + 32
        anchors.centerIn: parent
        color: Scene.panelColor
        border.width: 1
        border.color: Scene.accentColor
        radius: 3

        Column {
            id: content
            x: 20
            y: 16
            width: panel.width - 40
            spacing: 12
            Text {
                objectName: "promptTitle"
                width: parent.width
                text: root.request.title || ""
                wrapMode: Text.Wrap
                color: Scene.globalSetting_color
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size + 3
                font.bold: true
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Scene.accentColor
                opacity: 0.4
            }
            Text {
                id: promptText
                objectName: "promptText"
                width: parent.width
                text: root.request.text || ""
                wrapMode: Text.Wrap
                // However long the text, the prompt stays inside the window.
                maximumLineCount: Math.max(1, Math.floor((root.height - 160) / (fontMetrics.height * 1.2)))
                elide: Text.ElideRight
                FontMetrics {
                    id: fontMetrics
                    font: promptText.font
                }
                lineHeight: 1.2
                color: Scene.globalSetting_color_enable
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size + 1
                font.bold: true
            }
            // Buttons at the right, in the order given; placed at once (no layout pass), so
            // a prompt takes a click as soon as it shows.
            Item {
                id: buttonRow
                width: parent.width
                height: 28
                readonly property int buttonWidth: 96
                readonly property int gap: 10
                Repeater {
                    id: buttonRepeater
                    model: root.buttons
                    delegate: Rectangle {
                        id: button
                        required property int index
                        required property string modelData
                        readonly property bool isDefault: root.request.defaultButton === button.index
                        objectName: "promptButton" + button.index
                        x: buttonRow.width - (root.buttons.length - button.index) * (buttonRow.buttonWidth + buttonRow.gap)
                           + buttonRow.gap
                        width: buttonRow.buttonWidth
                        height: 26
                        radius: 2
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: button.modelData
                        Accessible.focusable: true
                        Accessible.onPressAction: root.choose(button.index)
                        // Tab and the arrows stay among the prompt's buttons.
                        Keys.onPressed: (event) => {
                            if (Scene.isActivation(event)) {
                                root.choose(button.index)
                            } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Right) {
                                root.focusButton(button.index + 1)
                            } else if (event.key === Qt.Key_Backtab || event.key === Qt.Key_Left) {
                                root.focusButton(button.index - 1)
                            } else {
                                return
                            }
                            event.accepted = true
                        }
                        FocusRing { }
                        color: mouse.containsMouse ? "#40FFFFFF" : "#20FFFFFF"
                        border.width: 1
                        border.color: (button.isDefault || mouse.containsMouse) ? Scene.accentColor
                                                                                 : Scene.globalSetting_color_disable
                        Text {
                            id: label
                            anchors.fill: parent
                            anchors.margins: 4
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 8
                            text: button.modelData
                            color: (button.isDefault || mouse.containsMouse) ? Scene.globalSetting_color
                                                                              : Scene.globalSetting_color_enable
                            font.family: Scene.globalSetting_fontFamily
                            font.pixelSize: Scene.globalSetting_size
                            font.bold: true
                        }
                        MouseArea {
                            id: mouse
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: {
                                if (Scene.ui_View)
                                    Scene.ui_View.playMedia_Index(4)
                                root.choose(button.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
