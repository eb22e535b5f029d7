import QtQuick
import "../common"
import "KeyNav.js" as KeyNav

// The key definition page's on-screen keyboard: one Key_KeyDefine per key of the hardware
// definition, placed where the definition says. getKey is indexed by matrix id and every
// slot holds something (a placeholder where no key sits), so the page can read and write
// all M codes without checks. The key with matrix id 89 cannot be remapped.
Item {
    id: root
    width: 759
    height: 442

    readonly property int lockedMatrix: 89
    property int curKeyMatrix: 0
    property var getKey: []
    property var keys: []
    property bool isBuilt: false

    // The dragged key and its copy under the pointer (in this item's coordinates).
    property var dragKey: null
    property real dragX: 0
    property real dragY: 0
    property bool dragOverTarget: false

    signal keyClicked(int matrix)
    signal dragMoved(var key, real x, real y)
    signal dragDropped(var key, real x, real y)
    // A key dropped from the keyboard (Shift+Enter on it).
    signal keyDroppedByKey(var key)
    // What names the keys (the page: spokenName(keyCode, keyCode_Default, label)).
    property var namer: null
    // The key Tab reaches the keyboard at: the one last focused, else the selected one.
    property int focusMatrix: -1
    readonly property int tabMatrix: root.focusMatrix >= 0 ? root.focusMatrix : root.curKeyMatrix
    onTabMatrixChanged: root.updateTabStops()
    function updateTabStops() {
        var list = root.keys
        for (var i = 0; i < list.length; ++i)
            list[i].tabStop = list[i].matrix === root.tabMatrix
    }
    // The key an arrow moves to from `key` in direction (dx, dy) (KeyNav.nearest), or null.
    function neighbour(key, dx, dy) {
        var list = root.keys
        var found = []
        for (var i = 0; i < list.length; ++i) {
            var k = list[i]
            if (k === key || (k.enabled && k.keyType > 0))
                found.push(k)
        }
        var next = KeyNav.nearest(found, found.indexOf(key), dx, dy)
        return next >= 0 ? found[next] : null
    }
    function navigate(key, dx, dy) {
        var next = root.neighbour(key, dx, dy)
        if (next !== null)
            next.forceActiveFocus()
    }
    // The key that last held the focus; the keyboard's one focus ring follows it.
    property Item focusKey: null
    function keyFocused(key) {
        root.focusMatrix = key.matrix
        root.focusKey = key
    }

    property var pendingDef: null
    property Component keyComponent: null

    // Builds the keys once; later calls change nothing.
    function build(HWDef) {
        if (root.isBuilt || root.pendingDef !== null)
            return
        root.pendingDef = HWDef ? HWDef : []
        root.keyComponent = Qt.createComponent("Key_KeyDefine.qml")
        if (root.keyComponent.status === Component.Loading)
            root.keyComponent.statusChanged.connect(root.finishBuild)
        else
            root.finishBuild()
    }

    function placeholder(m) {
        return { matrix: -1, slot: m, keyType: 0, label: "", keyCode: 0, keyCode_Default: 0,
                 isPlaceholder: true, enabled: false }
    }

    function finishBuild() {
        var comp = root.keyComponent
        if (comp.status === Component.Loading)
            return
        if (comp.status === Component.Error) {
            console.log("Error loading component:", comp.errorString())
            root.pendingDef = null
            return
        }
        var def = root.pendingDef
        var n = def.length >= 2 ? Number(def[0]) : 0
        var m = def.length >= 2 ? Number(def[1]) : 0
        if (!(n >= 0)) n = 0
        if (!(m >= 0)) m = 0
        n = Math.min(n, Math.floor((def.length - 2) / 6))
        var slots = []
        for (var s = 0; s < m; ++s)
            slots.push(root.placeholder(s))
        var made = []
        for (var i = 0; i < n; ++i) {
            var b = 2 + 6 * i
            var matrixId = Number(def[b + 4])
            var key = comp.createObject(keyLayer, {
                x: Number(def[b]), y: Number(def[b + 1]), keyType: Number(def[b + 2]),
                label: String(def[b + 3]), matrix: matrixId,
                keyCode: Number(def[b + 5]), keyCode_Default: Number(def[b + 5]),
                enabled: matrixId !== root.lockedMatrix, namer: root.namer
            })
            if (key === null) {
                console.log("Error creating key:", i)
                continue
            }
            key.isSelected = matrixId === root.curKeyMatrix
            key.keyClicked.connect(root.selectKey)
            key.navigate.connect(root.navigate)
            key.focused.connect(root.keyFocused)
            key.dropByKey.connect(root.keyDroppedByKey)
            made.push(key)
            // A key whose matrix id lies outside the slots is drawn but never addressed.
            if (matrixId >= 0 && matrixId < m)
                slots[matrixId] = key
        }
        root.keys = made
        root.getKey = slots
        root.pendingDef = null
        root.isBuilt = true
        root.updateTabStops()
    }

    onCurKeyMatrixChanged: {
        var list = root.keys
        for (var i = 0; i < list.length; ++i)
            list[i].isSelected = list[i].matrix === root.curKeyMatrix
    }

    function selectKey(matrix) {
        if (matrix === root.lockedMatrix || matrix < 0 || matrix >= root.getKey.length)
            return
        root.curKeyMatrix = matrix
        root.focusMatrix = matrix
        root.keyClicked(matrix)
    }

    // Pointer positions below are in this item's coordinates.
    function startDrag(key, x, y) {
        root.dragKey = key
        root.dragX = x
        root.dragY = y
        root.z = 10
    }
    function moveDrag(x, y) {
        if (root.dragKey === null)
            return
        root.dragX = x
        root.dragY = y
        root.dragMoved(root.dragKey, x, y)
    }
    function endDrag(x, y) {
        var key = root.dragKey
        if (key === null)
            return
        root.dragKey = null
        root.dragOverTarget = false
        root.z = 0
        root.dragDropped(key, x, y)
    }

    // The key a pointer at (x, y) is on: null beside the keys and on the locked key.
    function keyAt(x, y) {
        var list = root.keys
        for (var i = list.length - 1; i >= 0; --i) {
            var k = list[i]
            if (k.enabled && k.keyType > 0 && x >= k.x && y >= k.y && x < k.x + k.width && y < k.y + k.height)
                return k
        }
        return null
    }
    // The key under the pointer, whose frame lights. Hidden or disabled (another page, the
    // settings panel) the keys hear of no pointer leaving: the frame goes out then.
    property Item hoverKey: null
    onVisibleChanged: if (!root.visible) root.setHoverKey(null)
    onEnabledChanged: if (!root.enabled) root.setHoverKey(null)
    function setHoverKey(key) {
        if (root.hoverKey === key)
            return
        if (root.hoverKey !== null)
            root.hoverKey.hovered = false
        root.hoverKey = key
        if (key !== null)
            key.hovered = true
    }

    Item {
        id: keyLayer
        anchors.fill: parent
        // One ring for the whole keyboard rather than one per key: a ring costs a key
        // about as much memory as its label and picture together.
        FocusRing {
            objectName: "keyRing"
            target: root.focusKey
            anchors.fill: root.focusKey
            anchors.margins: -1
        }
    }

    // One pointer area over the keys rather than one per key (a key's own would cost it
    // about as much memory as its frame picture). A click is a press and release on one
    // key; a press that moves a few pixels drags a copy of the key.
    MouseArea {
        id: keyMouse
        objectName: "keyMouse"
        x: keyLayer.childrenRect.x
        y: keyLayer.childrenRect.y
        width: keyLayer.childrenRect.width
        height: keyLayer.childrenRect.height
        hoverEnabled: true
        property Item pressKey: null
        property bool dragging: false
        property point pressAt
        function at(mouse) { return keyMouse.mapToItem(root, mouse.x, mouse.y) }
        onPressed: (mouse) => {
            const p = keyMouse.at(mouse)
            keyMouse.pressKey = root.keyAt(p.x, p.y)
            // Beside the keys the press is left to what lies beneath.
            mouse.accepted = keyMouse.pressKey !== null
            keyMouse.dragging = false
            keyMouse.pressAt = p
        }
        onPositionChanged: (mouse) => {
            const p = keyMouse.at(mouse)
            if (!keyMouse.pressed) {
                root.setHoverKey(root.keyAt(p.x, p.y))
                return
            }
            if (keyMouse.pressKey === null)
                return
            if (!keyMouse.dragging) {
                // A few pixels of slack so that a shaky click still selects.
                if (Math.abs(p.x - keyMouse.pressAt.x) < 4 && Math.abs(p.y - keyMouse.pressAt.y) < 4)
                    return
                keyMouse.dragging = true
                root.startDrag(keyMouse.pressKey, keyMouse.pressAt.x, keyMouse.pressAt.y)
            }
            root.moveDrag(p.x, p.y)
        }
        onReleased: (mouse) => {
            const p = keyMouse.at(mouse)
            const key = keyMouse.pressKey
            const under = root.keyAt(p.x, p.y)
            keyMouse.pressKey = null
            if (keyMouse.dragging) {
                keyMouse.dragging = false
                root.endDrag(p.x, p.y)
            }
            if (key !== null && under === key)
                root.selectKey(key.matrix)
            root.setHoverKey(keyMouse.containsMouse ? under : null)
        }
        onCanceled: {
            keyMouse.pressKey = null
            if (keyMouse.dragging) {
                keyMouse.dragging = false
                root.endDrag(-1e6, -1e6)
            }
        }
        // Entering reports no move of its own.
        onEntered: {
            const p = keyMouse.mapToItem(root, keyMouse.mouseX, keyMouse.mouseY)
            root.setHoverKey(root.keyAt(p.x, p.y))
        }
        onExited: if (!keyMouse.pressed) root.setHoverKey(null)
    }

    // The copy that follows the pointer; half transparent while over a drop target.
    Image {
        id: dragCopy
        asynchronous: true
        visible: root.dragKey !== null
        source: root.dragKey !== null ? Scene.keyPicture(root.dragKey.keyType, 1) : ""
        x: root.dragX - width / 2
        y: root.dragY - height / 2
        opacity: root.dragOverTarget ? 0.5 : 1.0
        Text {
            anchors.centerIn: parent
            text: root.dragKey !== null ? root.dragKey.label : ""
            font.pixelSize: Scene.fontSize(11)
            font.bold: true
            font.family: Scene.globalSetting_fontFamily
            color: Scene.globalSetting_color
        }
    }
}
