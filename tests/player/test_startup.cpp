// The start-up road: SplashWindow's ticks and PlayerWindow's created event on a content copy.

#include "player_test_support.h"

#include "common/database.h"
#include "common/database_key.h"
#include "platform/audio.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/fakes/speech_fake.h"
#include "platform/form.h"
#include "platform/open_windows.h"
#include "platform/picture_box.h"
#include "platform/qt_text.h"
#include "platform/waits.h"
#include "platform/window_lifetime.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/startup/background_unpack.h"
#include "player/startup/splash_window.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

using namespace zorvel;
using namespace zorvel::player_controls;
using zorvel::testing::TemporaryRunDirectory;

namespace {

// Drives PlayerWindow's start-up and SplashWindow's growth and ticks against a copied run
// directory, fake message boxes, a fake screen and a fake speech voice. StartupRoad holds these in
// this order: the run directory, the message fake, a 1024 by 768 screen, and the globals. The
// globals are therefore destroyed first and the run directory last. SetUp makes sure the
// application exists and gives the globals a voice offering two voices. Most tests call
// startWindow, which makes a PlayerWindow and runs its created event directly, then read back the
// window, its controls and the globals. Splash tests either swap the splash hooks for counters and
// drive ticks by hand, or let a real timer and event loop run the whole way to PlayerWindow.
class StartupRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        zorvel::testing::application();
        // Two voices, so the voice-list combo box is expected to hold two entries after a working
        // start-up.
        m_globals.devices.speechVoice = std::make_unique<FakeSpeechVoice>(
            std::vector<Text>{gbk("Chinese (Mandarin)"), gbk("English (America)")});
    }

    // The cast holds only while the globals still hold the FakeSpeechVoice that SetUp put there; a
    // test that resets or replaces the voice must not call it.
    FakeSpeechVoice& voice() { return static_cast<FakeSpeechVoice&>(*m_globals.devices.speechVoice); }

    // Runs the created event of a new PlayerWindow.
    std::unique_ptr<PlayerWindow> startWindow() {
        auto window = makePlayerWindow(m_globals);
        onPlayerWindowCreated(*window);
        return window;
    }

    TemporaryRunDirectory m_run;
    ScopedFakeMessages m_messages;
    ScopedFakeScreenSize m_screen{{1024, 768}};
    PlayerGlobals m_globals;
};

// One remembered-page case: the INI value, and the page, cover and page image that start-up should
// end with.
struct RememberedPageCase {
    const char* name;
    const char* iniValue; // null: the INI file has no 页码 section
    // The page start-up reads from the value; in these cases a missing, empty or non-numeric value
    // gives 0.
    int currentPage;
    bool coverShown;
    bool pageImageShown;
};

class RememberedPage : public StartupRoad, public ::testing::WithParamInterface<RememberedPageCase> {};

TEST_P(RememberedPage, startWindow_showsPageOrCoverAsRemembered) {
    const RememberedPageCase& c = GetParam();
    if (c.iniValue) m_run.setRememberedPage(c.iniValue);
    auto window = startWindow();

    EXPECT_TRUE(m_messages.m_shown.empty());
    EXPECT_EQ(m_globals.currentPage, c.currentPage);
    const QRect cover = controlRect(window->control(图片框_版权显示));
    // Pages 0, 1 and -2 keep the cover shown at (48, 32); pages 40 and 99 move it to x 1200, right
    // of the 1024-wide window.
    if (c.coverShown) {
        EXPECT_EQ(cover, QRect(48, 32, 896, 617));
        EXPECT_FALSE(window->control(图片框_版权显示)->isHidden());
    } else {
        EXPECT_EQ(cover.topLeft(), QPoint(1200, 31));
    }
    auto* page = window->get<PictureBox>(图片框_底图);
    ASSERT_NE(page, nullptr);
    // Page 40's image is recognised by its colour, which tells it apart from the form's own
    // picture.
    if (c.pageImageShown) {
        EXPECT_TRUE(
            zorvel::testing::nearColour(zorvel::testing::shownColour(page), zorvel::testing::kPage40Colour))
            << "the page-40 image, not the form's picture";
        EXPECT_FALSE(m_globals.pageImageBytes.empty());
    } else if (c.currentPage >= 2) {
        EXPECT_FALSE(page->hasPicture());
        EXPECT_TRUE(m_globals.pageImageBytes.empty());
    }
}

