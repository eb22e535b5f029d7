#pragma once
// Dresses the top-level window, hosts the scene and lets the scene move, close and lock it.
#include <QObject>
#include <QUrl>

#include <functional>

class QWidget;
class Hid_Thread;
class myQQuickView;

class Ui_Controler : public QObject {
    Q_OBJECT
public:
    Ui_Controler() = default;
    // hid is published to the scene as "hid".
    void setupUi(QWidget *widget, Hid_Thread *hid);
    void applyWindowTitle(QWidget *widget);
    // Makes the scene: the application settings first, then main.qml with them.
    void loadScene(Hid_Thread *hid);

    QWidget *widget = nullptr;
    myQQuickView *view = nullptr;

    // Hands an address to the desktop (QDesktopServices by default); tests replace it.
    std::function<bool(const QUrl &)> urlOpener;
    // An address of the scene as the desktop gets it: relative file addresses are taken
    // from the installation folder (the working directory).
    static QUrl resolveAddress(const QString &address);

    // The window system asks to close the window: whether it may close now. Not while the
    // scene holds edits or settings not applied: it asks the user then, and closes the
    // window itself after the answer (onMinimize).
    bool sceneLetsClose();

public slots:
    // The scene's own close, once its questions were answered.
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();
    // The window system moves the window with the pointer (the only way on Wayland,
    // where a client cannot place its own window). False when it cannot.
    bool startSystemMove();
    // Opens an address (the logo's) with the desktop's handler.
    void openUrl(const QString &address);
    // F1: the help page in the language of the code, opened with the desktop's handler.
    // False when no handler took it; the scene then shows helpText inside the window.
    bool openHelp(const QString &languageCode);
    // The same page's body as rich text (empty when it cannot be read).
    QString helpText(const QString &languageCode);

private:
    bool sceneClosing = false;
    // False when the address was refused or no handler took it.
    bool openAddress(const QString &address);
};
