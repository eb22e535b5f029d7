import QtQuick
import R5Items
import "../common"
import "LightMath.js" as LightMath

// Live preview of the colour page: imitates the chosen lighting effect on the on-screen
// keyboard (r5, a Model_Color_R5) at the chosen speed, brightness, direction and colour,
// and reacts to real key presses for the reactive effects. Nothing here talks to the
// keyboard.
//
// Per-key light is kept in plain arrays indexed by software id; a frame recolours only the
// keys whose light changed, one key face each. Effects faster than a frame run
// several of their ticks per frame, so the effect keeps its speed while the scene repaints
// at most about 60 times a second.
Item {
    id: ctl

    // Inputs bound by the colour page.
    property var r5: null
    property var colorLV: [[255, 0, 0], [0, 255, 0], [255, 255, 0], [0, 0, 255],
        [0, 255, 255], [255, 0, 255], [255, 255, 255]]
    property int colorIndex: 6
    property int brightnessLV: 7
    property int speedLV: 4
    property int directLV: 1
    property int effectIndex: 0
    property var pic_01: []
    property var pic_02: []
    property var pic_03: []
    property var pic_04: []
    property var pic_05: []

    readonly property bool isSurround: colorIndex < 0 || colorIndex > 6
    readonly property int bind_A: LightMath.bindAlpha(brightnessLV)
    // The effect's own tick interval at the current speed (0 at level 0).
    readonly property int tickInterval: LightMath.timerInterval(runningEffect, speedLV)
    readonly property bool isPlaying: frameTimer.running

    property int loopIndex: 0
    property int count: 0
    // The effect the timer runs: the chosen one, or the static one for everything else.
    property int runningEffect: 0

    // Ticks and frames since play(); read by tests and by the statistics log.
    property int ticks: 0
    property int frames: 0

    signal pictureChged(var picture)
    signal tmrTrigged()

    // Per-key state and effect state, mutated in place (no bindings hang on it).
    property var st: ({ R: [], G: [], B: [], A: [], firstFace: null, runs: [], circles: [],
                         nextCircle: 0, t0: 0, due: 0, rows: null, rainbow1: null,
                         rainbow2: null, statsAt: 0, statsTicks: 0, statsFrames: 0 })

    // Fixed scripts of the spotlight effect (matrix ids) and the keys around its centre.
    readonly property var spotScript1: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 43, 59, 74, 73, 57, 41]
    readonly property var spotScript2: [115, 109, 100, 79, 95, 94, 91, 90, 89, 88, 72, 56, 40,
        25, 26, 42, 58]
    readonly property var spotCentreKeys: [57, 41, 42, 58]

    LoggingCategory {
        id: statsLog
        name: "r5.preview.stats"
        defaultLogLevel: LoggingCategory.Warning
    }

    // A new pace counts from now.
    onTickIntervalChanged: {
        ctl.st.t0 = Date.now()
        ctl.st.due = 0
    }

    // At most 60 frames a second (no screen shows more); a faster effect runs the ticks
    // that fell due within one frame.
    Timer {
        id: frameTimer
        repeat: true
        interval: Math.max(ctl.tickInterval, 17)
        onTriggered: ctl.frame()
    }

    // Builds the row script and rainbow pictures from the model's keys.
    function initUI() {
        var keys = ctl.keyList()
        var plain = []
        for (var i = 0; i < keys.length; ++i)
            plain.push({ x: keys[i].x0, x0: keys[i].x0, y0: keys[i].y0,
                         height: keys[i].height, matrix: keys[i].matrix })
        var rows = LightMath.buildRows(plain)
        for (i = 0; i < keys.length; ++i)
            keys[i].posYId = rows.rowOf[i]
        rows.strings = rows.rows.map(LightMath.rowString)
        ctl.st.rows = rows
        var slots = ctl.r5 ? ctl.r5.slotCount : 0
        ctl.st.rainbow1 = LightMath.rainbowPicture(plain, slots, 3)
        ctl.st.rainbow2 = LightMath.rainbowPicture(plain, slots, 4)
    }

    function keyList() { return (ctl.r5 && ctl.r5.keys) ? ctl.r5.keys : [] }
    function keyAt(matrix) {
        if (!ctl.r5 || !ctl.r5.getKey || matrix === undefined || matrix === null)
            return null
        var k = ctl.r5.getKey[matrix]
        return (k && k.matrix >= 0 && k.softId !== undefined && k.softId >= 0) ? k : null
    }
    function swatch(i) {
        var c = ctl.colorLV[((i % 7) + 7) % 7]
        return c ? [LightMath.toInt(c[0]), LightMath.toInt(c[1]), LightMath.toInt(c[2])]
                 : [0, 0, 0]
    }
    // The colour lit now: the chosen swatch, or the cycling one under LOOP.
    function currentColour() { return ctl.swatch(ctl.isSurround ? ctl.loopIndex : ctl.colorIndex) }
    function advanceLoop() {
        if (ctl.isSurround)
            ctl.loopIndex = (ctl.loopIndex + 1) % 7
    }
    function userPicture(effect) {
        return [ctl.pic_01, ctl.pic_02, ctl.pic_03, ctl.pic_04, ctl.pic_05][effect - LightMath.USER_FIRST] || []
    }

    // [r, g, b, alpha] of the key in a matrix slot, as the preview shows it now.
    function keyState(matrix) {
        var k = ctl.keyAt(matrix)
        if (!k)
            return [0, 0, 0, 0]
        var i = k.softId
        return [ctl.st.R[i], ctl.st.G[i], ctl.st.B[i], ctl.st.A[i]]
    }

    function setKey(i, rgb, alpha) {
        var s = ctl.st // one property read, not four: this runs for many keys a tick
        s.R[i] = rgb[0]; s.G[i] = rgb[1]; s.B[i] = rgb[2]; s.A[i] = alpha
    }
    function setAll(rgb, alpha) {
        // Runs for every key on every tick: the arrays are looked up once.
        var s = ctl.st, n = ctl.keyList().length
        var R = s.R, G = s.G, B = s.B, A = s.A
        for (var i = 0; i < n; ++i) {
            R[i] = rgb[0]; G[i] = rgb[1]; B[i] = rgb[2]; A[i] = alpha
        }
    }
    function fadeAll(divisor) {
        var a = ctl.st.A, n = ctl.keyList().length
        var step = Math.round(ctl.bind_A / divisor)
        for (var i = 0; i < n; ++i)
            a[i] = Math.max(a[i] - step, 0)
    }
    // Applies a picture ([r, g, b] per matrix slot) to every key at bind_A.
    function applyPicture(picture) {
        var keys = ctl.keyList()
        for (var i = 0; i < keys.length; ++i) {
            var c = picture[keys[i].matrix] || [0, 0, 0]
            ctl.setKey(i, [c[0], c[1], c[2]], ctl.bind_A)
        }
    }
    // Starts the preview of an effect (0x00..0x0B, 0x33..0x37); anything else runs static.
    function play(index) {
        frameTimer.stop()
        ctl.effectIndex = index
        ctl.runningEffect = (index >= 0x01 && index <= 0x0B) ? index : 0x00
        ctl.resetState()
        ctl.paint()
        ctl.st.t0 = Date.now()
        ctl.st.due = 0
        ctl.st.statsAt = ctl.st.t0
        ctl.st.statsTicks = 0
        ctl.st.statsFrames = 0
        frameTimer.start()
    }
    // Idle: no ticks while the colour page is hidden.
    function stop() { frameTimer.stop() }
    function restart() { ctl.play(ctl.effectIndex) }

    function resetState() {
        var n = ctl.keyList().length
        ctl.st.R = []; ctl.st.G = []; ctl.st.B = []; ctl.st.A = []
        for (var i = 0; i < n; ++i) {
            ctl.st.R.push(0); ctl.st.G.push(0); ctl.st.B.push(0); ctl.st.A.push(0)
        }
        lights.invalidate()
        ctl.st.runs = []
        ctl.st.circles = []
        ctl.st.nextCircle = 0
        ctl.st.pos = 0
        ctl.count = 0
        ctl.loopIndex = 0
        ctl.ticks = 0
        ctl.frames = 0
        var e = ctl.effectIndex
        if (LightMath.isUserPicture(e)) {
            ctl.staticPicture()
            return
        }
        switch (ctl.runningEffect) {
        case 0x00:
        case 0x07:
            ctl.setAll(e === 0x07 ? LightMath.neonColour(0) : ctl.currentColour(), ctl.bind_A)
            break
        case 0x01:
            ctl.setAll(ctl.currentColour(), 0)
            break
        case 0x04:
            var pic = []
            var slots = ctl.r5 ? ctl.r5.slotCount : 0
            for (var s = 0; s < slots; ++s)
                pic.push(ctl.swatch(s % 7))
            ctl.pictureChged(pic)
            ctl.applyPicture(pic)
            break
        case 0x06:
        case 0x0A:
            if (!ctl.st.rows)
                ctl.initUI()
            var rainbow = ctl.runningEffect === 0x06 ? ctl.st.rainbow1 : ctl.st.rainbow2
            ctl.pictureChged(rainbow)
            ctl.applyPicture(rainbow)
            break
        default:
            break // the others start dark
        }
    }

    function staticPicture() {
        var pic = ctl.userPicture(ctl.effectIndex)
        var keys = ctl.keyList()
        for (var i = 0; i < keys.length; ++i) {
            var m = keys[i].matrix
            ctl.setKey(i, [LightMath.toInt(pic[4 * m + 1]), LightMath.toInt(pic[4 * m + 2]),
                           LightMath.toInt(pic[4 * m + 3])], ctl.bind_A)
        }
    }

    // One frame of the timer: the effect's ticks that fell due since play(), then one
    // repaint. Counting from the start keeps the effect's pace when frames come late.
    function frame() {
        var now = Date.now()
        var steps = 1
        if (ctl.tickInterval > 0) {
            var total = Math.floor((now - ctl.st.t0) / ctl.tickInterval)
            steps = total - ctl.st.due
            if (steps > 8) {        // after a stall, drop the backlog rather than race
                ctl.st.due = total - 8
                steps = 8
            }
        }
        if (steps <= 0)
            return
        for (var i = 0; i < steps; ++i)
            ctl.tick()
        ctl.st.due += steps
        ctl.paint()
        ctl.frames++
        ctl.logStats(now)
    }

    function logStats(now) {
        if (now - ctl.st.statsAt < 1000)
            return
        var secs = (now - ctl.st.statsAt) / 1000
        var asked = ctl.tickInterval > 0 ? 1000 / ctl.tickInterval : 1000 / frameTimer.interval
        console.debug(statsLog, "preview effect", ctl.effectIndex, "interval", ctl.tickInterval,
                      "asked/s", asked.toFixed(1),
                      "ticks/s", ((ctl.ticks - ctl.st.statsTicks) / secs).toFixed(1),
                      "frames/s", ((ctl.frames - ctl.st.statsFrames) / secs).toFixed(1))
        ctl.st.statsAt = now
        ctl.st.statsTicks = ctl.ticks
        ctl.st.statsFrames = ctl.frames
    }

    // One tick of the running effect.
    function tick() {
        ctl.ticks++
        var e = ctl.effectIndex
        if (LightMath.isUserPicture(e)) {
            ctl.staticPicture()
            return
        }
        switch (ctl.runningEffect) {
        case 0x00:
            ctl.advanceLoop()
            ctl.setAll(ctl.currentColour(), ctl.bind_A)
            break
        case 0x01:
            ctl.count = (ctl.count + 1) % 102
            if (ctl.count === 0)
                ctl.advanceLoop()
            ctl.setAll(ctl.currentColour(), LightMath.breathAlpha(ctl.count, ctl.brightnessLV))
            break
        case 0x02:
            ctl.tickWave()
            break
        case 0x03:
            ctl.fadeAll(30)
            break
        case 0x04:
            ctl.tickMarquee()
            break
        case 0x05:
            ctl.tickRipple()
            break
        case 0x06:
        case 0x0A:
            ctl.tickRainbow()
            break
        case 0x07:
            ctl.count = (ctl.count + 1) % 255
            ctl.setAll(LightMath.neonColour(ctl.count), ctl.bind_A)
            break
        case 0x08:
            ctl.fadeAll(60)
            var total = ctl.keyList().length
            if (total > 1) {
                ctl.advanceLoop()
                ctl.setKey(Math.floor(Math.random() * (total - 1)), ctl.currentColour(), ctl.bind_A)
            }
            break
        case 0x09:
            ctl.tickRaining()
            break
        case 0x0B:
            ctl.tickSpotlight()
            break
        }
        ctl.tmrTrigged()
    }

    function tickMarquee() {
        ctl.count = (ctl.count + 1) % 35
        var swatches = [ctl.swatch(0), ctl.swatch(1), ctl.swatch(2), ctl.swatch(3),
                        ctl.swatch(4), ctl.swatch(5), ctl.swatch(6)]
        var row = LightMath.marqueeRow(swatches, ctl.count)
        var s = ctl.st, alpha = ctl.bind_A
        var R = s.R, G = s.G, B = s.B, A = s.A
        var slots = ctl.r5 ? ctl.r5.slots : []
        for (var i = 0; i < slots.length; ++i) {
            var rgb = row[slots[i] % 7]
            R[i] = rgb[0]; G[i] = rgb[1]; B[i] = rgb[2]; A[i] = alpha
        }
    }

    function tickRainbow() {
        var s = ctl.st
        var n = ctl.keyList().length
        LightMath.rainbowShiftAll(s.R, s.G, s.B, n, ctl.directLV)
        var A = s.A, alpha = ctl.bind_A
        for (var i = 0; i < n; ++i)
            A[i] = alpha
    }

    function tickWave() {
        ctl.fadeAll(20)
        if (!ctl.st.rows)
            ctl.initUI()
        var script = ctl.st.rows.script
        if (script.length === 0)
            return
        // Row ends (-1) advance the cycling colour; at most one full lap of them.
        for (var guard = 0; guard <= script.length && script[ctl.count % script.length] === -1; ++guard) {
            ctl.advanceLoop()
            ctl.count = (ctl.count + 1) % script.length
        }
        var k = ctl.keyAt(script[ctl.count % script.length])
        if (k)
            ctl.setKey(k.softId, ctl.currentColour(), ctl.bind_A)
        ctl.count = (ctl.count + 1) % script.length
    }

    function tickRipple() {
        var rows = ctl.st.rows
        var runs = ctl.st.runs
        for (var r = 0; r < runs.length; ++r) {
            var run = runs[r]
            var ids = rows.rows[run.row]
            var left = run.pos - run.step, right = run.pos + run.step
            if (left < 0 && right >= ids.length) {
                // Both ends reached: the row goes dark and every run ends.
                for (var j = 0; j < ids.length; ++j) {
                    var kk = ctl.keyAt(ids[j])
                    if (kk)
                        ctl.st.A[kk.softId] = 0
                }
                ctl.st.runs = []
                return
            }
            for (var side = 0; side < 2; ++side) {
                var at = side === 0 ? left : right
                if (at >= 0 && at < ids.length) {
                    var k = ctl.keyAt(ids[at])
                    if (k)
                        ctl.setKey(k.softId, run.rgb, ctl.bind_A)
                }
            }
            run.step++
        }
    }

    function tickRaining() {
        ctl.fadeAll(10)
        var circles = ctl.st.circles
        for (var c = 0; c < circles.length; ++c) {
            var circle = circles[c]
            if (!circle || !circle.active)
                continue
            circle.radius += 15
            if (circle.radius > 700) {
                circle.active = false
                continue
            }
            ctl.lightRingColour(circle.x, circle.y, circle.radius, circle.rgb)
        }
    }
    // Lights the keys whose centre (as the model keeps them) lies within 15 px inside the
    // ring.
    function lightRingColour(cx, cy, radius, rgb) {
        var c = ctl.r5 ? ctl.r5.centres : { x: [], y: [] }
        var xs = c.x, ys = c.y, alpha = ctl.bind_A
        var s = ctl.st
        var R = s.R, G = s.G, B = s.B, A = s.A
        var r0 = rgb[0], g0 = rgb[1], b0 = rgb[2]
        // Squared distances: inner <= d <= radius without a square root per key.
        var inner = radius - 15
        var inner2 = inner > 0 ? inner * inner : -1, outer2 = radius * radius
        for (var i = 0; i < xs.length; ++i) {
            var dx = xs[i] - cx, dy = ys[i] - cy
            var d2 = dx * dx + dy * dy
            if (d2 >= inner2 && d2 <= outer2) {
                R[i] = r0; G[i] = g0; B[i] = b0; A[i] = alpha
            }
        }
    }

    function tickSpotlight() {
        ctl.fadeAll(7)
        ctl.advanceLoop()
        var rgb = ctl.currentColour()
        var c = ctl.count
        if (c < 17) {
            var a = ctl.keyAt(ctl.spotScript1[c]), b = ctl.keyAt(ctl.spotScript2[c])
            if (a)
                ctl.setKey(a.softId, rgb, ctl.bind_A)
            if (b)
                ctl.setKey(b.softId, rgb, ctl.bind_A)
        } else if (c < 44) {
            var sx = 0, sy = 0, n = 0
            for (var i = 0; i < ctl.spotCentreKeys.length; ++i) {
                var k = ctl.keyAt(ctl.spotCentreKeys[i])
                if (k) {
                    sx += k.x0; sy += k.y0; ++n
                }
            }
            if (n > 0)
                ctl.lightRingColour(sx / n, sy / n, (c - 16) * 15, rgb)
        }
        ctl.count = (c + 1) % 45
    }

    // A key press from the global capture (only presses of keys on the model count).
    function detectKeyboard(isDown, usbCode) {
        if (!isDown || !frameTimer.running)
            return
        var codes = Scene.keyCodeString
        if (!codes)
            return
        ctl.pressMatrix(codes.keycodeTomatrix(usbCode))
    }
    function pressMatrix(matrix) {
        var k = ctl.keyAt(matrix)
        if (!k)
            return
        switch (ctl.runningEffect) {
        case 0x03:
            ctl.advanceLoop()
            ctl.setKey(k.softId, ctl.currentColour(), ctl.bind_A)
            break
        case 0x05:
            if (!ctl.st.rows)
                ctl.initUI()
            var row = ctl.st.rows.rowOf[k.softId]
            var ids = ctl.st.rows.rows[row] || []
            var pos = ids.indexOf(k.matrix)
            if (pos < 0)
                return
            ctl.advanceLoop()
            ctl.st.runs.push({ row: row, pos: pos, step: 0, rgb: ctl.currentColour() })
            break
        case 0x09:
            ctl.advanceLoop()
            ctl.st.circles[ctl.st.nextCircle] = { active: true, x: k.x0, y: k.y0, radius: 0,
                                                  rgb: ctl.currentColour() }
            ctl.st.nextCircle = (ctl.st.nextCircle + 1) % 3
            break
        default:
            return
        }
        ctl.paint()
    }

    // Recolours the keys whose light changed since the last frame (lights).
    function paint() {
        var keys = ctl.keyList()
        var s = ctl.st
        // The keys' faces, given again whenever the model made new keys.
        if (lights.faceCount() !== keys.length || (keys.length > 0 && s.firstFace !== keys[0].lightFace)) {
            lights.setFaces(keys.map(function (k) { return k.lightFace }))
            s.firstFace = keys.length > 0 ? keys[0].lightFace : null
        }
        lights.paint(s.R, s.G, s.B, s.A, ctl.r5 && ctl.r5.faceColour ? ctl.r5.faceColour : [0, 0, 0])
    }
    // A new skin has another key face: blend again.
    function repaint() {
        lights.invalidate()
        ctl.paint()
    }
    KeyLights {
        id: lights
    }
    // After the keyboard has taken the new skin's face colour.
    Timer {
        id: skinRepaint
        interval: 0
        onTriggered: ctl.repaint()
    }
    Connections {
        target: Scene
        function onSkin_NoChanged() { skinRepaint.restart() }
    }
}
