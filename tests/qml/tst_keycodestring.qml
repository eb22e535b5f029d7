import QtQuick
import QtTest
import "../../resources/modules/qml/R5"

// The frame's key-code tables: built from the hardware definition and the key-code
// table, looked up both ways; unknown keys give undefined.
Item {
    KeyCodeString {
        id: codes
    }

    TestCase {
        name: "KeyCodeString"

        // Two keys: Esc in slot 0 (code 41), A in slot 89 (code 4). The count says three,
        // but the list ends after two entries.
        readonly property var hwDef: [3, 128, 10, 20, 1, "Esc", 0, 41, 58, 20, 1, "A", "89", "4"]

        function init() {
            // Names and codes pair by position over the shorter list; "A" comes twice,
            // the later code wins; a code that is no number pairs nothing.
            codes.initUI(hwDef, ["A", "B", "Esc", "A", "Bad", "Extra"], ["4", 5, "41", "30", "x1"])
        }

        function test_lookups_data() {
            return [
                { tag: "name to code", fn: "strTokeycode", arg: "B", want: 5 },
                { tag: "later duplicate wins", fn: "strTokeycode", arg: "A", want: 30 },
                { tag: "name past the shorter list", fn: "strTokeycode", arg: "Extra", want: undefined },
                { tag: "code that is no number", fn: "strTokeycode", arg: "Bad", want: undefined },
                { tag: "unknown name", fn: "strTokeycode", arg: "Nope", want: undefined },
                { tag: "inherited name", fn: "strTokeycode", arg: "constructor", want: undefined },
                { tag: "code to name", fn: "keycodeTostr", arg: 41, want: "Esc" },
                { tag: "code as text", fn: "keycodeTostr", arg: "5", want: "B" },
                { tag: "unknown code", fn: "keycodeTostr", arg: 99, want: undefined },
                { tag: "slot to default code", fn: "matrixTokeycode", arg: 89, want: 4 },
                { tag: "slot without key", fn: "matrixTokeycode", arg: 7, want: undefined },
                { tag: "default code to slot", fn: "keycodeTomatrix", arg: 41, want: 0 },
                { tag: "mouse name", fn: "strTomousecode", arg: "MS-B5", want: 0xf4 },
                { tag: "mouse code", fn: "mousecodeTostr", arg: 0xf1, want: "MS-R" },
                { tag: "unknown mouse code", fn: "mousecodeTostr", arg: 0xf5, want: undefined },
            ]
        }
        function test_lookups(data) {
            compare(codes[data.fn](data.arg), data.want)
        }

        function test_rebuildReplacesTables() {
            codes.initUI([], [], [])
            compare(codes.strTokeycode("B"), undefined)
            compare(codes.matrixTokeycode(89), undefined)
            compare(codes.strTomousecode("MS-L"), 0xf0) // fixed table stays
        }

        function test_logByte_data() {
            return [
                { tag: "zero", v: 0, want: 0 },
                { tag: "bit 0", v: 1, want: 1 },
                { tag: "bit 7", v: 0x80, want: 8 },
                { tag: "lowest of several", v: 0x2c, want: 3 },
                { tag: "high byte ignored", v: 0x100, want: 0 },
                { tag: "low byte of a wide value", v: 0x1240, want: 7 },
                { tag: "decimal text", v: "12", want: 3 },
            ]
        }
        function test_logByte(data) {
            compare(codes.logByte(data.v), data.want)
        }
    }
}
