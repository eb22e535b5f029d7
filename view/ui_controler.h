#pragma once
// Dresses the top-level window, hosts the scene and lets the scene move, close and lock it.
#include <QObject>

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

    QWidget *widget = nullptr;
    myQQuickView *view = nullptr;

public slots:
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();
};
