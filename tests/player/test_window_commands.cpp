// The commands on the player's window as a whole, and what its destruction does: the exit question,
// minimise, full screen against a fake display that records each change, the hand-over to the authoring
// tool, and the closing steps down to the real clean-up of book_pic.

#include "handler_test_support.h"

#include "common/files.h"
#include "common/ini.h"
#include "common/text.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "platform/programs.h"
#include "player/window_commands/window_commands.h"

#include <QCoreApplication>
#include <QPointer>

#include <filesystem>
#include <string>
#include <vector>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

namespace fs = std::filesystem;

// The exit question as the fake message box records it, with CRLF line breaks. The hand-over
// question adds one more paragraph.
const std::string kExitQuestion = "message 确定要退出吗？\r\n\r\n如果被360等卫士软件拦截，请放行。";
const std::string kHandOverQuestion =
    "message 确定要退出吗？\r\n\r\n如果被360等卫士软件拦截，请放行。\r\n\r\n即将启动制作点读的软件。";

// The start-up state of a 1280 x 1024 screen, and the window moved elsewhere since.
void startedOnALargerScreen(HandlerTest& t) {
    // Start-up values for a 1280 x 1024 screen with a saved left of 128. The window is then moved
    // to (300, 20), so restoring must move it back to 128.
    t.globals().originalScreenWidth = 1280;
    t.globals().originalScreenHeight = 1024;
    t.globals().savedWindowLeft = 128;
    t.window().setGeometry(300, 20, 1024, 765);
}

// The window given over to the event loop's deferred deletion, as a closed window is deleted; true once
// it has gone. A window still there stays the test's.
bool goneAfterTheEventLoop(HandlerTest& t) {
    // The QPointer becomes null once the window is deleted. The window is released from the
    // unique_ptr first, so that a deferred deletion does not leave the test holding a dangling
    // pointer.
    QPointer<PlayerWindow> watched(t.m_window.get());
    PlayerWindow* window = t.m_window.release();
    // Runs only the deletions posted with deleteLater, which is how a closed window goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!watched) return true;
    // Still alive: ownership goes back to the test, which deletes it later.
    t.m_window.reset(window);
    return false;
}

Text rememberedPage(HandlerTest& t) {
    // The remembered page is read from the run directory's ini file, with GBK section and key
    // names.
    return readIniValue(t.m_run.iniFile(), gbk("页码"), gbk("第几页"));
}

using WindowCommands = HandlerTest;

void answer(HandlerTest& t, MessageAnswer given) {
    // The fake message box answers every question with this value.
    t.m_messages.m_answer = given;
}

const HandlerCase kExitCases[] = {
    {.name = "退出→ answered No changes nothing",
     .arrange =
         [](HandlerTest& t) {
             answer(t, MessageAnswer::No);
             t.globals().currentPage = 40;
             // A different page is stored in the ini file, so that a No that wrote the page anyway
             // would show.
             t.m_run.setRememberedPage("8");
         },
     .act =
         [](HandlerTest& t) {
             t.click(超级按钮_退出2);
             EXPECT_FALSE(goneAfterTheEventLoop(t));
         },
     .calls = {kExitQuestion},
     .check =
         [](HandlerTest& t) {
             ASSERT_EQ(t.m_messages.m_shown.size(), 1U);
             EXPECT_EQ(t.m_messages.m_shown[0].title, gbk("退出提示"));
             EXPECT_EQ(t.m_messages.m_shown[0].buttons, MessageButtons::YesNo);
             EXPECT_EQ(t.globals().currentPage, 40);
             // Besides the page, the mode stays at its default.
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
             EXPECT_EQ(rememberedPage(t), "8");
         }},
    {.name = "退出→ answered Yes closes the player: media closed, page remembered, clean-up started",
     .arrange =
         [](HandlerTest& t) {
             answer(t, MessageAnswer::Yes);
             t.globals().currentPage = 40;
         },
     .act =
         [](HandlerTest& t) {
             t.click(超级按钮_退出2);
             EXPECT_TRUE(goneAfterTheEventLoop(t));
         },
     .calls = {kExitQuestion, "media close", "start clean-up"},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.m_messages.m_shown.at(0).title, gbk("退出提示"));
             EXPECT_EQ(rememberedPage(t), "40");
             // The clean-up is started once, for the run directory.
             EXPECT_EQ(t.m_devices->programs.m_cleanedRunDirs, std::vector<fs::path>{t.m_run.path()});
         }},
    {.name = "the cover panel's 退  出 asks the same question and closes on Yes",
     .arrange =
         [](HandlerTest& t) {
             answer(t, MessageAnswer::Yes);
             t.globals().currentPage = 0;
         },
     .act =
         [](HandlerTest& t) {
             t.click(超级按钮_版权_退出);
             EXPECT_TRUE(goneAfterTheEventLoop(t));
         },
     .calls = {kExitQuestion, "media close", "start clean-up"},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.m_messages.m_shown.at(0).title, gbk("退出提示"));
             // Closing on the cover remembers page 0 as "0".
             EXPECT_EQ(rememberedPage(t), "0");
         }},
    {.name = "the cover panel's 退  出 answered No changes nothing",
     .arrange = [](HandlerTest& t) { answer(t, MessageAnswer::No); },
     .act =
         [](HandlerTest& t) {
             t.click(超级按钮_版权_退出);
             EXPECT_FALSE(goneAfterTheEventLoop(t));
         },
     .calls = {kExitQuestion}},
    {.name = "minimise plays the page-turn sound and leaves page and mode",
     .arrange =
         [](HandlerTest& t) {
             t.globals().currentPage = 40;
             t.globals().currentMode = PlayerMode::SeeChineseFindEnglish;
         },
     .act = [](HandlerTest& t) { t.click(图形按钮_最小化); },
     .calls = {"play 翻书声.mp3"},
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(t.window().windowState() & Qt::WindowMinimized);
             EXPECT_EQ(t.globals().currentPage, 40);
             EXPECT_EQ(t.globals().currentMode, PlayerMode::SeeChineseFindEnglish);
         }},
};

