.pragma library

// Arrow-key moves on the on-screen keyboards, over plain rectangles ({ x, y, width,
// height }) so that it can be checked alone.

// Rows and columns of the layouts line up to a pixel or two.
var slack = 2

// The overlap of [a0, a0 + al) and [b0, b0 + bl), 0 when they do not meet.
function overlap(a0, al, b0, bl) {
    return Math.max(0, Math.min(a0 + al, b0 + bl) - Math.max(a0, b0))
}

// Index in rects of the key an arrow moves to from rects[from] in direction (dx, dy), or
// -1. Only keys wholly beyond the key's edge count. The nearest row (or column) with a key
// that overlaps the key across the direction wins, so Down from F5 goes to the number row
// and Up from the arrow keys goes straight up over an empty row; within it the key
// overlapping most, then the one whose centre is nearest. Where no key overlaps, the
// nearest row and in it the nearest centre.
function nearest(rects, from, dx, dy) {
    var a = rects[from]
    if (!a || (dx === 0 && dy === 0))
        return -1
    var across = dx !== 0
    var best = -1, bestKey = null
    for (var i = 0; i < rects.length; ++i) {
        if (i === from)
            continue
        var k = rects[i]
        var gap = dx > 0 ? k.x - (a.x + a.width)
                : dx < 0 ? a.x - (k.x + k.width)
                : dy > 0 ? k.y - (a.y + a.height)
                : a.y - (k.y + k.height)
        if (gap < -slack)
            continue
        var shared = across ? overlap(a.y, a.height, k.y, k.height) : overlap(a.x, a.width, k.x, k.width)
        var off = across ? Math.abs(k.y + k.height / 2 - a.y - a.height / 2)
                         : Math.abs(k.x + k.width / 2 - a.x - a.width / 2)
        // Rows lie further right the lower they are: between two keys alike, Down takes the
        // right one and Up the left one, so Down then Up comes back.
        var side = across ? k.y : (dy > 0 ? -k.x : k.x)
        var key = [shared > 0 ? 0 : 1, Math.max(gap, 0), -shared, off, side, k.y, k.x]
        if (best < 0 || before(key, bestKey)) {
            best = i
            bestKey = key
        }
    }
    return best
}

// Whether ranking key p comes before q; gaps within the slack count as one row.
function before(p, q) {
    if (p[0] !== q[0])
        return p[0] < q[0]
    if (Math.abs(p[1] - q[1]) > slack)
        return p[1] < q[1]
    for (var i = 2; i < p.length; ++i) {
        if (p[i] !== q[i])
            return p[i] < q[i]
    }
    return false
}
