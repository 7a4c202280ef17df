#include "platform/waits.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace zorvel {

namespace {

class SystemWaits : public Waits {
  public:
    void blockingSleep(int milliseconds) override { zorvel::blockingSleep(milliseconds); }
    void waitProcessingEvents(int milliseconds) override { zorvel::waitProcessingEvents(milliseconds); }
    std::uint32_t millisecondTick() const override { return zorvel::millisecondTick(); }
};

} // namespace

void blockingSleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void waitProcessingEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}

std::uint32_t millisecondTick() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

Waits& systemWaits() {
    static SystemWaits waits;
    return waits;
}

} // namespace zorvel
