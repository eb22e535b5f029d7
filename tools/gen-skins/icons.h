#pragma once
// Line icons: 2 px strokes on a 24 x 24 grid.
#include "canvas.h"
#include "palette.h"

#include <QPointF>

namespace skins {

enum class Icon {
    Reset, Apply, Add, Delete, Record, Stop, DeleteLine, Cut, Paste, Copy,
    Settings, Close, Key, Macro, Colour, Auto
};

// Draws the icon with its 24 x 24 grid's top-left corner at `origin`; lit icons take
// the accent and a soft glow.
void drawIcon(Canvas &c, const Palette &pal, Icon icon, QPointF origin, bool lit);

} // namespace skins