// The last argument names each instance after its case, for example
// Pages/RememberedPage.startWindow_showsPageOrCoverAsRemembered/page40.
INSTANTIATE_TEST_SUITE_P(Pages, RememberedPage,
                         ::testing::Values(RememberedPageCase{"noPageSection", nullptr, 0, true, false},
                                           RememberedPageCase{"emptyPage", "", 0, true, false},
                                           RememberedPageCase{"page40", "40", 40, false, true},
                                           RememberedPageCase{"page1", "1", 1, true, false},
                                           RememberedPageCase{"page99", "99", 99, false, false},
                                           RememberedPageCase{"pageMinus2", "-2", -2, true, false},
                                           RememberedPageCase{"notANumber", "abc", 0, true, false}),
                         [](const ::testing::TestParamInfo<RememberedPageCase>& info) {
                             return info.param.name;
                         });

TEST_F(StartupRoad, startWindow_runsEveryStepOnAWorkingDatabase) {
    m_run.setRememberedPage("40");
    auto window = startWindow();

    EXPECT_EQ(m_globals.currentMode, PlayerMode::PointReading);
    // On the 1024-wide screen centring gives x 0; the window sits 20 pixels down and is 765 high.
    EXPECT_EQ(window->geometry(), QRect(0, 20, 1024, 765));
    EXPECT_TRUE(window->databaseConnection().isOpen());
    // The full-screen button's tag holds the screen size start-up found, 1024*768.
    EXPECT_EQ(tag(window->control(超级按钮_全屏)), gbk("1024*768全屏显示"));
    EXPECT_EQ(caption(window->control(标签_原始)), Text());
    EXPECT_TRUE(window->control(标签_看中找英题目)->isHidden());
    EXPECT_TRUE(window->control(选择夹_单元测试)->isHidden());
    EXPECT_EQ(window->get<QComboBox>(组合框_语音库列表)->count(), 2);
    // The hidden slider 滑块条_语速 keeps its form position 10: 10 - 13.
    EXPECT_EQ(voice().rate(), -3);
    EXPECT_EQ(voice().volume(), 50);
    EXPECT_EQ(window->balloonTip().toolTipOf(window->control(图形按钮_单词听写)),
              qtUtf8("听音写单词，全面掌握单词"));
    EXPECT_EQ(window->balloonTip().toolTipOf(window->control(图形按钮_简单测试)),
              qtUtf8("六个单元简单选择题练习"));
    // For these two only the presence of a tooltip is checked.
    EXPECT_FALSE(window->balloonTip().toolTipOf(window->control(超级链接框_版权_4)).isEmpty());
    EXPECT_FALSE(window->balloonTip().toolTipOf(window->control(图片框_微信公众号)).isEmpty());
    // The shape picture has white corners: the mask leaves them out.
    EXPECT_FALSE(window->mask().isEmpty());
    EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window->mask().contains(QPoint(512, 380)));
}

TEST_F(StartupRoad, missingDatabase_showsOneConnectionFailureAndStops) {
    m_run.setRememberedPage("40");
    // Removing data.mdb under dlls makes the connection step fail.
    std::filesystem::remove(m_run.path() / "dlls" / "data.mdb");
    auto window = startWindow();

    // Exactly one box: the failure is reported once and start-up does not go on to steps that
    // could report more.
    ASSERT_EQ(m_messages.m_shown.size(), 1u);
    EXPECT_EQ(m_messages.m_shown[0].text, gbk("连接失败"));
    EXPECT_EQ(m_messages.m_shown[0].title, gbk("信息："));
    EXPECT_EQ(m_messages.m_shown[0].buttons, MessageButtons::Ok);
    // Steps up to the remembered page happened, nothing after the database.
    EXPECT_EQ(window->geometry(), QRect(0, 20, 1024, 765));
    EXPECT_EQ(m_globals.currentPage, 40);
    EXPECT_EQ(window->get<QComboBox>(组合框_语音库列表)->count(), 0);
    EXPECT_EQ(tag(window->control(超级按钮_全屏)), Text());
    // The cover was already moved for page 40, because that step comes before the database one.
    EXPECT_EQ(controlRect(window->control(图片框_版权显示)).topLeft(), QPoint(1200, 31));
    EXPECT_TRUE(m_globals.pageImageBytes.empty());
    EXPECT_TRUE(window->balloonTip().toolTipOf(window->control(图形按钮_单词听写)).isEmpty());
    EXPECT_EQ(voice().rate(), 0); // the engine's default stays
    EXPECT_EQ(controlRect(window->control(编辑框_测试_4个_1)).left(), 37);
}

