#pragma once
// Prepares the parts of the scene that are made on first use (the keyboard pages and the
// settings page) once the scene's first frame is on screen, in slices small enough that
// the window keeps drawing and answering meanwhile.
#include <QObject>
#include <QQmlIncubationController>
#include <QTimer>

class QQuickWidget;

// Runs the QML engine's asynchronous object creation in short slices whenever the event
// loop has nothing else to do. A QQuickWidget has no render loop of its own to do this.
class IdleIncubationController final : public QObject, public QQmlIncubationController {
public:
    explicit IdleIncubationController(QObject *parent = nullptr);

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    QTimer slice;
};

// Calls the scene's firstFrameShown() after the first paint of the view that shows the
// scene.
class SceneWarmUp final : public QObject {
public:
    explicit SceneWarmUp(QQuickWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQuickWidget *view;
    bool done = false;
};
