import QtQuick
import "../common"

// Backlighting page: placeholder until the page is built.
Item {
    id: page_BackLighting
    width: 759
    height: 396
    function initUI() { }
    function syncColor() { }
    function pageReset() { }
    function pageApply() { }
    function translateStrings() { }
}
