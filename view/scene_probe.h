#pragma once
// Start-up and page-opening figures of the running program, for the benchmarks under
// bench/scene. Made only when R5_SCENE_PROBE is set ("warm": pages are opened once the
// background preparation has ended; "cold": at the first settled frame, racing it). It
// prints, each on its own line to standard output:
//   first-frame <epoch-ms>          the first paint of the window that shows the scene
//   items <all> images <n> texts <n> pictures-decoded <n> <megapixels>   at that paint
//   settled <epoch-ms> peak-rss-kb <kB>   the first paint with no animation running and
//                                   every visible picture loaded, and VmHWM then
//   prepared <epoch-ms> peak-rss-kb <kB>  ("warm") the pages made in the background
//   end peak-rss-kb <kB>
//   open <what> <first|again> <ms> <paints>   from a click on a menu button to the paint
//                                   that shows the page in place
// and quits after the last page.
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QString>

class QQuickItem;
class QQuickWidget;

class SceneProbe final : public QObject {
public:
    // Null unless the environment asks for the probe.
    static SceneProbe *createIfAsked(QQuickWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SceneProbe(QQuickWidget *view, bool cold);
    void painted();
    void nextStep();
    void click(const QString &objectName);
    bool pageInPlace() const;
    bool backgroundWorkDone() const;
    QQuickItem *find(const QString &objectName) const;

    QQuickWidget *view;
    bool cold;
    enum class Phase { FirstFrame, Settle, Waiting, Opening, Closing, Done } phase = Phase::FirstFrame;
    int step = 0;       // which opening of the list below
    int paints = 0;     // paints since the click
    QElapsedTimer sinceClick;
    bool waitReported = false;
};
