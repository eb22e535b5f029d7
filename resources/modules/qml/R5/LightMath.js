.pragma library

// Pure arithmetic of the lighting pages and of their live preview: value mappings between
// the pages' controls and the keyboard's LED record, the preview's timer table and colour
// functions, and the geometry helpers. Kept free of items so that it can be checked alone.

// A list element may arrive as a number or as a decimal text; anything else counts as 0.
function toInt(v) {
    var n = Number(v)
    return isFinite(n) ? Math.round(n) : 0
}

// Sizes of the skins' key pictures by key type ([width, height]), for a key whose picture
// has not loaded yet.
var keySizes = [[0, 0], [30, 30], [38, 30], [46, 30], [54, 30], [62, 30], [70, 30], [86, 30],
                [198, 30], [30, 62]]
function keyWidth(type) { return type >= 0 && type < keySizes.length ? keySizes[type][0] : 30 }
function keyHeight(type) { return type >= 0 && type < keySizes.length ? keySizes[type][1] : 30 }

// Brightness: page step 0..7 <-> keyboard 0..63.
function brightnessToStep(b) { return Math.round(toInt(b) * 7 / 63) }
function stepToBrightness(s) { return Math.round(toInt(s) * 63 / 7) }

// Speed: the keyboard's 1 is the fastest and the page's step 7 is the fastest. 0 and
// anything above 7 show as step 1, the slowest the slider can show.
function speedToStep(s) {
    s = toInt(s)
    if (s >= 7 || s <= 0)
        return 1
    return 8 - s
}
function stepToSpeed(step) { return (8 - toInt(step)) % 8 }

// Direction: wheel cell 1 (right) / 2 (left) <-> 0 / 1.
function directionToCell(d) { return (((toInt(d) % 2) + 2) % 2) + 1 }
function cellToDirection(cell) { return Math.max(toInt(cell) - 1, 0) % 2 }

// Backlighting's two packed bytes of the LED record.
function packBl0(effect, brightnessStep) {
    return (toInt(effect) & 0x1F) | ((toInt(brightnessStep) << 5) & 0xE0)
}
function packBl1(speedStep, colorIndex, wheelCell) {
    return ((8 - toInt(speedStep)) & 7) | ((toInt(colorIndex) << 3) & 0x38)
            | (((toInt(wheelCell) - 1) << 6) & 0xC0)
}
// -> { effect, brightness, speed (slider step), color, cell }
function unpackBacklight(bl0, bl1) {
    bl0 = toInt(bl0); bl1 = toInt(bl1)
    return {
        effect: bl0 & 0x1F,
        brightness: (bl0 >> 5) & 7,
        speed: (8 - (bl1 & 7)) % 8,
        color: (bl1 >> 3) & 7,
        cell: ((bl1 >> 6) & 1) + 1
    }
}

// Effect numbers of the LED record.
var USER_FIRST = 0x33
var USER_LAST = 0x37
function isBuiltIn(t) { return t >= 0x00 && t <= 0x0B }
function isUserPicture(t) { return t >= USER_FIRST && t <= USER_LAST }
// Effects whose colour the user picks (swatches and palette enabled).
function usesColour(t) {
    return [0x00, 0x01, 0x02, 0x03, 0x05, 0x08, 0x09, 0x0B].indexOf(t) >= 0 || isUserPicture(t)
}

