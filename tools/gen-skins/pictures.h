#pragma once
// Every skin picture, drawn by name from a palette.
#include "canvas.h"
#include "palette.h"

#include <QString>

namespace skins {

// The font family of the logo's letters; set once before drawing.
void setLogoFont(const QString &family);

// Draws the picture `path` (as in pictures.txt, or "model_kb/k<type>-<state>.png" for a
// key of the canvas's size). Returns false when no drawing has that name.
bool drawPicture(Canvas &c, const Palette &pal, const QString &path);

} // namespace skins
