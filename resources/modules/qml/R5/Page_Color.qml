import QtQuick
import "../common"

// Colour page: placeholder until the page is built.
Item {
    id: page_Color
    width: 759
    height: 442
    function initUI(isFirst, HWDef) { }
    function playEffect(isOn) { }
    function translateStrings() { }
    function pageReset() { }
    function pageApply() { }
    // Captured keys, relayed by the frame to the preview.
    function detectKeyboard(isDown, usbCode) { }
}