// Asked to end while the connection failure's box shows, the window being built is closed as a shown one
// would be (its closing steps remember the page) and is never shown; it goes once back in the event loop.
TEST_F(StartupRoad, requestToEndWhileTheConnectionFailureShows_closesTheWindowBeforeItIsShown) {
    // "040" is read as page 40 and written back as "40" by the closing steps, which shows they
    // ran.
    m_run.setRememberedPage("040");
    std::filesystem::remove(m_run.path() / "dlls" / "data.mdb");
    // The hook runs while the failure box is up and asks every open window to close, as a request
    // to end would.
    m_messages.m_onShow = [](const MessageRequest&) { closeOpenWindows(); };
    // openPlayerWindow is used instead of startWindow because it is the path that would go on to
    // show the window.
    QPointer<PlayerWindow> window = openPlayerWindow(m_globals);
    ASSERT_EQ(m_messages.m_shown.size(), 1u);
    EXPECT_EQ(m_messages.m_shown[0].text, gbk("连接失败"));
    // The QPointer is still set here because deletion is deferred.
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(windowClosing(*window));
    EXPECT_EQ(readIniValue(m_run.iniFile(), gbk("页码"), gbk("第几页")), "40") << "the closing steps ran";
    // Sending the posted deferred deletes now runs the window's deletion, after which the QPointer
    // must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the closed window is still there";
}

TEST_F(StartupRoad, wrongPasswordSetting_showsConnectionFailure) {
    // Only the password setting in the INI file's database section is wrong; the database file is
    // in place.
    writeIniValue(m_run.iniFile(), gbk("数据库"), gbk("密码"), "not the password");
    auto window = startWindow();
    ASSERT_EQ(m_messages.m_shown.size(), 1u);
    EXPECT_EQ(m_messages.m_shown[0].text, gbk("连接失败"));
}

// The database key is derived while the splash shows. Whatever changes before the main window opens, the
// window opens the database, or shows 连接失败, exactly as it would with the password alone.
struct DerivedKeyCase {
    const char* name;
    // Runs after the key has been derived and before the window opens; empty means no change.
    std::function<void(const std::filesystem::path& runDir)> afterwards;
    // Whether the window's database connection ends up open.
    bool opens;
    // Whether the window used the key derived beforehand.
    bool keyTaken;
};

class DatabaseKeyDuringTheSplash : public StartupRoad,
                                   public ::testing::WithParamInterface<DerivedKeyCase> {};

