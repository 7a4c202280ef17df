// Our Flash-playing library (dlls/playswf.so) through the player's binding, on a real X server: a
// stand-in SWF player built for the tests and named in the setting shows a window with a title of its
// own; the library starts it on the picked file, finds the window by the process that made it and gives
// it the title the player searches for.

#include "common/animation_files.h"
#include "common/paths.h"
#include "platform/flash_library.h"
#include "platform/window_search.h"
#include "tests/platform/flash_test_support.h"
#include "tests/platform/test_gui_support.h"

#include <QApplication>

#include <chrono>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Last: Xlib defines macros that clash with the headers above.
#include "tests/x11/x11_window_support.h"

using namespace zorvel;
using zorvel::testing::FlashRunDirectory;
using zorvel::testing::OuterGeometry;
using zorvel::testing::Report;
using zorvel::testing::ScopedVariable;
using zorvel::testing::TestWindows;
using zorvel::testing::uniqueTitlePart;
using zorvel::testing::waitForReport;
namespace fs = std::filesystem;

namespace {

class X11FlashLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(m_windows.display(), nullptr) << "these tests need an X server (run them under Xvfb)";
        fs::copy_file(ZORVEL_PLAYSWF_LIBRARY, m_run.below("dlls/playswf.so"));
        ASSERT_TRUE(m_run.setPlayer(utf8ToGbk(ZORVEL_STANDIN_SWF_PLAYER)));
    }
    void TearDown() override { zorvel::testing::endStandInPlayer(reportFile()); }

    fs::path reportFile() const { return m_run.below("standin.txt"); }

    // The full GBK path the player hands over for a file of the table (or any name).
    Text animationPath(const Text& name) const {
        setRunDirectory(m_run.path());
        Text path = animationFilePath(name);
        setRunDirectory({});
        return path;
    }

    FlashRunDirectory m_run;
    TestWindows m_windows;
    ScopedVariable m_out{"STANDIN_PLAYER_OUT", reportFile().string()};
    FlashLibrary m_library{m_run.below("dlls/playswf.so")};
};

} // namespace

TEST_F(X11FlashLibrary, pick_startsThePlayerOnThePathAndItsWindowGetsTheTitle) {
    const Text name = animationFilesOfUnit(unitTextOfPage(10)).back(); // "Unit 1课文朗读.swf"
    ASSERT_EQ(m_library.play(animationPath(name)).status, FlashCallStatus::Called);

    // A missing .swf file is handed on all the same.
    Report report = waitForReport(reportFile());
    EXPECT_EQ(report["argc"], "2");
    EXPECT_EQ(report["argv1"], (m_run.path() / "flash" / "swf" / gbkToUtf8(name)).string());

    // The call returns once the window is there and titled: the player searches for it at once.
    const Text title = "Adobe Flash Player 11 - " + name;
    const WindowHandle window = findWindowByTitle(title);
    ASSERT_NE(window, 0);
    EXPECT_EQ(getWindowTitle(window), title);
    const auto id = static_cast<Window>(window);
    EXPECT_EQ(m_windows.netTitle(id), gbkToUtf8(title));
    EXPECT_EQ(m_windows.wmNameUtf8(id), gbkToUtf8(title));
    // The mapped window, not the unmapped leader of the same process.
    EXPECT_EQ(m_windows.geometry(id), (OuterGeometry{100, 100, 320, 240}));

    EXPECT_TRUE(moveWindowKeepSize(window, 40 + 5, 60 + 185));
    EXPECT_EQ(m_windows.geometryOnceAt(id, 245, 45), (OuterGeometry{245, 45, 320, 240}));
}

TEST_F(X11FlashLibrary, playerWindowThatHasTheTitleAlready_keepsIt) {
    const std::string own = "Adobe Flash Player 11 " + uniqueTitlePart("own");
    ScopedVariable title("STANDIN_PLAYER_TITLE", own);
    const Text name = animationFilesOfUnit(unitTextOfPage(42)).front();
    ASSERT_EQ(m_library.play(animationPath(name)).status, FlashCallStatus::Called);

    const WindowHandle window = findWindowByTitle(own);
    ASSERT_NE(window, 0);
    EXPECT_EQ(m_windows.netTitle(static_cast<Window>(window)), own);
    EXPECT_EQ(findWindowByTitle("Adobe Flash Player 11 - " + name), 0);
}

TEST_F(X11FlashLibrary, playerThatEndsWithoutAWindow_returnsAndTellsNothing) {
    ScopedVariable mode("STANDIN_PLAYER_MODE", "exit");
    ::testing::internal::CaptureStderr();
    const FlashCallResult result = m_library.play(animationPath(animationFileTable()[12]));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, FlashCallStatus::Called);
    EXPECT_EQ(waitForReport(reportFile())["argc"], "2");
    EXPECT_EQ(told, "");
}

