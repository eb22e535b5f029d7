#pragma once
// The one way the program changes an INI file (settings, profiles, macros, exported
// profiles): so that a failed write never leaves a half-written file and is always reported.
//
// QSettings alone is not enough for that. Its own sync writes through a buffered temporary
// file and does not notice when the final flush is cut short (a full disk, a file-size
// limit): it renames the truncated copy over the file and reports no error. Here the new
// content is made by QSettings in a temporary file beside the target, read back and compared
// with what was meant, and only then renamed over the target.
#include <QString>

#include <functional>

class QSettings;

namespace store {

// Applies edit to the content of path (an empty file when path does not exist yet) and
// replaces path with the result, holding the folder's DataLock from the read to the
// rename, so edits of several programs to one file all survive; edit sees the file as it
// is then, whatever this program read of it before. On any failure path keeps its old
// content (or stays absent), no temporary file is left, false is returned and *error (when
// given) says why. The target rules of store::replaceFile apply (links, read-only files).
// A QSettings object that reads path sees the new content after its next sync(); it must
// hold no unsaved changes of its own, which its sync would write over the result.
// When what was written does not read back as meant, *error says why: the old content's
// syntax error (with its line), a full disk, or the first setting that reads back otherwise.
bool writeSettings(const QString &path, const std::function<void(QSettings &)> &edit, QString *error = nullptr);

// Whether the INI file at path can be taken in as a whole (an imported profile, a reset's
// source): it can be read, QSettings finds no syntax error in it, and what QSettings reads
// of it writeSettings can write back so that it reads the same, so that every later change
// of the copy can be stored. False with *error saying what is wrong (the line of a syntax
// error, or the setting that would not read back). path itself is not changed.
bool checkSettingsFile(const QString &path, QString *error = nullptr);

} // namespace store
