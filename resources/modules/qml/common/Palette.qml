pragma ComponentBehavior: Bound
import QtQuick

// Colour picker: a 96-px colour bar (black, red, yellow, green, cyan, blue, magenta,
// white, black), three R/G/B inputs (0 to 255) and an optional 39 x 6 preview. Every
// change goes through setRGB, which reports it with its source so the owner can update
// its swatches and text colour. From the keyboard the arrows move the pick along the bar
// (Page Up and Page Down by an eighth), and the inputs take typed values.
Item {
    id: root
    // Disabled, the whole control dims (a disabled container that dims itself is not
    // dimmed twice).
    opacity: root.enabled || !root.parent || !root.parent.enabled ? 1.0 : 0.2
    property int r: 0
    property int g: 255
    property int b: 255
    property bool showPreview: true
    readonly property color color: Qt.rgba(root.r / 255, root.g / 255, root.b / 255, 1)
    // Every setRGB ends here, so the owner can follow: source 1 = a pick on the bar,
    // 2 = typed into the inputs, 3 = a swatch click, 0 = anything else.
    signal colorSet(int source, int r, int g, int b)

    readonly property int barLength: 96
    // Where the last pick on the bar was (0 = black end).
    property int pickPos: 0
    width: 250
    height: showPreview ? 28 : 20

    // Takes the colour; the inputs follow unless they are its source (2).
    function setRGB(source, r, g, b) {
        var c = [root.clamp(r), root.clamp(g), root.clamp(b)]
        root.r = c[0]
        root.g = c[1]
        root.b = c[2]
        if (source !== 2) {
            inputR.text = String(c[0])
            inputG.text = String(c[1])
            inputB.text = String(c[2])
        }
        root.colorSet(source, c[0], c[1], c[2])
    }
    function clamp(v) {
        var n = Math.round(Number(v))
        return isNaN(n) ? 0 : Math.max(0, Math.min(255, n))
    }

    // The colour at position pos along the bar (0 = black end), as [r, g, b].
    function colorAt(pos) {
        var rate = pos / (root.barLength - 1) / 0.125
        var level = Math.floor(rate)
        var c = Math.round(255 * (rate - level))
        switch (level) {
        case 0: return [c, 0, 0]
        case 1: return [255, c, 0]
        case 2: return [255 - c, 255, 0]
        case 3: return [0, 255, c]
        case 4: return [0, 255 - c, 255]
        case 5: return [c, 0, 255]
        case 6: return [255, c, 255]
        case 7: return [255 - c, 255 - c, 255 - c]
        default: return [0, 0, 0]
        }
    }
    function pickAt(pos) {
        var p = Math.max(0, Math.min(Math.round(pos), root.barLength - 1))
        root.pickPos = p
        marker.x = bar.x + p - marker.width / 2
        var c = root.colorAt(p)
        root.setRGB(1, c[0], c[1], c[2])
    }

    // Commits whatever is being typed in the inputs and drops their focus.
    function endEditing() {
        inputR.commit()
        inputG.commit()
        inputB.commit()
        inputR.input.focus = false
        inputG.input.focus = false
        inputB.input.focus = false
    }

    Image {
        id: frame
        asynchronous: true
        width: 100
        height: 16
        source: Scene.source_palette
    }
    Rectangle {
        id: bar
        objectName: "bar"
        x: 2
        y: 2
        width: root.barLength
        height: 12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "#000000" }
            GradientStop { position: 0.125; color: "#FF0000" }
            GradientStop { position: 0.25; color: "#FFFF00" }
            GradientStop { position: 0.375; color: "#00FF00" }
            GradientStop { position: 0.5; color: "#00FFFF" }
            GradientStop { position: 0.625; color: "#0000FF" }
            GradientStop { position: 0.75; color: "#FF00FF" }
            GradientStop { position: 0.875; color: "#FFFFFF" }
            GradientStop { position: 1.0; color: "#000000" }
        }
        // The value as the accessibility tree reads it.
        readonly property int value: root.pickPos
        readonly property int minimumValue: 0
        readonly property int maximumValue: root.barLength - 1
        readonly property int stepSize: 1
        activeFocusOnTab: root.visible && root.enabled
        Accessible.role: Accessible.Slider
        Accessible.name: Scene.text(248, "COLOR BAR")
        Accessible.focusable: true
        Accessible.onIncreaseAction: root.pickAt(root.pickPos + 1)
        Accessible.onDecreaseAction: root.pickAt(root.pickPos - 1)
        Keys.onPressed: (event) => {
            const eighth = Math.round((root.barLength - 1) / 8)
            if (event.key === Qt.Key_Right || event.key === Qt.Key_Up)
                root.pickAt(root.pickPos + 1)
            else if (event.key === Qt.Key_Left || event.key === Qt.Key_Down)
                root.pickAt(root.pickPos - 1)
            else if (event.key === Qt.Key_PageUp)
                root.pickAt(root.pickPos + eighth)
            else if (event.key === Qt.Key_PageDown)
                root.pickAt(root.pickPos - eighth)
            else if (event.key === Qt.Key_Home)
                root.pickAt(0)
            else if (event.key === Qt.Key_End)
                root.pickAt(root.barLength - 1)
            else
                return
            event.accepted = true
        }
        FocusRing { }
        MouseArea {
            anchors.fill: parent
            onPressed: function(mouse) { root.pickAt(mouse.x) }
            onPositionChanged: function(mouse) { if (pressed) root.pickAt(mouse.x) }
        }
    }
    Image {
        id: marker
        asynchronous: true
        x: bar.x - width / 2
        y: 0
        width: 5
        height: 16
        source: Scene.source_paletteIndex
    }
    Rectangle {
        objectName: "preview"
        visible: root.showPreview
        x: 2
        y: 20
        width: 39
        height: 6
        color: root.color
    }

    component ColourInput: Item {
        id: field
        property string label: ""
        property alias text: input.text
        property alias input: input
        property string name: ""
        // Typed values reach the owner through setRGB(2, ...).
        signal committed(int value)
        width: 48
        height: 20

        // Takes the typed number; an empty box shows the current value again.
        function commit() {
            if (!input.acceptableInput) {
                field.committed(-1)
                return
            }
            field.committed(parseInt(input.text, 10))
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: field.label
            color: Scene.globalSetting_color
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            font.bold: true
        }
        Image {
            id: box
            asynchronous: true
            x: 12
            width: 36
            height: 20
            source: Scene.source_inputValue
        }
        TextInput {
            id: input
            anchors.fill: box
            anchors.leftMargin: 3
            anchors.rightMargin: 3
            verticalAlignment: TextInput.AlignVCenter
            horizontalAlignment: TextInput.AlignHCenter
            maximumLength: 3
            // 0 to 255 only: a keystroke that would pass 255 is refused, not corrected later.
            validator: RegularExpressionValidator {
                regularExpression: /^(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$/
            }
            inputMethodHints: Qt.ImhDigitsOnly
            selectByMouse: true
            clip: true
            color: Scene.globalSetting_color
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            font.bold: true
            onAccepted: field.commit()
            onActiveFocusChanged: if (!activeFocus) field.commit()
            activeFocusOnTab: field.visible && field.enabled
            Accessible.role: Accessible.EditableText
            Accessible.name: field.name
            Accessible.focusable: true
            // Escape drops what was typed and gives the focus on.
            Keys.onEscapePressed: {
                input.text = ""
                const next = input.nextItemInFocusChain(true)
                if (next)
                    next.forceActiveFocus()
                else
                    input.focus = false
            }
        }
        FocusRing { anchors.fill: box; target: input }
    }

    // A typed value for one component; -1 means nothing usable was typed.
    function takeInput(which, value) {
        var cur = [root.r, root.g, root.b]
        if (value < 0) {
            // Show the stored value again instead of an empty box.
            [inputR, inputG, inputB][which].text = String(cur[which])
            return
        }
        if (value === cur[which])
            return
        cur[which] = value
        root.setRGB(2, cur[0], cur[1], cur[2])
    }

    Row {
        x: 106
        spacing: 0
        ColourInput {
            id: inputR
            objectName: "inputR"
            label: "R"
            name: Scene.text(245, "RED")
            text: "0"
            onCommitted: function(value) { root.takeInput(0, value) }
        }
        ColourInput {
            id: inputG
            objectName: "inputG"
            label: "G"
            name: Scene.text(246, "GREEN")
            text: "255"
            onCommitted: function(value) { root.takeInput(1, value) }
        }
        ColourInput {
            id: inputB
            objectName: "inputB"
            label: "B"
            name: Scene.text(247, "BLUE")
            text: "255"
            onCommitted: function(value) { root.takeInput(2, value) }
        }
    }
}
