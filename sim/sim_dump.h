#pragma once
// Writes what the simulated keyboard holds as text, so end-to-end tests can check what a
// running program sent it. One "name=v0,v1,..." line per item, values in decimal:
//   currentProfile, options, ledType, palette (64 bytes) and keyMatrix (256 bytes) of the
//   current profile, picture<p>_<plane> (128 bytes each), macro<s> (128 bytes per slot),
//   commands and commandParams (code and first parameter of every request received),
//   requests, interrupted (data phases cut into by another request), rejected, plugged.
#include <QString>

class SimKeyboard;

// Replaces the file at path in one step; false when it cannot be written.
bool writeSimState(const SimKeyboard &keyboard, const QString &path);
