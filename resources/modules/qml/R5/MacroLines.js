.pragma library

// Action lines of a macro: a value followed by a 10-character command field.
var DOWN = "    [Down]"
var UP = "      [Up]"
var DELAY = "   [Delay]"
var FIELD = 10

var DELAY_MIN = 10
var DELAY_MAX = 65535
var DELAY_DEFAULT = 1000

// Splits a stored line into { value, command }. A line shorter than the field (an imported
// file's missing entry reads as "0") is all value with no command, so that value + command
// gives the line back as it was and a save never changes it.
function split(line) {
    var s = String(line)
    if (s.length < FIELD)
        return { value: s, command: "" }
    return { value: s.substring(0, s.length - FIELD), command: s.substring(s.length - FIELD) }
}

// Values pressed in these lines and not released after them, in the order they were
// pressed: what a recording stopped while keys were held must still release, or its
// macro would leave those keys held down on the keyboard.
function unreleased(lines) {
    var held = []
    for (var i = 0; i < lines.length; ++i) {
        var p = split(lines[i])
        var at = held.indexOf(p.value)
        if (p.command === DOWN && at < 0)
            held.push(p.value)
        else if (p.command === UP && at >= 0)
            held.splice(at, 1)
    }
    return held
}

// A typed delay: at least 10 ms, at most what a line can hold; text that is no number gives 10.
function clampDelay(text) {
    var v = parseInt(String(text), 10)
    if (!isFinite(v))
        v = 0
    return Math.min(DELAY_MAX, Math.max(DELAY_MIN, v))
}

// Inserts a row before index, or appends when index is outside the rows; returns where it went.
function insertAt(model, index, row) {
    if (index >= 0 && index < model.count) {
        model.insert(index, row)
        return index
    }
    model.append(row)
    return model.count - 1
}
