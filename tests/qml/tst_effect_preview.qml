import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/R5"
import "fixtures/light_board.js" as Board

// The live preview: what each effect shows after a number of ticks, and how it answers
// key presses. Ticks are driven by hand (tick()), never by time.
Item {
    id: top
    width: 400
    height: 200

    Model_Color_R5 { id: board }
    Effect_Controler_R5 {
        id: ctl
        r5: board
    }
    Component {
        id: modelComponent
        Model_Color_R5 { }
    }
    Component {
        id: ctlComponent
        Effect_Controler_R5 {
            colorLV: [[255, 0, 0], [0, 255, 0], [255, 255, 0], [0, 0, 255],
                      [0, 255, 255], [255, 0, 255], [255, 255, 255]]
            brightnessLV: 7
            speedLV: 4
        }
    }
    // A preview whose model has no keys (no hardware definition was available).
    Model_Color_R5 { id: emptyBoard }
    Effect_Controler_R5 {
        id: emptyCtl
        r5: emptyBoard
    }
    // Stand-in for the frame's key-code tables: USB code 100 + slot for the board's keys.
    QtObject {
        id: codes
        function keycodeTomatrix(code) {
            return (code >= 100 && code < 228) ? code - 100 : undefined
        }
    }

    TestCase {
        name: "EffectPreview"
        when: windowShown

        function initTestCase() {
            board.build(Board.hwDef())
            ctl.initUI()
            Scene.keyCodeString = codes
        }
        function init() {
            ctl.stop()
            ctl.colorLV = [[255, 0, 0], [0, 255, 0], [255, 255, 0], [0, 0, 255],
                           [0, 255, 255], [255, 0, 255], [255, 255, 255]]
            ctl.colorIndex = 0
            ctl.brightnessLV = 7
            ctl.speedLV = 4
            ctl.directLV = 1
        }
        function cleanupTestCase() { ctl.stop() }

        function ticks(n) {
            for (var i = 0; i < n; ++i)
                ctl.tick()
            ctl.paint()
        }
        function shown(slot) {
            // The key's light: [r, g, b, alpha], 0..255.
            return ctl.keyState(slot).map(Math.round)
        }
        function drawn(slot) {
            // What the key's face shows: [r, g, b] 0..255, or null while dark.
            var k = board.getKey[slot]
            if (!k.isLit)
                return null
            var c = k.lightColor
            return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
        }

        function test_model() {
            compare(board.keys.length, 13)
            compare(board.getKey.length, 128)
            compare(board.getKey[58].softId, 12)
            compare(board.getKey[5].matrix, -1, "slots without a key hold a placeholder")
            // (centre << 8) | software id, ascending.
            compare(board.keysPosX[0], (15 << 8) | 0)
            compare(board.keysPosY[board.keysPosY.length - 1], (111 << 8) | 12)
            compare(board.getKey[17].posYId, 1)
        }

        // Hardware definitions as they may come: counts that overstate the list, slots
        // outside the matrix, numbers as texts.
        function test_model_from_odd_definitions_data() {
            return [
                { tag: "count beyond the list", def: [5, 4, 0, 0, 1, "A", 0, 4, 32, 0, 1, "B", 3, 5],
                  keys: 2, slots: [0, 3] },
                { tag: "slot outside the matrix", def: [2, 4, 0, 0, 1, "A", 9, 4, 32, 0, 1, "B", "1", 5],
                  keys: 2, slots: [1] },
                { tag: "texts", def: ["1", "2", "0", "0", "1", "A", "1", "4"], keys: 1, slots: [1] },
                { tag: "empty", def: [], keys: 0, slots: [] }
            ]
        }
        function test_model_from_odd_definitions(data) {
            var model = createTemporaryObject(modelComponent, top)
            model.build(data.def)
            compare(model.keys.length, data.keys)
            var real = []
            for (var m = 0; m < model.getKey.length; ++m)
                if (model.getKey[m].matrix >= 0)
                    real.push(m)
            compare(real, data.slots)
        }

        function test_timer_interval_by_speed_data() {
            return [
                { tag: "level 0 gives a 0 ms timer", effect: 0x02, level: 0, ms: 0 },
                { tag: "wave level 1", effect: 0x02, level: 1, ms: 10 },
                { tag: "static level 7", effect: 0x00, level: 7, ms: 2400 },
                { tag: "user picture uses static", effect: 0x34, level: 2, ms: 900 },
                { tag: "unknown effect uses static", effect: -1, level: 1, ms: 600 },
                { tag: "marquee colourful", effect: 0x08, level: 7, ms: 90 }
            ]
        }
        function test_timer_interval_by_speed(data) {
            ctl.speedLV = data.level
            ctl.play(data.effect)
            compare(ctl.tickInterval, data.ms)
            verify(ctl.isPlaying, "a 0 ms effect still runs, one tick per frame")
            ctl.stop()
            verify(!ctl.isPlaying)
        }

        function test_breathing_alpha_data() {
            return [
                { tag: "rising", n: 10, bright: 7, alpha: 50 },
                { tag: "peak", n: 51, bright: 7, alpha: 255 },
                { tag: "falling", n: 92, bright: 7, alpha: 50 },
                { tag: "dark again", n: 102, bright: 7, alpha: 0 },
                { tag: "dim", n: 51, bright: 2, alpha: 73 }
            ]
        }
        function test_breathing_alpha(data) {
            ctl.brightnessLV = data.bright
            ctl.play(0x01)
            ticks(data.n)
            compare(shown(3), [255, 0, 0, data.alpha])
        }
        function test_breathing_loop_changes_colour_each_breath() {
            ctl.colorIndex = 7
            ctl.play(0x01)
            ticks(101)
            compare(ctl.keyState(0).slice(0, 3), [255, 0, 0])
            ticks(1)
            compare(ctl.keyState(0).slice(0, 3), [0, 255, 0], "second breath in swatch 1")
        }

        function test_static_and_loop() {
            ctl.colorIndex = 2
            ctl.play(0x00)
            compare(shown(16), [255, 255, 0, 255], "lit at once, before the first tick")
            ctl.colorIndex = 7
            ctl.play(0x00)
            ticks(1)
            compare(shown(16), [0, 255, 0, 255], "LOOP moves to the next swatch each tick")
            ctl.brightnessLV = 0
            ctl.play(0x00)
            compare(shown(16)[3], 0, "brightness 0 is dark")
        }

        function test_neon_data() {
            return [
                { tag: "red to blue", n: 40, rgb: [135, 0, 120] },
                { tag: "blue to green", n: 100, rgb: [0, 45, 210] },
                { tag: "wraps after 255 ticks", n: 255, rgb: [255, 0, 0] }
            ]
        }
        function test_neon(data) {
            ctl.play(0x07)
            ticks(data.n)
            compare(shown(42), data.rgb.concat([255]))
        }

        function test_marquee_blend() {
            ctl.play(0x04)
            compare(shown(1), [0, 255, 0, 255], "slot 1 starts in swatch 1")
            ticks(2)
            // slot 1 at count 2: 3/5 of swatch 1 (green) and 2/5 of swatch 2 (yellow).
            compare(shown(1), [102, 255, 0, 255])
            // slot 18 (18 mod 7 = 4): 3/5 cyan, 2/5 magenta.
            compare(shown(18), [102, 153, 255, 255])
            ticks(3)
            compare(shown(1), [255, 255, 0, 255], "after five ticks the next swatch")
        }

        // The ring effects read the keys' centres from the model, which follows every key
        // that moves or changes size (its picture loaded at another size).
        function test_centres_follow_the_keys() {
            for (var i = 0; i < board.keys.length; ++i) {
                compare(board.centres.x[i], board.keys[i].x0, "x of key " + i)
                compare(board.centres.y[i], board.keys[i].y0, "y of key " + i)
            }
            var k = board.getKey[58]
            var x = k.x, y = k.y
            k.x = x + 100
            compare(board.centres.x[k.softId], x + 100 + k.width / 2)
            k.y = y + 7
            compare(board.centres.y[k.softId], y + 7 + k.height / 2)
            // A ring through the moved key's new place lights it.
            ctl.play(0x09)
            ctl.lightRingColour(k.x0 + 10, k.y0, 10, [1, 2, 3])
            compare(shown(58), [1, 2, 3, 255])
            k.x = x
            k.y = y
            compare(board.centres.x[k.softId], k.x0)
            ctl.stop()
        }

        // Another model (keys on other slots) is followed: the marquee colours each key
        // by its slot in the model now shown.
        function test_marquee_follows_another_model() {
            var model = createTemporaryObject(modelComponent, top)
            var other = createTemporaryObject(modelComponent, top)
            var c = createTemporaryObject(ctlComponent, top, { r5: model })
            model.build([2, 4, 0, 0, 1, "A", 0, 4, 32, 0, 1, "B", 3, 5])
            other.build([2, 4, 0, 0, 1, "A", 1, 4, 32, 0, 1, "B", 2, 5])
            c.play(0x04)
            compare(c.keyState(0), [255, 0, 0, 255], "slot 0 starts in swatch 0")
            compare(c.keyState(3), [0, 0, 255, 255], "slot 3 in swatch 3")
            c.tick()
            c.r5 = other
            c.play(0x04)
            compare(c.keyState(1), [0, 255, 0, 255], "slot 1 now in swatch 1")
            compare(c.keyState(2), [255, 255, 0, 255], "slot 2 now in swatch 2")
            c.tick()
            // One tick on: 4/5 of the slot's swatch, 1/5 of the next.
            compare(c.keyState(1).map(Math.round), [51, 255, 0, 255])
            compare(c.keyState(2).map(Math.round), [204, 204, 51, 255])
            c.stop()
        }

        function test_rainbow_shift_data() {
            return [
                { tag: "right", effect: 0x06, cell: 1, rgb: [239, 0, 16] },
                { tag: "left", effect: 0x06, cell: 2, rgb: [239, 16, 0] },
                { tag: "circle right", effect: 0x0A, cell: 1, rgb: [239, 0, 16] }
            ]
        }
        function test_rainbow_shift(data) {
            ctl.directLV = data.cell
            ctl.play(data.effect)
            compare(shown(0), [255, 0, 0, 255], "the leftmost key starts red")
            ticks(1)
            compare(shown(0), data.rgb.concat([255]))
        }
        function test_rainbow_pictures_span_the_board() {
            ctl.play(0x06)
            // Slot 4 is the rightmost key (t = 3): red again; slot 17 sits at t = 0.75.
            compare(shown(4), [255, 0, 0, 255])
            compare(shown(17), [63, 191, 0, 255])
            ctl.play(0x0A)
            // t = 4 * 32 / 128 = 1: green; slot 2 at t = 2: blue.
            compare(shown(1), [0, 255, 0, 255])
            compare(shown(2), [0, 0, 255, 255])
        }

        function test_wave_walks_rows_alternately() {
            ctl.play(0x02)
            ticks(1)
            compare(shown(0)[3], 255, "first key of the first row")
            ticks(4)
            compare(shown(4)[3], 255)
            compare(shown(0)[3], 255 - 4 * 13, "keys fade by bind_A / 20 per tick")
            ticks(1)
            compare(shown(19)[3], 255, "second row runs right to left")
            compare(shown(16)[3], 0)
        }

        function test_induction_darken() {
            ctl.play(0x03)
            compare(shown(17)[3], 0, "starts dark")
            ctl.detectKeyboard(true, 117)
            compare(shown(17), [255, 0, 0, 255])
            ticks(2)
            compare(shown(17)[3], 255 - 2 * 9)
            ctl.detectKeyboard(false, 118)
            compare(shown(18)[3], 0, "releases do not light keys")
        }

        function test_key_not_on_model_changes_nothing_data() {
            return [
                { tag: "placeholder slot", code: 105 },
                { tag: "code without a slot", code: 20 },
                { tag: "slot beyond the matrix", code: 240 }
            ]
        }
        function test_key_not_on_model_changes_nothing(data) {
            ctl.play(0x09)
            ctl.detectKeyboard(true, data.code)
            ticks(1)
            for (var i = 0; i < board.keys.length; ++i)
                compare(ctl.st.A[i], 0)
            compare(ctl.st.nextCircle, 0)
        }

        function test_ripple_runs_out_and_ends() {
            ctl.play(0x05)
            ctl.pressMatrix(2)          // middle of the five-key row 0
            ctl.pressMatrix(17)         // a run in row 1
            ticks(1)
            compare(shown(2)[3], 255, "centre lights on the next tick")
            compare(shown(1)[3], 0)
            ticks(1)
            compare(shown(1)[3], 255)
            compare(shown(3)[3], 255)
            compare(shown(0)[3], 0)
            ticks(1)
            compare(shown(0)[3], 255)
            compare(shown(4)[3], 255, "both ends reached")
            ticks(1)
            for (var s = 0; s <= 4; ++s)
                compare(shown(s)[3], 0, "row 0 dark: slot " + s)
            compare(ctl.st.runs.length, 0, "every run is cleared")
            var lit = shown(16)[3]
            ticks(1)
            compare(shown(16)[3], lit, "row 1's run no longer advances")
        }

        function test_raining_fourth_circle_reuses_the_oldest() {
            ctl.play(0x09)
            ctl.pressMatrix(0)
            ctl.pressMatrix(4)
            ctl.pressMatrix(19)
            compare(ctl.st.nextCircle, 0)
            ctl.pressMatrix(58)
            compare(ctl.st.circles.length, 3)
            compare(ctl.st.circles[0].x, board.getKey[58].x0)
            compare(ctl.st.circles[0].y, board.getKey[58].y0)
            compare(ctl.st.circles[1].x, board.getKey[4].x0, "the second circle is untouched")
            compare(ctl.st.nextCircle, 1)
        }
        function test_raining_ring() {
            ctl.play(0x09)
            ctl.pressMatrix(58)
            ticks(1)                        // radius 15: the pressed key itself
            compare(shown(58)[3], 255)
            compare(shown(57)[3], 0)
            ticks(1)                        // radius 30: slot 57 is 32 px away
            compare(shown(57)[3], 0)
            compare(shown(58)[3], 255 - 26, "keys fade by bind_A / 10")
            ticks(1)                        // radius 45
            compare(shown(57)[3], 255)
            ticks(44)                       // radius 705: the circle stops
            verify(!ctl.st.circles[0].active)
        }

        function test_spotlight() {
            ctl.play(0x0B)
            ticks(1)
            compare(shown(0)[3], 255, "first step of the first script")
            ticks(16)
            compare(ctl.count, 17)
            compare(shown(41)[3], 255, "last step of the first script")
            compare(shown(58)[3], 255, "last step of the second script")
            // The ring grows round the centre of slots 41, 42, 57, 58 (22.6 px from each):
            // radius 15 misses them, radius 30 lights them.
            ticks(1)
            compare(shown(41)[3], 255 - 36, "keys fade by bind_A / 7")
            ticks(1)
            compare(shown(41)[3], 255)
            compare(shown(57)[3], 255)
            ticks(26)
            compare(ctl.count, 0, "counts modulo 45")
        }

        // The light is drawn opaque, blended onto the key face (28, 37, 48 in skin 1); a
        // dark key shows its picture.
        function test_paint_blends_onto_the_key_face_data() {
            return [
                { tag: "full", bright: 7, want: [255, 0, 0] },
                { tag: "step 1 (alpha 75)", bright: 1, want: [95, 26, 34] },
                { tag: "dark", bright: 0, want: null }
            ]
        }
        function test_paint_blends_onto_the_key_face(data) {
            Scene.skin_No = 1
            ctl.brightnessLV = data.bright
            ctl.play(0x00)
            compare(drawn(2), data.want)
        }
        function test_skin_change_repaints() {
            ctl.brightnessLV = 1
            ctl.play(0x00)
            Scene.skin_No = 2
            tryCompare(board, "faceColour", [38, 31, 24])
            tryVerify(function () { return drawn(2)[1] === 22 }, 1000, "blended onto skin 2's face")
            Scene.skin_No = 1
        }

        function test_every_effect_runs_without_keys() {
            emptyBoard.build([])
            emptyCtl.initUI()
            var effects = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x33, 0x37, -1]
            for (var e = 0; e < effects.length; ++e) {
                emptyCtl.play(effects[e])
                emptyCtl.pressMatrix(0)
                emptyCtl.detectKeyboard(true, 100)
                for (var i = 0; i < 50; ++i)
                    emptyCtl.tick()
                emptyCtl.paint()
                compare(emptyCtl.ticks, 50, "effect " + effects[e])
                compare(emptyCtl.keyState(0), [0, 0, 0, 0])
            }
            emptyCtl.stop()
        }

        function test_user_picture() {
            var pic = []
            for (var i = 0; i < 512; ++i)
                pic.push(0)
            pic[4 * 18] = 0x10
            pic[4 * 18 + 1] = 10
            pic[4 * 18 + 2] = 20
            pic[4 * 18 + 3] = 30
            ctl.pic_03 = pic
            ctl.play(0x35)
            compare(shown(18), [10, 20, 30, 255])
            compare(shown(19), [0, 0, 0, 255])
            ctl.play(0x34)
            compare(shown(18), [0, 0, 0, 255], "another picture")
        }
    }
}
