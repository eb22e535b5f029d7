#pragma once
// The per-user folder for what the programs of one user share while they run: the
// window's single-instance socket, the keyboard notices, the shared simulated keyboard.
// $XDG_RUNTIME_DIR/r5config, private to the user.
#include <QString>

namespace ipc {

// Made on first use (mode 0700). $XDG_RUNTIME_DIR must be an absolute folder owned by the
// user; without one, a private folder under $TMPDIR or /tmp (owned by the user, 0700, not a
// link) is used instead. Empty, with *error saying why, when neither can be had (another
// user took that name first): the programs then cannot find each other, and say so.
QString runtimeFolder(QString *error = nullptr);

} // namespace ipc
