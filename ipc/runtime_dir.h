#pragma once
// The per-user folder for what the programs of one user share while they run: the
// window's single-instance socket, the keyboard notices, the shared simulated keyboard.
// $XDG_RUNTIME_DIR/r5config, private to the user.
#include <QString>

namespace ipc {

// Made on first use (mode 0700). $XDG_RUNTIME_DIR must be an absolute folder owned by the
// user; without one, a private folder under /tmp (owned by the user, 0700, not a link) is
// used instead. Empty, with *error, when neither can be had.
QString runtimeFolder(QString *error = nullptr);

} // namespace ipc
