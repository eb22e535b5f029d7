// Device-link figures against the simulated keyboard:
//  - a key-matrix write (0CH then 0DH) as a ratio of the protocol's floor: four output
//    reports with 8 ms after each = 32 ms;
//  - how long one query to a keyboard that never answers blocks its caller.
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "sim/sim_backend.h"
#include "store/paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto kb = std::make_shared<SimKeyboard>();
    Hid_Thread hid(std::make_unique<SimHidBackend>(kb));
    hid.buildDeviceList(readDeviceTable(paths::deviceTable(), {}));

    const int rounds = 20;
    std::vector<double> ms;
    std::array<uchar, 128> half{};
    for (int i = 0; i < rounds; ++i) {
        half.fill(static_cast<uchar>(i));
        QElapsedTimer t;
        t.start();
        hid.hid_0CH_SetKeyMatrix_1(half.data());
        hid.hid_0DH_SetKeyMatrix_2(half.data());
        hid.waitUntilIdle(5000);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double floorMs = 4 * Hid_Thread::kIdlePollMs;
    std::printf("key-matrix write: median %.2f ms, worst %.2f ms, floor %.0f ms, ratio %.3f (goal <= 1.10)\n",
                ms[ms.size() / 2], ms.back(), floorMs, ms[ms.size() / 2] / floorMs);

    kb->setSilent(true);
    std::vector<double> blocked;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        hid.hid_8CH_GetKeyMatrix_1(half.data());
        blocked.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(blocked.begin(), blocked.end());
    std::printf("silent keyboard query: blocks %.1f ms (time-out %d ms, over by %.1f ms; goal <= 20)\n",
                blocked[1], Hid_Thread::kQueryTimeoutMs, blocked[1] - Hid_Thread::kQueryTimeoutMs);
    return 0;
}
