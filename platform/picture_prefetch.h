#pragma once
// Form pictures decoded ahead of the form that shows them. The player's splash leaves the window thread
// idle for seconds; a worker decodes the main window's pictures (and its shape) meanwhile, so building the
// window only takes them. Decoding works on QImage alone, which is safe off the window thread.

#include <QImage>
#include <QString>

#include <functional>
#include <thread>
#include <vector>

namespace zorvel {

class PicturePrefetch {
  public:
    // Starts one worker that runs first() (when given), then decodes every path in turn. A path listed
    // twice is kept until it has been taken twice.
    explicit PicturePrefetch(std::vector<QString> paths, std::function<void()> first = {});
    // Joins the worker and drops what was not taken.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  private:
    std::thread m_thread;
    std::vector<QString> m_paths;
};

// The picture of a form control: the prefetched one when a prefetch holds that path (waiting for the
// worker when it is not decoded yet), otherwise read here as readPicture does.
QImage formPicture(const QString& resourceOrPath);

} // namespace zorvel
