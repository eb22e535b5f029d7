#include "view/ui_controler.h"

#include "device/hid_thread.h"
#include "store/ap_config.h"
#include "store/help_page.h"
#include "store/paths.h"
#include "view/compositor.h"
#include "view/keyboard_use.h"
#include "view/myqquickview.h"
#include "view/scene_probe.h"
#include "view/scene_warmup.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QWidget>
#include <QWindow>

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
    // For the window alone: an unscoped rule would cascade into the dialogs and message
    // boxes parented to it and leave them without a ground (black where no compositor runs).
    widget->setStyleSheet(QStringLiteral("QWidget#%1 { background: transparent; }").arg(widget->objectName()));

    chooseSceneBackend();
    view = new myQQuickView(widget);
    view->setObjectName(QStringLiteral("ui_View"));
    // Transparent areas of the scene show the desktop where a compositor runs; without
    // one they would come out black or as garbage, so the view paints a dark ground.
    view->setClearColor(windowTranslucencyAvailable() ? QColor(Qt::transparent) : QColor(0x0B, 0x0F, 0x14));

    QQmlContext *context = view->rootContext();
    context->setContextProperty(QStringLiteral("ui_View"), view);
    context->setContextProperty(QStringLiteral("hid"), hid);
    context->setContextProperty(QStringLiteral("ui_Ctl"), this);

    loadScene(hid);

    widget->resize(view->size());
    // From now on the window's size rules: the closing animation shrinks the scene, not
    // the view, so the rest of the window shows the view's ground.
    view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    applyWindowTitle(widget);
}

void Ui_Controler::loadScene(Hid_Thread *hid)
{
    const QUrl sceneUrl(QStringLiteral("qrc:modules/qml/main.qml"));
    QQmlEngine *engine = view->engine();
    QQmlContext *context = view->rootContext();
    // The application settings come first: the scene is then made in its language, font,
    // skin and text look, and each of its texts is laid out once.
    QQmlComponent settingsComponent(engine, sceneUrl.resolved(QUrl(QStringLiteral("basic/GlobalSettings.qml"))));
    QObject *settings = settingsComponent.create(context);
    if (!settings) {
        qWarning().noquote() << settingsComponent.errorString();
        return;
    }
    QMetaObject::invokeMethod(settings, "load", Q_ARG(QVariant, QVariant::fromValue<QObject *>(view)));

    // Created here, hidden: the scene shows itself when its run() starts. Its own
    // properties carry the program's objects, so its files need no names from outside
    // (they stay checkable one by one).
    auto *component = new QQmlComponent(engine, sceneUrl, view);
    QObject *root = component->createWithInitialProperties(
        {{QStringLiteral("settings"), QVariant::fromValue<QObject *>(settings)},
         {QStringLiteral("ui_View"), QVariant::fromValue<QObject *>(view)},
         {QStringLiteral("ui_Ctl"), QVariant::fromValue<QObject *>(this)},
         {QStringLiteral("hid"), QVariant::fromValue<QObject *>(hid)}},
        context);
    settings->setParent(root ? root : static_cast<QObject *>(view));
    if (!root)
        qWarning().noquote() << component->errorString();
    view->setContent(sceneUrl, component, root);
    // The parts of the scene made on first use are prepared once its first frame is on
    // screen.
    new SceneWarmUp(view);
    SceneProbe::createIfAsked(view);
    new KeyboardUseWatcher(view);
}

void Ui_Controler::applyWindowTitle(QWidget *widget_)
{
    if (!widget_)
        return;
    widget_->setWindowTitle(readWindowTitle(paths::apConfig()));
    // The scene's host is what holds the keyboard focus around the scene's controls: named
    // like the window, a screen reader says where the focus is.
    if (view)
        view->setAccessibleName(widget_->windowTitle());
}

void Ui_Controler::onMinimize()
{
    sceneClosing = true;
    if (widget)
        widget->close();
    sceneClosing = false;
}

bool Ui_Controler::sceneLetsClose()
{
    QQuickItem *root = view ? view->rootObject() : nullptr;
    if (sceneClosing || !root)
        return true;
    QVariant lets(true);
    // A scene without the call (or whose call fails) never keeps the window open.
    if (!QMetaObject::invokeMethod(root, "windowCloseRequested", Qt::DirectConnection, Q_RETURN_ARG(QVariant, lets)))
        return true;
    return lets.toBool();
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

bool Ui_Controler::startSystemMove()
{
    QWindow *window = widget ? widget->windowHandle() : nullptr;
    return window && window->startSystemMove();
}

QUrl Ui_Controler::resolveAddress(const QString &address)
{
    return store::resolveWebAddress(address.trimmed(), QDir::currentPath());
}

void Ui_Controler::openUrl(const QString &address)
{
    static_cast<void>(openAddress(address));
}

bool Ui_Controler::openHelp(const QString &languageCode)
{
    const QString file = store::helpPageFile(paths::helpDir(), languageCode);
    if (!QFileInfo(file).isFile()) {
        qDebug().noquote() << QStringLiteral("No help page at %1").arg(file);
        return false;
    }
    return openAddress(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString());
}

QString Ui_Controler::helpText(const QString &languageCode)
{
    return store::helpPageBody(store::helpPageFile(paths::helpDir(), languageCode));
}

bool Ui_Controler::openAddress(const QString &address)
{
    const QUrl url = resolveAddress(address);
    // The address comes from the settings file; only web pages, mail and local files are
    // handed on, never an address that makes the desktop run something.
    static const QStringList kSchemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                      QStringLiteral("mailto")};
    if (!url.isValid() || url.isEmpty() || !kSchemes.contains(url.scheme().toLower())) {
        qDebug().noquote() << QStringLiteral("Not opening the address \"%1\"").arg(address);
        return false;
    }
    const bool opened = urlOpener ? urlOpener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        qDebug().noquote() << QStringLiteral("No handler opened %1").arg(url.toString());
    return opened;
}
