#pragma once
// What the GUI tests share: the one QApplication of a test binary, made on first use, and a wait for a
// condition that keeps the event loop running.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

namespace zorvel::testing {

inline QApplication& guiApplication() {
    static int argc = 1;
    static char name[] = "zorvel_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Processes events until condition holds; false when it still does not after the given seconds, which are
// generous so that a loaded machine does not fail the test.
template <class Condition> bool processEventsUntil(Condition condition, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs action while every message box that shows is accepted soon after; gives the texts of the boxes,
// in the order they showed.
inline QStringList acceptMessageBoxesDuring(const std::function<void()>& action) {
    QStringList shown;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                shown.append(box->text());
                box->accept();
            }
        }
    });
    closer.start();
    action();
    return shown;
}

} // namespace zorvel::testing
