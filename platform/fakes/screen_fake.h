#pragma once
// A screen of a given size for tests.

#include "platform/screen.h"

#include <memory>

namespace zorvel {

// Installs a fixed screen size for the lifetime of the object.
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
