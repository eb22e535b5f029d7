#include "view/scene_probe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>

#include <cstdio>

namespace {

struct Opening {
    const char *name;   // what the figure is called
    const char *button; // object name of the button that opens and closes it
    int page;           // the frame's page, or -1 for the settings panel
};
// Every page twice: its first opening, then a later one.
constexpr Opening kOpenings[] = {
    {"key", "funcButton0", 0},     {"macro", "funcButton1", 1},    {"color", "funcButton2", 2},
    {"backlighting", "funcButton3", 3}, {"settings", "settingButton", -1},
};
constexpr int kOpeningCount = int(sizeof(kOpenings) / sizeof(kOpenings[0]));

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

// The process's peak resident memory so far (VmHWM), in kB.
QString peakRss()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("NA");
    for (const QByteArray &row : status.readAll().split('\n')) {
        if (row.startsWith("VmHWM:"))
            return QString::fromLatin1(row.mid(6).simplified().split(' ').value(0));
    }
    return QStringLiteral("NA");
}

void line(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

struct Census {
    int items = 0, images = 0, texts = 0, decoded = 0;
    qint64 pixels = 0;
    bool loading = false; // a visible picture still loading
};

void count(const QQuickItem *item, Census *c)
{
    ++c->items;
    const QString cls = QString::fromLatin1(item->metaObject()->className());
    if (item->property("asynchronous").isValid() && item->property("sourceSize").isValid()
        && item->property("status").isValid()) {
        ++c->images;
        const QSize size = item->property("sourceSize").toSize();
        if (item->property("status").toInt() == 1 /* Ready */) {
            ++c->decoded;
            c->pixels += qint64(size.width()) * size.height();
        } else if (item->property("status").toInt() == 2 /* Loading */ && item->isVisible()) {
            c->loading = true;
        }
    } else if (cls.startsWith(QLatin1String("QQuickText")) && !cls.contains(QLatin1String("Input"))
               && !cls.contains(QLatin1String("Edit"))) {
        ++c->texts;
    }
    const auto children = item->childItems();
    for (const QQuickItem *child : children)
        count(child, c);
}

// Through the visual tree: items made by repeaters and loaders are not all QObject
// children of the item they are shown in.
QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

SceneProbe *SceneProbe::createIfAsked(QQuickWidget *view)
{
    const QByteArray mode = qgetenv("R5_SCENE_PROBE");
    if (mode.isEmpty())
        return nullptr;
    return new SceneProbe(view, mode == "cold");
}

SceneProbe::SceneProbe(QQuickWidget *view_, bool cold_) : QObject(view_), view(view_), cold(cold_)
{
    view->installEventFilter(this);
}

QQuickItem *SceneProbe::find(const QString &objectName) const
{
    QQuickItem *root = view->rootObject();
    if (!root)
        return nullptr;
    return findItem(root, objectName);
}

bool SceneProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && event->type() == QEvent::Paint) {
        // After the paint has been done.
        QMetaObject::invokeMethod(this, [this] { painted(); }, Qt::QueuedConnection);
    }
    return false;
}

bool SceneProbe::backgroundWorkDone() const
{
    for (const char *name : {"keydefineLoader", "macroLoader", "colorLoader", "backLightingLoader", "settingsLoader"}) {
        const QQuickItem *loader = find(QString::fromLatin1(name));
        if (loader && loader->property("status").toInt() != 1 /* Ready */)
            return false;
    }
    return true;
}

bool SceneProbe::pageInPlace() const
{
    const Opening &o = kOpenings[step / 2];
    if (o.page < 0) {
        const QQuickItem *panel = find(QStringLiteral("settingsPanel"));
        return panel && panel->isVisible() && !panel->property("sliding").toBool()
            && panel->property("contentX").toDouble() == 0.0 && find(QStringLiteral("settingsPage"));
    }
    const QQuickItem *frame = find(QStringLiteral("mainR5"));
    const QQuickItem *flick = find(QStringLiteral("frame"));
    return frame && flick && frame->property("curID").toInt() == o.page && !frame->property("sliding").toBool()
        && flick->isVisible() && flick->property("contentX").toDouble() == 0.0;
}

void SceneProbe::click(const QString &objectName)
{
    QQuickItem *button = find(objectName);
    if (!button) {
        line(QStringLiteral("probe: no %1").arg(objectName));
        QCoreApplication::exit(3);
        return;
    }
    const QPointF at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    const QPointF global = view->mapToGlobal(at.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    sinceClick.start();
    paints = 0;
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
}

void SceneProbe::nextStep()
{
    if (step >= 2 * kOpeningCount) {
        line(QStringLiteral("end peak-rss-kb %1").arg(peakRss()));
        phase = Phase::Done;
        QCoreApplication::quit();
        return;
    }
    phase = Phase::Opening;
    click(QString::fromLatin1(kOpenings[step / 2].button));
}

void SceneProbe::painted()
{
    QQuickItem *root = view->rootObject();
    if (!root || !root->isVisible())
        return;
    ++paints;
    switch (phase) {
    case Phase::FirstFrame: {
        Census c;
        count(root, &c);
        line(QStringLiteral("first-frame %1").arg(now()));
        line(QStringLiteral("items %1 images %2 texts %3 pictures-decoded %4 %5")
                 .arg(c.items).arg(c.images).arg(c.texts).arg(c.decoded).arg(double(c.pixels) / 1e6, 0, 'f', 2));
        phase = Phase::Settle;
        [[fallthrough]];
    }
    case Phase::Settle: {
        Census c;
        count(root, &c);
        if (root->property("introRunning").toBool() || c.loading) {
            view->update(); // look again at the next paint
            return;
        }
        line(QStringLiteral("settled %1 peak-rss-kb %2").arg(now()).arg(peakRss()));
        phase = Phase::Waiting;
        [[fallthrough]];
    }
    case Phase::Waiting:
        if (!cold && !backgroundWorkDone()) {
            if (!waitReported) {
                waitReported = true;
                sinceClick.start();
            }
            QTimer::singleShot(50, view, [this] { view->update(); });
            return;
        }
        if (!cold)
            line(QStringLiteral("prepared %1 peak-rss-kb %2").arg(now()).arg(peakRss()));
        QTimer::singleShot(cold ? 0 : 300, this, [this] { nextStep(); });
        phase = Phase::Done; // until the click
        return;
    case Phase::Opening:
        if (!pageInPlace())
            return;
        line(QStringLiteral("open %1 %2 %3 %4")
                 .arg(QString::fromLatin1(kOpenings[step / 2].name))
                 .arg(step % 2 ? QStringLiteral("again") : QStringLiteral("first"))
                 .arg(sinceClick.nsecsElapsed() / 1e6, 0, 'f', 1)
                 .arg(paints));
        // Closed again by the same button, then the next opening once it has closed.
        phase = Phase::Closing;
        QTimer::singleShot(100, this, [this] { click(QString::fromLatin1(kOpenings[step / 2].button)); });
        return;
    case Phase::Closing: {
        const Opening &o = kOpenings[step / 2];
        const QQuickItem *panel = find(QStringLiteral("settingsPanel"));
        const QQuickItem *frame = find(QStringLiteral("mainR5"));
        const bool closed = o.page < 0 ? (panel && !panel->isVisible())
                                       : (frame && frame->property("curID").toInt() < 0 && !frame->property("sliding").toBool());
        if (!closed)
            return;
        ++step;
        phase = Phase::Done;
        QTimer::singleShot(200, this, [this] { nextStep(); });
        return;
    }
    case Phase::Done:
        return;
    }
}
