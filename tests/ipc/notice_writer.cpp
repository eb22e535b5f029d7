// Another program, for the tests: publishes a keyboard notice (argument: profile from 0),
// holds a file lock for a while (arguments: lock FILE MS), or reads the notice (argument:
// read; prints "profile pid stamp" or "none").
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
    if (std::strcmp(argv[1], "read") == 0) {
        if (const auto notice = ipc::readProfileNotice())
            std::printf("%d %lld %lld\n", notice->profile, static_cast<long long>(notice->pid),
                        static_cast<long long>(notice->stamp));
        else
            std::printf("none\n");
        return 0;
    }
    return ipc::publishProfile(std::atoi(argv[1])) ? 0 : 1;
}
