#include "ipc/unix_address.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace ipc {

bool unixAddress(const std::string &path, sockaddr_un *addr)
{
    *addr = sockaddr_un{};
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof addr->sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace ipc