TEST_F(WindowCommands, exitAndMinimise_askBeforeClosingAndChangeNothingOnNo) {
    runCases(kExitCases);
}

// Display modes as the fake display records them: the 1024 x 768 full-screen mode and the 1280 x
// 1024 start-up mode.
const std::string kFullScreen = "display 1024x768x32@75";
const std::string kStartUpScreen = "display 1280x1024x32@75";

void pressFullScreen(HandlerTest& t) {
    t.click(超级按钮_全屏);
}

void expectWindowed(HandlerTest& t) {
    QWidget* button = t.window().control(超级按钮_全屏);
    // Back in windowed mode, the tag returns to kWindowedTag. The window goes to the saved left of
    // 128 and top 0 with its size kept.
    EXPECT_EQ(tag(button), gbk(kWindowedTag));
    EXPECT_EQ(caption(button), gbk("全屏"));
    EXPECT_EQ(t.window().geometry(), QRect(128, 0, 1024, 765));
}

const HandlerCase kFullScreenCases[] = {
    {.name = "full screen switches to 1024 x 768 and leaves the window where it is",
     .arrange =
         [](HandlerTest& t) {
             startedOnALargerScreen(t);
             // An open animation list, so that the check can see the press reset it.
             t.openAnimationList();
         },
     .act = pressFullScreen,
     .calls = {kFullScreen},
     .check =
         [](HandlerTest& t) {
             QWidget* button = t.window().control(超级按钮_全屏);
             EXPECT_EQ(tag(button), gbk("恢复显示分辨率"));
             EXPECT_EQ(caption(button), gbk("恢复"));
             EXPECT_EQ(t.globals().resolutionChanged, 1);
             // Full screen does not move the window; it stays at (300, 20).
             EXPECT_EQ(t.window().geometry(), QRect(300, 20, 1024, 765));
             EXPECT_TRUE(t.animationListReset());
             // The display change is aimed at this window's native id.
             EXPECT_EQ(t.m_devices->display->m_targetWindows.back(), t.window().winId());
         }},
    {.name = "full screen twice restores the start-up size and puts the window back at top 0",
     .arrange = startedOnALargerScreen,
     .act =
         [](HandlerTest& t) {
             pressFullScreen(t);
             t.openAnimationList();
             pressFullScreen(t);
         },
     .calls = {kFullScreen, kStartUpScreen},
     .check =
         [](HandlerTest& t) {
             expectWindowed(t);
             // resolutionChanged stays 1 after restoring. The closing case below then restores the
             // start-up size once more.
             EXPECT_EQ(t.globals().resolutionChanged, 1) << "never set back";
             EXPECT_EQ(t.m_devices->display->currentSize().width, 1280);
             EXPECT_TRUE(t.animationListReset());
         }},
    {.name = "a refused change is not reported and the state changes all the same",
     .arrange =
         [](HandlerTest& t) {
             startedOnALargerScreen(t);
             // The fake display refuses the change. The tag, caption and counter change anyway,
             // and no message is shown.
             t.m_devices->display->m_refuse = true;
         },
     .act = pressFullScreen,
     .calls = {kFullScreen},
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(t.m_messages.m_shown.empty());
             EXPECT_EQ(caption(t.window().control(超级按钮_全屏)), gbk("恢复"));
             EXPECT_EQ(t.globals().resolutionChanged, 1);
         }},
    {.name = "without the start-up tag (the database did not open) the first press restores",
     .arrange =
         [](HandlerTest& t) {
             startedOnALargerScreen(t);
             // An empty tag is taken as not windowed, so the first press restores the start-up
             // size instead of switching, and the counter stays 0.
             setTag(t.window().control(超级按钮_全屏), Text());
         },
     .act = pressFullScreen,
     .calls = {kStartUpScreen},
     .check =
         [](HandlerTest& t) {
             expectWindowed(t);
             EXPECT_EQ(t.globals().resolutionChanged, 0);
         }},
    {.name = "closing without full screen leaves the screen alone",
     .arrange = startedOnALargerScreen,
     .act = [](HandlerTest& t) { t.m_window.reset(); },
     .calls = {"media close", "start clean-up"}},
    {.name = "closing after full screen and back restores the start-up size once more",
     .arrange = startedOnALargerScreen,
     .act =
         [](HandlerTest& t) {
             pressFullScreen(t);
             pressFullScreen(t);
             t.m_window.reset();
         },
     .calls = {kFullScreen, kStartUpScreen, "media close", kStartUpScreen, "start clean-up"}},
    {.name = "closing in full screen restores the start-up size, then remembers the page",
     .arrange =
         [](HandlerTest& t) {
             startedOnALargerScreen(t);
             t.globals().currentPage = 64;
         },
     .act =
         [](HandlerTest& t) {
             pressFullScreen(t);
             t.m_window.reset();
         },
     .calls = {kFullScreen, "media close", kStartUpScreen, "start clean-up"},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.m_devices->display->currentSize().width, 1280);
             EXPECT_EQ(rememberedPage(t), "64");
         }},
};

