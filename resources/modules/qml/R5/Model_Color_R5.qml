import QtQuick
import "LightMath.js" as LightMath
import "KeyNav.js" as KeyNav
import "../common"

// The colour page's on-screen keyboard: one Key_ColorPro per key of the hardware
// definition, built once. getKey is indexed by matrix slot (slots without a key hold a
// black placeholder), keys by software id; keysPosX / keysPosY hold, sorted, every key's
// centre coordinate shifted left by 8 bits OR its software id.
Item {
    id: model
    width: 738
    height: 250

    property var getKey: []
    property var keys: []
    property var keysPosX: []
    property var keysPosY: []
    // By software id, for the preview's effects, which read them every tick: the keys'
    // matrix slots (fixed), and their centres ({ x: [], y: [] }), kept current as a key's
    // picture loads and sets its size.
    property var slots: []
    property var centres: ({ x: [], y: [] })
    property int slotCount: 0
    readonly property bool isBuilt: keys.length > 0

    signal built()
    // Face colour of the skins' key pictures (the middle of their gradient), onto which the
    // preview blends the light.
    readonly property var faceColour: Scene.skin_No === 2 ? [38, 31, 24] : [28, 37, 48]
    // Painting: the keys take the keyboard (one Tab stop, the arrows move).
    property bool paintable: false
    // What names the keys (the page: spokenName(matrix, label)).
    property var namer: null
    signal paintKey(var key)
    property int focusId: 0
    onPaintableChanged: model.updateTabStops()
    onFocusIdChanged: model.updateTabStops()
    function updateTabStops() {
        for (var i = 0; i < model.keys.length; ++i) {
            model.keys[i].paintable = model.paintable
            model.keys[i].tabStop = model.paintable && i === model.focusId
        }
    }
    // The key an arrow moves to from `key` in direction (dx, dy) (KeyNav.nearest), or null.
    function neighbour(key, dx, dy) {
        var found = []
        for (var i = 0; i < model.keys.length; ++i) {
            var k = model.keys[i]
            if (k === key || k.keyType > 0)
                found.push(k)
        }
        var next = KeyNav.nearest(found, found.indexOf(key), dx, dy)
        return next >= 0 ? found[next] : null
    }
    function navigate(key, dx, dy) {
        var next = model.neighbour(key, dx, dy)
        if (next !== null)
            next.forceActiveFocus()
    }
    function keyFocused(softId) { model.focusId = softId }
    // The key that last held the focus; the keyboard's one focus ring follows it.
    readonly property Item focusKey: model.keys[model.focusId] ?? null
    // One ring for the whole keyboard rather than one per key: a ring costs a key about
    // as much memory as its label and picture together.
    FocusRing {
        objectName: "keyRing"
        target: model.focusKey
        anchors.fill: model.focusKey
        anchors.margins: -1
    }

    Component {
        id: keyComponent
        Key_ColorPro { }
    }

    // HWDef: [N, M, then per key x, y, type, label, matrix, default code]. Builds once.
    function build(HWDef) {
        if (model.isBuilt || !HWDef || HWDef.length < 2)
            return
        var n = LightMath.toInt(HWDef[0])
        var m = Math.max(LightMath.toInt(HWDef[1]), 0)
        n = Math.max(0, Math.min(n, Math.floor((HWDef.length - 2) / 6)))
        var bySlot = []
        for (var s = 0; s < m; ++s)
            bySlot.push({ matrix: -1, keycode: 0, lightColor: "black", isPlaceholder: true })
        var list = []
        for (var i = 0; i < n; ++i) {
            var at = 2 + 6 * i
            var k = keyComponent.createObject(model, {
                x: LightMath.toInt(HWDef[at]),
                y: LightMath.toInt(HWDef[at + 1]),
                keyType: LightMath.toInt(HWDef[at + 2]),
                keyText: String(HWDef[at + 3]),
                matrix: LightMath.toInt(HWDef[at + 4]),
                softId: i,
                namer: model.namer
            })
            if (k === null) {
                console.log("Error creating key:", i)
                continue
            }
            k.navigate.connect(model.navigate)
            k.paint.connect(model.paintKey)
            k.focused.connect(model.keyFocused)
            list.push(k)
            if (k.matrix >= 0 && k.matrix < m)
                bySlot[k.matrix] = k
        }
        var px = [], py = [], cx = [], cy = [], slots = []
        for (i = 0; i < list.length; ++i) {
            var key = list[i]
            key.softId = i
            var x0 = key.x0, y0 = key.y0
            px.push((Math.round(x0) << 8) | i)
            py.push((Math.round(y0) << 8) | i)
            cx.push(x0)
            cy.push(y0)
            slots.push(key.matrix)
            model.followCentre(key)
        }
        model.slots = slots
        model.centres = { x: cx, y: cy }
        px.sort(function (a, b) { return a - b })
        py.sort(function (a, b) { return a - b })
        model.slotCount = m
        model.getKey = bySlot
        model.keysPosX = px
        model.keysPosY = py
        model.keys = list
        model.updateTabStops()
        model.built()
    }

    function followCentre(key) {
        var moved = function () {
            model.centres.x[key.softId] = key.x0
            model.centres.y[key.softId] = key.y0
        }
        key.x0Changed.connect(moved)
        key.y0Changed.connect(moved)
    }

    function clearSelection() {
        for (var i = 0; i < model.keys.length; ++i)
            model.keys[i].isSelected = false
    }
}
