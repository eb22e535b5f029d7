// The hidapi backend from several threads at once, as the link uses it when the keyboard
// is unplugged: discovery enumerates while the worker and the listener open paths that
// fail. hidapi replaces a process-wide error string on each of these calls; without the
// backend's lock two threads free the same string (a crash, or a report under the
// address sanitizer).
#include "device/hid_backend.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

class TestHidapiBackend : public QObject {
    Q_OBJECT
private slots:
    void failedOpensAndEnumerationsFromManyThreads();
};

void TestHidapiBackend::failedOpensAndEnumerationsFromManyThreads()
{
    std::unique_ptr<HidBackend> backend = makeHidapiBackend();
    std::atomic<int> opened{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {
            }
            for (int i = 0; i < 2000; ++i) {
                if ((i + t) % 4 == 0)
                    backend->enumerate(0x04d9, 0xa1cd);
                else if (backend->openPath("/nonexistent/r5-hidraw-" + std::to_string(t)))
                    opened.fetch_add(1);
            }
        });
    }
    go.store(true);
    for (std::thread &th : threads)
        th.join();
    QCOMPARE(opened.load(), 0);
}

QTEST_GUILESS_MAIN(TestHidapiBackend)
#include "tst_hidapi_backend.moc"
