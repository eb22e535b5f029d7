#include "view/ui_controler.h"

#include "device/hid_thread.h"
#include "store/ap_config.h"
#include "store/paths.h"
#include "view/myqquickview.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QWidget>

namespace {

// The scene is small and mostly still: the software scene graph draws it in a fraction of
// the time and memory a GL context costs (no driver to load). A backend chosen through the
// environment is left alone.
void chooseSceneBackend()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND")
        || qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace

void Ui_Controler::setupUi(QWidget *widget_, Hid_Thread *hid)
{
    if (!widget_)
        return;
    if (widget_->objectName().isEmpty())
        widget_->setObjectName(QStringLiteral("Widget"));
    widget = widget_;

    widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    widget->setWindowOpacity(1.0);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    widget->setStyleSheet(QStringLiteral("background:transparent;"));

    chooseSceneBackend();
    view = new myQQuickView(widget);
    view->setObjectName(QStringLiteral("ui_View"));
    // Transparent areas of the scene show the desktop (where a compositor runs).
    view->setClearColor(Qt::transparent);

    // Created here, hidden: the scene shows itself when its run() starts.
    view->setSource(QUrl(QStringLiteral("qrc:modules/qml/main.qml")));

    // Published after creation; the scene uses these names only in functions that run later.
    QQmlContext *context = view->rootContext();
    context->setContextProperty(QStringLiteral("ui_View"), view);
    context->setContextProperty(QStringLiteral("hid"), hid);
    context->setContextProperty(QStringLiteral("ui_Ctl"), this);

    widget->resize(view->size());
    applyWindowTitle(widget);
}

void Ui_Controler::applyWindowTitle(QWidget *widget_)
{
    if (widget_)
        widget_->setWindowTitle(readWindowTitle(paths::apConfig()));
}

void Ui_Controler::onMinimize()
{
    if (widget)
        widget->close();
}

void Ui_Controler::onXChanged(int x)
{
    if (widget)
        widget->move(widget->x() + x, widget->y());
}

void Ui_Controler::onYChanged(int y)
{
    if (widget)
        widget->move(widget->x(), widget->y() + y);
}

void Ui_Controler::setBusy(int busyTime)
{
    // Direct: the scene is locked before this returns. GUI thread only.
    if (!view || !view->rootObject())
        return;
    QMetaObject::invokeMethod(view->rootObject(), "setProtectUI", Qt::DirectConnection,
                              Q_ARG(QVariant, QVariant(busyTime)));
}

void Ui_Controler::setBusy()
{
    setBusy(0);
}
