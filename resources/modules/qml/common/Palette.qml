import QtQuick

// Colour bar with R, G, B inputs and an optional preview.
Item {
    id: root
    property int r: 0
    property int g: 255
    property int b: 255
    property bool showPreview: true
    readonly property color color: Qt.rgba(r / 255, g / 255, b / 255, 1)
    // Every setRGB ends here, so the owner can follow: source 1 = a pick on the bar,
    // 2 = typed into the inputs, 3 = a swatch click, 0 = anything else.
    signal colorSet(int source, int r, int g, int b)
    width: 250
    height: showPreview ? 28 : 20
    // Takes the colour; inputs follow unless they are the source (2).
    function setRGB(source, r, g, b) { }
    // The colour at position pos along the bar, as [r, g, b].
    function colorAt(pos) { return [0, 0, 0] }
    // Commits whatever is being typed in the inputs and drops their focus.
    function endEditing() { }
}
