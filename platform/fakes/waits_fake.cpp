#include "platform/fakes/waits_fake.h"

#include <string>
#include <utility>

namespace zorvel {

void FakeWaits::at(std::uint64_t milliseconds, std::function<void()> input) {
    m_scheduled.emplace(milliseconds < m_now ? m_now : milliseconds, std::move(input));
}

void FakeWaits::blockingSleep(int milliseconds) {
    if (m_log) m_log->add("sleep " + std::to_string(milliseconds));
    if (milliseconds <= 0) return;
    m_now += static_cast<std::uint64_t>(milliseconds);
    // Input that arrives while the thread sleeps stays in the queue.
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= m_now) {
        m_queued.push_back(std::move(m_scheduled.begin()->second));
        m_scheduled.erase(m_scheduled.begin());
    }
}

void FakeWaits::waitProcessingEvents(int milliseconds) {
    if (m_log) m_log->add("wait " + std::to_string(milliseconds));
    if (milliseconds <= 0) return;
    const std::uint64_t end = m_now + static_cast<std::uint64_t>(milliseconds);
    runDueUntil(end);
    if (end > m_now) m_now = end;
}

void FakeWaits::deliverQueuedInput() {
    runDueUntil(m_now);
}

void FakeWaits::runQueued() {
    // Each item is taken out before it runs: it may wait again (nested) and so come back here.
    while (!m_queued.empty()) {
        std::function<void()> input = std::move(m_queued.front());
        m_queued.erase(m_queued.begin());
        input();
    }
}

void FakeWaits::runDueUntil(std::uint64_t end) {
    // Queued input first: it arrived before anything still scheduled.
    runQueued();
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= end) {
        const auto first = m_scheduled.begin();
        if (first->first > m_now) m_now = first->first;
        std::function<void()> input = std::move(first->second);
        m_scheduled.erase(first);
        input();
        runQueued();
    }
}

} // namespace zorvel
