import QtQuick
import "../common"

// Macro page: placeholder until the page is built.
Item {
    id: page_Macro
    width: 759
    height: 396
    function initUI() { }
    function translateStrings() { }
    // Captured keys, relayed by the frame; only the page's capture uses them.
    function detectKeyboard(isDown, usbCode) { }
}