// Preview timer interval in ms for an effect at speed level 0..7 (level 0 gives 0).
var INTERVALS = {
    0x00: [600, 900, 1200, 1500, 1800, 2100, 2400],
    0x01: [16, 48, 64, 96, 112, 144, 160],
    0x02: [10, 15, 20, 25, 30, 35, 40],
    0x03: [22, 66, 88, 132, 154, 198, 220],
    0x04: [15, 30, 45, 60, 75, 90, 105],
    0x05: [10, 20, 25, 35, 40, 50, 55],
    0x06: [7, 21, 28, 42, 49, 63, 70],
    0x07: [15, 20, 25, 30, 35, 40, 45],
    0x09: [10, 20, 25, 35, 40, 50, 55],
    0x0A: [7, 21, 28, 42, 49, 63, 70],
    0x0B: [10, 15, 20, 25, 30, 35, 40]
}
function timerInterval(effect, level) {
    level = toInt(level)
    if (level <= 0)
        return 0
    level = Math.min(level, 7)
    if (effect === 0x08)
        return 20 + 10 * level
    var row = INTERVALS[effect] || INTERVALS[0x00]
    return row[level - 1]
}

// Opacity (0..255) of a lit key at brightness step 0..7.
function bindAlpha(step) {
    step = toInt(step)
    return (step > 0 ? 45 : 0) + Math.round(210 * step / 7)
}
// One fading tick: alpha falls by bindA / divisor, not below 0.
function fade(alpha, bindA, divisor) {
    return Math.max(alpha - Math.round(bindA / divisor), 0)
}

// Breathing: count 0..101 at brightness step 0..7.
function breathAlpha(count, step) {
    return count < 51 ? count * 5 * step / 7 : (102 - count) * 5 * step / 7
}

// Neon: count 0..254 -> [r, g, b].
function neonColour(c) {
    if (c < 85)
        return [(85 - c) * 3, 0, c * 3]
    if (c < 170)
        return [0, (c - 85) * 3, (170 - c) * 3]
    return [(c - 170) * 3, (255 - c) * 3, 0]
}

// Marquee: key slot i at count 0..34 over the seven swatches ([r, g, b] each).
function marqueeColour(swatches, i, count) {
    var c = ((i % 7) + Math.floor(count / 5)) % 7
    var a = swatches[c], b = swatches[(c + 1) % 7]
    var wa = 5 - count % 5, wb = count % 5
    return [Math.floor((a[0] * wa + b[0] * wb) / 5),
            Math.floor((a[1] * wa + b[1] * wb) / 5),
            Math.floor((a[2] * wa + b[2] * wb) / 5)]
}

// The marquee's seven blends at a count: entry j is the colour of every slot i with
// i mod 7 = j.
function marqueeRow(swatches, count) {
    var row = []
    for (var j = 0; j < 7; ++j)
        row.push(marqueeColour(swatches, j, count))
    return row
}

// Rainbow of `bands` hue bands (3 or 4) at position t in 0..bands.
function rainbowColour(t, bands) {
    var f = function (v) { return Math.floor(255 * v) }
    if (t <= 1) return [f(1 - t), f(t), 0]
    if (t <= 2) return [0, f(2 - t), f(t - 1)]
    if (bands === 3) return [f(t - 2), 0, f(3 - t)]
    if (t <= 3) return [0, f(t - 2), f(3 - t)]
    return [f(t - 3), f(4 - t), 0]
}
// Rainbow picture over keys [{x, matrix}] for `slots` matrix slots: [r, g, b] per slot.
function rainbowPicture(keys, slots, bands) {
    var pic = []
    for (var s = 0; s < slots; ++s)
        pic.push([0, 0, 0])
    if (keys.length === 0)
        return pic
    var lo = keys[0].x, hi = keys[0].x
    for (var i = 1; i < keys.length; ++i) {
        lo = Math.min(lo, keys[i].x)
        hi = Math.max(hi, keys[i].x)
    }
    var range = hi - lo
    for (i = 0; i < keys.length; ++i) {
        var m = keys[i].matrix
        if (m < 0 || m >= slots)
            continue
        var t = range > 0 ? bands * (keys[i].x - lo) / range : 0
        pic[m] = rainbowColour(t, bands)
    }
    return pic
}

