// The unit animations on the demo content, the whole road on a real X server: the learner opens the list
// on a unit page and picks a file; the player calls our Flash-playing library (dlls/playswf.so), which
// starts the stand-in SWF player named in the setting; that player's window, with a title of its own,
// gets the title the player searches for, and the player moves it beside the page.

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
#include "tests/platform/flash_test_support.h"
#include "tests/platform/test_gui_support.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// Last: Xlib defines macros that clash with the headers above.
#include "tests/x11/x11_window_support.h"

using namespace zorvel;
using namespace zorvel::player_controls;
using zorvel::testing::FlashRunDirectory;
using zorvel::testing::OuterGeometry;
using zorvel::testing::Report;
using zorvel::testing::ScopedVariable;
using zorvel::testing::TestWindows;
using zorvel::testing::waitForReport;
namespace fs = std::filesystem;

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
    ScopedFakeMessages m_messages; // the player's own boxes; the library shows its own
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

TEST_F(X11UnitAnimations, noPlayerFound_theLibraryTellsTheLearnerAndThePlayerGoesOn) {
    ASSERT_TRUE(m_run.setPlayer(""));
    ScopedVariable path("PATH", m_run.below("book_pic").string());
    openListOnPage(42);
    ASSERT_EQ(list()->count(), 3);

    const QStringList boxes = zorvel::testing::acceptMessageBoxesDuring([&] { pickRow(0); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QString::fromUtf8("无法播放动画"))) << boxes.front().toStdString();
    EXPECT_TRUE(m_messages.m_shown.empty()) << "the library has told the learner; the player adds nothing";
    EXPECT_FALSE(fs::exists(reportFile()));
    EXPECT_TRUE(listClosed());

    // The player goes on: the next press opens the list again.
    openListOnPage(42);
    EXPECT_FALSE(listClosed());
    EXPECT_EQ(list()->count(), 3);
}
