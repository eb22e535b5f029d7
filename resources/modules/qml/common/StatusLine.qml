import QtQuick

// The keyboard's state in small type, on every page: model (and SIMULATED for a simulated
// one), firmware, layout, keyboard mode and current profile while connected; what is wrong
// otherwise.
Text {
    id: root
    readonly property var status: Scene.keyboardStatus
    // A part breaks to the second line as a whole: its own spaces do not break.
    function part(label, value) { return label + "\u00a0" + value }
    text: {
        if (Scene.keyboardConnected) {
            var parts = [root.part("●", root.status.model || "R5")]
            if (Scene.keyboardSimulated)
                parts.push(Scene.keyboardStateText())
            if (root.status.firmware)
                parts.push(root.part(Scene.text(121, "FIRMWARE"), root.status.firmware))
            if (Scene.layoutText() !== "")
                parts.push(root.part(Scene.text(122, "LAYOUT"), Scene.layoutText()))
            parts.push(Scene.keyboardModeText())
            parts.push(Scene.profileText())
            return parts.join("   ")
        }
        return "○ " + (root.status.model || "R5") + "   " + Scene.keyboardStateText()
    }
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text
    Accessible.focusable: false
    wrapMode: Text.WordWrap
    maximumLineCount: 2
    elide: Text.ElideRight
    color: Scene.keyboardConnected ? Scene.globalSetting_color : "#FFFF7070"
    font.family: Scene.globalSetting_fontFamily
    font.pixelSize: Math.max(Scene.fontSize(9), Scene.globalSetting_size - 1)
    font.bold: true
}
