// The XRandR display layer switching a real X server (Xvfb) to 1024 x 768 and back.
//
// Each test runs its own Xvfb: the shared test server keeps its size for the X11 tests running beside
// these. Xvfb offers only its start-up mode, and a mode added by a client lives only as long as that
// client's connection, so the fixture holds a connection that adds 1024 x 768 modes for the whole test,
// as a driver would offer them.

#include "platform/display_mode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib defines macros (None, Bool, Status...) that clash with the headers above.
#include "tests/x11/x11_test_support.h"
#include <X11/extensions/Xrandr.h>

extern char** environ;

using namespace zorvel;
using zorvel::testing::DisplayHandle;

namespace {

constexpr int kStartWidth = 1280;
constexpr int kStartHeight = 1024;

// An Xvfb of our own at 1280 x 1024, on the display number it picks itself.
class PrivateXvfb {
  public:
    explicit PrivateXvfb(bool randr) {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3); // -displayfd 3 writes the number there
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {
            "Xvfb",  "-displayfd", "3",   "-screen", "0", "1280x1024x24", randr ? "+extension" : "-extension",
            "RANDR", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const bool spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (!spawned) {
            m_pid = -1;
            ::close(fds[0]);
            return;
        }
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{fds[0], POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) m_name = ":" + number;
    }
    ~PrivateXvfb() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    const std::string& name() const { return m_name; }

  private:
    pid_t m_pid = -1;
    std::string m_name;
};

struct CrtcState {
    int width = 0;
    int height = 0;
    RRMode mode = 0;
    int rootWidth = 0;
    int rootHeight = 0;
};

// What a fresh connection sees: the first CRTC and the root window's size.
CrtcState observe(const std::string& name) {
    const DisplayHandle display(XOpenDisplay(name.c_str()));
    if (!display) return {};
    const Window root = DefaultRootWindow(display.get());
    CrtcState state;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display.get(), root);
    if (resources && resources->ncrtc > 0) {
        if (XRRCrtcInfo* info = XRRGetCrtcInfo(display.get(), resources, resources->crtcs[0])) {
            state.width = static_cast<int>(info->width);
            state.height = static_cast<int>(info->height);
            state.mode = info->mode;
            XRRFreeCrtcInfo(info);
        }
    }
    if (resources) XRRFreeScreenResources(resources);
    Window ignored = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(display.get(), root, &ignored, &x, &y, &width, &height, &border, &depth);
    state.rootWidth = static_cast<int>(width);
    state.rootHeight = static_cast<int>(height);
    return state;
}

// VESA timings: 1024 x 768 at 75.03 Hz and at 60.00 Hz.
XRRModeInfo vesaMode(const char* name, unsigned long dotClock, unsigned hTotal, unsigned vTotal) {
    XRRModeInfo mode{};
    mode.width = 1024;
    mode.height = 768;
    mode.dotClock = dotClock;
    mode.hSyncStart = 1048;
    mode.hSyncEnd = 1184;
    mode.hTotal = hTotal;
    mode.vSyncStart = 771;
    mode.vSyncEnd = 777;
    mode.vTotal = vTotal;
    mode.name = const_cast<char*>(name);
    mode.nameLength = static_cast<unsigned>(std::strlen(name));
    return mode;
}

class X11DisplayModeTest : public ::testing::Test {
  protected:
    void startServer(bool randr, bool withModes) {
        m_server = std::make_unique<PrivateXvfb>(randr);
        ASSERT_FALSE(m_server->name().empty()) << "Xvfb did not start";
        m_keeper.reset(XOpenDisplay(m_server->name().c_str()));
        ASSERT_TRUE(m_keeper);
        const Window root = DefaultRootWindow(m_keeper.get());
        m_window = XCreateSimpleWindow(m_keeper.get(), root, 100, 100, 400, 300, 0, 0, 0);
        XMapWindow(m_keeper.get(), m_window);
        XSync(m_keeper.get(), False);
        m_startMode = observe(m_server->name()).mode;
        if (!withModes) return;

        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(m_keeper.get(), root);
        ASSERT_NE(resources, nullptr);
        ASSERT_GT(resources->noutput, 0);
        XRRModeInfo at60 = vesaMode("1024x768_60", 65000000, 1344, 806);
        XRRModeInfo at75 = vesaMode("1024x768_75", 78750000, 1312, 800);
        m_mode60 = XRRCreateMode(m_keeper.get(), root, &at60);
        m_mode75 = XRRCreateMode(m_keeper.get(), root, &at75);
        XRRAddOutputMode(m_keeper.get(), resources->outputs[0], m_mode60);
        XRRAddOutputMode(m_keeper.get(), resources->outputs[0], m_mode75);
        XRRFreeScreenResources(resources);
        XSync(m_keeper.get(), False);
    }

