import QtQuick
import "../common"

// Application-wide settings: skin, sound, animations, language, background, text look.
Item {
    id: root
    width: 340
    height: 420

    property int _Size: 11
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: 800
    property int skin_No: 1
    property bool isCustomBackground: false
    property string _FontFamily: "Arial"
    property var _StringList: []
    property string _Url: "https://www.udoroviv.com"

    // Emitted after apply so the surrounding panel closes.
    signal requestClose()

    function initUI() { }
    function translateStrings() { }
    function initLanguage() { }
    function setLanguage(uiIndex) { }
    function resetApconfig() { }
}
