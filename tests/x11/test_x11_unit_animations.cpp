// The unit animations on the demo content, the whole road on a real X server: the learner opens the list
// on a unit page and picks a file; the player calls our Flash-playing library (dlls/playswf.so), which
// starts the SWF player: a stand-in named in the setting, whose window with a title of its own gets the
// title the player searches for, or, with no setting, our own dlls/swfplayer, which plays the movie. The
// player moves the window beside the page.

#include "common/animation_files.h"
#include "common/files.h"
#include "common/paths.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/speech_fake.h"
#include "platform/flash_library.h"
#include "platform/flash_playback.h"
#include "platform/form.h"
#include "platform/qt_text.h"
#include "platform/window_search.h"
#include "player/animations/unit_animations.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window_commands/window_commands.h"
#include "tests/platform/flash_test_support.h"
#include "tests/platform/test_gui_support.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib defines macros that clash with the headers above.
#include "tests/x11/swf_player_support.h"
#include "tests/x11/x11_window_support.h"

using namespace zorvel;
using namespace zorvel::player_controls;
using zorvel::testing::FlashRunDirectory;
using zorvel::testing::OuterGeometry;
using zorvel::testing::Report;
using zorvel::testing::ScopedVariable;
using zorvel::testing::TestWindows;
using zorvel::testing::waitFor;
using zorvel::testing::waitForReport;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The demo content as the generator wrote it (the laid-out run directory's data belongs to the user).
const fs::path kDemoRun = ZORVEL_TEST_DEMO_DIR;

class X11UnitAnimations : public ::testing::Test {
  protected:
    void SetUp() override {
        zorvel::testing::guiApplication();
        ASSERT_NE(m_windows.display(), nullptr) << "these tests need an X server (run them under Xvfb)";
        ASSERT_TRUE(fs::exists(kDemoRun / "dlls" / "data.mdb")) << "the demo content is built with main";
        // The demo content in a run directory of its own, with our library and the stand-in as the player.
        for (const char* folder : {"dlls", "reg", "gif", "flash"})
            fs::copy(kDemoRun / folder, m_run.below(folder),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(m_run.below("book_pic"));
        fs::copy_file(ZORVEL_PLAYSWF_LIBRARY, m_run.below("dlls/playswf.so"),
                      fs::copy_options::overwrite_existing);
        ASSERT_TRUE(m_run.setPlayer(utf8ToGbk(ZORVEL_STANDIN_SWF_PLAYER)));
        m_previousFolder = fs::current_path();
        setRunDirectory(m_run.path());
        fs::current_path(m_run.path());

        m_globals.devices.speechVoice = std::make_unique<FakeSpeechVoice>();
        m_globals.devices.flash = &m_playback;
        m_window = makePlayerWindow(m_globals);
        onPlayerWindowCreated(*m_window);
        ASSERT_TRUE(m_messages.m_shown.empty()) << "the player starts on the demo content without a message";
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override {
        m_window.reset();
        zorvel::testing::endStandInPlayer(reportFile());
        std::error_code ignored;
        fs::current_path(m_previousFolder, ignored);
        setRunDirectory({});
    }

    fs::path reportFile() const { return m_run.below("standin.txt"); }

    void openListOnPage(int page) {
        m_globals.currentPage = page;
        m_window->get<QPushButton>(超级按钮_单元动画)->click();
    }
    QListWidget* list() const { return m_window->get<QListWidget>(列表框_flash动画); }
    // The learner's click on an item of the list.
    void pickRow(int row) {
        const QRect rect = list()->visualItemRect(list()->item(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    bool listClosed() const {
        return caption(m_window->control(超级按钮_单元动画)) == gbk("单元动画") && list()->isHidden();
    }

    FlashRunDirectory m_run;
    fs::path m_previousFolder;
    TestWindows m_windows;
    ScopedVariable m_out{"STANDIN_PLAYER_OUT", reportFile().string()};
    ScopedFakeMessages m_messages; // the player's own boxes, which the library's messages use too
    // A binding of this run directory's library: the program's own binds once per run, to the first.
    FlashLibrary m_library{m_run.below("dlls/playswf.so")};
    SystemFlashPlayback m_playback{&m_library};
    PlayerGlobals m_globals;
    std::unique_ptr<PlayerWindow> m_window; // last: goes before the globals it uses
};

} // namespace

TEST_F(X11UnitAnimations, pickOnPage10_startsThePlayerOnTheFileAndItsWindowLandsBesidePlayerWindow) {
    openListOnPage(10);
    ASSERT_EQ(list()->count(), 8);
    const Text name = animationFilesOfUnit("Unit 1")[3]; // "Unit 1 Match and say动画.swf"
    pickRow(3);

    // The player was started on the demo file by its full path.
    const Report report = waitForReport(reportFile());
    const fs::path file = m_run.below("flash/swf") / gbkToUtf8(name);
    EXPECT_EQ(report.at("argc"), "2");
    EXPECT_EQ(report.at("argv1"), file.string());
    EXPECT_TRUE(fs::is_regular_file(file)) << "a demo animation";

    // Its window has the title and lies 185 right of and 5 below PlayerWindow's corner, its size kept.
    const WindowHandle player = findWindowByTitle("Adobe Flash Player 11 - " + name);
    ASSERT_NE(player, 0);
    const OuterGeometry corner = m_windows.geometry(static_cast<Window>(m_window->winId()));
    EXPECT_EQ(m_windows.geometryOnceAt(static_cast<Window>(player), corner.x + 185, corner.y + 5),
              (OuterGeometry{corner.x + 185, corner.y + 5, 320, 240}));
    EXPECT_TRUE(listClosed());
    EXPECT_EQ(list()->count(), 8);
    EXPECT_TRUE(m_messages.m_shown.empty());
}

// The library tells the learner in the player's own message box, the one box shown; it names the setting.
TEST_F(X11UnitAnimations, noPlayerFound_theLibraryTellsTheLearnerInThePlayersBoxAndThePlayerGoesOn) {
    ASSERT_TRUE(m_run.setPlayer(""));
    ScopedVariable path("PATH", m_run.below("book_pic").string());
    openListOnPage(42);
    ASSERT_EQ(list()->count(), 3);

    const QStringList otherBoxes = zorvel::testing::acceptMessageBoxesDuring([&] { pickRow(0); });
    EXPECT_TRUE(otherBoxes.empty()) << "a box of the library's own";
    ASSERT_EQ(m_messages.m_shown.size(), 1u);
    const std::string told = gbkToUtf8(m_messages.m_shown.front().text);
    EXPECT_NE(told.find("无法播放动画"), std::string::npos) << told;
    EXPECT_NE(told.find("reg/配置文件2.ini"), std::string::npos) << told;
    EXPECT_EQ(m_messages.m_shown.front().title, defaultMessageTitle());
    EXPECT_EQ(m_messages.m_shown.front().buttons, MessageButtons::Ok);
    EXPECT_FALSE(fs::exists(reportFile()));
    EXPECT_TRUE(listClosed());

    // The player goes on: the next press opens the list again.
    openListOnPage(42);
    EXPECT_FALSE(listClosed());
    EXPECT_EQ(list()->count(), 3);
}

namespace {

// The title card of the demo's unit 1 animations is in the unit's colour (the demo book's blue).
constexpr std::uint32_t kUnit1Colour = 0x3c8dde;
// The card fills a good part of the 550 x 400 stage: this much of the colour is the card shown.
constexpr std::size_t kCardPixels = 50'000;

// No setting: the library starts our own SWF player, copied beside the programs as the build lays it out,
// with Ruffle's files next to it. It runs with a home and temporary folders of its own.
class X11UnitAnimationsOwnPlayer : public X11UnitAnimations {
  protected:
    void SetUp() override {
        X11UnitAnimations::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_run.setPlayer(""));
        fs::copy_file(ZORVEL_SWF_PLAYER, m_run.below("dlls/swfplayer"), fs::copy_options::overwrite_existing);
        fs::create_directory_symlink(ZORVEL_RUFFLE_DIR, m_run.below("dlls/ruffle"));
    }
    void TearDown() override {
        if (m_session > 0) zorvel::testing::endSession(m_session);
        X11UnitAnimations::TearDown();
    }

    // Picks the first animation of page 10 and returns its window, once there; the player's session is
    // then known.
    Window pickFirstOfPage10() {
        openListOnPage(10);
        if (list()->count() != 8) return 0;
        pickRow(0);
        const WindowHandle player = findWindowByTitle(title());
        if (player == 0) return 0;
        // Started in a session of its own, the player leads it.
        m_session = m_windows.windowPid(static_cast<Window>(player));
        return static_cast<Window>(player);
    }
    static Text title() { return gbk("Adobe Flash Player 11 - Unit 1 How tall are you歌曲.swf"); }

    std::vector<std::uint32_t> grab(Window window) {
        return zorvel::testing::grabWindow(m_windows.display(), window);
    }
    bool showsTheCard(const std::vector<std::uint32_t>& pixels) const {
        return zorvel::testing::pixelsNear(pixels, kUnit1Colour) >= kCardPixels;
    }

    zorvel::testing::PrivateHome m_home;
    pid_t m_session = 0;
};

} // namespace

TEST_F(X11UnitAnimationsOwnPlayer, firstAnimationOfPage10_playsInOurPlayerBesidePlayerWindow) {
    const Window player = pickFirstOfPage10();
    ASSERT_NE(player, 0u) << "our player's window came within the library's wait";
    EXPECT_GT(m_session, 0);
    EXPECT_EQ(getWindowTitle(static_cast<WindowHandle>(player)), title());
    EXPECT_TRUE(listClosed());
    EXPECT_TRUE(m_messages.m_shown.empty());

    // At PlayerWindow + (185, 5), at the movie's size.
    const OuterGeometry corner = m_windows.geometry(static_cast<Window>(m_window->winId()));
    EXPECT_EQ(m_windows.geometryOnceAt(player, corner.x + 185, corner.y + 5),
              (OuterGeometry{corner.x + 185, corner.y + 5, 550, 400}));

    // Playing: two grabs 1 s apart both show the card in the unit's colour, and differ as the ball moves.
    // Tried again until the deadline, for a machine that takes its time (and for the rare pair of frames
    // a period apart that look alike).
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    const bool playing = waitFor(
        [&] {
            first = grab(player);
            if (!showsTheCard(first)) return false;
            std::this_thread::sleep_for(1s);
            second = grab(player);
            return showsTheCard(second) && second != first;
        },
        90s);
    EXPECT_TRUE(playing) << "card pixels " << zorvel::testing::pixelsNear(first, kUnit1Colour) << " then "
                         << zorvel::testing::pixelsNear(second, kUnit1Colour)
                         << (first == second ? ", the same picture" : "");
}

// The animation window is a program of its own: closing the player leaves it playing, and closing it
// ends every process of our player and leaves no file behind.
TEST_F(X11UnitAnimationsOwnPlayer, closingThePlayerWhileAnAnimationPlays_leavesItUntilItsWindowIsClosed) {
    const Window player = pickFirstOfPage10();
    ASSERT_NE(player, 0u);
    ASSERT_TRUE(waitFor([&] { return showsTheCard(grab(player)); }, 90s));

    // The learner leaves the player: its closing steps run, and nothing waits for the animation.
    QPointer<PlayerWindow> closing = m_window.release();
    destroyPlayerWindow(*closing);
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
    }));
    EXPECT_FALSE(zorvel::testing::sessionHasEnded(m_session));
    EXPECT_EQ(findWindowByTitle(title()), static_cast<WindowHandle>(player));

    m_windows.askToClose(player);
    EXPECT_TRUE(waitFor([&] { return zorvel::testing::sessionHasEnded(m_session); }, 60s))
        << "processes of our player left: " << zorvel::testing::sessionProcesses(m_session).size();
    EXPECT_EQ(m_home.leftBehind(), std::vector<fs::path>());
}
