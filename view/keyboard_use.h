#pragma once
// The scene's keyboard focus ring shows only after keyboard use: this watches the host's
// input and tells the scene (main.qml's setKeyboardUsed) when a key press or a mouse
// press changes which one was used last. Input during the start-up animation ends it at
// once, so the press or key reaches the control where it will stand: the window takes
// clicks from its first frame. It also keeps the QQuickWidget's hidden
// offscreen window out of the accessibility tree, where it would show as a second,
// empty frame beside the real window.
#include <QObject>

class QQuickWidget;

class KeyboardUseWatcher : public QObject {
    Q_OBJECT
public:
    // Watches view (and is owned by it).
    explicit KeyboardUseWatcher(QQuickWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tell(bool keyboard);
    void finishIntro();

    QQuickWidget *view_;
    bool keyboard_ = false;
};
