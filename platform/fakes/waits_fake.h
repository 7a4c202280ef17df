#pragma once
// Waits on virtual time. Nothing sleeps: a wait moves the clock on at once. Input is scheduled at a
// virtual millisecond and is delivered the way the real waits deliver window events:
//  - during waitProcessingEvents, everything due by the wait's end runs nested inside the wait, each at
//    its own time (the clock stands at that time while it runs), then the wait goes on to its end; after
//    each input the objects whose deletion was posted (deleteLater) go, as in a real nested loop;
//  - during blockingSleep nothing runs: what falls due is queued, and runs at the next
//    waitProcessingEvents or when the test calls deliverQueuedInput, as the event loop would after the
//    handler has returned.
// Each wait is written to the CallLog when one is given: "sleep 2000", "wait 600".

#include "platform/fakes/call_log.h"
#include "platform/waits.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace zorvel {

class FakeWaits : public Waits {
  public:
    explicit FakeWaits(CallLog* log = nullptr, std::uint64_t startMilliseconds = 0)
        : m_log(log), m_now(startMilliseconds) {}

    // The virtual clock, wrapping at 2^32 as the system's tick count does.
    std::uint32_t millisecondTick() const override { return static_cast<std::uint32_t>(m_now); }

    std::uint64_t now() const { return m_now; }
    // Runs input at virtual millisecond at (input scheduled for the same time runs in the order given).
    // A time already passed counts as now: the input waits for the next point where events are handled.
    void at(std::uint64_t milliseconds, std::function<void()> input);
    // The event loop after the handler: runs the input queued by blocking sleeps, and whatever is due now.
    void deliverQueuedInput();
    // Scheduled input that has not run yet, queued or still ahead.
    std::size_t pendingInput() const { return m_queued.size() + m_scheduled.size(); }

  protected:
    void sleepFor(int milliseconds) override;
    void handleEventsFor(int milliseconds) override;

  private:
    void runQueued(bool nested);
    void runDueUntil(std::uint64_t end, bool nested);

    CallLog* m_log = nullptr;
    std::uint64_t m_now = 0;
    std::multimap<std::uint64_t, std::function<void()>> m_scheduled;
    std::vector<std::function<void()>> m_queued;
};

} // namespace zorvel
