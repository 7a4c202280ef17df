#pragma once
// Page pictures made ready before they are asked for. After each page shown, a worker thread reads the
// spreads one turn away, decodes them and scales them to the page box, so that turning to one of them
// only sets a finished picture. The worker touches no widget and no program-wide variable: it reads the
// page files through readPageImage with a buffer of its own.
//
// A prepared picture is used only for the very bytes it was made from: the window thread still reads the
// page's file as every page change does and compares, so a file that changed or went missing in between
// is never shown from an old picture.

#include "common/files.h"

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace zorvel {

class PagePictures {
  public:
    PagePictures();
    // Waits for the picture being made (one decode at most), drops the rest.
    ~PagePictures();
    PagePictures(const PagePictures&) = delete;
    PagePictures& operator=(const PagePictures&) = delete;

    struct Picture {
        QImage full;   // the page image at its own size, 32-bit
        QImage scaled; // the same, smoothly scaled to the size it was prepared for
    };

    // The prepared picture of page, when it was made from exactly these bytes; nothing otherwise.
    std::optional<Picture> ready(int page, std::span<const unsigned char> bytes) const;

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
        Picture picture;
    };

    void run();
    bool wanted(int page) const; // m_mutex held

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<int> m_kept; // pages whose pictures are kept
    std::deque<int> m_queue; // pages still to make
    QSize m_scaledSize;
    std::vector<Entry> m_ready;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_worker; // last: starts once everything above exists
};

} // namespace zorvel
