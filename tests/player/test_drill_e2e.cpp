// A page drill on the demo content with the real devices: SDL's audio device (the dummy driver under
// the tests) and the speech engine. The waits are virtual (FakeWaits): nothing here measures time, so the
// drill's pauses pass at once. Every right click starts ok.mp3 on the device and the last one
// play_over.mp3; the drill ends in point reading.

#include "player_test_support.h"

#include "platform/audio.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/fakes/waits_fake.h"
#include "platform/speech.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace zorvel;
using namespace zorvel::player_controls;
using zorvel::testing::TemporaryRunDirectory;

namespace {

// The real MP3 playback, noting each file played and whether the device took it: right after a
// successful start the device reports it playing (every demo sound lasts well over a second).
class DeviceSounds : public SoundPlayer {
  public:
    explicit DeviceSounds(AudioOutput& audio) : m_audio(audio) {}
    void playMp3(const std::filesystem::path& file) override {
        m_audio.playMp3(file);
        m_played.emplace_back(file.filename().string(), m_audio.mp3Playing());
    }
    void stopMp3() override { m_audio.stopMp3(); }
    bool mp3Playing() const override { return m_audio.mp3Playing(); }

    std::vector<std::pair<std::string, bool>> m_played;

  private:
    AudioOutput& m_audio;
};

QPoint centreOf(const PageRegion& region) {
    const RegionRect& r = region.rect;
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
}

class DrillEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        zorvel::testing::application();
        if (!m_run.usesDemoContent()) GTEST_SKIP() << "the demo content has not been generated";
        std::filesystem::copy(std::filesystem::path(ZORVEL_TEST_RUN_DIR) / "sound", m_run.path() / "sound",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setAudioOutput(m_globals.devices, AudioOutput::open());
        ASSERT_TRUE(m_globals.devices.audio->hasDevice());
        m_sounds = std::make_unique<DeviceSounds>(*m_globals.devices.audio);
        m_globals.devices.sound = m_sounds.get();
        m_globals.devices.speechVoice = createSpeechVoice(*m_globals.devices.audio);
        m_globals.devices.waits = &m_waits;
        m_window = makePlayerWindow(m_globals);
        onPlayerWindowCreated(*m_window);
    }
    void TearDown() override {
        // The window, then the voice (it speaks into the device), then the device.
        m_window.reset();
        m_globals.devices.speechVoice.reset();
        m_globals.devices.sound = nullptr;
        setAudioOutput(m_globals.devices, nullptr);
    }

    // The drill page with the fewest regions (at least two), each answerable by a click in its middle.
    int shortestDrillPage() {
        int best = -1;
        std::size_t fewest = 0;
        for (int page = 2; page <= 68; page += 2) {
            m_globals.currentPage = page;
            loadPageRegions(*m_window);
            const PageRegionList& regions = m_globals.pageRegions;
            bool answerable = regions.size() >= 2;
            for (std::size_t i = 0; i < regions.size() && answerable; ++i) {
                const QPoint c = centreOf(regions[i]);
                answerable = findHitRegion(regions, c.x(), c.y()) == &regions[i];
            }
            if (answerable && (best < 0 || regions.size() < fewest)) {
                best = page;
                fewest = regions.size();
            }
        }
        return best;
    }

    void clickItem(int k) {
        const QPoint centre = centreOf(m_globals.drillItems.at(static_cast<std::size_t>(k - 1)));
        auto* page = static_cast<QFrame*>(m_window->control(图片框_底图));
        QTest::mouseClick(page, Qt::LeftButton, {}, centre + page->contentsRect().topLeft());
    }

    TemporaryRunDirectory m_run;
    zorvel::ScopedFakeMessages m_messages;
    ScopedFakeScreenSize m_screen{{1024, 768}};
    FakeWaits m_waits;
    PlayerGlobals m_globals;
    std::unique_ptr<DeviceSounds> m_sounds;
    std::unique_ptr<PlayerWindow> m_window;
};

TEST_F(DrillEndToEnd, listenFindWord_onADemoPage_runsToItsEndWithItsSoundsOnTheDevice) {
    const int page = shortestDrillPage();
    ASSERT_GE(page, 2) << "a demo page with answerable regions";
    m_globals.currentPage = page;
    m_window->get<QPushButton>(超级按钮_听音找词)->click();
    ASSERT_EQ(m_globals.currentMode, PlayerMode::ListenFindWord);
    const int n = m_globals.drillItemCount;
    SCOPED_TRACE("page " + std::to_string(page) + ", " + std::to_string(n) + " items");
    ASSERT_GE(n, 2);
    EXPECT_TRUE(m_messages.m_shown.empty());

    clickItem(2); // a wrong answer first: item 1 is asked again
    EXPECT_EQ(m_globals.currentItem, 1);
    for (int k = 1; k <= n; ++k)
        clickItem(k);

    EXPECT_EQ(m_globals.currentMode, PlayerMode::PointReading);
    EXPECT_EQ(m_globals.currentItem, n);
    std::vector<std::pair<std::string, bool>> expected{{"err.mp3", true}};
    for (int k = 1; k <= n; ++k)
        expected.emplace_back("ok.mp3", true);
    expected.emplace_back("play_over.mp3", true);
    EXPECT_EQ(m_sounds->m_played, expected);
}

} // namespace
