/*
 * Implements the real waits behind the Waits interface. The base class's public waits add the
 * shared rules around the clock's own part. The anonymous SystemWaits supplies a thread sleep, a
 * timed local event loop and a steady-clock tick. The free functions forward to one
 * function-static SystemWaits, so they keep the same rules.
 */
#include "platform/waits.h"

#include "platform/window_lifetime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace zorvel {

namespace {

class SystemWaits : public Waits {
  public:
    std::uint32_t millisecondTick() const override { return zorvel::millisecondTick(); }

  protected:
    void sleepFor(int milliseconds) override {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    void handleEventsFor(int milliseconds) override {
        if (milliseconds <= 0) return;
        QEventLoop loop;
        // The timer has the local loop as its context, so the loop quits once the given
        // milliseconds have passed.
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::AllEvents);
    }
};

} // namespace

void Waits::blockingSleep(int milliseconds) {
    paintPendingChanges();
    sleepFor(milliseconds);
}

void Waits::waitProcessingEvents(int milliseconds) {
    const NestedLoopScope nested;
    handleEventsFor(milliseconds);
}

void blockingSleep(int milliseconds) {
    systemWaits().blockingSleep(milliseconds);
}

void waitProcessingEvents(int milliseconds) {
    systemWaits().waitProcessingEvents(milliseconds);
}

void paintPendingChanges() {
    if (!QCoreApplication::instance()) return;
    // A changed widget asks its window for a repaint with a posted update request; sending just those
    // paints the changed parts and flushes them to the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

std::uint32_t millisecondTick() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, which gives the wrap at 2^32 milliseconds.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

Waits& systemWaits() {
    static SystemWaits waits;
    return waits;
}

} // namespace zorvel
