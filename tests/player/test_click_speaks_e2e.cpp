// The main road with the real engines: a click on a demo region of page 2 is heard on the audio device
// (SDL's disk driver writes what the device plays into a file); a click beside every region is not.

#include "tests/platform/disk_audio_support.h"

#include "player_test_support.h"

#include "platform/audio.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/speech.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace std::chrono_literals;
using zorvel::testing::TemporaryRunDirectory;

namespace {

using zorvel::testing::loudSeconds;
using zorvel::testing::openDiskAudio;

template <class Condition> bool waitWithEvents(Condition done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class ClickSpeaksEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        zorvel::testing::application();
        if (!m_run.usesDemoContent()) GTEST_SKIP() << "the demo content has not been generated";
        m_run.setRememberedPage("2");
        m_file = std::string(ZORVEL_TEST_BINARY_DIR) + "/click_e2e_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
        std::remove(m_file.c_str());
        setAudioOutput(m_globals.devices, openDiskAudio(m_file));
        ASSERT_TRUE(m_globals.devices.audio->hasDevice());
        m_globals.devices.speechVoice = createSpeechVoice(*m_globals.devices.audio);
        ASSERT_TRUE(voiceAvailable(m_globals.devices.speechVoice.get()));
        m_window = makePlayerWindow(m_globals);
        onPlayerWindowCreated(*m_window);
        ASSERT_EQ(m_globals.currentPage, 2);
        ASSERT_FALSE(m_globals.pageRegions.empty()) << "page 2 of the demo content has regions";
    }
    void TearDown() override {
        // The window, then the voice (it speaks into the device), then the device, which ends the file.
        m_window.reset();
        m_globals.devices.speechVoice.reset();
        setAudioOutput(m_globals.devices, nullptr);
        if (!m_file.empty()) std::remove(m_file.c_str());
    }

    void clickClient(QPoint client) {
        auto* page = static_cast<QFrame*>(m_window->control(图片框_底图));
        QTest::mouseClick(page, Qt::LeftButton, {}, client + page->contentsRect().topLeft());
    }

    // Lets the device play out, then closes everything so that the file is complete.
    double closeAndMeasure() {
        std::this_thread::sleep_for(300ms); // the device writes what it has mixed a buffer or two later
        m_window.reset();
        m_globals.devices.speechVoice.reset();
        setAudioOutput(m_globals.devices, nullptr);
        return loudSeconds(m_file);
    }

    TemporaryRunDirectory m_run;
    zorvel::ScopedFakeMessages m_messages;
    ScopedFakeScreenSize m_screen{{1024, 768}};
    PlayerGlobals m_globals;
    std::string m_file;
    std::unique_ptr<PlayerWindow> m_window;
};

TEST_F(ClickSpeaksEndToEnd, clickInsideADemoRegion_isHeardOnTheDevice) {
    // The centre of the first region with an English text that the hit test gives to that region.
    int row = -1;
    QPoint centre;
    for (std::size_t i = 0; i < m_globals.pageRegions.size() && row < 0; ++i) {
        const RegionRect& r = m_globals.pageRegions[i].rect;
        const QPoint c((r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2);
        if (!m_globals.pageRegions[i].english.empty() &&
            findHitRegion(m_globals.pageRegions, c.x(), c.y()) == &m_globals.pageRegions[i]) {
            row = static_cast<int>(i);
            centre = c;
        }
    }
    ASSERT_GE(row, 0);
    SCOPED_TRACE(m_globals.pageRegions[static_cast<std::size_t>(row)].english);

    clickClient(centre);
    SpeechVoice* voice = m_globals.devices.speechVoice.get();
    AudioOutput* audio = m_globals.devices.audio.get();
    EXPECT_TRUE(waitWithEvents([&] { return !voice->isSpeaking() && !audio->speechPending(); }, 30000ms));
    const double seconds = closeAndMeasure();
    RecordProperty("loudSeconds", std::to_string(seconds));
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 20.0);
}

TEST_F(ClickSpeaksEndToEnd, clickBesideEveryRegion_isSilent) {
    QPoint beside(-1, -1);
    for (int y = 2; y < 671 && beside.x() < 0; y += 7)
        for (int x = 2; x < 990 && beside.x() < 0; x += 7)
            if (!findHitRegion(m_globals.pageRegions, x, y)) beside = QPoint(x, y);
    ASSERT_GE(beside.x(), 0);

    clickClient(beside);
    SpeechVoice* voice = m_globals.devices.speechVoice.get();
    // Anything spoken would have begun well within this time.
    waitWithEvents([&] { return voice->isSpeaking(); }, 1500ms);
    EXPECT_FALSE(voice->isSpeaking());
    EXPECT_EQ(closeAndMeasure(), 0.0);
}

} // namespace
