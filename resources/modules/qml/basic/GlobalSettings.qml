pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// The application settings that the settings page edits: skin, sound, animations,
// language, background picture and the text look (size, colour, brightness). They live
// here rather than in the page, so that the scene starts with them (the program loads
// them before it makes the scene, and every text is laid out once in its language) while
// the page itself is made only when it is first opened. Everything reaches the scene
// through Scene.
QtObject {
    id: root

    property int _Size: 11
    readonly property bool largerText: root._Size === 12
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

    // What the page's lists and boxes show.
    readonly property int skinCount: 2
    property bool skinShow: true
    property int skinIndex: 0
    property int soundIndex: 0     // 0 on, 1 off
    property int animationIndex: 0 // 0 on, 1 off
    property int languageIndex: -1
    // Name (textX, in the language's own script) and code of every language file.
    readonly property ListModel languageModel: ListModel { }

    // Text colours, R, G, B each; colour i at 3i. selectedColor is the swatch in use.
    property var swatches: [0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100,
                            200, 170, 255, 255, 180, 180, 160, 190, 160]
    property int selectedColor: 0
    // The colour picker's colour; the text colour is this at the brightness below.
    property int pickR: 0
    property int pickG: 255
    property int pickB: 255
    // Brightness step 0 to 7; the text colour's alpha is 45 + step x 30.
    property int brightnessStep: 7
    readonly property int brightness: 45 + root.brightnessStep * 210 / 7

    // Set once the settings file has been read (by the program before it makes the scene,
    // or by the scene's initUI).
    property bool loaded: false
    // The settings list as last read from the settings file or applied: choices that differ
    // take effect at once but are not kept for the next start until applied.
    property string appliedConfig: ""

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
    readonly property list<QtObject> bindings: [
        Binding { target: Scene; property: "globalSetting_size"; value: root._Size },
        Binding { target: Scene; property: "globalSetting_color"; value: root._Color },
        Binding { target: Scene; property: "globalSetting_color_enable"; value: root._ColorEnable },
        Binding { target: Scene; property: "globalSetting_color_disable"; value: root._ColorDisable },
        Binding { target: Scene; property: "animation_speed"; value: root._AnimationSpeed },
        Binding { target: Scene; property: "skin_No"; value: root.skin_No },
        Binding { target: Scene; property: "isCustomBackground"; value: root.isCustomBackground },
        Binding { target: Scene; property: "sourceCustomBackground"; value: root.sourceCustomBackground },
        Binding { target: Scene; property: "globalSetting_fontFamily"; value: root._FontFamily },
        Binding { target: Scene; property: "globalSetting_stringList"; value: root._StringList },
        // The logo opens the address kept in the settings (element 31).
        Binding {
            target: Scene
            property: "globalSetting_url"
            value: root._Url
            when: root._Url !== ""
        }
    ]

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
        var s = root.swatches
        if (s[3 * i] === r && s[3 * i + 1] === g && s[3 * i + 2] === b)
            return
        s = s.slice()
        s[3 * i] = r
        s[3 * i + 1] = g
        s[3 * i + 2] = b
        root.swatches = s
    }
    function updateTextColor() {
        root._Color = Qt.rgba(root.pickR / 255, root.pickG / 255, root.pickB / 255,
                              root.brightness / 255)
    }
    function clampColour(v) {
        var n = Math.round(Number(v))
        return isNaN(n) ? 0 : Math.max(0, Math.min(255, n))
    }
    // The picker's colour changed. source as the picker reports it: 1 a pick on the bar,
    // 2 typed values, 3 a swatch click, 0 anything else. Every source but a swatch click
    // recolours the selected swatch; every source but 0 recolours the text.
    function setPick(source, r, g, b) {
        root.pickR = root.clampColour(r)
        root.pickG = root.clampColour(g)
        root.pickB = root.clampColour(b)
        if (source !== 3)
            root.setSwatch(root.selectedColor, root.pickR, root.pickG, root.pickB)
        if (source !== 0)
            root.updateTextColor()
    }
    function selectSwatch(i) {
        if (i < 0 || i >= 7)
            return
        root.selectedColor = i
        var s = root.swatches
        root.setPick(3, s[3 * i], s[3 * i + 1], s[3 * i + 2])
    }
    function setBrightnessStep(step) {
        root.brightnessStep = Math.max(0, Math.min(7, step))
        root.updateTextColor()
    }
    function setSize(index) {
        root._Size = index === 1 ? 12 : 11
    }
    function setSkin(index) {
        if (index < 0 || index >= root.skinCount)
            return
        root.skinIndex = index
        root.skin_No = index + 1
        root.followSkinText()
        root.requestSkin()
    }
    // The text colour a skin starts with is that skin's own: a swatch holding another
    // skin's starting colour takes this skin's (and the text with it, when it is the
    // selected one). A colour the user picked stays as it is.
    function followSkinText() {
        const own = Scene.skinLook(root.skin_No).text
        const s = root.swatches.slice()
        let changed = false
        for (let i = 0; i < 7; ++i) {
            for (let k = 0; k < Scene.skinLooks.length; ++k) {
                const other = Scene.skinLooks[k].text
                if (k + 1 === root.skin_No || s[3 * i] !== other[0] || s[3 * i + 1] !== other[1]
                        || s[3 * i + 2] !== other[2])
                    continue
                s[3 * i] = own[0]
                s[3 * i + 1] = own[1]
                s[3 * i + 2] = own[2]
                changed = true
            }
        }
        if (!changed)
            return
        root.swatches = s
        const sel = root.selectedColor
        root.setPick(3, s[3 * sel], s[3 * sel + 1], s[3 * sel + 2])
    }
    function setSound(on) {
        root.soundIndex = on ? 0 : 1
        if (root.view())
            root.view().setEnableAudio(on)
    }
    function setAnimation(on) {
        root.animationIndex = on ? 0 : 1
        root._AnimationSpeed = on ? 800 : 10
    }
    function setBackground(on, url) {
        root.sourceCustomBackground = on ? url : ""
        root.isCustomBackground = on && url !== ""
    }

    // --- interface -------------------------------------------------------------------

    // Reads the settings file and applies it.
    function initUI() {
        root.loaded = true
        var v = root.view()
        root.skinShow = v ? Boolean(v.getIsSkinShow()) : false
        root.initLanguage()
        root.takeConfig(v ? root.toArray(v.loadApConfig()) : [])
        root.appliedConfig = JSON.stringify(root.apConfigList())
    }

    // Shows a settings list (as the settings file keeps it); an empty one changes nothing.
    function takeConfig(cfg) {
        if (cfg.length === 0) {
            root.showBuiltInLanguage()
            return
        }
        var at = function(i) { return i < cfg.length ? cfg[i] : undefined }

        // Only skin 1 exists when skins cannot be chosen.
        var skin = root.skinShow ? root.toInt(at(1), 1) : 1
        root.setSkin(skin >= 1 && skin <= root.skinCount ? skin - 1 : 0)

        var sound = root.toInt(at(2), 0)
        if (sound === 0 || sound === 1)
            root.setSound(sound === 0)
        var animation = root.toInt(at(3), 0)
        if (animation === 0 || animation === 1)
            root.setAnimation(animation === 0)

        var language = root.toInt(at(4), -1)
        if (language >= 0 && language < root.languageModel.count)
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
        root.followSkinText()
        var selected = root.toInt(at(29), root.selectedColor)
        if (selected >= 0 && selected < 7)
            root.selectedColor = selected
        var sel = root.selectedColor
        root.setPick(0, root.swatches[3 * sel], root.swatches[3 * sel + 1], root.swatches[3 * sel + 2])
        root.setBrightnessStep(root.toInt(at(30), root.brightnessStep))
        if (cfg.length > 31 && at(31) !== undefined && at(31) !== null)
            root._Url = String(at(31))
    }

    // The program's objects reach the scene here first: it reads the settings before the
    // scene exists.
    function load(ui_View) {
        Scene.ui_View = ui_View
        root.initUI()
    }

    function initLanguage() {
        root.languageModel.clear()
        root.languageIndex = -1
        var v = root.view()
        var map = v ? v.chkLanguages() : null
        if (!map)
            return
        // The map's order is the one the stored position counts in; each entry shows the
        // language's own name for itself (a user who cannot read the current language
        // still finds theirs).
        var names = Object.keys(map)
        for (var i = 0; i < names.length; ++i) {
            var code = String(map[names[i]])
            var own = typeof v.languageOwnName === "function" ? String(v.languageOwnName(code)) : ""
            root.languageModel.append({ textX: own !== "" ? own : names[i], code: code })
        }
    }

    // Loads the language of entry uiIndex. Entries a language file lacks keep their
    // built-in texts, so a short or missing file never leaves labels blank.
    function setLanguage(uiIndex) {
        var v = root.view()
        if (!v || uiIndex < 0 || uiIndex >= root.languageModel.count)
            return
        var code = String(root.languageModel.get(uiIndex).code)
        var loaded = root.toArray(v.getGlobalStrings(code))
        var table = root.builtInStrings.slice()
        for (var i = 0; i < loaded.length; ++i)
            table[i] = (loaded[i] === undefined || loaded[i] === null) ? "" : String(loaded[i])
        if (table[0] === "")
            table[0] = root.builtInStrings[0]
        root.languageIndex = uiIndex
        // Font first: the texts are then laid out once, in the font of their language.
        root._FontFamily = table[0]
        root._StringList = table
        root.requestTranslate(code)
    }

    // Sound off, the default settings file in place, read again, then the start sound.
    function resetApconfig() {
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
        var head = [1, root.skin_No, root.soundIndex, root.animationIndex, root.languageIndex,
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
        var v = root.view()
        if (v)
            v.saveApConfig(root.apConfigList())
        root.appliedConfig = JSON.stringify(root.apConfigList())
    }
    // The panel's choices: the settings list but the help address (last), which the panel
    // does not choose.
    function choices(list) { return JSON.stringify(list.slice(0, list.length - 1)) }
    function hasUnappliedEdits() {
        return root.appliedConfig !== ""
               && root.choices(root.apConfigList()) !== root.choices(JSON.parse(root.appliedConfig))
    }
    // Back to the choices last read or applied.
    function discardEdits() {
        if (root.appliedConfig === "")
            return
        var list = JSON.parse(root.appliedConfig)
        list[list.length - 1] = root._Url
        root.takeConfig(list)
    }

    // The code of the language shown (English, the built-in table's, when none is chosen).
    function languageCode() {
        if (root.languageIndex >= 0 && root.languageIndex < root.languageModel.count)
            return String(root.languageModel.get(root.languageIndex).code)
        return "031000"
    }

    // With no stored language, the drop-down shows the language of the built-in table.
    function showBuiltInLanguage() {
        for (var i = 0; i < root.languageModel.count; ++i) {
            if (String(root.languageModel.get(i).code) === "031000") {
                root.languageIndex = i
                return
            }
        }
    }
}
