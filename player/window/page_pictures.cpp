/*
 * Keeps a small cache of page pictures that a background thread reads, decodes and scales ahead of
 * need. prepare, on the window thread, replaces the wanted pages and the queue under m_mutex and
 * wakes the worker. run makes one page at a time with the lock released and stores it only if it
 * still fits the latest request. ready looks a page up by its exact file bytes. A single condition
 * variable signals every change to the worker, waitUntilIdle and the destructor.
 */
#include "player/window/page_pictures.h"

#include "common/page_image.h"
#include "common/text.h"
#include "platform/picture_decode.h"

#include <algorithm>
#include <cstring>

#include <malloc.h>

namespace zorvel {

void shareOneAllocatorArena() {
    ::mallopt(M_ARENA_MAX, 1);
}

PagePictures::PagePictures() : m_worker([this] { run(); }) {}

PagePictures::~PagePictures() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Setting m_stopping under the lock lets every wait predicate see it. The worker returns
        // at its next check, after any decode under way, and join waits for that.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

std::optional<QImage> PagePictures::ready(int page, std::span<const unsigned char> bytes) const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // There is at most one entry per page, because run stores a page only when none is present, so
    // the first match decides.
    for (const Entry& entry : m_ready) {
        if (entry.page != page) continue;
        const bool same = entry.bytes.size() == bytes.size() &&
                          std::memcmp(entry.bytes.data(), bytes.data(), bytes.size()) == 0;
        if (same) return entry.picture;
        return std::nullopt;
    }
    return std::nullopt;
}

void PagePictures::prepare(int shown, const std::vector<int>& pages, QSize scaledSize) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_kept = pages;
        // shown is kept but never queued, so its existing picture survives the erase below while
        // no new one is made for it.
        m_kept.push_back(shown);
        // A new size drops every picture, since all of them were scaled for the old box.
        if (scaledSize != m_scaledSize) m_ready.clear();
        m_scaledSize = scaledSize;
        m_requestedAt = std::chrono::steady_clock::now();
        std::erase_if(m_ready, [this](const Entry& entry) { return !wanted(entry.page); });
        m_queue.clear();
        for (const int page : pages) {
            const bool have = std::any_of(m_ready.begin(), m_ready.end(),
                                          [page](const Entry& entry) { return entry.page == page; });
            // Example: shown 5, pages {3, 7}, ready {3, 9}. Page 9 is erased above and the queue
            // becomes {7}. A page being made right now is not yet in m_ready, so it is queued
            // again; when that copy finishes, run's none_of drops it.
            if (!have) m_queue.push_back(page);
        }
    }
    m_changed.notify_all();
}

void PagePictures::waitUntilIdle() const {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping || (m_queue.empty() && !m_busy); });
}

bool PagePictures::wanted(int page) const {
    return std::find(m_kept.begin(), m_kept.end(), page) != m_kept.end();
}

void PagePictures::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Settle: a later request moves the start on.
        while (!m_stopping && std::chrono::steady_clock::now() < m_requestedAt + kSettleTime)
            m_changed.wait_until(lock, m_requestedAt + kSettleTime);
        if (m_stopping) return;
        // A prepare during the settle wait may have emptied the queue, so the loop waits again.
        if (m_queue.empty()) continue;
        const int page = m_queue.front();
        m_queue.pop_front();
        const QSize size = m_scaledSize;
        // Setting m_busy before the unlock keeps waitUntilIdle from returning while the queue is
        // empty but a page is still being made.
        m_busy = true;
        lock.unlock();

        Bytes buffer;
        Entry entry{.page = page, .bytes = readPageImage(buffer, intToText(page)), .picture = {}};
        // An empty read leaves the picture null, and a null picture is never stored below.
        if (!entry.bytes.empty()) entry.picture = scalePicture(decodePicture(entry.bytes), size);

        lock.lock();
        m_busy = false;
        // The learner may have turned on meanwhile: a page no longer wanted, or made for another size, is
        // dropped.
        const bool keep =
            !entry.picture.isNull() && wanted(page) && size == m_scaledSize &&
            std::none_of(m_ready.begin(), m_ready.end(), [page](const Entry& e) { return e.page == page; });
        if (keep) m_ready.push_back(std::move(entry));
        m_changed.notify_all();
    }
}

} // namespace zorvel
