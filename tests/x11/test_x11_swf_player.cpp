// Our SWF player, dlls/swfplayer, on its own on a real X server: started on a movie as the Flash-playing
// library starts it (detached, in a session of its own), it shows a window titled for the file from the
// start, at the movie's size whatever the movie's form, plays the movie in a loop and ends on SIGTERM
// with every process of its session. What is no movie ends it without a window.

#include "common/process.h"
#include "common/text.h"
#include "tests/common/archive_test_support.h"
#include "tests/platform/swf_test_movies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib defines macros that clash with the headers above.
#include "tests/x11/swf_player_support.h"
#include "tests/x11/x11_window_support.h"

using namespace zorvel;
using namespace zorvel::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr char kTitlePrefix[] = "Adobe Flash Player 11 - ";

class X11SwfPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(m_windows.display(), nullptr) << "these tests need an X server (run them under Xvfb)";
    }
    void TearDown() override {
        if (m_session > 0) endSession(m_session);
    }

    fs::path putMovie(const std::string& name, const SwfBytes& bytes) {
        const fs::path file = m_folder.path() / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // Started as the library starts it: in a session of its own, which it leads.
    pid_t start(const fs::path& movie) {
        m_session = startDetachedProgram(ZORVEL_SWF_PLAYER, {movie.string()});
        return m_session;
    }

    // The first mapped top-level window that names pid as its owner, as soon as it is there.
    Window windowOf(pid_t pid) {
        Window found = 0;
        waitFor(
            [&] {
                Window root = 0;
                Window parent = 0;
                Window* children = nullptr;
                unsigned int count = 0;
                if (!XQueryTree(m_windows.display(), DefaultRootWindow(m_windows.display()), &root, &parent,
                                &children, &count))
                    return false;
                for (unsigned int i = 0; i < count && !found; ++i) {
                    XWindowAttributes attributes{};
                    if (m_windows.windowPid(children[i]) == pid &&
                        XGetWindowAttributes(m_windows.display(), children[i], &attributes) &&
                        attributes.map_state == IsViewable)
                        found = children[i];
                }
                if (children) XFree(children);
                return found != 0 || sessionHasEnded(pid);
            },
            60s);
        return found;
    }

    TempFolder m_folder{"zorvel-swfplayer"};
    TestWindows m_windows;
    PrivateHome m_home;
    pid_t m_session = 0;
};

struct FormCase {
    const char* name;
    SwfBytes (*pack)(const SwfBytes&);
    TestMovie movie;
    std::uint32_t colour;
};

SwfBytes asWritten(const SwfBytes& fws) {
    return fws;
}

} // namespace

// One movie of one second per form, each with a stage of its own; the square crosses it once a loop.
TEST_F(X11SwfPlayer, movieInEachForm_playsLoopingInAWindowOfItsSizeTitledFromTheStart) {
    const FormCase cases[] = {
        {"plain 动画.swf",
         asWritten,
         {.width = 320, .height = 240, .background = {0xd8, 0x9a, 0x1e}},
         0xd89a1e},
        {"zlib.swf", toCws, {.width = 400, .height = 300, .background = {0x4c, 0xaf, 0x50}}, 0x4caf50},
        {"lzma song.swf", toZws, {.width = 260, .height = 180, .background = {0x8e, 0x6b, 0xd1}}, 0x8e6bd1},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path movie = putMovie(c.name, c.pack(writeMovie(c.movie)));
        const pid_t pid = start(movie);
        ASSERT_GT(pid, 0);
        const Window window = windowOf(pid);
        ASSERT_NE(window, 0u) << "no window of the player";
        // Titled before it was ever shown: the first look finds the title.
        EXPECT_EQ(m_windows.netTitle(window), std::string(kTitlePrefix) + c.name);
        EXPECT_EQ(m_windows.wmNameUtf8(window), std::string(kTitlePrefix) + c.name);
        const OuterGeometry geometry = m_windows.geometry(window);
        EXPECT_EQ(geometry.width, static_cast<unsigned>(c.movie.width));
        EXPECT_EQ(geometry.height, static_cast<unsigned>(c.movie.height));

        // The stage shows, and after a few loops of the one-second movie the square still moves.
        const std::size_t stage = static_cast<std::size_t>(c.movie.width * c.movie.height) / 3;
        const auto firstSeen = std::chrono::steady_clock::now();
        EXPECT_TRUE(waitFor(
            [&] { return pixelsNear(grabWindow(m_windows.display(), window), c.colour) >= stage; }, 90s));
        std::this_thread::sleep_until(firstSeen + 3s);
        std::vector<std::uint32_t> before;
        std::vector<std::uint32_t> after;
        EXPECT_TRUE(waitFor(
            [&] {
                before = grabWindow(m_windows.display(), window);
                std::this_thread::sleep_for(250ms);
                after = grabWindow(m_windows.display(), window);
                return pixelsNear(after, c.colour) >= stage && before != after;
            },
            30s))
            << "the movie stood still after its first loop";

        EXPECT_TRUE(endSession(pid, 30s)) << "SIGTERM ends every process of the player";
        m_session = 0;
    }
    EXPECT_EQ(m_home.leftBehind(), std::vector<fs::path>());
}

// What is no movie ends the player at once, without a window; nothing waits for it.
TEST_F(X11SwfPlayer, whatIsNoMovie_endsThePlayerWithoutAWindow) {
    fs::create_directory(m_folder.path() / "a folder.swf");
    const fs::path cases[] = {
        m_folder.path() / "missing.swf",
        putMovie("text.swf", SwfBytes{'n', 'o', ' ', 'm', 'o', 'v', 'i', 'e'}),
        putMovie("empty.swf", {}),
        m_folder.path() / "a folder.swf",
    };
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.filename().string());
        const pid_t pid = start(file);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(waitFor([pid] { return sessionHasEnded(pid); }, 30s));
        m_session = 0;
    }
    EXPECT_EQ(m_home.leftBehind(), std::vector<fs::path>());
}
