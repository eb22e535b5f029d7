#include "view/keyboard_use.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QVariant>

KeyboardUseWatcher::KeyboardUseWatcher(QQuickWidget *view) : QObject(view), view_(view)
{
    view->installEventFilter(this);
    // The offscreen window the scene is rendered in is never shown; as a popup it is left
    // out of the application's windows in the accessibility tree (its content is reached
    // through the widget).
    if (QQuickWindow *offscreen = view->quickWindow())
        offscreen->setFlags(offscreen->flags() | Qt::Popup);
}

bool KeyboardUseWatcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        finishIntro();
        tell(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        finishIntro();
        tell(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardUseWatcher::tell(bool keyboard)
{
    if (keyboard == keyboard_)
        return;
    QQuickItem *root = view_->rootObject();
    if (!root)
        return;
    keyboard_ = keyboard;
    QMetaObject::invokeMethod(root, "setKeyboardUsed", Qt::DirectConnection, Q_ARG(QVariant, QVariant(keyboard)));
}

void KeyboardUseWatcher::finishIntro()
{
    QQuickItem *root = view_->rootObject();
    if (!root || !root->property("introRunning").toBool())
        return;
    // Now, before the scene sees the press: it then finds every control in its place.
    QMetaObject::invokeMethod(root, "finishIntro", Qt::DirectConnection);
}