    std::unique_ptr<PrivateXvfb> m_server;
    DisplayHandle m_keeper; // after m_server: closed before the server ends
    Window m_window = 0;
    RRMode m_startMode = 0;
    RRMode m_mode60 = 0;
    RRMode m_mode75 = 0;
};

const DisplaySettings kFullScreen{1024, 768, 32, 75};
const DisplaySettings kStartUp{kStartWidth, kStartHeight, 32, 75};

} // namespace

// Full screen twice: each press switches the window's output to the 75 Hz mode and the screen with it;
// each restore brings back the start-up mode and screen size.
TEST_F(X11DisplayModeTest, change_to1024x768AndBackTwice_switchesOutputAndScreen) {
    startServer(true, true);
    const auto display = createX11DisplayMode(m_server->name().c_str());
    display->setTargetWindow(m_window);
    EXPECT_EQ(display->currentSize().width, kStartWidth);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(display->change(kFullScreen));
        const CrtcState full = observe(m_server->name());
        EXPECT_EQ(full.mode, m_mode75) << "the mode nearest 75 Hz";
        EXPECT_EQ(full.width, 1024);
        EXPECT_EQ(full.height, 768);
        EXPECT_EQ(full.rootWidth, 1024);
        EXPECT_EQ(full.rootHeight, 768);
        EXPECT_EQ(display->currentSize().width, 1024);
        EXPECT_EQ(display->currentSize().height, 768);

        ASSERT_TRUE(display->change(kStartUp));
        const CrtcState back = observe(m_server->name());
        EXPECT_EQ(back.mode, m_startMode);
        EXPECT_EQ(back.width, kStartWidth);
        EXPECT_EQ(back.height, kStartHeight);
        EXPECT_EQ(back.rootWidth, kStartWidth);
        EXPECT_EQ(back.rootHeight, kStartHeight);
    }
}

TEST_F(X11DisplayModeTest, destroyedWhileSwitched_putsStartUpSetupBack) {
    startServer(true, true);
    {
        const auto display = createX11DisplayMode(m_server->name().c_str());
        display->setTargetWindow(m_window);
        ASSERT_TRUE(display->change(kFullScreen));
        ASSERT_EQ(observe(m_server->name()).width, 1024);
    }
    const CrtcState after = observe(m_server->name());
    EXPECT_EQ(after.mode, m_startMode);
    EXPECT_EQ(after.rootWidth, kStartWidth);
    EXPECT_EQ(after.rootHeight, kStartHeight);
}

// A screen without RandR or without a 1024 x 768 mode: nothing changes and nothing fails.
TEST_F(X11DisplayModeTest, change_withoutRandrOrSuchMode_leavesScreenAsItWas) {
    for (const bool randr : {true, false}) {
        SCOPED_TRACE(randr ? "no 1024 x 768 mode" : "no RandR");
        startServer(randr, false);
        {
            const auto display = createX11DisplayMode(m_server->name().c_str());
            display->setTargetWindow(m_window);
            EXPECT_FALSE(display->change(kFullScreen));
            EXPECT_FALSE(display->change(DisplaySettings{0, 0, 32, 75}));
            const CrtcState state = observe(m_server->name());
            EXPECT_EQ(state.rootWidth, kStartWidth);
            EXPECT_EQ(state.rootHeight, kStartHeight);
            EXPECT_EQ(display->currentSize().width, kStartWidth);
            EXPECT_EQ(display->currentSize().height, kStartHeight);
        }
        m_keeper.reset();
        m_server.reset();
    }
}

TEST(X11DisplayModeNoServer, change_withoutDisplay_givesFalse) {
    const auto display = createX11DisplayMode(":65001");
    display->setTargetWindow(12345);
    EXPECT_FALSE(display->change(kFullScreen));
    EXPECT_EQ(display->currentSize().width, 0);
}

// A target window id that is not (or no longer) a window falls back to the primary output.
TEST_F(X11DisplayModeTest, change_targetWindowGone_switchesPrimaryOutput) {
    startServer(true, true);
    const auto display = createX11DisplayMode(m_server->name().c_str());
    display->setTargetWindow(m_window);
    XDestroyWindow(m_keeper.get(), m_window);
    XSync(m_keeper.get(), False);
    ASSERT_TRUE(display->change(kFullScreen));
    EXPECT_EQ(observe(m_server->name()).width, 1024);
    ASSERT_TRUE(display->change(kStartUp));
    EXPECT_EQ(observe(m_server->name()).width, kStartWidth);
}
