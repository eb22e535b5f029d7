// The start-up floor: the least a window like r5config's can be. A frameless translucent
// top-level widget holding a QQuickWidget, as the program's own window does, showing one
// 1000 x 600 picture and a few texts from its own resources. It stays up until ended.

#include <QApplication>
#include <QColor>
#include <QQuickWidget>
#include <QUrl>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setWindowTitle(QStringLiteral("r5 start-up floor"));

    auto *view = new QQuickWidget(&window);
    // The ground r5config paints where no compositor runs.
    view->setClearColor(QColor(0x0B, 0x0F, 0x14));
    view->setSource(QUrl(QStringLiteral("qrc:/floor/floor.qml")));
    if (view->status() != QQuickWidget::Ready)
        return 1;
    window.resize(view->size());
    window.show();
    return app.exec();
}
