#pragma once
// How a handler of the player is tested: a started PlayerWindow whose devices are fakes writing one call
// log, and a table of cases, each naming what is set up, the handler, the calls it must make (exactly,
// in order) and the state it must leave. The log holds, in the order they happen:
//   "stop", "play ok.mp3"                        MP3 playback (the file name of the sound)
//   "media open 3.mp3", "media play 1500",
//   "media stop", "media close"                  the media control 媒体播放_单词测试
//   "speech stop", "speak Apple"                 the voice (texts as their GBK bytes)
//   "sleep 2000", "wait 600"                     the blocking wait and the wait with events
//   "message 连接失败"                            a message box (its text in UTF-8)
//   "flash \flash\swf\a.swf", "find Adobe Flash Player 11",
//   "move 0 left 185 top 25"                     the Flash-playing library and the outside window
//   "display 1024x768x32@75"                     a change of the screen's resolution
//   "start Tovrelle", "start clean-up"           a program started (the tool; the page-folder clean-up)
// Waits run on virtual time (FakeWaits): schedule input with m_devices->waits.at(ms, ...) to have a click
// arrive during a wait. Every case starts on a window of its own, on the same content copy.

#include "region_test_support.h"

#include "platform/fakes/call_log.h"
#include "platform/fakes/display_mode_fake.h"
#include "platform/fakes/flash_playback_fake.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/programs_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/fakes/sound_fake.h"
#include "platform/fakes/waits_fake.h"
#include "player/app.h"
#include "player/window/player_controls.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zorvel::testing {

class HandlerTest;

struct HandlerCase {
    const char* name = "";
    std::function<void(HandlerTest&)> arrange =
        {};                                     // on the started window, before the log starts; may be empty
    std::function<void(HandlerTest&)> act = {}; // the handler, run as the learner or the program runs it
    std::vector<std::string> calls = {};        // the whole log the handler writes
    std::function<void(HandlerTest&)> check = {}; // the state it leaves; may be empty
    bool started = true; // false: the window is built, its created event not run (start-up cases)
};

class HandlerTest : public ::testing::Test {
  public:
    // The system's tick count when a case starts: the generator's seed at start-up.
    static constexpr std::uint64_t kStartTick = 86'400'123;

    struct FakeDevices {
        explicit FakeDevices(CallLog& log)
            : sound(log), media(log), waits(&log, kStartTick), flash(log), programs(log) {}
        FakeSoundPlayer sound;
        FakeMediaControl media;
        FakeWaits waits;
        FakeFlashPlayback flash;
        FakeProgramStarter programs;
        FakeDisplayMode* display = nullptr; // owned by the globals
    };

    PlayerWindow& window() { return *m_window; }
    PlayerGlobals& globals() { return m_globals; }

    // A new window on fresh globals and fake devices; its created event runs when started is true. The
    // region-test pages are emptied, the log and the message record start empty.
    void startPlayer(bool started = true) {
        m_window.reset();
        m_globals = PlayerGlobals{};
        m_devices = std::make_unique<FakeDevices>(m_log);
        auto voice = std::make_unique<OrderedFakeVoice>(&m_log);
        m_voice = voice.get();
        m_globals.devices.speechVoice = std::move(voice);
        m_globals.devices.sound = &m_devices->sound;
        m_globals.devices.media = &m_devices->media;
        m_globals.devices.waits = &m_devices->waits;
        m_globals.devices.flash = &m_devices->flash;
        m_globals.devices.programs = &m_devices->programs;
        auto display = std::make_unique<FakeDisplayMode>(ScreenSize{1024, 768});
        display->m_log = &m_log;
        m_devices->display = display.get();
        m_globals.devices.display = std::move(display);
        m_window = makePlayerWindow(m_globals);
        if (started) {
            onPlayerWindowCreated(*m_window);
            ASSERT_TRUE(m_window->databaseConnection().isOpen());
            for (int page : {kRegionTestPage, kEmptyTestPage})
                ASSERT_TRUE(m_window->databaseConnection().execute(
                    regionTableText(region_table::kDeletePageStatement), {static_cast<long long>(page)}));
        }
        m_log.clear();
        m_messages.m_shown.clear();
    }

    void runCases(std::span<const HandlerCase> cases) {
        for (const HandlerCase& c : cases) {
            SCOPED_TRACE(c.name);
            startPlayer(c.started);
            if (c.arrange) c.arrange(*this);
            m_log.clear();
            c.act(*this);
            // The event loop after the handler: input held back by a blocking wait comes now.
            m_devices->waits.deliverQueuedInput();
            EXPECT_EQ(m_log.take(), c.calls);
            if (c.check) c.check(*this);
        }
    }

    // A button of the window clicked as the learner clicks it.
    void click(ControlName button) {
        auto* widget = m_window->get<QPushButton>(button);
        ASSERT_NE(widget, nullptr);
        widget->click();
    }
    // A left click on the page picture at client pixel (x, y), through the mouse events.
    void clickPage(int x, int y) {
        auto* page = static_cast<QFrame*>(m_window->control(player_controls::图片框_底图));
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(x, y) + page->contentsRect().topLeft());
    }
    // Regions on kRegionTestPage, which is then the page shown with its regions loaded.
    void showRegions(std::initializer_list<RegionInsert> rows) {
        for (const RegionInsert& row : rows)
            insertRegionRow(m_window->databaseConnection(), row);
        m_globals.currentPage = kRegionTestPage;
        loadPageRegions(*m_window);
    }
    // The animation list open, as its button leaves it: caption "关闭列表", the list shown.
    void openAnimationList() {
        setCaption(m_window->control(player_controls::超级按钮_单元动画), utf8ToGbk("关闭列表"));
        m_window->control(player_controls::列表框_flash动画)->show();
    }
    bool animationListOpen() {
        return caption(m_window->control(player_controls::超级按钮_单元动画)) == utf8ToGbk("关闭列表") &&
               !m_window->control(player_controls::列表框_flash动画)->isHidden();
    }
    bool animationListReset() {
        return caption(m_window->control(player_controls::超级按钮_单元动画)) == utf8ToGbk("单元动画") &&
               m_window->control(player_controls::列表框_flash动画)->isHidden();
    }

  protected:
    void SetUp() override {
        application();
        m_messages.m_onShow = [this](const MessageRequest& box) {
            m_log.add("message " + gbkToUtf8(box.text));
        };
    }
    void TearDown() override { m_window.reset(); }

  public:
    TemporaryRunDirectory m_run;
    ScopedFakeMessages m_messages;
    ScopedFakeScreenSize m_screen{{1024, 768}};
    CallLog m_log;
    std::unique_ptr<FakeDevices> m_devices;
    OrderedFakeVoice* m_voice = nullptr;
    PlayerGlobals m_globals;
    std::unique_ptr<PlayerWindow> m_window; // last: goes before the globals it uses
};

} // namespace zorvel::testing
