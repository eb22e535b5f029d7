.pragma library

// 16-bit key codes of the key matrix: bits 15-12 say what a key does.
//   0x0 standard key, bits 7-0 a keyboard usage
//   0x3 media function, bits 11-0 a consumer usage
//   0x4 macro, bits 11-8 run type (1..3), bits 7-0 the macro's slot
var KIND_KEY = 0x0
var KIND_MEDIA = 0x3
var KIND_MACRO = 0x4

// Media functions in menu order: label string index and key code.
var media = [
    { str: 56, code: 0x30b5 }, // NEXT TRACK
    { str: 57, code: 0x30b6 }, // PREVIOUS TRACK
    { str: 58, code: 0x30b7 }, // STOP
    { str: 59, code: 0x30cd }, // PLAY / PAUSE
    { str: 60, code: 0x30e2 }, // MUTE
    { str: 61, code: 0x30e9 }, // VOLUME UP
    { str: 62, code: 0x30ea }, // VOLUME DOWN
    { str: 63, code: 0x3183 }, // MEDIA SELECT
    { str: 64, code: 0x318a }, // MAIL
    { str: 65, code: 0x3192 }, // CALCULATOR
    { str: 66, code: 0x3194 }, // MY COMPUTER
    { str: 67, code: 0x3221 }, // WWW SEARCH
    { str: 68, code: 0x3223 }, // WWW HOME
    { str: 69, code: 0x3224 }, // WWW BACK
    { str: 70, code: 0x3225 }, // WWW FORWARD
    { str: 71, code: 0x3226 }, // WWW STOP
    { str: 72, code: 0x3227 }, // WWW REFRESH
    { str: 73, code: 0x322a }  // WWW FAVORITES
]

// English labels, shown until a language file has been read.
var mediaFallback = [
    "NEXT TRACK", "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP",
    "VOLUME DOWN", "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH",
    "WWW HOME", "WWW BACK", "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES"
]

function kind(code) {
    return (code >> 12) & 0xF
}

// Position of a media code in the menu, or -1 when the usage is not one of ours.
function mediaIndex(code) {
    for (var i = 0; i < media.length; ++i) {
        if ((media[i].code & 0x0FFF) === (code & 0x0FFF))
            return i
    }
    return -1
}

function macroCode(runType, slot) {
    return 0x4000 | ((runType << 8) & 0x0F00) | (slot & 0xFF)
}

// The stored pair [low, high] of a key-matrix slot; missing or odd values read as 0.
function fromPair(pair) {
    var low = (pair && pair.length > 0) ? Number(pair[0]) : 0
    var high = (pair && pair.length > 1) ? Number(pair[1]) : 0
    if (!isFinite(low)) low = 0
    if (!isFinite(high)) high = 0
    return (low & 0xFF) | ((high << 8) & 0xFF00)
}

// The key-matrix list the keyboard takes: low byte, high byte of every slot's code.
function toBytes(codes) {
    var out = []
    for (var i = 0; i < codes.length; ++i) {
        out.push(codes[i] & 0xFF)
        out.push((codes[i] >> 8) & 0xFF)
    }
    return out
}