TEST_F(X11FlashLibrary, noPlayer_theLearnerIsToldInAMessageBoxAndTheCallReturns) {
    zorvel::testing::guiApplication();
    ASSERT_TRUE(m_run.setPlayer(""));
    ScopedVariable path("PATH", m_run.below("flash").string());
    FlashCallResult result;
    const QStringList boxes = zorvel::testing::acceptMessageBoxesDuring(
        [&] { result = m_library.play(animationPath(animationFileTable()[0])); });
    ASSERT_EQ(boxes.size(), 1);
    const QString shown = boxes.front();
    EXPECT_EQ(result.status, FlashCallStatus::Called);
    EXPECT_TRUE(shown.contains(QString::fromUtf8("无法播放动画"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("[动画]"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("播放器="))) << shown.toStdString();
    EXPECT_FALSE(fs::exists(reportFile()));
}

// The title goes to _NET_WM_NAME as UTF8_STRING and to WM_NAME as the X conventions want it: STRING when
// every character is Latin-1, COMPOUND_TEXT otherwise.
TEST_F(X11FlashLibrary, title_isUtf8InNetWmNameAndStringOrCompoundTextInWmName) {
    struct Case {
        const char* name; // UTF-8
        const char* wmNameType;
    };
    const Case cases[] = {
        {"Unit 1课文朗读.swf", "COMPOUND_TEXT"},
        {"Unit 3 Look and say.swf", "STRING"},
        {"Café für Kinder.swf", "STRING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text title = "Adobe Flash Player 11 - " + utf8ToGbk(c.name);
        ASSERT_EQ(m_library.play(animationPath(utf8ToGbk(c.name))).status, FlashCallStatus::Called);
        const WindowHandle window = findWindowByTitle(title);
        ASSERT_NE(window, 0);
        const auto id = static_cast<Window>(window);
        EXPECT_EQ(m_windows.propertyType(id, m_windows.atom("_NET_WM_NAME")), m_windows.atom("UTF8_STRING"));
        EXPECT_EQ(m_windows.netTitle(id), gbkToUtf8(title));
        EXPECT_EQ(m_windows.propertyType(id, XA_WM_NAME), m_windows.atom(c.wmNameType));
        EXPECT_EQ(m_windows.wmNameUtf8(id), gbkToUtf8(title));
        zorvel::testing::endStandInPlayer(reportFile());
        fs::remove(reportFile());
    }
}

// The window is the player's when the process that made it, as the X server knows it, or its
// _NET_WM_PID is the started process, one of its descendants or any process of the session the library
// started: a window without _NET_WM_PID, and the window of a launcher's child left behind when the
// launcher has ended, are found and titled.
TEST_F(X11FlashLibrary, windowOfThePlayersProcesses_isFoundWithOrWithoutItsPidProperty) {
    for (const char* mode : {"no-pid", "fork"}) {
        SCOPED_TRACE(mode);
        ScopedVariable how("STANDIN_PLAYER_MODE", mode);
        const Text name = animationFileTable()[9];
        ASSERT_EQ(m_library.play(animationPath(name)).status, FlashCallStatus::Called);
        Report report = waitForReport(reportFile());
        const WindowHandle window = findWindowByTitle("Adobe Flash Player 11 - " + name);
        ASSERT_NE(window, 0) << "the window of process " << report["window_pid"] << " was not titled";
        EXPECT_EQ(m_windows.geometry(static_cast<Window>(window)), (OuterGeometry{100, 100, 320, 240}));
        if (std::string(mode) == "fork") {
            EXPECT_NE(report["window_pid"], report["pid"]);
        }
        zorvel::testing::endStandInPlayer(reportFile());
        fs::remove(reportFile());
    }
}

// A child that starts a session of its own is not the player's, even while another process of the
// started session lives on: its window is left alone, and the wait ends after its 5 s.
TEST_F(X11FlashLibrary, childInASessionOfItsOwn_isNotThePlayersAndTheWaitEndsAfterFiveSeconds) {
    ScopedVariable how("STANDIN_PLAYER_MODE", "fork-own-session");
    const auto start = std::chrono::steady_clock::now();
    const FlashCallResult result = m_library.play(animationPath(animationFileTable()[20]));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.status, FlashCallStatus::Called);
    EXPECT_GE(waited, std::chrono::seconds(5));

    Report report = waitForReport(reportFile());
    const WindowHandle foreign = findWindowByTitle("Stand-in SWF player");
    ASSERT_NE(foreign, 0) << "the child in its own session showed its window";
    EXPECT_EQ(findWindowByTitle("Adobe Flash Player 11"), 0);
    EXPECT_EQ(m_windows.geometry(static_cast<Window>(foreign)), (OuterGeometry{100, 100, 320, 240}));
}
