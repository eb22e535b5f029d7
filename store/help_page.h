#pragma once
// The help pages of the installation (help/index.html in English, help/index_<code>.html
// for other languages), for F1: opened by the desktop, or shown inside the window where
// the desktop has nothing to open them with.
#include <QString>

namespace store {

// The page for a language code: <helpDir>/index_<code>.html when the installation has it,
// else the English <helpDir>/index.html. A code holding a path separator names no page.
QString helpPageFile(const QString &helpDir, const QString &code);

// The page's body (what lies between <body> and </body>), for a rich-text view that
// draws in the scene's own colours; the whole text when there is no body element, empty
// when the file cannot be read or is larger than a help page can be (1 MB).
QString helpPageBody(const QString &file);

} // namespace store
