// The peer of the player's start for bench_startup: a minimal Qt window of the main window's size, started
// the same way (it closes the ready pipe once its loop runs) and timed to its first paint the same way.

#include "common/process.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(250, 240, 200));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("peer"));
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("minimal window"));
    window.resize(1024, 765);
    window.show();
    QTimer::singleShot(0, [] { zorvel::reportReadyForInput(); });
    return QApplication::exec();
}
