#include "platform/fakes/waits_fake.h"

#include <QCoreApplication>
#include <QEvent>

#include <string>
#include <utility>

namespace zorvel {

namespace {

// What a nested event loop does between two events: the objects given to deleteLater go.
void deletePostedDeletions() {
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void FakeWaits::at(std::uint64_t milliseconds, std::function<void()> input) {
    m_scheduled.emplace(milliseconds < m_now ? m_now : milliseconds, std::move(input));
}

void FakeWaits::sleepFor(int milliseconds) {
    if (m_log) m_log->add("sleep " + std::to_string(milliseconds));
    if (milliseconds <= 0) return;
    m_now += static_cast<std::uint64_t>(milliseconds);
    // Input that arrives while the thread sleeps stays in the queue.
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= m_now) {
        m_queued.push_back(std::move(m_scheduled.begin()->second));
        m_scheduled.erase(m_scheduled.begin());
    }
}

void FakeWaits::handleEventsFor(int milliseconds) {
    if (m_log) m_log->add("wait " + std::to_string(milliseconds));
    if (milliseconds <= 0) return;
    const std::uint64_t end = m_now + static_cast<std::uint64_t>(milliseconds);
    runDueUntil(end, true);
    if (end > m_now) m_now = end;
}

void FakeWaits::deliverQueuedInput() {
    runDueUntil(m_now, false);
}

void FakeWaits::runQueued(bool nested) {
    // Each item is taken out before it runs: it may wait again (nested) and so come back here.
    while (!m_queued.empty()) {
        std::function<void()> input = std::move(m_queued.front());
        m_queued.erase(m_queued.begin());
        input();
        if (nested) deletePostedDeletions();
    }
}

void FakeWaits::runDueUntil(std::uint64_t end, bool nested) {
    // Queued input first: it arrived before anything still scheduled.
    runQueued(nested);
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= end) {
        const auto first = m_scheduled.begin();
        if (first->first > m_now) m_now = first->first;
        std::function<void()> input = std::move(first->second);
        m_scheduled.erase(first);
        input();
        if (nested) deletePostedDeletions();
        runQueued(nested);
    }
}

} // namespace zorvel
