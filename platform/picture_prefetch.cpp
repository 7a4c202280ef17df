/*
 * Decodes form pictures ahead of time on a background thread and hands them to formPicture
 * callers. A process-wide Store maps each path to its image, a count of expected takers and a
 * ready flag, all under one mutex. The thread fills entries and wakes waiters through the
 * condition variable. formPicture waits on a pending entry and then returns it, or reads the file
 * itself when the path was never listed or its entry is gone.
 */
#include "platform/picture_prefetch.h"

#include "platform/picture_file.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace zorvel {

namespace {

struct Prefetched {
    QImage image;
    // Raised once for each time a prefetch lists the path and lowered by each formPicture taker;
    // at zero the entry is erased.
    int uses = 0;
    bool ready = false;
};

struct Store {
    std::mutex mutex;
    std::condition_variable decoded;
    std::map<QString, Prefetched> pictures;
};

Store& store() {
    static Store instance;
    return instance;
}

// The format QPixmap keeps on the raster back end, so taking the picture into a pixmap on the window
// thread neither converts nor allocates again.
QImage pixmapReady(QImage image) {
    if (image.isNull()) return image;
    return std::move(image).convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                    : QImage::Format_RGB32);
}

} // namespace

PicturePrefetch::PicturePrefetch(std::vector<QString> paths, std::function<void()> first)
    : m_paths(std::move(paths)) {
    {
        Store& s = store();
        const std::lock_guard lock(s.mutex);
        for (const QString& path : m_paths)
            ++s.pictures[path].uses;
    }
    // The thread gets its own copy of the paths; first runs before any decode starts.
    m_thread = std::thread([paths = m_paths, first = std::move(first)] {
        if (first) first();
        Store& s = store();
        for (const QString& path : paths) {
            {
                const std::lock_guard lock(s.mutex);
                const auto it = s.pictures.find(path);
                // Skips, without decoding, a path whose entry is gone or was already filled by
                // another prefetch.
                if (it == s.pictures.end() || it->second.ready) continue;
            }
            // Decoded outside the lock, so callers waiting on other paths are not held up.
            QImage image = pixmapReady(readPicture(path));
            {
                const std::lock_guard lock(s.mutex);
                const auto it = s.pictures.find(path);
                // Looked up again, since the entry may have been removed or filled while the lock
                // was released.
                if (it == s.pictures.end() || it->second.ready) continue;
                it->second.image = std::move(image);
                it->second.ready = true;
            }
            s.decoded.notify_all();
        }
    });
}

PicturePrefetch::~PicturePrefetch() {
    // The destructor waits for the whole prefetch to finish before it drops any entry.
    if (m_thread.joinable()) m_thread.join();
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    // Erases each listed path's entry whatever its remaining count; later formPicture calls then
    // read the file directly.
    for (const QString& path : m_paths)
        s.pictures.erase(path);
}

QImage formPicture(const QString& resourceOrPath) {
    Store& s = store();
    {
        std::unique_lock lock(s.mutex);
        auto it = s.pictures.find(resourceOrPath);
        if (it != s.pictures.end()) {
            // The predicate looks the path up again after each wake, since the entry may have been
            // erased meanwhile.
            s.decoded.wait(lock, [&] {
                it = s.pictures.find(resourceOrPath);
                return it == s.pictures.end() || it->second.ready;
            });
            if (it != s.pictures.end()) {
                // The last taker gets the image itself, so the pixmap made from it shares no copy.
                if (--it->second.uses > 0) return it->second.image;
                QImage image = std::move(it->second.image);
                s.pictures.erase(it);
                return image;
            }
        }
    }
    // Reached for paths no prefetch lists and for entries removed while the caller waited.
    return readPicture(resourceOrPath);
}

} // namespace zorvel
