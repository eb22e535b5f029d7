import QtQuick
import QtTest
import "../../resources/modules/qml/R5/LightMath.js" as LightMath

// Value mappings of the lighting pages and the preview's colour arithmetic.
TestCase {
    name: "LightMath"

    function test_brightness_data() {
        return [
            { tag: "off", b: 0, step: 0 },
            { tag: "step 1", b: 9, step: 1 },
            { tag: "rounds up", b: 5, step: 1 },
            { tag: "rounds down", b: 4, step: 0 },
            { tag: "full", b: 63, step: 7 },
            { tag: "text value", b: "27", step: 3 }
        ]
    }
    function test_brightness(data) {
        compare(LightMath.brightnessToStep(data.b), data.step)
    }
    function test_brightness_round_trip() {
        for (var s = 0; s <= 7; ++s)
            compare(LightMath.brightnessToStep(LightMath.stepToBrightness(s)), s, "step " + s)
        compare(LightMath.stepToBrightness(7), 63)
        compare(LightMath.stepToBrightness(4), 36)
    }

    function test_speed_data() {
        return [
            { tag: "fastest", speed: 1, step: 7 },
            { tag: "middle", speed: 4, step: 4 },
            { tag: "slowest", speed: 7, step: 1 },
            { tag: "above range", speed: 9, step: 1 },
            { tag: "zero shows step 1", speed: 0, step: 1 },
            { tag: "text value", speed: "2", step: 6 }
        ]
    }
    function test_speed(data) {
        compare(LightMath.speedToStep(data.speed), data.step)
    }
    function test_speed_round_trip() {
        for (var step = 1; step <= 7; ++step)
            compare(LightMath.speedToStep(LightMath.stepToSpeed(step)), step, "step " + step)
        compare(LightMath.stepToSpeed(0), 0)
        compare(LightMath.stepToSpeed(7), 1)
    }

    function test_direction_data() {
        return [
            { tag: "right", d: 0, cell: 1 },
            { tag: "left", d: 1, cell: 2 },
            { tag: "odd value", d: 3, cell: 2 },
            { tag: "even value", d: 4, cell: 1 }
        ]
    }
    function test_direction(data) {
        compare(LightMath.directionToCell(data.d), data.cell)
        compare(LightMath.cellToDirection(data.cell), data.d % 2)
    }

    // bl0: effect in bits 0-4, brightness step in 5-7; bl1: speed 0-2, colour 3-5,
    // direction 6-7.
    function test_backlight_packing_data() {
        return [
            { tag: "defaults", effect: 0, bright: 7, speedStep: 4, colour: 7, cell: 1, bl0: 0xE0, bl1: 0x3C },
            { tag: "finger moving left", effect: 2, bright: 3, speedStep: 7, colour: 2, cell: 2, bl0: 0x62, bl1: 0x51 },
            { tag: "vertical flipping dark", effect: 3, bright: 0, speedStep: 1, colour: 0, cell: 1, bl0: 0x03, bl1: 0x07 },
            { tag: "all high", effect: 31, bright: 7, speedStep: 1, colour: 6, cell: 2, bl0: 0xFF, bl1: 0x77 }
        ]
    }
    function test_backlight_packing(data) {
        var bl0 = LightMath.packBl0(data.effect, data.bright)
        var bl1 = LightMath.packBl1(data.speedStep, data.colour, data.cell)
        compare(bl0, data.bl0)
        compare(bl1, data.bl1)
        var back = LightMath.unpackBacklight(bl0, bl1)
        compare(back.effect, data.effect)
        compare(back.brightness, data.bright)
        compare(back.speed, data.speedStep)
        compare(back.color, data.colour)
        compare(back.cell, data.cell)
    }
    function test_backlight_packing_keeps_fields_apart() {
        // Out-of-range inputs must not spill into a neighbouring field.
        compare(LightMath.packBl0(0x25, 0), 0x05)
        compare(LightMath.packBl1(8, 9, 1), (0 & 7) | (1 << 3))
        compare(LightMath.unpackBacklight("224", "60").brightness, 7)
    }

    function test_interval_data() {
        return [
            { tag: "level 0 gives 0 ms", effect: 0x02, level: 0, ms: 0 },
            { tag: "static slowest", effect: 0x00, level: 7, ms: 2400 },
            { tag: "breathing fastest", effect: 0x01, level: 1, ms: 16 },
            { tag: "wave", effect: 0x02, level: 3, ms: 20 },
            { tag: "spotlight shares wave", effect: 0x0B, level: 3, ms: 20 },
            { tag: "induction darken", effect: 0x03, level: 4, ms: 132 },
            { tag: "marquee", effect: 0x04, level: 2, ms: 30 },
            { tag: "ripple", effect: 0x05, level: 5, ms: 40 },
            { tag: "raining shares ripple", effect: 0x09, level: 5, ms: 40 },
            { tag: "induction brighten", effect: 0x06, level: 1, ms: 7 },
            { tag: "marquee circle", effect: 0x0A, level: 7, ms: 70 },
            { tag: "neon", effect: 0x07, level: 6, ms: 40 },
            { tag: "marquee colourful", effect: 0x08, level: 3, ms: 50 },
            { tag: "user picture runs static", effect: 0x35, level: 1, ms: 600 }
        ]
    }
    function test_interval(data) {
        compare(LightMath.timerInterval(data.effect, data.level), data.ms)
    }

    function test_bind_alpha() {
        compare(LightMath.bindAlpha(0), 0)
        compare(LightMath.bindAlpha(1), 75)
        compare(LightMath.bindAlpha(7), 255)
        compare(LightMath.fade(255, 255, 20), 242)
        compare(LightMath.fade(5, 255, 20), 0)
    }

    function test_breath_data() {
        return [
            { tag: "start dark", count: 0, step: 7, alpha: 0 },
            { tag: "rising", count: 10, step: 7, alpha: 50 },
            { tag: "peak", count: 51, step: 7, alpha: 255 },
            { tag: "falling", count: 92, step: 7, alpha: 50 },
            { tag: "dimmer", count: 51, step: 1, alpha: 255 / 7 }
        ]
    }
    function test_breath(data) {
        fuzzyCompare(LightMath.breathAlpha(data.count, data.step), data.alpha, 1e-9)
    }

    function test_neon_data() {
        return [
            { tag: "red to blue start", c: 0, rgb: [255, 0, 0] },
            { tag: "red to blue", c: 40, rgb: [135, 0, 120] },
            { tag: "blue to green start", c: 85, rgb: [0, 0, 255] },
            { tag: "blue to green", c: 100, rgb: [0, 45, 210] },
            { tag: "green to red start", c: 170, rgb: [0, 255, 0] },
            { tag: "green to red end", c: 254, rgb: [252, 3, 0] }
        ]
    }
    function test_neon(data) {
        compare(LightMath.neonColour(data.c), data.rgb)
    }

    readonly property var rainbowSwatches: [[255, 0, 0], [0, 255, 0], [0, 0, 255],
        [10, 21, 33], [100, 100, 100], [0, 0, 0], [255, 255, 255]]
    function test_marquee_data() {
        return [
            { tag: "slot 0 at 0: own swatch", i: 0, count: 0, rgb: [255, 0, 0] },
            { tag: "slot 0 at 2: 3/5 red, 2/5 green", i: 0, count: 2, rgb: [153, 102, 0] },
            { tag: "slot 0 at 5: next swatch", i: 0, count: 5, rgb: [0, 255, 0] },
            { tag: "slot 8 wraps to swatch 1", i: 8, count: 0, rgb: [0, 255, 0] },
            { tag: "slot 6 blends into swatch 0", i: 6, count: 4, rgb: [255, 51, 51] },
            { tag: "floored", i: 3, count: 1, rgb: [28, 36, 46] }
        ]
    }
    function test_marquee(data) {
        compare(LightMath.marqueeColour(rainbowSwatches, data.i, data.count), data.rgb)
    }

    function test_rainbow_colour_data() {
        return [
            { tag: "3 bands left end", t: 0, bands: 3, rgb: [255, 0, 0] },
            { tag: "3 bands green", t: 1, bands: 3, rgb: [0, 255, 0] },
            { tag: "3 bands 1.5", t: 1.5, bands: 3, rgb: [0, 127, 127] },
            { tag: "3 bands 2.5", t: 2.5, bands: 3, rgb: [127, 0, 127] },
            { tag: "3 bands right end", t: 3, bands: 3, rgb: [255, 0, 0] },
            { tag: "4 bands 2.5", t: 2.5, bands: 4, rgb: [0, 127, 127] },
            { tag: "4 bands 3.5", t: 3.5, bands: 4, rgb: [127, 127, 0] },
            { tag: "4 bands right end", t: 4, bands: 4, rgb: [255, 0, 0] }
        ]
    }
    function test_rainbow_colour(data) {
        compare(LightMath.rainbowColour(data.t, data.bands), data.rgb)
    }
    function test_rainbow_picture_fills_missing_slots_black() {
        var pic = LightMath.rainbowPicture([{ x: 0, matrix: 2 }, { x: 30, matrix: 0 }], 4, 3)
        compare(pic.length, 4)
        compare(pic[2], [255, 0, 0])
        compare(pic[0], [255, 0, 0])
        compare(pic[1], [0, 0, 0])
        compare(pic[3], [0, 0, 0])
    }

    function test_rainbow_shift_data() {
        return [
            { tag: "right: red to blue", rgb: [255, 0, 0], cell: 1, out: [239, 0, 16] },
            { tag: "right: blue to green", rgb: [0, 0, 255], cell: 1, out: [0, 16, 239] },
            { tag: "right: green to red", rgb: [0, 255, 0], cell: 3, out: [16, 239, 0] },
            { tag: "right: clamps at the end", rgb: [10, 0, 245], cell: 1, out: [0, 0, 255] },
            { tag: "left: red to green", rgb: [255, 0, 0], cell: 2, out: [239, 16, 0] },
            { tag: "left: green to blue", rgb: [0, 255, 0], cell: 4, out: [0, 239, 16] },
            { tag: "left: blue to red", rgb: [0, 0, 255], cell: 2, out: [16, 0, 239] },
            { tag: "black stays black", rgb: [0, 0, 0], cell: 1, out: [0, 0, 0] }
        ]
    }
    function test_rainbow_shift(data) {
        compare(LightMath.rainbowShift(data.rgb, data.cell), data.out)
    }
    function test_rainbow_shift_goes_round_the_hue_circle() {
        for (var cell = 1; cell <= 2; ++cell) {
            var c = [255, 0, 0]
            var seen = {}
            for (var i = 0; i < 48; ++i) {
                c = LightMath.rainbowShift(c, cell)
                compare(c[0] + c[1] + c[2], 255, "tick " + i + " keeps the colour's sum")
                seen[c.join(",")] = true
            }
            verify(seen["0,0,255"] && seen["0,255,0"], "passes every primary")
            compare(c, [255, 0, 0], "back to red after three sweeps")
        }
    }

    // Three keys in a row, 30 x 30, 2 px apart.
    readonly property var paintKeys: [{ x: 0, y: 0, width: 30, height: 30 },
        { x: 32, y: 0, width: 30, height: 30 }, { x: 64, y: 0, width: 30, height: 30 }]
    function test_keys_in_rect_data() {
        return [
            { tag: "inside one key", r: [5, 5, 10, 10], keys: [0] },
            { tag: "spanning two", r: [20, 5, 40, 10], keys: [0, 1] },
            { tag: "touching the right edge counts", r: [30, 5, 31, 10], keys: [0] },
            { tag: "touching the left edge counts", r: [31, 5, 32, 10], keys: [1] },
            { tag: "in the gap", r: [30.5, 5, 31.5, 10], keys: [] },
            { tag: "drawn right to left, bottom to top", r: [90, 40, 60, 29], keys: [1, 2] },
            { tag: "below the row", r: [0, 31, 100, 60], keys: [] },
            { tag: "touching the bottom edge counts", r: [0, 30, 100, 60], keys: [0, 1, 2] }
        ]
    }
    function test_keys_in_rect(data) {
        compare(LightMath.keysInRect(paintKeys, data.r[0], data.r[1], data.r[2], data.r[3]), data.keys)
    }

    function test_paint_mode_data() {
        return [
            { tag: "static", kind: 0, loop: false, mode: 0x10 },
            { tag: "static LOOP", kind: 0, loop: true, mode: 0x17 },
            { tag: "breathing", kind: 1, loop: false, mode: 0x20 },
            { tag: "breathing LOOP", kind: 1, loop: true, mode: 0x27 },
            { tag: "neon", kind: 2, loop: true, mode: 0x30 }
        ]
    }
    function test_paint_mode(data) {
        compare(LightMath.paintMode(data.kind, data.loop), data.mode)
    }

    function test_rows() {
        // Two rows of 30-px keys, one tall key whose centre lies between them.
        var keys = [
            { x0: 47, y0: 15, height: 30, matrix: 2 },
            { x0: 15, y0: 15, height: 30, matrix: 0 },
            { x0: 15, y0: 47, height: 30, matrix: 16 },
            { x0: 47, y0: 47, height: 30, matrix: 17 },
            { x0: 79, y0: 31, height: 62, matrix: 3 }
        ]
        var rows = LightMath.buildRows(keys)
        // The tall key's centre (31) lies more than half a key below 15: it opens the
        // second row, and the keys at 47 are within half of its height.
        compare(rows.rows, [[0, 2], [16, 17, 3]])
        compare(rows.script, [0, 2, -1, 3, 17, 16, -1])
        compare(rows.rowOf, [0, 0, 1, 1, 1])
        compare(LightMath.rowString(rows.rows[1]), "016017003")
    }
}
