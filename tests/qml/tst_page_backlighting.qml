import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/R5"

// Backlighting page: bl0 / bl1 of the LED record shown on the controls and packed back,
// the first five bytes left alone, reset from the default profile, palette sync.
Item {
    id: top
    width: 800
    height: 420

    QtObject {
        id: view
        property var calls: []
        property var ledType: []
        property var colours: []
        property var defaults: ({})
        function ui_B0H_GetColor() { return view.colours }
        function ui_88H_GetLEDType() { return view.ledType }
        function loadDefaultProfile(key) { return view.defaults[key] }
        function playMedia_Index(index) { }
        function ui_08H_SetLEDType(t, b, s, d, c, bl0, bl1) {
            var list = view.calls
            list.push([t, b, s, d, c, bl0, bl1])
            view.calls = list
            view.ledType = [t, b, s, d, c, bl0, bl1]
        }
    }

    Page_BackLighting { id: page }

    TestCase {
        name: "PageBackLighting"
        when: windowShown

        function child(name) {
            var c = findChild(page, name)
            verify(c, name)
            return c
        }
        function controls() {
            return [page.effect, child("brightnessSlider").getCurIndex(),
                    child("speedSlider").getCurIndex(), child("swatchStrip").getCurIndex(),
                    child("wheel").getCurIndex()]
        }

        function initTestCase() { Scene.ui_View = view }
        function cleanupTestCase() { Scene.ui_View = null }
        function init() {
            view.calls = []
            view.colours = []
            view.defaults = {}
        }

        // bl0, bl1 -> effect, brightness step, speed step, colour, wheel cell.
        function test_decoding_data() {
            return [
                { tag: "defaults", bl0: 0xE0, bl1: 0x3C, shown: [0, 7, 4, 7, 1] },
                { tag: "finger moving left", bl0: 0x62, bl1: 0x51, shown: [2, 3, 7, 2, 2] },
                { tag: "speed bits 0 show step 1, the slider's lowest", bl0: 0x03, bl1: 0x00, shown: [3, 0, 1, 0, 1] },
                { tag: "direction bit 7 is ignored", bl0: 0x21, bl1: 0x8F, shown: [1, 1, 1, 1, 1] },
                { tag: "decimal texts", bl0: "98", bl1: "81", shown: [2, 3, 7, 2, 2] }
            ]
        }
        function test_decoding(data) {
            view.ledType = [1, 63, 4, 0, 0, data.bl0, data.bl1]
            page.initUI()
            compare(controls(), data.shown)
        }

        function test_apply_packs_and_keeps_the_main_effect_data() {
            return [
                { tag: "twinkling", shown: [0, 7, 4, 7, 1], bl: [0xE0, 0x3C] },
                { tag: "finger moving left", shown: [2, 3, 7, 2, 2], bl: [0x62, 0x51] },
                { tag: "vertical flipping", shown: [3, 0, 1, 0, 1], bl: [0x03, 0x07] }
            ]
        }
        function test_apply_packs_and_keeps_the_main_effect(data) {
            view.ledType = ["5", "45", "3", "1", "7", "0", "0"]
            page.initUI()
            page.effect = data.shown[0]
            child("brightnessSlider").setCurIndex(data.shown[1])
            child("speedSlider").setCurIndex(data.shown[2])
            child("swatchStrip").setCurIndex(data.shown[3])
            child("wheel").setCurIndex(data.shown[4])
            page.pageApply()
            compare(view.calls.length, 1)
            compare(view.calls[0], [5, 45, 3, 1, 7].concat(data.bl))
            // Read back, the page shows the same.
            page.initUI()
            compare(controls(), data.shown)
        }

        function test_apply_without_a_record_sends_nothing() {
            view.ledType = []
            page.pageApply()
            compare(view.calls.length, 0)
        }

        function test_reset_reads_defaults_and_sends_nothing() {
            view.ledType = [1, 63, 4, 0, 0, 0xE0, 0x3C]
            page.initUI()
            view.defaults = { "color/ledType": ["0", "63", "4", "0", "0", "98", "81"] }
            page.pageReset()
            compare(controls(), [2, 3, 7, 2, 2])
            compare(view.calls.length, 0)
            view.defaults = {}
            page.pageReset()
            compare(controls(), [2, 3, 7, 2, 2], "no default profile: nothing changes")
        }

        function test_whole_device_reset_and_apply() {
            view.ledType = [2, 63, 4, 0, 0, 0x62, 0x51]
            page.initUI()
            Scene.btnTotalApplyClicked()
            compare(view.calls, [[2, 63, 4, 0, 0, 0x62, 0x51]])
            view.defaults = { "color/ledType": ["0", "63", "4", "0", "0", "224", "60"] }
            Scene.btnTotalResetClicked()
            compare(controls(), [0, 7, 4, 7, 1])
            compare(view.calls.length, 1, "reset sends nothing")
        }

        function test_enabled_controls_by_effect_data() {
            return [
                { tag: "twinkling", effect: 0, colour: true, wheel: false },
                { tag: "gliding", effect: 1, colour: true, wheel: false },
                { tag: "finger moving", effect: 2, colour: true, wheel: true },
                { tag: "vertical flipping", effect: 3, colour: false, wheel: false }
            ]
        }
        function test_enabled_controls_by_effect(data) {
            page.effect = data.effect
            compare(child("swatchStrip").enabled, data.colour)
            compare(child("wheel").enabled, data.wheel)
        }

        // Which effect entries show a tick.
        function ticked() {
            var out = []
            for (var i = 0; i < 4; ++i) {
                if (child("effectEntry" + i).isSelect)
                    out.push(i)
            }
            return out
        }

        // Exactly one tick, always on the effect the page holds: after clicks (also on the
        // ticked entry), Space, a profile read and the page shown again.
        function test_one_tick_follows_the_effect() {
            view.ledType = [1, 63, 4, 0, 0, 0xE0, 0x3C]
            page.initUI()
            compare(ticked(), [0])
            var clicks = [1, 2, 0, 0, 3, 1]
            for (var k = 0; k < clicks.length; ++k) {
                mouseClick(child("effectEntry" + clicks[k]))
                compare(page.effect, clicks[k], "click " + k)
                compare(ticked(), [clicks[k]], "click " + k)
            }
            child("effectEntry2").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(ticked(), [2], "Space")
            // GLIDING applied, then a profile whose effect is TWINKLING, then FINGER MOVING.
            mouseClick(child("effectEntry1"))
            page.pageApply()
            view.ledType = [1, 63, 4, 0, 0, 0xE0, 0x3C]
            page.initUI()
            compare(ticked(), [0], "profile read")
            view.ledType = [1, 63, 4, 0, 0, 0x62, 0x51]
            page.visible = false
            page.initUI()
            page.visible = true
            compare(ticked(), [2], "page shown again")
        }

        // The LOOP box shows LOOP chosen and nothing else, however it was chosen.
        function test_loop_box_follows_the_colour() {
            view.ledType = [1, 63, 4, 0, 0, 0xE0, 0x3C]
            page.initUI()
            var strip = child("swatchStrip")
            var loop = findChild(strip, "loopBox")
            verify(loop)
            strip.setCurIndex(2)
            verify(!loop.isSelect)
            mouseClick(loop)
            compare(strip.currentIndex, 7)
            verify(loop.isSelect)
            mouseClick(loop)
            verify(loop.isSelect, "a second click keeps LOOP")
            strip.setCurIndex(3)
            verify(!loop.isSelect, "another colour from the profile")
            mouseClick(loop)
            verify(loop.isSelect)
        }

        function test_palette_sync() {
            var colours = []
            for (var i = 0; i < 21; ++i)
                colours.push(i)
            view.colours = colours
            page.syncColor()
            compare(page.swatches[1], [3, 4, 5])
            view.colours = [1, 2, 3]
            page.syncColor()
            compare(page.swatches[1], [3, 4, 5], "a short list is ignored")
        }
    }
}
