#pragma once
// Our SWF player (dlls/swfplayer) under test: folders of its own for whatever it might write, the
// processes of the session it runs in, and what its window shows. Include after any Qt header (Xlib's
// macros clash with Qt's).

#include "common/text.h"
#include "platform/playswf/player_processes.h"
#include "tests/common/archive_test_support.h"
#include "tests/platform/flash_test_support.h"
#include "tests/platform/poll_support.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zorvel::testing {

using flash::sessionProcesses;

inline bool sessionHasEnded(pid_t session) {
    return sessionProcesses(session).empty();
}

// Sends SIGTERM to every process of the session and waits for all of them to go; whatever is left after
// the deadline gets SIGKILL. True when SIGTERM was enough.
inline bool endSession(pid_t session, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    if (session <= 1) return false;
    for (const pid_t pid : sessionProcesses(session))
        ::kill(pid, SIGTERM);
    if (waitFor([session] { return sessionHasEnded(session); }, limit)) return true;
    for (const pid_t pid : sessionProcesses(session))
        ::kill(pid, SIGKILL);
    waitFor([session] { return sessionHasEnded(session); });
    return false;
}

// A home, a temporary folder and a runtime folder of their own for the programs started while it lives,
// so that whatever they leave behind shows.
class PrivateHome {
  public:
    const std::filesystem::path& home() const { return m_home.path(); }
    const std::filesystem::path& temporary() const { return m_temporary.path(); }

    // The files and folders left in the home and the temporary folder. The runtime folder is left out:
    // what lives there (the sound server's socket folder) belongs to the session, not to a program.
    std::vector<std::filesystem::path> leftBehind() const {
        std::vector<std::filesystem::path> left;
        for (const auto* folder : {&m_home, &m_temporary}) {
            std::error_code error;
            for (auto it = std::filesystem::recursive_directory_iterator(folder->path(), error);
                 !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
                left.push_back(it->path());
        }
        return left;
    }

  private:
    TempFolder m_home{"zorvel-home"};
    TempFolder m_temporary{"zorvel-tmp"};
    TempFolder m_runtime{"zorvel-runtime"};
    ScopedVariable m_homeVariable{"HOME", m_home.path().string()};
    ScopedVariable m_temporaryVariable{"TMPDIR", m_temporary.path().string()};
    ScopedVariable m_runtimeVariable{"XDG_RUNTIME_DIR", m_runtime.path().string()};
    ScopedVariable m_cache{"XDG_CACHE_HOME", std::nullopt};
    ScopedVariable m_config{"XDG_CONFIG_HOME", std::nullopt};
    ScopedVariable m_data{"XDG_DATA_HOME", std::nullopt};
};

// What a window shows, as 0xRRGGBB per pixel, row by row; empty when it cannot be read.
inline std::vector<std::uint32_t> grabWindow(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return {};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    const auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
        if (mask == 0) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1u))
            ++shift;
        return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
    };
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                             channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return pixels;
}

// How many pixels lie within tolerance of colour in each of red, green and blue.
inline std::size_t pixelsNear(const std::vector<std::uint32_t>& pixels, std::uint32_t colour,
                              int tolerance = 6) {
    std::size_t count = 0;
    for (const std::uint32_t pixel : pixels) {
        bool near = true;
        for (const int shift : {16, 8, 0}) {
            const int a = static_cast<int>((pixel >> shift) & 0xFF);
            const int b = static_cast<int>((colour >> shift) & 0xFF);
            near = near && std::abs(a - b) <= tolerance;
        }
        count += near ? 1 : 0;
    }
    return count;
}

} // namespace zorvel::testing