TEST_F(WindowCommands, fullScreen_switchesAndRestoresAndClosingAlwaysRestores) {
    runCases(kFullScreenCases);
}

const HandlerCase kHandOverCases[] = {
    {.name = "制作点读 answered No changes nothing",
     .arrange = [](HandlerTest& t) { answer(t, MessageAnswer::No); },
     .act =
         [](HandlerTest& t) {
             t.click(超级按钮_制作点读软件);
             EXPECT_FALSE(goneAfterTheEventLoop(t));
         },
     .calls = {kHandOverQuestion},
     .check = [](HandlerTest& t) { EXPECT_TRUE(t.m_devices->programs.m_programs.empty()); }},
    {.name = "制作点读 answered Yes starts the tool beside the player, then closes the player",
     .arrange =
         [](HandlerTest& t) {
             answer(t, MessageAnswer::Yes);
             t.globals().currentPage = 24;
         },
     .act =
         [](HandlerTest& t) {
             t.click(超级按钮_制作点读软件);
             EXPECT_TRUE(goneAfterTheEventLoop(t));
         },
     .calls = {kHandOverQuestion, "start Tovrelle", "media close", "start clean-up"},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.m_messages.m_shown.at(0).title, gbk("退出提示"));
             // The tool is started from the run directory, beside the player.
             EXPECT_EQ(t.m_devices->programs.m_programs, std::vector<fs::path>{t.m_run.path() / "Tovrelle"});
             EXPECT_EQ(rememberedPage(t), "24");
         }},
    {.name = "a tool that cannot be started is not reported and the player closes anyway",
     .arrange =
         [](HandlerTest& t) {
             answer(t, MessageAnswer::Yes);
             // The fake starter refuses. The player closes anyway, and only the question is ever
             // shown.
             t.m_devices->programs.m_refuse = true;
         },
     .act =
         [](HandlerTest& t) {
             t.click(超级按钮_制作点读软件);
             EXPECT_TRUE(goneAfterTheEventLoop(t));
         },
     .calls = {kHandOverQuestion, "start Tovrelle", "media close", "start clean-up"},
     .check = [](HandlerTest& t) { EXPECT_EQ(t.m_messages.m_shown.size(), 1U); }},
};

