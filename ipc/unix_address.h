#pragma once
// The address of a Unix socket at a path, for bind and connect.
#include <string>

#include <sys/un.h>

namespace ipc {

// Fills addr for path; false (errno ENAMETOOLONG) when the path does not fit a socket
// address, rather than a cut-off name that would reach another socket.
bool unixAddress(const std::string &path, sockaddr_un *addr);

} // namespace ipc
