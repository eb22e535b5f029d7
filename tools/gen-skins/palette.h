#pragma once
// The colours of one skin. Every picture is drawn from these, so a new skin is a palette.
#include <QColor>

namespace skins {

struct Palette
{
    QColor baseTop, baseBottom;    // window background, vertical gradient
    QColor vignette;               // darkening towards the corners
    QColor panel, panelTop;        // panels: fill, lighter top of their gradient
    QColor inset;                  // wells: slider cells, input boxes, lists
    QColor line;                   // 1 px inner lines and frames
    QColor lineBright;             // frames that must read against panels
    QColor accent;                 // state 1 (hovered, selected); never large areas
    QColor icon;                   // line icons in state 0
    QColor text;                   // the logo's letters in state 0
    QColor keyTop, keyBottom;      // key caps
    QColor keyEdge, keyLip;        // their 1 px edge and the darker lip at the bottom
    QColor record;                 // the record button's dot

    // The accent at a fraction of its opacity (frames, glows).
    QColor accentAt(qreal alpha) const;
};

// Skin 1: dark blue-grey with a cyan accent. Skin 2: warm graphite with an amber accent.
// Returns false for a skin number without a palette.
bool paletteOf(int skin, Palette *out);
int skinCount();

QColor withAlpha(QColor colour, qreal alpha);
QColor mix(const QColor &a, const QColor &b, qreal t);

} // namespace skins
