import QtQml

// The frame's key-code tables: names and codes of the installation's key-code table,
// matrix slots and default codes of the hardware definition, and the mouse buttons.
// Every lookup gives undefined for what it does not know.
QtObject {
    id: root

    property var matrix2keycode: new Map()
    property var keycode2matrix: new Map()
    property var str2keycode: new Map()
    property var keycode2str: new Map()
    readonly property var str2mousecode: new Map([["MS-L", 0xf0], ["MS-R", 0xf1], ["MS-M", 0xf2],
                                                  ["MS-B4", 0xf3], ["MS-B5", 0xf4]])
    readonly property var mousecode2str: new Map([[0xf0, "MS-L"], [0xf1, "MS-R"], [0xf2, "MS-M"],
                                                  [0xf3, "MS-B4"], [0xf4, "MS-B5"]])

    // A list element as a number: numbers as they are, decimal texts parsed; NaN otherwise.
    function toNumber(value) {
        if (typeof value === "number")
            return Math.round(value)
        const text = String(value).trim()
        return /^-?[0-9]+$/.test(text) ? parseInt(text, 10) : NaN
    }

    // hwDef: the hardware definition list; usbStr, usbCode: the key-code table's lists,
    // paired by position over the shorter one.
    function initUI(hwDef, usbStr, usbCode) {
        const m2k = new Map()
        const k2m = new Map()
        const def = hwDef || []
        const keys = def.length > 0 ? Math.max(0, root.toNumber(def[0]) || 0) : 0
        // Never past the list's end, whatever its count says.
        for (let k = 0; k < keys && 7 + 6 * k < def.length; ++k) {
            const matrix = root.toNumber(def[6 + 6 * k])
            const code = root.toNumber(def[7 + 6 * k])
            if (isNaN(matrix) || isNaN(code))
                continue
            m2k.set(matrix, code)
            k2m.set(code, matrix)
        }
        const s2k = new Map()
        const k2s = new Map()
        const names = usbStr || []
        const codes = usbCode || []
        const pairs = Math.min(names.length, codes.length)
        for (let i = 0; i < pairs; ++i) {
            const code = root.toNumber(codes[i])
            if (isNaN(code))
                continue
            s2k.set(String(names[i]), code)
            k2s.set(code, String(names[i]))
        }
        root.matrix2keycode = m2k
        root.keycode2matrix = k2m
        root.str2keycode = s2k
        root.keycode2str = k2s
    }

    function strTokeycode(name) { return root.str2keycode.get(String(name)) }
    function keycodeTostr(code) { return root.keycode2str.get(root.toNumber(code)) }
    function matrixTokeycode(matrix) { return root.matrix2keycode.get(root.toNumber(matrix)) }
    function keycodeTomatrix(code) { return root.keycode2matrix.get(root.toNumber(code)) }
    function strTomousecode(name) { return root.str2mousecode.get(String(name)) }
    function mousecodeTostr(code) { return root.mousecode2str.get(root.toNumber(code)) }

    // Position (1 to 8) of the lowest set bit of the low byte of v; 0 when none is set.
    function logByte(v) {
        const b = (root.toNumber(v) || 0) & 0xff
        for (let i = 0; i < 8; ++i) {
            if (b & (1 << i))
                return i + 1
        }
        return 0
    }
}
