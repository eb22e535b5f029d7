#pragma once
// Sends key presses to an X server the way xdotool does (XTEST), from inside the
// benchmark, so that per-event figures do not include starting a process.
#include <QByteArray>

#include <memory>

class XTestSender {
public:
    XTestSender();
    ~XTestSender();
    bool open(const QByteArray &display);
    // Sends one key press or release and flushes it to the server.
    void key(int xKeycode, bool press);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
