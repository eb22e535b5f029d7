import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/R5"
import "fixtures/light_board.js" as Board
import "fixtures/arrow_moves.js" as Moves
import R5Test

// Colour page against a recording stand-in of the program's ui_View: how the keyboard's
// lighting record shows on the controls, what apply sends, what reset reads, painting,
// and when the preview runs.
Item {
    id: top
    width: 800
    height: 500

    QtObject {
        id: view
        property var calls: []
        property var ledType: []
        property var colours: []
        property var pictures: ({})
        property var defaults: ({})
        function record(name, args) {
            var list = view.calls
            list.push({ name: name, args: args })
            view.calls = list
        }
        function named(name) {
            return view.calls.filter(function (c) { return c.name === name })
        }
        function playMedia_Index(i) { }
        function ui_B0H_GetColor() { return view.colours }
        // Like the program: 512 zeros for a picture the profile does not hold.
        function ui_92H_GetUserPicture(i) {
            if (view.pictures[i])
                return view.pictures[i]
            var list = []
            for (var k = 0; k < 512; ++k)
                list.push(0)
            return list
        }
        function ui_88H_GetLEDType() { view.record("ui_88H_GetLEDType", []); return view.ledType }
        function loadDefaultProfile(key) { return view.defaults[key] }
        function ui_30H_SetColor(list) { view.record("ui_30H_SetColor", [list]) }
        function ui_12H_SetUserPicture(i, option, list) {
            view.record("ui_12H_SetUserPicture", [i, option, list])
        }
        function ui_08H_SetLEDType(t, b, s, d, c, bl0, bl1) {
            view.record("ui_08H_SetLEDType", [t, b, s, d, c, bl0, bl1])
            view.ledType = [t, b, s, d, c, bl0, bl1]
        }
    }

    Page_Color { id: page }
    // The scene's own dialog, as main.qml has it.
    PromptDialog { id: prompt }

    // The installation's whole keyboard, for the arrow keys while painting.
    Model_Color_R5 {
        id: fullBoard
        visible: false
        paintable: true
    }

    SignalSpy { id: protectSpy; target: Scene; signalName: "protectUIRequested" }

    TestCase {
        name: "PageColor"
        when: windowShown

        function child(name) {
            var c = findChild(page, name)
            verify(c, name)
            return c
        }
        function sentNames() {
            return view.calls.map(function (c) { return c.name })
                    .filter(function (n) { return n !== "ui_88H_GetLEDType" })
        }
        function zeros(n) {
            var list = []
            for (var i = 0; i < n; ++i)
                list.push(0)
            return list
        }

        function initTestCase() {
            Scene.ui_View = view
            page.initUI(true, Board.hwDef())
        }
        function cleanupTestCase() {
            page.playEffect(false)
            Scene.ui_View = null
        }
        function init() {
            while (prompt.open)
                prompt.choose(prompt.buttons.length - 1)
            Scene.animation_speed = 10
            page.playEffect(false)
            view.calls = []
            view.colours = []
            view.pictures = {}
            view.defaults = {}
            view.ledType = [0x00, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            view.calls = []
            protectSpy.clear()
        }

        // type, brightness, speed, direction, colour index -> what the controls show.
        function test_led_record_on_the_controls_data() {
            return [
                { tag: "user picture 3", led: [0x35, 63, 2, 1, 3, 0, 0], kind: 0, entry: 2,
                  effect: 0x35, bright: 7, speed: 6, cell: 2, swatch: 3 },
                { tag: "ripple with LOOP", led: [5, 27, 7, 0, 7, 0, 0], kind: 1, entry: 5,
                  effect: 5, bright: 3, speed: 1, cell: 1, swatch: 7 },
                { tag: "values as decimal texts", led: ["11", "18", "1", "3", "6", "0", "0"], kind: 1,
                  entry: 11, effect: 11, bright: 2, speed: 7, cell: 2, swatch: 6 },
                { tag: "speed 0 shows step 1", led: [0, 63, 0, 0, 0, 0, 0], kind: 1, entry: 0,
                  effect: 0, bright: 7, speed: 1, cell: 1, swatch: 0 }
            ]
        }
        function test_led_record_on_the_controls(data) {
            view.ledType = data.led
            page.initUI(false, [])
            compare(child("menuKind").getCurIndex(), data.kind)
            compare(child("menuEffect").getCurIndex(), data.entry)
            compare(page.currentEffect, data.effect)
            compare(child("brightnessSlider").getCurIndex(), data.bright)
            compare(child("speedSlider").getCurIndex(), data.speed)
            compare(child("wheel").getCurIndex(), data.cell)
            compare(child("swatchStrip").getCurIndex(), data.swatch)
        }

        function test_brightness_64_or_more_leaves_the_slider() {
            view.ledType = [1, 36, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            compare(child("brightnessSlider").getCurIndex(), 4)
            view.ledType = [1, 64, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            compare(child("brightnessSlider").getCurIndex(), 4)
        }

        function test_unknown_effect_leaves_the_menu_empty_data() {
            return [
                { tag: "0x0C is no effect", type: 0x0C },
                { tag: "between the ranges", type: 0x20 },
                { tag: "after the pictures", type: 0x38 }
            ]
        }
        function test_unknown_effect_leaves_the_menu_empty(data) {
            view.ledType = [data.type, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            compare(child("menuKind").getCurIndex(), -1)
            compare(page.currentEffect, -1)
            verify(!child("applyButton").enabled)
            verify(!child("resetButton").enabled)
            verify(!child("palette").enabled)
            verify(!child("brightnessSlider").enabled)
            verify(child("speedSlider").enabled, "speed stays enabled")
        }

        // Controls that do nothing for the effect shown dim as a whole, as drawn: with an
        // effect the page does not know, a filled brightness cell, the palette's colour bar
        // and a swatch give a small part of the light they give with a known effect.
        function test_idle_controls_dim_as_drawn_data() {
            return [
                { tag: "brightness cell", control: "brightnessSlider", part: "cell0", skin: 1 },
                { tag: "palette colour bar", control: "palette", part: "bar", skin: 1 },
                { tag: "swatch", control: "swatchStrip", part: "", skin: 1 },
                { tag: "brightness cell, skin 2", control: "brightnessSlider", part: "cell0", skin: 2 },
                { tag: "palette colour bar, skin 2", control: "palette", part: "bar", skin: 2 }
            ]
        }
        function test_idle_controls_dim_as_drawn(data) {
            Scene.skin_No = data.skin
            const light = []
            for (const type of [0x00, 0x20]) {
                view.ledType = [type, 63, 4, 0, 0, 0, 0]
                page.initUI(false, [])
                const control = child(data.control)
                const part = data.part === "" ? control : findChild(control, data.part)
                if (part.status !== undefined)
                    tryCompare(part, "status", Image.Ready)
                // The middle of the part; a swatch is the first cell of the strip.
                const at = data.part === "" ? control.mapToItem(page, 9, 15)
                                            : part.mapToItem(page, part.width / 2, part.height / 2)
                waitForRendering(page)
                const c = grabImage(page).pixel(Math.round(at.x), Math.round(at.y))
                light.push(Math.max(c.r, c.g, c.b))
            }
            verify(light[0] > 0.5, "lit with a known effect: " + light[0])
            Scene.skin_No = 1
            verify(light[1] < 0.5 * light[0], "dimmed with an unknown one: " + light[1] + " of " + light[0])
        }

        function test_controls_enabled_by_effect_data() {
            return [
                { tag: "static", type: 0x00, colour: true, wheel: false, wheelShown: true },
                { tag: "induction brighten", type: 0x06, colour: false, wheel: true, wheelShown: true },
                { tag: "neon", type: 0x07, colour: false, wheel: false, wheelShown: true },
                { tag: "marquee circle", type: 0x0A, colour: false, wheel: true, wheelShown: true },
                { tag: "spotlight", type: 0x0B, colour: true, wheel: false, wheelShown: true },
                { tag: "user picture", type: 0x33, colour: true, wheel: false, wheelShown: false }
            ]
        }
        function test_controls_enabled_by_effect(data) {
            view.ledType = [data.type, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            compare(child("palette").enabled, data.colour)
            compare(child("swatchStrip").enabled, data.colour)
            compare(child("wheel").visible, data.wheelShown)
            compare(child("wheel").enabled, data.wheel)
        }

        function test_palette_and_pictures_from_the_profile() {
            var colours = []
            for (var i = 0; i < 21; ++i)
                colours.push(String(i * 10))
            view.colours = colours
            var pic = zeros(512)
            pic[4 * 3 + 1] = "200"
            view.pictures = { 1: pic }
            view.ledType = [0x34, 63, 4, 0, 2, 0, 0]
            page.initUI(false, [])
            compare(page.swatches[2], [60, 70, 80])
            compare(page.pictures[1][13], 200, "texts become numbers")
            var palette = child("palette")
            compare([palette.r, palette.g, palette.b], [60, 70, 80], "the palette shows swatch 2")
        }

        function test_apply_sends_palette_pictures_and_record_data() {
            return [
                { tag: "user picture 3", led: [0x35, 45, 3, 1, 2, 0xAB, 0xCD],
                  options: [255, 255, 0, 255, 255], record: [0x35, 45, 3, 1, 2, 0xAB, 0xCD] },
                { tag: "wave", led: [0x02, 9, 7, 0, 7, 0x11, 0x22],
                  options: [255, 255, 255, 255, 255], record: [0x02, 9, 7, 0, 7, 0x11, 0x22] },
                { tag: "user picture 1", led: [0x33, 63, 1, 0, 0, 0, 0x80],
                  options: [0, 255, 255, 255, 255], record: [0x33, 63, 1, 0, 0, 0, 0x80] }
            ]
        }
        function test_apply_sends_palette_pictures_and_record(data) {
            view.ledType = data.led
            page.initUI(false, [])
            view.calls = []
            page.pageApply()
            compare(sentNames(), ["ui_30H_SetColor", "ui_12H_SetUserPicture", "ui_12H_SetUserPicture",
                                  "ui_12H_SetUserPicture", "ui_12H_SetUserPicture",
                                  "ui_12H_SetUserPicture", "ui_08H_SetLEDType"])
            compare(view.named("ui_30H_SetColor")[0].args[0].length, 21)
            var pics = view.named("ui_12H_SetUserPicture")
            for (var i = 0; i < 5; ++i) {
                compare(pics[i].args[0], i)
                compare(pics[i].args[1], data.options[i], "option of picture " + i)
                compare(pics[i].args[2].length, 512)
            }
            compare(view.named("ui_08H_SetLEDType")[0].args, data.record)
            compare(protectSpy.count, 2)
            compare(protectSpy.signalArguments[0][0], 1600)
            compare(protectSpy.signalArguments[1][0], 100)
        }

        function test_apply_keeps_backlighting_changed_meanwhile() {
            view.ledType = [0x01, 63, 4, 0, 0, 0x01, 0x02]
            page.initUI(false, [])
            view.ledType = [0x01, 63, 4, 0, 0, 0x61, 0x52]   // the backlighting page applied
            page.pageApply()
            var rec = view.named("ui_08H_SetLEDType")[0].args
            compare(rec.slice(5), [0x61, 0x52])
        }

        function test_apply_with_no_effect_sends_no_record() {
            view.ledType = [0x0C, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            view.calls = []
            page.pageApply()
            compare(view.named("ui_08H_SetLEDType").length, 0)
            var pics = view.named("ui_12H_SetUserPicture")
            compare(pics.length, 5)
            for (var i = 0; i < 5; ++i)
                compare(pics[i].args[1], 255, "stored only")
        }

        function test_changed_controls_reach_the_record() {
            view.ledType = [0x06, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            child("speedSlider").setCurIndex(7)
            child("brightnessSlider").setCurIndex(2)
            child("wheel").setCurIndex(2)
            page.pageApply()
            compare(view.named("ui_08H_SetLEDType")[0].args.slice(0, 5), [0x06, 18, 1, 1, 0])
        }

        function test_reset_reads_the_default_profile_and_sends_nothing() {
            var pic = zeros(512)
            pic[5] = 99
            view.pictures = { 0: pic }
            view.ledType = [0x33, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            view.defaults = {
                "color/color": ["4", "8", "12", "16", "20", "24", "28", "32", "36", "40", "44",
                                "48", "52", "56", "60", "64", "68", "72", "76", "80", "84"],
                "color/ledType": ["7", "27", "2", "1", "5", "0", "0"]
            }
            view.calls = []
            page.pageReset()
            compare(sentNames(), [])
            compare(protectSpy.signalArguments[0][0], 800)
            compare(page.swatches[6], [76, 80, 84])
            compare(page.pictures[0], zeros(512), "pictures become blank")
            compare(page.currentEffect, 7)
            compare(child("brightnessSlider").getCurIndex(), 3)
            compare(child("speedSlider").getCurIndex(), 6)
            compare(child("wheel").getCurIndex(), 2)
            compare(child("swatchStrip").getCurIndex(), 5)
        }

        function test_reset_without_default_profile_keeps_the_page() {
            view.ledType = [0x04, 63, 4, 0, 1, 0, 0]
            page.initUI(false, [])
            var before = page.swatches
            page.pageReset()
            compare(page.swatches, before)
            compare(page.currentEffect, 4)
        }

        function test_whole_device_reset_and_apply() {
            view.ledType = [0x02, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            view.calls = []
            Scene.btnTotalApplyClicked()
            verify(view.named("ui_08H_SetLEDType").length >= 1)
            view.defaults = { "color/ledType": ["9", "63", "4", "0", "0", "0", "0"] }
            Scene.btnTotalResetClicked()
            compare(page.currentEffect, 9)
        }

        function test_painting_data() {
            return [
                { tag: "static", swatch: 1, rgb: [10, 20, 30], mode: 0x10 },
                { tag: "static LOOP", swatch: 7, rgb: [200, 100, 50], mode: 0x17 }
            ]
        }
        function test_painting(data) {
            view.ledType = [0x34, 63, 4, 0, data.swatch, 0, 0]
            page.initUI(false, [])
            child("palette").setRGB(0, data.rgb[0], data.rgb[1], data.rgb[2])
            var area = child("paintArea")
            // Slots 0 and 1 of the board: from inside key 0 to inside key 1.
            mousePress(area, 20, 5)
            mouseMove(area, 30, 8)
            mouseMove(area, 40, 10)
            mouseRelease(area, 40, 10)
            var pic = page.pictures[1]
            compare(pic.slice(0, 8), [data.mode].concat(data.rgb, [data.mode], data.rgb))
            compare(pic.slice(8, 12), [0, 0, 0, 0], "slot 2 untouched")
            compare(page.pictures[0], zeros(512), "other pictures untouched")
            var model = child("keyModel")
            verify(model.getKey[0].isSelected && model.getKey[1].isSelected)
            verify(!model.getKey[2].isSelected)
            // The next press forgets the selection.
            mousePress(area, 300, 200)
            verify(!model.getKey[0].isSelected)
            mouseRelease(area, 300, 200)
        }

        function test_painting_only_under_painting() {
            view.ledType = [0x00, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            verify(!child("paintArea").enabled)
            page.paintRect(0, 0, 700, 200)
            for (var i = 0; i < 5; ++i)
                compare(page.pictures[i], zeros(512))
        }

        function test_preview_runs_only_while_shown() {
            var preview = child("preview")
            view.ledType = [0x07, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            verify(!preview.isPlaying, "not before the page is shown")
            page.playEffect(true)
            verify(preview.isPlaying)
            compare(preview.effectIndex, 0x07)
            page.playEffect(false)
            verify(!preview.isPlaying)
            page.initUI(false, [])
            page.pageReset()
            verify(!preview.isPlaying, "a re-read while hidden does not start it")
        }

        function test_choosing_an_effect_restarts_the_preview() {
            var preview = child("preview")
            page.playEffect(true)
            page.chooseKind(1)
            child("menuEffect").setCurIndex(9)
            child("menuEffect").listElementClicked(9)
            compare(preview.effectIndex, 9)
            compare(preview.tickInterval, 35, "raining at speed step 4")
            page.playEffect(false)
        }
    
        // After a lighting record of neither family the first menu shows nothing; choosing
        // an entry of the second menu (by clicks) selects its family, so the page knows
        // the effect and reset and apply work.
        function test_second_menu_entry_selects_its_family_data() {
            return [
                { tag: "an effect after 0x0C", type: 0x0C, kind: 1, row: 3, effect: 3 },
                { tag: "an effect after 0x38", type: 0x38, kind: 1, row: 11, effect: 11 },
                { tag: "a picture after painting", type: 0x20, painting: true, kind: 0, row: 2, effect: 0x35 }
            ]
        }
        function test_second_menu_entry_selects_its_family(data) {
            if (data.painting) {
                view.ledType = [0x33, 63, 4, 0, 0, 0, 0]
                page.initUI(false, [])           // the second menu lists the pictures
            }
            view.ledType = [data.type, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            compare(child("menuKind").getCurIndex(), -1)
            var menu = child("menuEffect")
            mouseClick(menu, 20, menu.height / 2)
            tryCompare(menu, "isSelect", true)
            mouseClick(findChild(menu, "row" + data.row))
            tryCompare(menu, "isSelect", false)
            compare(child("menuKind").getCurIndex(), data.kind)
            compare(page.currentEffect, data.effect)
            verify(child("applyButton").enabled)
            verify(child("resetButton").enabled)
            view.calls = []
            mouseClick(child("applyButton"))
            compare(view.named("ui_08H_SetLEDType")[0].args[0], data.effect)
        }

        // The page's reset clears all five pictures: it asks first, in the scene's dialog.
        function test_reset_asks_first_data() {
            return [
                { tag: "reset", answer: 0, reset: true },
                { tag: "cancel", answer: 1, reset: false }
            ]
        }
        function test_reset_asks_first(data) {
            var pic = zeros(512)
            pic[5] = 99
            view.pictures = { 0: pic }
            view.ledType = [0x33, 63, 4, 0, 0, 0, 0]
            page.initUI(false, [])
            view.defaults = { "color/ledType": ["2", "63", "4", "0", "0", "0", "0"] }
            verify(!page.hasUnappliedEdits())
            mouseClick(child("resetButton"))
            verify(prompt.open)
            compare(page.pictures[0][5], 99, "nothing reset before the answer")
            mouseClick(findChild(prompt, "promptButton" + data.answer))
            verify(!prompt.open)
            compare(page.pictures[0][5], data.reset ? 0 : 99)
            compare(page.currentEffect, data.reset ? 2 : 0x33)
            compare(page.hasUnappliedEdits(), data.reset)
            compare(sentNames(), [])
        }

        // While painting, an arrow goes from each key of the table to the key beside in that
        // direction, as on the key page (Fn included).
        function test_arrows_move_to_the_nearest_key_data() {
            return Moves.rows.concat(Moves.colour).map(function(m) {
                return { tag: m[0] + " " + m[1] + " -> " + (m[2] !== "" ? m[2] : "stays"),
                         from: m[0], arrow: m[1], to: m[2] }
            })
        }
        function test_arrows_move_to_the_nearest_key(data) {
            fullBoard.build(LayoutFile.hwDef())
            verify(fullBoard.isBuilt)
            fullBoard.visible = true
            const keys = fullBoard.keys
            const label = function(k) { return k.keyText }
            const from = keys.find(function(k) { return Moves.nameOf(keys, k, label) === data.from })
            verify(from, data.from)
            from.forceActiveFocus()
            verify(from.activeFocus)
            keyClick(Moves.arrow(data.arrow))
            const now = fullBoard.Window.activeFocusItem
            verify(keys.indexOf(now) >= 0, "the focus stays on the keyboard")
            compare(Moves.nameOf(keys, now, label), data.to !== "" ? data.to : data.from)
            fullBoard.visible = false
        }
}
}
