import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"

Item {
    id: top
    width: 400
    height: 460

    // Stands in for the program's view: serves a settings list, languages and string
    // tables, a picked file, and records every call.
    QtObject {
        id: mock
        property var config: []
        property var configAfterReset: []
        property bool skinShow: true
        property var languages: ({ "CHINESE (Simp)": "025044", "CHINESE (Trad)": "025208",
                                   "ENGLISH": "031000" })
        property var tables: ({})
        property var ownNames: ({})
        property var pickedPath: ""
        property var saved: null
        property var calls: []
        function log(s) { var c = calls; c.push(s); calls = c }
        function loadApConfig() { log("loadApConfig"); return config }
        function saveApConfig(list) { log("saveApConfig"); saved = list }
        function resetApconfig() { log("resetApconfig"); config = configAfterReset }
        function getIsSkinShow() { return skinShow }
        function chkLanguages() { return languages }
        function languageOwnName(code) { return ownNames[code] !== undefined ? ownNames[code] : "" }
        function getGlobalStrings(code) { log("getGlobalStrings(" + code + ")"); return tables[code] !== undefined ? tables[code] : [""] }
        function getCustomFilePath() { log("getCustomFilePath"); return pickedPath }
        function setEnableAudio(on) { log("setEnableAudio(" + on + ")") }
        function playMedia_Index(i) { log("playMedia_Index(" + i + ")") }
        function clearAllMedia() { log("clearAllMedia") }
    }

    // The settings, and the page that shows them (made later, as the scene makes it).
    Component {
        id: settingsComponent
        GlobalSettings { }
    }
    Component {
        id: pageComponent
        Page_Globalsetting { }
    }

    TestCase {
        id: tc
        name: "Globalsetting"
        when: windowShown

        property var page: null
        property var settings: null
        readonly property var factory: ["1", "1", "0", "0", "2", "false", "", "0",
            "0", "255", "255", "255", "200", "150", "255", "180", "0", "200", "200", "100",
            "200", "170", "255", "255", "180", "180", "160", "190", "160",
            "0", "7", "file:modules/help/index.html"]

        function init() {
            mock.config = []
            mock.configAfterReset = []
            mock.skinShow = true
            mock.tables = {}
            mock.ownNames = {}
            mock.pickedPath = ""
            mock.saved = null
            mock.calls = []
            Scene.ui_View = mock
            Scene.animation_speed = 10
            settings = createTemporaryObject(settingsComponent, top)
            verify(settings)
            page = createTemporaryObject(pageComponent, top, { settings: settings })
            verify(page)
        }
        function cleanup() {
            Scene.ui_View = null
            // The page goes before the settings it shows.
            if (page)
                page.destroy()
            page = null
        }

        function child(name) { return findChild(page, name) }
        function rgba(c) {
            return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255), Math.round(c.a * 255)]
        }
        function plain(list) {
            var out = []
            for (var i = 0; i < list.length; ++i)
                out.push(list[i])
            return out
        }
        function spy(signalName) {
            return createTemporaryQmlObject("import QtTest; SignalSpy { signalName: '" + signalName + "' }", tc)
        }

        function test_builtInTable() {
            var t = settings._StringList
            compare(t.length, 115)
            compare(t[0], "Arial")
            compare(t[1], "OPTIONS")
            compare(t[59], "PLAY / PAUSE")
            compare(t[92], "YO-YO")
            compare(t[114], "ALL SAVE")
            compare(Scene.str(26), "SKIN") // the scene reads the page's table
        }

        function test_emptyConfigKeepsDefaults_data() {
            return [ { tag: "skins shown", show: true, y: 22 },
                     { tag: "skins hidden", show: false, y: 11 } ]
        }
        function test_emptyConfigKeepsDefaults(data) {
            mock.skinShow = data.show
            settings.initUI()
            compare(child("skinList").visible, data.show)
            compare(child("skinList").y, data.y)
            compare(Scene.globalSetting_size, 11)
            compare(rgba(Scene.globalSetting_color), [0, 255, 255, 255])
            compare(Scene.animation_speed, 800)
            compare(Scene.skin_No, 1)
            compare(Scene.isCustomBackground, false)
            compare(Scene.globalSetting_fontFamily, "Arial")
            compare(Scene.str(1), "OPTIONS")
            compare(mock.calls, ["loadApConfig"]) // no sound switching, no language loaded
            // The language list is there to choose from, showing the built-in language.
            compare(child("languageList").mdItems.count, 3)
            compare(child("languageList").getCurIndex(), 2)
        }

        // A settings list read back from the file, then applied unchanged, is written
        // back as the same 32 positions.
        function test_roundTrip_data() {
            var other = [1, 2, 1, 1, 0, true, "file:/pics/bg.png", 1,
                         10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,
                         130, 140, 150, 160, 170, 180, 190, 200, 210,
                         3, 2, "https://example.org/r5"]
            return [
                { tag: "factory file", config: factory,
                  expected: [1, 1, 0, 0, 2, false, "", 0,
                             0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100,
                             200, 170, 255, 255, 180, 180, 160, 190, 160,
                             0, 7, "file:modules/help/index.html"] },
                { tag: "everything changed", config: other, expected: other },
            ]
        }
        function test_roundTrip(data) {
            mock.config = data.config
            settings.initUI()
            mouseClick(child("applyButton"), 5, 5)
            verify(mock.saved)
            compare(plain(mock.saved), data.expected)
        }

        function test_initUITakesEveryPosition() {
            mock.tables = { "025044": ["SimSun", "选项"] }
            mock.config = [1, 2, 1, 1, 0, "true", "file:/pics/bg.png", 1,
                           10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,
                           130, 140, 150, 160, 170, 180, 190, 200, 210,
                           3, 2, "https://example.org/r5"]
            settings.initUI()
            compare(Scene.skin_No, 2)
            compare(Scene.animation_speed, 10)
            compare(Scene.globalSetting_size, 12)
            compare(Scene.isCustomBackground, true)
            compare(Scene.sourceCustomBackground, "file:/pics/bg.png")
            compare(Scene.globalSetting_fontFamily, "SimSun")
            compare(Scene.str(1), "选项")
            // Swatch 3, brightness step 2: alpha 45 + 2 x 30.
            compare(rgba(Scene.globalSetting_color), [100, 110, 120, 105])
            verify(mock.calls.indexOf("setEnableAudio(false)") >= 0)
            compare(settings._Url, "https://example.org/r5")
            verify(child("largerBox").isSelect)
            verify(!child("normalBox").isSelect)
        }

        // Values a hand-edited file might hold fall back instead of breaking the page.
        function test_badPositionsKeepDefaults() {
            var bad = factory.slice()
            bad[1] = "7"     // no such skin
            bad[4] = "99"    // no such language
            bad[8] = "900"   // colour above 255
            bad[29] = "x"    // not a number
            bad[30] = "-3"   // below the slider
            mock.config = bad
            settings.initUI()
            compare(Scene.skin_No, 1)
            compare(child("languageList").getCurIndex(), 2)
            compare(settings.swatches[0], 255)
            compare(settings.selectedColor, 0)
            compare(settings.brightnessStep, 0)
        }

        function test_onlyOneSkinForcesSkinOne() {
            var cfg = factory.slice()
            cfg[1] = "2"
            mock.config = cfg
            mock.skinShow = false
            settings.initUI()
            compare(Scene.skin_No, 1)
            compare(child("skinList").visible, false)
        }

        function test_editsThenApply() {
            mock.config = factory
            settings.initUI()
            var closeSpy = spy("requestClose")
            closeSpy.target = page
            mouseClick(child("largerBox"), 5, 5)
            mouseClick(child("swatch2"), 5, 5)
            mouseClick(findChild(child("palette"), "bar"), 95, 6) // the black end
            mouseClick(child("brightnessSlider"), 0, 10)          // step 0
            mouseClick(child("applyButton"), 5, 5)
            var s = plain(mock.saved)
            compare(s.length, 32)
            compare(s[7], 1)
            compare(s.slice(14, 17), [0, 0, 0])
            compare(s[29], 2)
            compare(s[30], 0)
            compare(rgba(Scene.globalSetting_color), [0, 0, 0, 45])
            compare(closeSpy.count, 1)
        }

        function test_swatchClickSetsTextColour() {
            mouseClick(child("swatch1"), 5, 5)
            compare(settings.selectedColor, 1)
            compare(rgba(Scene.globalSetting_color), [255, 200, 150, 255])
            compare(child("palette").r, 255)
            verify(child("swatch1").children[1].visible) // its selection bar
            verify(!child("swatch0").children[1].visible)
        }

        function test_sizeBoxesActLikeRadioButtons() {
            mouseClick(child("normalBox"), 5, 5) // already selected: stays selected
            verify(child("normalBox").isSelect)
            compare(Scene.globalSetting_size, 11)
            mouseClick(child("largerBox"), 5, 5)
            verify(!child("normalBox").isSelect)
            compare(Scene.globalSetting_size, 12)
        }

        function test_backgroundChooser_data() {
            return [
                { tag: "cancelled", path: "", on: false, url: "" },
                { tag: "cancelled (null)", path: null, on: false, url: "" },
                { tag: "picked", path: "/home/u/Pictures/bg.png", on: true, url: "file:/home/u/Pictures/bg.png" },
                { tag: "hash in the name", path: "/home/u/a#1.png", on: true, url: "file:/home/u/a%231.png" },
            ]
        }
        function test_backgroundChooser(data) {
            mock.pickedPath = data.path
            mouseClick(child("backgroundToggle"), 5, 5)
            compare(mock.calls.indexOf("getCustomFilePath") >= 0, true)
            compare(Scene.isCustomBackground, data.on)
            compare(Scene.sourceCustomBackground, data.url)
            compare(child("backgroundToggle").text, "【 " + (data.on ? "ON" : "OFF") + " 】")
            if (data.on) {
                mock.calls = []
                mouseClick(child("backgroundToggle"), 5, 5)
                compare(mock.calls.indexOf("getCustomFilePath"), -1) // switching off asks nothing
                compare(Scene.isCustomBackground, false)
                compare(Scene.sourceCustomBackground, "")
            }
        }

        function test_soundList() {
            child("soundList").listElementClicked(1)
            compare(mock.calls, ["setEnableAudio(false)", "clearAllMedia"])
            mock.calls = []
            child("soundList").listElementClicked(0)
            compare(mock.calls, ["setEnableAudio(true)", "playMedia_Index(0)"])
        }

        function test_animationList() {
            child("animationList").listElementClicked(1)
            compare(Scene.animation_speed, 10)
            child("animationList").listElementClicked(0)
            compare(Scene.animation_speed, 800)
        }

        function test_reset() {
            mock.config = factory
            settings.initUI()
            var other = factory.slice()
            other[7] = "1"
            mock.configAfterReset = other
            mock.calls = []
            mouseClick(child("resetButton"), 5, 5)
            var c = mock.calls
            compare(c.slice(0, 5), ["playMedia_Index(4)", "setEnableAudio(false)", "clearAllMedia",
                                    "resetApconfig", "loadApConfig"])
            compare(c[c.length - 1], "playMedia_Index(0)")
            compare(Scene.globalSetting_size, 12)
        }

        // The list names each language in its own script, whatever the language shown; a
        // file that names none is listed by its code's name. The stored position still
        // counts in the list's order.
        function test_languageListInOwnScripts() {
            mock.ownNames = { "025044": "中文（简体）", "025208": "中文（繁體）" }
            mock.tables = { "025208": Array.from({ length: 115 }, function(v, i) { return "t" + i }) }
            settings.initUI()
            var list = child("languageList")
            mouseClick(list, 20, 10)
            tryCompare(findChild(list, "slide"), "isOpen", true)
            var shown = []
            for (var i = 0; i < 3; ++i)
                shown.push(findChild(list, "row" + i).textX)
            compare(shown, ["中文（简体）", "中文（繁體）", "ENGLISH"])
            mouseClick(findChild(list, "row1"), 20, 10)
            compare(Scene.str(1), "t1")
            compare(list.currentText(), "中文（繁體）")
            compare(settings.apConfigList()[4], 1)
        }

        // A language file shorter than the table leaves the rest in the built-in texts;
        // a missing one leaves every label readable.
        function test_languageTables_data() {
            return [
                { tag: "short table", table: ["SimSun", "选项", "循环"],
                  font: "SimSun", s1: "选项", s2: "循环", s114: "ALL SAVE" },
                { tag: "missing file", table: undefined,
                  font: "Arial", s1: "OPTIONS", s2: "LOOP", s114: "ALL SAVE" },
                { tag: "full table", table: Array.from({ length: 115 }, function(v, i) { return "t" + i }),
                  font: "t0", s1: "t1", s2: "t2", s114: "t114" },
            ]
        }
        function test_languageTables(data) {
            if (data.table !== undefined)
                mock.tables = { "025208": data.table }
            var translateSpy = spy("requestTranslate")
            translateSpy.target = settings
            settings.initLanguage()
            settings.setLanguage(1)
            compare(Scene.globalSetting_fontFamily, data.font)
            compare(Scene.str(1), data.s1)
            compare(Scene.str(2), data.s2)
            compare(Scene.str(114), data.s114)
            compare(Scene.globalSetting_stringList.length, 115)
            compare(translateSpy.count, 1)
            compare(translateSpy.signalArguments[0][0], "025208")
            compare(child("languageList").getCurIndex(), 1)
        }

        // The page is made when the panel is first opened, after the settings were read
        // and perhaps changed: it shows them as they are then, and follows later changes.
        function test_pageMadeLaterShowsTheSettings_data() {
            return [
                { tag: "factory file", config: factory, skin: 0, sound: 0, animation: 0,
                  language: 2, larger: false, rgb: [0, 255, 255], step: 7, toggle: "【 OFF 】" },
                { tag: "everything changed",
                  config: [1, 2, 1, 1, 0, "true", "file:/pics/bg.png", 1,
                           10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,
                           130, 140, 150, 160, 170, 180, 190, 200, 210, 3, 2, ""],
                  skin: 1, sound: 1, animation: 1, language: 0, larger: true,
                  rgb: [100, 110, 120], step: 2, toggle: "【 s31 】" },
            ]
        }
        function test_pageMadeLaterShowsTheSettings(data) {
            mock.tables = { "025044": Array.from({ length: 115 }, function(v, i) { return "s" + i }) }
            mock.config = data.config
            page.destroy()
            page = null
            settings.initUI()
            var later = createTemporaryObject(pageComponent, top, { settings: settings })
            page = later // cleanup() takes it down before the settings
            var at = function(name) { return findChild(later, name) }
            compare(at("skinList").getCurIndex(), data.skin)
            compare(at("soundList").getCurIndex(), data.sound)
            compare(at("animationList").getCurIndex(), data.animation)
            compare(at("languageList").getCurIndex(), data.language)
            compare(at("largerBox").isSelect, data.larger)
            compare(at("normalBox").isSelect, !data.larger)
            var picker = at("palette")
            compare([picker.r, picker.g, picker.b], data.rgb)
            compare(at("brightnessSlider").getCurIndex(), data.step)
            compare(at("backgroundToggle").text, data.toggle)
            // Labels in the language the settings chose.
            var skins = at("skinList").mdItems
            compare(skins.get(1).textX, data.language === 0 ? "s40" : "SKIN 2")
            // Later changes of the settings reach the page it made.
            settings.setSize(data.larger ? 0 : 1)
            compare(at("largerBox").isSelect, !data.larger)
            settings.setSkin(1 - data.skin)
            compare(at("skinList").getCurIndex(), 1 - data.skin)
        }

        function test_translateStringsRelabelsLists() {
            mock.tables = { "025044": Array.from({ length: 115 }, function(v, i) { return "s" + i }) }
            settings.initLanguage()
            settings.setLanguage(0)
            var skins = child("skinList").mdItems
            compare([skins.get(0).textX, skins.get(1).textX], ["s39", "s40"])
            var sound = child("soundList").mdItems
            compare([sound.get(0).textX, sound.get(1).textX], ["s31", "s32"])
            var anim = child("animationList").mdItems
            compare([anim.get(0).textX, anim.get(1).textX], ["s31", "s32"])
        }
    }
}
