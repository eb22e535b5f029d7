import QtQuick
import "../common"

// Key definition page: placeholder until the page is built.
Item {
    id: page_Keydefine
    width: 759
    height: 442
    function initUI(isFirst, HWDef) { }
    function keyCodeToUI(code) { }
    function translateStrings() { }
    function pageReset() { }
    function pageApply() { }
}
