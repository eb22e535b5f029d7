#include "view/scene_warmup.h"

#include <QEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>

namespace {
// Short enough that a frame due meanwhile is at most this late.
constexpr int kSliceMs = 4;
} // namespace

IdleIncubationController::IdleIncubationController(QObject *parent) : QObject(parent)
{
    // A zero timer runs once the posted events (input, paints) have been handled.
    slice.setInterval(0);
    QObject::connect(&slice, &QTimer::timeout, this, [this] {
        incubateFor(kSliceMs);
        if (incubatingObjectCount() == 0)
            slice.stop();
    });
}

void IdleIncubationController::incubatingObjectCountChanged(int count)
{
    if (count > 0 && !slice.isActive())
        slice.start();
    else if (count == 0)
        slice.stop();
}

SceneWarmUp::SceneWarmUp(QQuickWidget *view_) : QObject(view_), view(view_)
{
    QQmlEngine *engine = view->engine();
    if (!engine->incubationController())
        engine->setIncubationController(new IdleIncubationController(this));
    view->installEventFilter(this);
}

bool SceneWarmUp::eventFilter(QObject *watched, QEvent *event)
{
    if (done || watched != view || event->type() != QEvent::Paint)
        return false;
    const QQuickItem *root = view->rootObject();
    if (!root || !root->isVisible())
        return false;
    done = true;
    view->removeEventFilter(this);
    // Queued: runs after this paint has reached the screen.
    QMetaObject::invokeMethod(view->rootObject(), "firstFrameShown", Qt::QueuedConnection);
    return false;
}
