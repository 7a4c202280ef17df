#include "platform/open_windows.h"

#include "platform/window_lifetime.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace zorvel {

void closeOpenWindows() {
    bool anyShown = false;
    for (const QWidget* window : QApplication::topLevelWidgets())
        anyShown = anyShown || window->isVisible();
    QApplication::closeAllWindows();
    // A main window still being built (its start-up showing a message box, say) is not shown yet, so the
    // above passes it by; closed now, it runs its closing steps and is never shown.
    QList<QPointer<QWidget>> guarded;
    for (QWidget* window : guardedWindows())
        guarded.append(window);
    for (const QPointer<QWidget>& window : guarded)
        if (window && !windowClosing(*window)) window->close();
    if (!anyShown) QCoreApplication::quit();
}

void deleteOpenWindows() {
    // Deleting one window deletes the windows it owns (a balloon, a drop-down's popup): the list is
    // watched.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget()) windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

} // namespace zorvel