TEST_P(DatabaseKeyDuringTheSplash, windowOpensTheDatabaseOrShowsConnectionFailureAsWithThePassword) {
    const DerivedKeyCase& c = GetParam();
    m_run.setRememberedPage("40");
    // The key is derived from the database file and the password setting, and wait blocks until it
    // is ready.
    DatabaseKeyPrefetch key(databaseFile(), databasePassword());
    key.wait();
    if (c.afterwards) c.afterwards(m_run.path());
    auto window = startWindow();

    EXPECT_EQ(window->databaseConnection().isOpen(), c.opens);
    if (c.opens) {
        EXPECT_TRUE(m_messages.m_shown.empty());
        EXPECT_EQ(tag(window->control(超级按钮_全屏)), gbk("1024*768全屏显示"));
    } else {
        ASSERT_EQ(m_messages.m_shown.size(), 1u);
        EXPECT_EQ(m_messages.m_shown[0].text, gbk("连接失败"));
    }
    // Across the cases, a changed password setting or a removed file leaves the key unused. A file
    // replaced under the same setting uses it whatever its password, but only the same password
    // opens.
    EXPECT_EQ(key.taken(), c.keyTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DatabaseKeyDuringTheSplash,
    ::testing::Values(DerivedKeyCase{"nothing", {}, true, true},
                      DerivedKeyCase{"passwordSettingChanged",
                                     [](const std::filesystem::path& run) {
                                         // The run path given to the case is used to rewrite the
                                         // password setting after the key was derived.
                                         writeIniValue(run / "reg" / "配置文件2.ini", gbk("数据库"),
                                                       gbk("密码"), "not the password");
                                     },
                                     false, false},
                      DerivedKeyCase{"replacedBySamePassword",
                                     [](const std::filesystem::path& run) {
                                         std::filesystem::remove(run / "dlls" / "data.mdb");
                                         // A new file made with the same password: the derived key
                                         // is taken and the database opens.
                                         zorvel::testing::makeFixtureDatabase(run / "dlls" / "data.mdb",
                                                                              databasePassword());
                                     },
                                     true, true},
                      DerivedKeyCase{"replacedByAnotherPassword",
                                     [](const std::filesystem::path& run) {
                                         std::filesystem::remove(run / "dlls" / "data.mdb");
                                         // A new file made with another password: the key is still
                                         // taken, but the connection fails.
                                         zorvel::testing::makeFixtureDatabase(run / "dlls" / "data.mdb",
                                                                              "another");
                                     },
                                     false, true},
                      DerivedKeyCase{"removed",
                                     [](const std::filesystem::path& run) {
                                         std::filesystem::remove(run / "dlls" / "data.mdb");
                                     },
                                     false, false}),
    [](const ::testing::TestParamInfo<DerivedKeyCase>& info) { return info.param.name; });

TEST_F(StartupRoad, missingShapePicture_leavesWindowRectangularAndGoesOn) {
    // Without the shape picture no mask is set, and start-up still reaches the full-screen button
    // step.
    std::filesystem::remove(m_run.path() / "gif" / "背景.gif");
    auto window = startWindow();
    EXPECT_TRUE(window->mask().isEmpty());
    EXPECT_EQ(tag(window->control(超级按钮_全屏)), gbk("1024*768全屏显示"));
}

TEST_F(StartupRoad, noSpeechEngine_startsWithEmptyVoiceList) {
    // With no speech engine start-up must not show a message, and the voice list stays empty.
    m_globals.devices.speechVoice.reset();
    auto window = startWindow();
    EXPECT_TRUE(m_messages.m_shown.empty());
    EXPECT_EQ(window->get<QComboBox>(组合框_语音库列表)->count(), 0);
    EXPECT_EQ(tag(window->control(超级按钮_全屏)), gbk("1024*768全屏显示"));
}

TEST_F(StartupRoad, screenWidth_centresWindowAndSavesItsLeft) {
    // The 1024-wide window is centred as left = (width - 1024) / 2. So 800 gives -112, 1920 gives
    // 448, and 1365 gives 341 / 2 = 170 with integer division.
    for (const auto& [width, left] : {std::pair{800, -112}, std::pair{1920, 448}, std::pair{1365, 170}}) {
        // Each round builds a new window on the changed screen size, and the globals keep the
        // latest values.
        m_screen.set({width, 1080});
        auto window = startWindow();
        EXPECT_EQ(window->x(), left) << width;
        EXPECT_EQ(m_globals.savedWindowLeft, left) << width;
        EXPECT_EQ(m_globals.originalScreenWidth, width);
        EXPECT_EQ(m_globals.originalScreenHeight, 1080);
        EXPECT_EQ(window->y(), 20);
    }
}

// --- SplashWindow -------------------------------------------------------------------------------

struct SplashCounts {
    int unpacks = 0;
    int opens = 0;
    // Each requested pause, in milliseconds, in the order asked.
    std::vector<int> waits;
};

// The hooks capture counts by reference, so counts must outlive the splash that holds them.
SplashHooks countingHooks(SplashCounts& counts) {
    return SplashHooks{
        .startUnpack = [&counts] { ++counts.unpacks; },
        .wait = [&counts](int ms) { counts.waits.push_back(ms); },
        .openPlayerWindow = [&counts] { ++counts.opens; },
    };
}

TEST_F(StartupRoad, splash_growsCentredAndOpensPlayerWindowOnTheTwentyFourthTick) {
    m_screen.set({1365, 768});
    SplashCounts counts;
    SplashWindow splash(m_globals, countingHooks(counts));
    splash.timer().setPeriod(0); // the test drives the ticks
    splash.onSplashWindowCreated();
    // At creation the width is 1, centred on 1365 as (1365 - 1) / 2 = 682.
    EXPECT_EQ(splash.width(), 1);
    EXPECT_EQ(splash.x(), 682);
    // Shaped by the splash picture: its white corners are left out.
    EXPECT_TRUE(splash.mask().contains(QPoint(315, 194)));
    EXPECT_FALSE(splash.mask().contains(QPoint(0, 0)));
    EXPECT_EQ(caption(splash.form().control(splash_controls::透明标签_载入中)),
              gbk("Zorvel英语点读载入中……"));
    EXPECT_EQ(controlRect(splash.form().control(splash_controls::透明标签_载入中)), QRect(128, 284, 440, 44));

    // Each tick adds 28 to the width and centres again. Tick 1 gives width 29 and x (1365 - 29) /
    // 2 = 668; tick 23 gives 1 + 28 * 23 = 645.
    for (int tick = 1; tick <= 23; ++tick) {
        splash.onSplashTimerTick();
        EXPECT_EQ(splash.width(), 1 + 28 * tick);
        EXPECT_EQ(splash.x(), (1365 - splash.width()) / 2);
        if (tick == 1) {
            EXPECT_EQ(splash.x(), 668);
        }
    }
    EXPECT_EQ(splash.width(), 645);
    EXPECT_EQ(counts.opens, 0);
    EXPECT_FALSE(splash.closeScheduled());

    // A non-zero period is set before the 24th tick, so the check below shows that this tick
    // itself stops the timer.
    splash.timer().setPeriod(SplashWindow::kTickMilliseconds);
    // The 24th tick no longer grows the window. It starts the unpack once, asks for a 1500 ms
    // wait, opens PlayerWindow once, stops the timer and schedules the splash's close.
    splash.onSplashTimerTick();
    EXPECT_EQ(counts.opens, 1);
    EXPECT_EQ(counts.waits, std::vector<int>{1500});
    EXPECT_EQ(counts.unpacks, 1);
    EXPECT_EQ(splash.timer().period(), 0);
    EXPECT_EQ(splash.width(), 645);
    EXPECT_TRUE(splash.closeScheduled());
    // The screen width seen on the last tick is kept in the globals.
    EXPECT_EQ(m_globals.splashScreenWidth, 1365);
}

TEST_F(StartupRoad, splash_screenWidthIsReadOnEveryTick) {
    SplashCounts counts;
    SplashWindow splash(m_globals, countingHooks(counts));
    splash.timer().setPeriod(0);
    splash.onSplashWindowCreated();
    // The screen changes after creation. Tick 1 gives width 29 and x (1000 - 29) / 2 = 485; tick 2
    // gives width 57 on the 2000-wide screen.
    m_screen.set({1000, 768});
    splash.onSplashTimerTick();
    EXPECT_EQ(splash.x(), (1000 - 29) / 2);
    m_screen.set({2000, 768});
    splash.onSplashTimerTick();
    EXPECT_EQ(splash.x(), (2000 - 57) / 2);
    EXPECT_EQ(m_globals.splashScreenWidth, 2000);
}

TEST_F(StartupRoad, splash_realTimerRunsTheRoadToPlayerWindow) {
    m_run.setRememberedPage("40");
    std::atomic<int> unpacks = 0;
    BackgroundUnpack unpack;
    // Only startUnpack is given; with the other two hooks empty the test expects the splash to
    // pause and open a real PlayerWindow.
    SplashWindow* splash =
        openSplashWindow(m_globals, SplashHooks{.startUnpack = [&] { unpack.start([&] { ++unpacks; }); },
                                                .wait = {},
                                                .openPlayerWindow = {}});
    QPointer<SplashWindow> watched(splash);

    PlayerWindow* window = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop ends once the splash is deleted and a PlayerWindow is among the top-level widgets,
    // or after 30 s.
    while (std::chrono::steady_clock::now() < deadline && (watched || !window)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<PlayerWindow*>(top)) window = found;
    }
    // Joining before reading unpacks makes sure the unpack work has finished.
    unpack.join();
    EXPECT_TRUE(watched.isNull()) << "the splash closes after opening PlayerWindow";
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(unpacks.load(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_globals.currentPage, 40);
    EXPECT_TRUE(m_messages.m_shown.empty());
    delete window;
}

TEST(BackgroundUnpackTest, start_runsTheWorkOnceAndJoinsAtTheEnd) {
    std::atomic<int> runs = 0;
    {
        BackgroundUnpack unpack;
        // The first start runs the work on another thread; the 50 ms sleep keeps it running while
        // the second start is tried.
        EXPECT_TRUE(unpack.start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++runs;
        }));
        // A second start is refused and its work never runs, so runs reaches only 1.
        EXPECT_FALSE(unpack.start([&] { ++runs; }));
    }
    EXPECT_EQ(runs.load(), 1); // joined when the object went away
}

