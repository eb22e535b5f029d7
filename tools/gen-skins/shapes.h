#pragma once
// The building blocks every skin picture is made of, so all pictures share one look.
#include "canvas.h"
#include "palette.h"

#include <QPainterPath>
#include <QRectF>

namespace skins {

// A rectangle with its corners cut at 45 degrees (top-left, top-right, bottom-right,
// bottom-left).
QPainterPath chamfered(const QRectF &r, qreal tl, qreal tr, qreal br, qreal bl);
QPainterPath rounded(const QRectF &r, qreal radius);

// A raised panel: vertical gradient, 1 px inner line, faint top highlight and, when
// `glow` > 0, a soft accent light around it at that opacity.
void panel(Canvas &c, const Palette &pal, const QPainterPath &shape, qreal fillAlpha, qreal glow);

// A sunken well (input boxes, lists, slider tracks).
void well(Canvas &c, const Palette &pal, const QPainterPath &shape);

// Outline of a shape, 1 scene pixel wide, inside its edge.
void outline(Canvas &c, const QPainterPath &shape, const QColor &colour, qreal width = 1);

// A horizontal line from x0 to x1 at y that fades out at both ends.
void fadingLine(Canvas &c, qreal x0, qreal x1, qreal y, const QColor &colour, qreal width = 1);

// A selectable strip (function menu, profile buttons): state 1 lit in the accent.
void strip(Canvas &c, const Palette &pal, const QPainterPath &shape, bool lit);

} // namespace skins
