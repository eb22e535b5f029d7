// Another program, for the tests: publishes a keyboard notice (argument: profile from 0),
// or holds a file lock for a while (arguments: lock FILE MS).
#include "ipc/file_lock.h"
#include "ipc/keyboard_notice.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "lock") == 0) {
        ipc::FileLock lock;
        if (lock.tryAcquire(argv[2], true) != ipc::FileLock::Result::Held)
            return 3;
        std::printf("held\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
        return 0;
    }
    if (argc != 2)
        return 2;
    return ipc::publishProfile(std::atoi(argv[1])) ? 0 : 1;
}
