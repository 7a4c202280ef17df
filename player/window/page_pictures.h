#pragma once
// Page pictures made ready before they are asked for. After each page shown, a worker thread reads the
// spreads one turn away, decodes them and scales them to the page box, so that turning to one of them
// only sets a finished picture. Only the scaled pictures are kept (2.6 MB a spread at 990 x 671, where
// the full-size image would add 5.6 MB). The worker touches no widget and no program-wide variable: it reads
// the page files through readPageImage with a buffer of its own.
//
// The worker starts a while after the last request, so that it never competes with the window thread
// for the turn just asked for (its paint, its regions); turns in quick succession postpone it.
//
// A prepared picture is used only for the very bytes it was made from: the window thread still reads the
// page's file as every page change does and compares, so a file that changed or went missing in between
// is never shown from an old picture.

#include "common/files.h"

#include <QImage>
#include <QSize>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace zorvel {

// Has the C library's allocator serve every thread of the process from one arena. A page's pictures are
// made on the worker and the decoder's band threads and freed on the window thread; with an arena per
// thread, each kept its own freed picture buffers aside (about 10 MB over a session with the product's
// pages). From one arena the next picture reuses them, at no measurable cost to a turn. A fixed mmap
// threshold would give back more, but every new picture then costs fresh, zeroed pages: a turn took a
// millisecond or more longer. Called at the player's start, before any other thread exists.
void shareOneAllocatorArena();

class PagePictures {
  public:
    // How long the worker waits after the last request before it starts.
    static constexpr std::chrono::milliseconds kSettleTime{30};

    PagePictures();
    // Waits for the picture being made (one decode at most), drops the rest.
    ~PagePictures();
    PagePictures(const PagePictures&) = delete;
    PagePictures& operator=(const PagePictures&) = delete;

    // The prepared picture of page (smoothly scaled to the size it was prepared for, 32-bit), when it
    // was made from exactly these bytes; nothing otherwise.
    std::optional<QImage> ready(int page, std::span<const unsigned char> bytes) const;

    // shown is on the screen now, pages are the ones to have ready next (in that order). Prepared
    // pictures of other pages are dropped; the missing ones of pages are made on the worker, scaled to
    // scaledSize. Returns at once. Pages whose file cannot be read or decoded are left out.
    void prepare(int shown, const std::vector<int>& pages, QSize scaledSize);

    // Blocks until the worker has nothing left to make. For tests and benchmarks.
    void waitUntilIdle() const;

  private:
    struct Entry {
        int page = 0;
        Bytes bytes;
        QImage picture;
    };

    void run();
    bool wanted(int page) const; // m_mutex held

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<int> m_kept; // pages whose pictures are kept
    std::deque<int> m_queue; // pages still to make
    QSize m_scaledSize;
    std::chrono::steady_clock::time_point m_requestedAt;
    std::vector<Entry> m_ready;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_worker; // last: starts once everything above exists
};

} // namespace zorvel
