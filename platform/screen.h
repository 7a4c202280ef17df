#pragma once
// The screen size in pixels, read fresh on every call. Tests replace the source to fake other screens
// (platform/fakes/screen_fake.h).

#include <functional>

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

} // namespace zorvel
