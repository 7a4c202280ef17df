#pragma once
// The screen size in pixels, read fresh on every call. Tests replace the source to fake other screens.

#include <functional>
#include <memory>

namespace zorvel {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The primary screen's size (0 x 0 when there is no screen), or what the installed provider gives.
ScreenSize screenSize();

using ScreenSizeProvider = std::function<ScreenSize()>;
// An empty provider restores the real screen. Returns the provider that was installed.
ScreenSizeProvider setScreenSizeProvider(ScreenSizeProvider provider);

// Installs a fixed screen size for the lifetime of the object (tests).
class ScopedFakeScreenSize {
  public:
    explicit ScopedFakeScreenSize(ScreenSize size);
    ~ScopedFakeScreenSize();
    ScopedFakeScreenSize(const ScopedFakeScreenSize&) = delete;
    ScopedFakeScreenSize& operator=(const ScopedFakeScreenSize&) = delete;

    void set(ScreenSize size) { *m_size = size; }

  private:
    std::shared_ptr<ScreenSize> m_size;
    ScreenSizeProvider m_previous;
};

} // namespace zorvel