// A voice that notes, as it goes, what of the globals is still there.
class VoiceWatchingItsGlobals : public FakeSpeechVoice {
  public:
    struct Seen {
        bool gone = false;
        bool audioThere = false;
        bool pageImageThere = false;
        bool regionsThere = false;
        bool testUnitThere = false;
    };
    // Keeps references to the globals that own it and to seen, which must outlive it.
    VoiceWatchingItsGlobals(const PlayerGlobals& globals, Seen& seen) : m_globals(globals), m_seen(seen) {}
    ~VoiceWatchingItsGlobals() override {
        // Reading the globals in the destructor records which of their members were still there
        // when the voice was released.
        m_seen = {true, m_globals.devices.audio != nullptr, !m_globals.pageImageBytes.empty(),
                  !m_globals.pageRegions.empty(), !m_globals.testUnit.empty()};
    }

  private:
    const PlayerGlobals& m_globals;
    Seen& m_seen;
};

TEST_F(StartupRoad, globalsGoing_releaseTheVoiceFirst_whileTheAudioDeviceAndTheBuffersAreThere) {
    // The dummy SDL driver lets the audio device open without sound hardware; the last argument 0
    // keeps a value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    VoiceWatchingItsGlobals::Seen seen;
    {
        PlayerGlobals globals;
        setAudioOutput(globals.devices, AudioOutput::open());
        globals.pageImageBytes = Bytes(1000, 1);
        globals.pageRegions = {PageRegion{.id = 1, .english = "x"}};
        globals.testUnit = "3";
        // The voice is set last, yet the test expects it released before the audio device, page
        // image, regions and test unit when globals goes out of scope.
        globals.devices.speechVoice = std::make_unique<VoiceWatchingItsGlobals>(globals, seen);
    }
    EXPECT_TRUE(seen.gone);
    EXPECT_TRUE(seen.audioThere) << "the voice speaks into the audio device: it goes first";
    EXPECT_TRUE(seen.pageImageThere);
    EXPECT_TRUE(seen.regionsThere);
    EXPECT_TRUE(seen.testUnitThere);
}

// Runs a real event loop (as the program's exec does) until done() holds or 30 s have passed.
template <class Done> bool runEventLoopUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

TEST_F(StartupRoad, splash_closedDuringItsPause_isNotTouchedAfterItIsGone) {
    QPointer<SplashWindow> watched;
    int opens = 0;
    bool waited = false;
    SplashHooks hooks;
    hooks.wait = [&](int) {
        // The learner closes the splash during the pause, which goes on handling events.
        QTimer::singleShot(0, watched.data(), [&] {
            if (watched) watched->close();
        });
        // Events are handled during the 300 ms pause, so the queued close runs inside it.
        waitProcessingEvents(300);
        waited = true;
    };
    hooks.openPlayerWindow = [&] { ++opens; };
    watched = openSplashWindow(m_globals, std::move(hooks));
    // Waits for the wait hook to return and the splash to be deleted.
    EXPECT_TRUE(runEventLoopUntil([&] { return waited && watched.isNull(); }));
    EXPECT_EQ(opens, 0); // the program is ending: no PlayerWindow after the splash has gone
}

} // namespace
