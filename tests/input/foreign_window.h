#pragma once
// A window of another X client that holds the keyboard focus and covers the screen, so
// that test input goes to it and not to the program under test.
#include <QByteArray>

#include <memory>

class ForeignWindow {
public:
    ForeignWindow();
    ~ForeignWindow();
    bool open(const QByteArray &display);
    void close();
    // Key and button presses the window itself received so far (drains its queue).
    int keyPresses();
    int buttonPresses();

private:
    void drain();
    struct Private;
    std::unique_ptr<Private> d;
};
