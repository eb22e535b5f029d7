.pragma library

// Edits kept over a profile that changed underneath them (another program switched the
// profile, or rewrote it). A page's state is a JSON list of independent elements (one per
// key, swatch, picture key, slider...). Only the elements the user changed, those that
// differ from the state the edits were made on, are laid over the new profile's state;
// every other element is the new profile's own.
//   base    the state the edits were made on (as last read or applied)
//   edited  the state on screen
//   fresh   the state just read from the profile now current
// Returns the list to show, or null when a state is not such a list.
function carry(base, edited, fresh) {
    var b = parse(base)
    var e = parse(edited)
    var f = parse(fresh)
    if (b === null || e === null || f === null)
        return null
    var out = []
    for (var i = 0; i < f.length; ++i) {
        var changed = i < e.length && (i >= b.length || JSON.stringify(e[i]) !== JSON.stringify(b[i]))
        out.push(changed ? e[i] : f[i])
    }
    return out
}

function parse(state) {
    try {
        var list = JSON.parse(state)
        return Array.isArray(list) ? list : null
    } catch (error) {
        return null
    }
}