TEST_F(WindowCommands, handOver_asksThenStartsTheToolAndCloses) {
    runCases(kHandOverCases);
}

// The page a player closes on is the page the next start opens.
TEST_F(WindowCommands, closedOnAPage_nextStartOpensThatPage) {
    startPlayer();
    // Goes to page 40 through the page box and 转到, the way a learner would.
    setCaption(window().control(编辑框_到第几页), gbk("40"));
    click(超级按钮_转到);
    ASSERT_EQ(globals().currentPage, 40);
    // startPlayer destroys the old window first, which writes page 40 that the new window reads.
    startPlayer(); // the old window is destroyed first
    EXPECT_EQ(globals().currentPage, 40);
    EXPECT_TRUE(nearColour(shownColour(window().get<PictureBox>(图片框_底图)), kPage40Colour));
    EXPECT_EQ(controlRect(window().control(图片框_版权显示)).topLeft(), QPoint(1200, 31)) << "out of view";

    click(图形按钮_首页);
    startPlayer();
    EXPECT_EQ(globals().currentPage, 0);
    EXPECT_FALSE(window().control(图片框_版权显示)->isHidden());
    EXPECT_EQ(controlRect(window().control(图片框_版权显示)).topLeft(), QPoint(48, 32));
}

// Names directly in folder that are files a clean-up must delete: regular files and links, not hidden.
std::vector<std::string> deletableNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // Names that begin with a dot are skipped. is_symlink lists a link whatever its target is,
        // while directories are never listed.
        const std::string name = entry.path().filename().string();
        if (name.front() != '.' && (entry.is_symlink() || entry.is_regular_file())) names.push_back(name);
    }
    return names;
}

// The whole road of a closing: the real clean-up program of the run directory empties book_pic after
// the window has gone, and keeps what it must keep.
TEST_F(WindowCommands, closedPlayer_cleanUpEmptiesBookPicButKeepsFoldersHiddenFilesAndLinkTargets) {
    const fs::path bookPic = m_run.path() / "book_pic";
    // The real clean-up program is copied into the run directory's dlls folder, overwriting any
    // copy there.
    fs::copy_file(ZORVEL_CLEANUP_PROGRAM, m_run.path() / "dlls" / "clean_book_pic",
                  fs::copy_options::overwrite_existing);
    startPlayer();
    // The real program starter replaces the fake, so that closing really runs the clean-up.
    globals().devices.programs = &systemProgramStarter();
    // The files to be deleted: a page image, allpic.zip and a link. The files to be kept: a file
    // in a subfolder, a hidden file and the link's target outside book_pic.
    writeWholeFile(bookPic / "2.jpg", jpegBytes(10, 10, Qt::red));
    writeWholeFile(bookPic / "allpic.zip", Bytes{'P', 'K', 5, 6});
    fs::create_directories(bookPic / "旧图");
    writeWholeFile(bookPic / "旧图" / "4.jpg", jpegBytes(10, 10, Qt::red));
    writeWholeFile(bookPic / ".hidden.jpg", jpegBytes(10, 10, Qt::red));
    fs::create_directories(m_run.path() / "outside");
    writeWholeFile(m_run.path() / "outside" / "target.jpg", jpegBytes(10, 10, Qt::red));
    fs::create_symlink(m_run.path() / "outside" / "target.jpg", bookPic / "link.jpg");

    // Destroying the window runs the closing steps, which start the clean-up.
    m_window.reset();
    // The clean-up runs apart from the test, so events are processed until book_pic holds no
    // deletable name, up to the limit of 60.
    EXPECT_TRUE(processEventsUntil([&] { return deletableNames(bookPic).empty(); }, 60))
        << "still there: " << ::testing::PrintToString(deletableNames(bookPic));
    EXPECT_TRUE(fs::exists(bookPic / "旧图" / "4.jpg"));
    EXPECT_TRUE(fs::exists(bookPic / ".hidden.jpg"));
    // Only the link is removed; the file it points to stays.
    EXPECT_TRUE(fs::exists(m_run.path() / "outside" / "target.jpg"));
    // The ini file keeps the page the window closed on, written as text.
    EXPECT_EQ(readIniValue(m_run.iniFile(), gbk("页码"), gbk("第几页")), intToText(globals().currentPage));
}

} // namespace
