pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// Application-wide settings, shown in the sliding panel: skin, sound, animations,
// language, background picture and the text look (size, colour, brightness). Changes take
// effect in the scene at once (through Scene) and reach the settings file on apply.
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
    property string sourceCustomBackground: ""
    property string _FontFamily: "Arial"
    property var _StringList: root.builtInStrings
    property string _Url: "file:modules/help/index.html"

    // Text colours, R, G, B each; colour i at 3i. selectedColor is the swatch in use.
    property var swatches: [0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100,
                            200, 170, 255, 255, 180, 180, 160, 190, 160]
    property int selectedColor: 0
    // Brightness step 0 to 7; the text colour's alpha is 45 + step x 30.
    property int brightnessStep: 7
    readonly property int brightness: 45 + root.brightnessStep * 210 / 7

    // After apply, so the surrounding panel closes.
    signal requestClose()
    // After a language was loaded: the scene re-labels everything for that language code.
    signal requestTranslate(string code)
    // After a skin was chosen: parts that draw their own pictures re-skin.
    signal requestSkin()

    readonly property var builtInStrings: [
        "Arial", "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS", "DIRECTION", "PAINTING", "EFFECTS",
        "USER DEFINE 1", "USER DEFINE 2", "USER DEFINE 3", "USER DEFINE 4", "USER DEFINE 5",
        "STATIC", "BREATHING", "WAVE", "INDUCTION DARKEN", "MARQUEE", "RIPPLE",
        "INDUCTION BRIGHTEN", "NEON", "MARQUEE COLORFUL", "RAINING", "MARQUEE CIRCLE",
        "SPOTLIGHT", "ROTATION", "SKIN", "SOUND", "ANIMATED", "LANGUAGE", "BACKGROUND", "ON",
        "OFF", "TEXT", "SIZE", "COLOR", "BRIGHTNESS", "NORMAL", "LARGER", "SKIN 1", "SKIN 2",
        "SKIN 3", "SKIN 4", "SKIN 5", "MACRO", "ACTION", "KEYBOARD", "MOUSE", "MEDIA",
        "COMBO KEY", "MACRO", "LEFT", "RIGHT", "MIDDLE", "B4", "B5", "NEXT TRACK",
        "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP", "VOLUME DOWN",
        "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH", "WWW HOME",
        "WWW BACK", "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES", "KEY", "MACRO",
        "COLOR", "RESET", "CANCEL", "GAMING MODE", "DELETE", "CUT", "PASTE", "COPY", "LOAD",
        "SAVE", "SENSOR", "LED POWER ON", "TWINKLING", "GLIDING", "FINGER MOVING",
        "VERTICAL FLIPPING", "YO-YO", "FIRE KEY", "TRIPLE CLICK", "DPI SWITCH", "NORMAL PLAY",
        "TIMES", "ALWAYS REPEAT", "REPEAT ON PRESSED", "POLLING RATE", "CURSOR SPEED",
        "VERTICAL SCROLL SPEED", "DOUBLE CLICK SPEED", "DPI LEVEL", "DPI INDICATOR LED",
        "DEFAULT", "APPLY", "SCROLL SWAP", "SCROLL UP", "SCROLL DOWN", "LED CONTROL", "RENAME",
        "ALL RESET", "ALL SAVE"
    ]

    // The look goes to Scene, where every component reads it.
    Binding { target: Scene; property: "globalSetting_size"; value: root._Size }
    Binding { target: Scene; property: "globalSetting_color"; value: root._Color }
    Binding { target: Scene; property: "globalSetting_color_enable"; value: root._ColorEnable }
    Binding { target: Scene; property: "globalSetting_color_disable"; value: root._ColorDisable }
    Binding { target: Scene; property: "animation_speed"; value: root._AnimationSpeed }
    Binding { target: Scene; property: "skin_No"; value: root.skin_No }
    Binding { target: Scene; property: "isCustomBackground"; value: root.isCustomBackground }
    Binding { target: Scene; property: "sourceCustomBackground"; value: root.sourceCustomBackground }
    Binding { target: Scene; property: "globalSetting_fontFamily"; value: root._FontFamily }
    Binding { target: Scene; property: "globalSetting_stringList"; value: root._StringList }

    Component.onCompleted: {
        root.translateStrings()
        skinList.setCurIndex(0)
        soundList.setCurIndex(0)
        animationList.setCurIndex(0)
        picker.setRGB(0, root.swatches[0], root.swatches[1], root.swatches[2])
    }

    // --- helpers -------------------------------------------------------------------

    function str(i) {
        var list = root._StringList
        return (list && i < list.length) ? String(list[i]) : ""
    }
    function view() { return Scene.ui_View }
    function playSound(index) {
        if (root.view())
            root.view().playMedia_Index(index)
    }
    // Lists from the program arrive as sequences; a single text stands for one entry.
    function toArray(value) {
        if (value === undefined || value === null)
            return []
        if (typeof value === "string")
            return [value]
        var out = []
        for (var i = 0; i < value.length; ++i)
            out.push(value[i])
        return out
    }
    // Stored values arrive as texts or numbers; anything else gives fallback.
    function toInt(value, fallback) {
        if (value === undefined || value === null || String(value).trim() === "")
            return fallback
        var n = Number(value)
        return isNaN(n) ? fallback : Math.round(n)
    }
    function toBool(value) {
        return value === true || String(value).toLowerCase() === "true"
    }
    function clampByte(value, fallback) {
        return Math.max(0, Math.min(255, root.toInt(value, fallback)))
    }
    // A picture path as a "file:" URL. '%', '#' and '?' are escaped, so a file name
    // holding them still names the file rather than a fragment or a query.
    function fileUrl(path) {
        var p = String(path)
        if (p.indexOf("file:") === 0)
            return p
        return "file:" + p.replace(/%/g, "%25").replace(/#/g, "%23").replace(/\?/g, "%3F")
    }

    function swatchColor(i) {
        var s = root.swatches
        return Qt.rgba(s[3 * i] / 255, s[3 * i + 1] / 255, s[3 * i + 2] / 255, 1)
    }
    function setSwatch(i, r, g, b) {
        if (i < 0 || i >= 7)
            return
        var s = root.swatches.slice()
        s[3 * i] = r
        s[3 * i + 1] = g
        s[3 * i + 2] = b
        root.swatches = s
    }
    function updateTextColor() {
        root._Color = Qt.rgba(picker.r / 255, picker.g / 255, picker.b / 255,
                              root.brightness / 255)
    }
    function setBrightnessStep(step) {
        root.brightnessStep = Math.max(0, Math.min(7, step))
        brightnessSlider.setCurIndex(root.brightnessStep)
        root.updateTextColor()
    }
    function setSize(index) {
        root._Size = index === 1 ? 12 : 11
        normalBox.isSelect = index !== 1
        largerBox.isSelect = index === 1
    }
    function setSkin(index) {
        if (index < 0 || index >= skinModel.count)
            return
        skinList.setCurIndex(index)
        root.skin_No = index + 1
        root.requestSkin()
    }
    function setSound(on) {
        soundList.setCurIndex(on ? 0 : 1)
        if (!root.view())
            return
        root.view().setEnableAudio(on)
    }
    function setAnimation(on) {
        animationList.setCurIndex(on ? 0 : 1)
        root._AnimationSpeed = on ? 800 : 10
    }
    function setBackground(on, url) {
        root.sourceCustomBackground = on ? url : ""
        root.isCustomBackground = on && url !== ""
    }

    // --- interface -------------------------------------------------------------------

    function initUI() {
        var v = root.view()
        var skinShow = v ? Boolean(v.getIsSkinShow()) : false
        skinLabel.visible = skinShow
        skinList.visible = skinShow
        skinList.y = skinShow ? 22 : 11
        root.initLanguage()

        var cfg = v ? root.toArray(v.loadApConfig()) : []
        if (cfg.length === 0) {
            root.showBuiltInLanguage()
            return
        }
        var at = function(i) { return i < cfg.length ? cfg[i] : undefined }

        // Only skin 1 exists when skins cannot be chosen.
        var skin = skinShow ? root.toInt(at(1), 1) : 1
        root.setSkin(skin >= 1 && skin <= skinModel.count ? skin - 1 : 0)

        var sound = root.toInt(at(2), 0)
        if (sound === 0 || sound === 1)
            root.setSound(sound === 0)
        var animation = root.toInt(at(3), 0)
        if (animation === 0 || animation === 1)
            root.setAnimation(animation === 0)

        var language = root.toInt(at(4), -1)
        if (language >= 0 && language < languageModel.count)
            root.setLanguage(language)
        else
            root.showBuiltInLanguage()

        if (cfg.length > 6)
            root.setBackground(root.toBool(at(5)), at(6) === undefined || at(6) === null ? "" : String(at(6)))

        var size = root.toInt(at(7), 0)
        if (size === 0 || size === 1)
            root.setSize(size)

        if (cfg.length > 28) {
            var s = []
            for (var i = 0; i < 21; ++i)
                s.push(root.clampByte(at(8 + i), root.swatches[i]))
            root.swatches = s
        }
        var selected = root.toInt(at(29), root.selectedColor)
        if (selected >= 0 && selected < 7)
            root.selectedColor = selected
        var sel = root.selectedColor
        picker.setRGB(0, root.swatches[3 * sel], root.swatches[3 * sel + 1], root.swatches[3 * sel + 2])
        root.setBrightnessStep(root.toInt(at(30), root.brightnessStep))
        if (cfg.length > 31 && at(31) !== undefined && at(31) !== null)
            root._Url = String(at(31))
    }

    function translateStrings() {
        skinModel.setProperty(0, "textX", root.str(39))
        skinModel.setProperty(1, "textX", root.str(40))
        soundModel.setProperty(0, "textX", root.str(31))
        soundModel.setProperty(1, "textX", root.str(32))
        animationModel.setProperty(0, "textX", root.str(31))
        animationModel.setProperty(1, "textX", root.str(32))
    }

    function initLanguage() {
        languageModel.clear()
        languageList.setCurIndex(-1)
        var v = root.view()
        var map = v ? v.chkLanguages() : null
        if (!map)
            return
        var names = Object.keys(map)
        for (var i = 0; i < names.length; ++i)
            languageModel.append({ textX: names[i], code: String(map[names[i]]) })
    }

    // Loads the language of entry uiIndex. Entries a language file lacks keep their
    // built-in texts, so a short or missing file never leaves labels blank.
    function setLanguage(uiIndex) {
        var v = root.view()
        if (!v || uiIndex < 0 || uiIndex >= languageModel.count)
            return
        var code = String(languageModel.get(uiIndex).code)
        var loaded = root.toArray(v.getGlobalStrings(code))
        var table = root.builtInStrings.slice()
        for (var i = 0; i < loaded.length; ++i)
            table[i] = (loaded[i] === undefined || loaded[i] === null) ? "" : String(loaded[i])
        if (table[0] === "")
            table[0] = root.builtInStrings[0]
        languageList.setCurIndex(uiIndex)
        root._StringList = table
        root.translateStrings()
        root.requestTranslate(code)
        root._FontFamily = table[0]
    }

    function resetApconfig() {
        picker.endEditing()
        var v = root.view()
        if (v) {
            v.setEnableAudio(false)
            v.clearAllMedia()
            v.resetApconfig()
        }
        root.initUI()
        root.playSound(0)
    }

    // The settings list as the settings file keeps it.
    function apConfigList() {
        var head = [1, root.skin_No, Math.max(0, soundList.getCurIndex()),
                    Math.max(0, animationList.getCurIndex()), languageList.getCurIndex(),
                    root.isCustomBackground, root.sourceCustomBackground,
                    root._Size === 12 ? 1 : 0]
        var tail = [root.selectedColor, root.brightnessStep, root._Url]
        var list = []
        for (var i = 0; i < head.length; ++i)
            list[list.length] = head[i]
        for (var c = 0; c < 21; ++c)
            list[list.length] = root.swatches[c]
        for (var t = 0; t < tail.length; ++t)
            list[list.length] = tail[t]
        return list
    }
    function apply() {
        picker.endEditing()
        var v = root.view()
        if (v)
            v.saveApConfig(root.apConfigList())
        root.requestClose()
    }

    // With no stored language, the drop-down shows the language of the built-in table.
    function showBuiltInLanguage() {
        for (var i = 0; i < languageModel.count; ++i) {
            if (String(languageModel.get(i).code) === "031000") {
                languageList.setCurIndex(i)
                return
            }
        }
    }

    // --- items -----------------------------------------------------------------------

    ListModel {
        id: skinModel
        ListElement { textX: "SKIN 1" }
        ListElement { textX: "SKIN 2" }
    }
    ListModel {
        id: soundModel
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    ListModel {
        id: animationModel
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    ListModel { id: languageModel }

    Image {
        anchors.fill: parent
        source: Scene.source_bgGlobalSetting
    }

    component Label: Text {
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }

    Label { id: skinLabel; x: 30; y: skinList.y + 4; text: root.str(26) }
    Label { x: 30; y: 56; text: root.str(27) }
    Label { x: 30; y: 86; text: root.str(28) }
    Label { x: 30; y: 116; text: root.str(29) }
    Label { x: 30; y: 146; text: root.str(30) }

    // Background toggle: off asks for a picture, on drops it.
    Label {
        id: backgroundToggle
        objectName: "backgroundToggle"
        x: 139
        y: 146
        text: "【 " + (root.isCustomBackground ? root.str(31) : root.str(32)) + " 】"
        color: toggleMouse.containsMouse ? Scene.globalSetting_color : Scene.globalSetting_color_enable
        MouseArea {
            id: toggleMouse
            anchors.fill: parent
            anchors.margins: -3
            hoverEnabled: true
            onClicked: root.toggleBackground()
        }
    }
    function toggleBackground() {
        root.playSound(4)
        if (root.isCustomBackground) {
            root.setBackground(false, "")
            return
        }
        var v = root.view()
        var path = v ? v.getCustomFilePath() : ""
        if (path === undefined || path === null || String(path) === "")
            return
        root.setBackground(true, root.fileUrl(path))
    }

    // Text box: size, colour and brightness of every label in the scene.
    Item {
        id: textBox
        x: 27
        y: 190
        width: 270
        height: 176

        Image { x: 0; y: 0; width: parent.width; height: 2; source: Scene.source_line }
        Image { x: 0; y: parent.height - 2; width: parent.width; height: 2; source: Scene.source_line }
        Image { x: 0; y: 0; width: 2; height: parent.height; source: Scene.source_line }
        Image { x: parent.width - 2; y: 0; width: 2; height: parent.height; source: Scene.source_line }

        Label { x: 10; y: 8; text: root.str(33) }
        Label { x: 10; y: 32; text: root.str(34) }
        Checkbox {
            id: normalBox
            objectName: "normalBox"
            x: 95
            y: 31
            isSelect: true
            chkStr: root.str(37)
            onClicked: root.setSize(0)
        }
        Checkbox {
            id: largerBox
            objectName: "largerBox"
            x: 180
            y: 31
            chkStr: root.str(38)
            onClicked: root.setSize(1)
        }

        Label { x: 10; y: 64; text: root.str(35) }
        Row {
            x: 95
            y: 56
            spacing: 2
            Repeater {
                model: 7
                delegate: Item {
                    id: swatch
                    required property int index
                    objectName: "swatch" + index
                    width: 19
                    height: 36
                    Rectangle {
                        width: 19
                        height: 31
                        color: root.swatchColor(swatch.index)
                        border.width: swatchMouse.containsMouse ? 1 : 0
                        border.color: Scene.globalSetting_color_enable
                    }
                    Rectangle {
                        objectName: "selectionBar"
                        y: 33
                        width: 19
                        height: 3
                        visible: root.selectedColor === swatch.index
                        color: Scene.globalSetting_color_enable
                    }
                    MouseArea {
                        id: swatchMouse
                        width: 19
                        height: 31
                        hoverEnabled: true
                        onClicked: {
                            root.selectedColor = swatch.index
                            var s = root.swatches
                            picker.setRGB(3, s[3 * swatch.index], s[3 * swatch.index + 1],
                                           s[3 * swatch.index + 2])
                        }
                    }
                }
            }
        }
        Palette {
            id: picker
            objectName: "palette"
            x: 10
            y: 100
            showPreview: false
            onColorSet: function(source, r, g, b) {
                if (source !== 3)
                    root.setSwatch(root.selectedColor, r, g, b)
                if (source !== 0)
                    root.updateTextColor()
            }
        }

        Label { x: 10; y: 140; text: root.str(36) }
        Slider {
            id: brightnessSlider
            objectName: "brightnessSlider"
            x: 110
            y: 136
            currentIndex: 7
            onSliderClicked: function(index) { root.setBrightnessStep(index) }
        }
    }

    Image {
        x: 197
        y: 372
        width: 100
        height: 40
        source: Scene.source_twoButtonFrame
    }
    Button_2state {
        id: resetButton
        objectName: "resetButton"
        x: 212
        y: 377
        width: 30
        height: 30
        source0: Scene.source_reset_0
        source1: Scene.source_reset_1
        onClicked: root.resetApconfig()
    }
    Button_2state {
        id: applyButton
        objectName: "applyButton"
        x: 252
        y: 377
        width: 30
        height: 30
        source0: Scene.source_apply_0
        source1: Scene.source_apply_1
        onClicked: root.apply()
    }

    // The drop-downs come last, so an open list covers the rows below it.
    DropdownList {
        id: languageList
        objectName: "languageList"
        x: 139
        y: 112
        mdItems: languageModel
        onListElementClicked: function(index) { root.setLanguage(index) }
    }
    DropdownList {
        id: animationList
        objectName: "animationList"
        x: 139
        y: 82
        mdItems: animationModel
        onListElementClicked: function(index) { root.setAnimation(index === 0) }
    }
    DropdownList {
        id: soundList
        objectName: "soundList"
        x: 139
        y: 52
        mdItems: soundModel
        onListElementClicked: function(index) {
            if (index === 0) {
                root.setSound(true)
                root.playSound(0)
            } else {
                root.setSound(false)
                if (root.view())
                    root.view().clearAllMedia()
            }
        }
    }
    DropdownList {
        id: skinList
        objectName: "skinList"
        x: 139
        y: 22
        mdItems: skinModel
        onListElementClicked: function(index) { root.setSkin(index) }
    }
}