// One rainbow tick: move 16 of one component into the next. To the right (cells 1, 3)
// red flows to blue, blue to green, green to red; to the left the other way round.
function rainbowShift(rgb, cell) {
    var R = [rgb[0]], G = [rgb[1]], B = [rgb[2]]
    rainbowShiftAll(R, G, B, 1, cell)
    return [R[0], G[0], B[0]]
}
// The same tick for the first n entries of three component arrays, in place.
function rainbowShiftAll(R, G, B, n, cell) {
    var right = (cell === 1 || cell === 3)
    for (var i = 0; i < n; ++i) {
        var r = R[i], g = G[i], b = B[i]
        if (right) {
            if (b > 0 && r === 0) { g += 16; b -= 16 }
            else if (g > 0 && b === 0) { r += 16; g -= 16 }
            else if (r > 0) { r -= 16; b += 16 }
        } else {
            if (g > 0 && r === 0) { g -= 16; b += 16 }
            else if (b > 0 && g === 0) { r += 16; b -= 16 }
            else if (r > 0) { r -= 16; g += 16 }
        }
        R[i] = r < 0 ? 0 : (r > 255 ? 255 : r)
        G[i] = g < 0 ? 0 : (g > 255 ? 255 : g)
        B[i] = b < 0 ? 0 : (b > 255 ? 255 : b)
    }
}

// Keys [{x, y, width, height}] whose x range and y range both overlap the rectangle
// from (x1, y1) to (x2, y2), in any corner order; touching counts. -> their indexes.
function keysInRect(keys, x1, y1, x2, y2) {
    var left = Math.min(x1, x2), right = Math.max(x1, x2)
    var top = Math.min(y1, y2), bottom = Math.max(y1, y2)
    var hit = []
    for (var i = 0; i < keys.length; ++i) {
        var k = keys[i]
        if (k.x <= right && k.x + k.width >= left && k.y <= bottom && k.y + k.height >= top)
            hit.push(i)
    }
    return hit
}

// Picture mode of a painted key.
function paintMode(kind, loop) {
    // kind: 0 static, 1 breathing, 2 neon
    if (kind === 2)
        return 0x30
    return (kind === 1 ? 0x20 : 0x10) | (loop ? 0x07 : 0)
}

// Rows of keys [{x0, y0, height, matrix}]: a new row starts where a key's centre lies
// lower than the previous key's centre plus half its height. Rows alternate direction.
// -> { script: matrix ids row by row with -1 after each row, rowOf: row number per key,
//      rows: per row the matrix ids in ascending x }
function buildRows(keys) {
    var order = []
    for (var i = 0; i < keys.length; ++i)
        order.push(i)
    order.sort(function (a, b) { return keys[a].y0 - keys[b].y0 || keys[a].x0 - keys[b].x0 })
    var rows = []
    var cur = []
    var prev = -1
    for (i = 0; i < order.length; ++i) {
        var k = keys[order[i]]
        if (prev >= 0 && k.y0 > keys[prev].y0 + keys[prev].height / 2) {
            rows.push(cur)
            cur = []
        }
        cur.push(order[i])
        prev = order[i]
    }
    if (cur.length > 0)
        rows.push(cur)
    var script = [], rowOf = [], rowIds = []
    for (var r = 0; r < rows.length; ++r) {
        var row = rows[r].slice().sort(function (a, b) { return keys[a].x0 - keys[b].x0 })
        var ids = []
        for (var j = 0; j < row.length; ++j) {
            rowOf[row[j]] = r
            ids.push(keys[row[j]].matrix)
        }
        rowIds.push(ids)
        var walk = (r % 2 === 0) ? ids : ids.slice().reverse()
        for (j = 0; j < walk.length; ++j)
            script.push(walk[j])
        script.push(-1)
    }
    return { script: script, rowOf: rowOf, rows: rowIds }
}

// Matrix ids of a row as three-digit groups, as the ripple effect keeps them.
function rowString(ids) {
    var s = ""
    for (var i = 0; i < ids.length; ++i)
        s += ("00" + ids[i]).slice(-3)
    return s
}
