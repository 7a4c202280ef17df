/*
 * Tests AudioOutput in two settings: with SDL pointed at a driver that does not exist, where every
 * call must come back false, zero or empty, and through the AudioDevice fixture on SDL's dummy
 * driver, which takes audio in real time without a sound card. The MP3 tests use a file from the
 * built demo content found by someMp3, and skip or end early when there is none. Timing checks
 * poll with waitFor, so a slow machine only makes them wait longer rather than fail.
 */
#include "tests/platform/poll_support.h"

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace zorvel;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using zorvel::testing::waitFor;

std::vector<std::int16_t> tone(double seconds, int rate) {
    // The sample count truncates: 0.05 s at 22050 Hz gives 1102 samples of a 440 Hz sine with an
    // amplitude of 8000.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    return samples;
}

// An MP3 of the demo content when the build has produced one.
fs::path someMp3() {
    const fs::path folder = fs::path(ZORVEL_TEST_RUN_DIR) / "sound";
    // ok.mp3 is taken when present; otherwise the first .mp3 in sorted order, so each run picks
    // the same file.
    if (fs::exists(folder / "ok.mp3")) return folder / "ok.mp3";
    std::error_code error;
    std::vector<fs::path> found;
    // The error_code form makes a missing folder give an empty path instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".mp3") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found.empty() ? fs::path() : found.front();
}

// Points SDL at another audio driver for the next AudioOutput::open and restores the old one afterwards.
class DriverOverride {
  public:
    explicit DriverOverride(const char* driver) {
        // An empty m_old means the variable was not set, and the destructor then removes it.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride() {
        if (m_old.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
    }

  private:
    std::string m_old;
};

} // namespace

TEST(AudioNoDevice, everyOperation_isSilentAndHarmless) {
    std::unique_ptr<AudioOutput> output;
    {
        // The override ends before the checks, so only open() sees the unknown driver.
        DriverOverride driver("no-such-driver");
        output = AudioOutput::open();
    }
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->hasDevice());

    // someMp3 can be empty, in which case a path that cannot exist is used, so the call is still
    // made.
    output->playMp3(someMp3().empty() ? fs::path("/nonexistent/x.mp3") : someMp3());
    EXPECT_FALSE(output->mp3Playing());
    output->stopMp3();
    EXPECT_FALSE(output->mediaOpen(someMp3()));
    EXPECT_FALSE(output->mediaIsOpen());
    EXPECT_FALSE(output->mediaPlay(0));
    EXPECT_FALSE(output->mediaStop());
    output->mediaClose();

    const auto samples = tone(1.0, 22050);
    // With no device, speech is dropped: nothing is pending afterwards and nothing is counted as
    // queued.
    output->pushSpeech(samples, 22050);
    EXPECT_FALSE(output->speechPending());
    EXPECT_EQ(output->speechQueuedMilliseconds(), 0);
    output->flushSpeech();
}

TEST(AudioNoDevice, latencyProbes_stayEmpty) {
    DriverOverride driver("no-such-driver");
    auto output = AudioOutput::open();
    output->pushSpeech(tone(0.2, 22050), 22050);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(output->lastSpeechQueued().has_value());
    EXPECT_FALSE(output->lastSpeechStart().has_value());
    EXPECT_FALSE(output->lastSpeechEnd().has_value());
    EXPECT_EQ(output->speechFramesTaken(), 0u);
    EXPECT_EQ(output->deviceBufferFrames(), 0);
}

TEST(AudioNoDevice, aDeviceOpensAgainAfterwards) {
    {
        DriverOverride driver("no-such-driver");
        // The failed open must leave SDL able to open a device again, which the dummy driver then
        // proves.
        EXPECT_FALSE(AudioOutput::open()->hasDevice());
    }
    DriverOverride driver("dummy");
    EXPECT_TRUE(AudioOutput::open()->hasDevice());
}

class AudioDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment, so a real card can
        // still be tested on purpose.
        setenv("SDL_AUDIODRIVER", "dummy", 0); // never a real sound card unless one is asked for
        m_output = AudioOutput::open();
        if (!m_output->hasDevice()) GTEST_SKIP() << "no audio device (run with SDL_AUDIODRIVER=dummy)";
    }
    std::unique_ptr<AudioOutput> m_output;
};

TEST_F(AudioDevice, missingMp3_playsNothingAndStopsTheOnePlaying) {
    m_output->playMp3("/nonexistent/folder/翻书声.mp3");
    EXPECT_FALSE(m_output->mp3Playing());

    const fs::path mp3 = someMp3();
    if (mp3.empty()) return;
    m_output->playMp3(mp3);
    EXPECT_TRUE(m_output->mp3Playing());
    // A failed playMp3 still stops the MP3 that was playing.
    m_output->playMp3("/nonexistent/folder/翻书声.mp3");
    EXPECT_FALSE(m_output->mp3Playing());
}

TEST_F(AudioDevice, mediaControl_withNothingOpen_doesNothing) {
    EXPECT_FALSE(m_output->mediaIsOpen());
    EXPECT_FALSE(m_output->mediaPlay(0));
    EXPECT_FALSE(m_output->mediaPlay(1500));
    EXPECT_FALSE(m_output->mediaPlayFromCurrent());
    EXPECT_FALSE(m_output->mediaPlaying());
    EXPECT_FALSE(m_output->mediaStop());
    m_output->mediaClose();
    EXPECT_FALSE(m_output->mediaOpen("/nonexistent/word.mp3"));
    EXPECT_FALSE(m_output->mediaIsOpen());
    EXPECT_FALSE(m_output->mediaPlay(0));

    // A file that is not audio does not open either.
    const fs::path junk = fs::path(ZORVEL_TEST_BINARY_DIR) / "audio_junk.mp3";
    {
        std::FILE* f = std::fopen(junk.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Plain text under an .mp3 name, which must be refused by both the media control and
        // playMp3.
        std::fputs("this is no sound at all", f);
        std::fclose(f);
    }
    EXPECT_FALSE(m_output->mediaOpen(junk));
    EXPECT_FALSE(m_output->mediaIsOpen());
    m_output->playMp3(junk);
    EXPECT_FALSE(m_output->mp3Playing());
    fs::remove(junk);
}

// Each "playing" check follows the call that starts the sound at once, so that a short file has not
// ended yet even on a slow machine.
TEST_F(AudioDevice, mp3AndMediaControl_playAtTheSameTime) {
    const fs::path mp3 = someMp3();
    if (mp3.empty()) GTEST_SKIP() << "no MP3 under " << ZORVEL_TEST_RUN_DIR << "/sound";
    ASSERT_TRUE(m_output->mediaOpen(mp3));
    EXPECT_TRUE(m_output->mediaIsOpen());
    EXPECT_FALSE(m_output->mediaPlaying());

    EXPECT_TRUE(m_output->mediaPlay(0));
    m_output->playMp3(mp3);
    EXPECT_TRUE(m_output->mp3Playing());
    EXPECT_TRUE(m_output->mediaPlaying()) << "starting an MP3 leaves the media control playing";
    EXPECT_TRUE(m_output->mediaStop());
    EXPECT_TRUE(m_output->mp3Playing()) << "stopping the media control leaves the MP3 playing";
    EXPECT_FALSE(m_output->mediaPlaying());
    m_output->stopMp3();
    EXPECT_FALSE(m_output->mp3Playing());

    EXPECT_TRUE(m_output->mediaPlay(50));
    EXPECT_TRUE(m_output->mediaPlaying());

    // 10,000,000 ms lies past the end of any demo MP3; the call still succeeds but leaves nothing
    // to play.
    EXPECT_TRUE(m_output->mediaPlay(10'000'000)) << "past the end: nothing left to play";
    EXPECT_FALSE(m_output->mediaPlaying());
    EXPECT_TRUE(m_output->mediaPlayFromCurrent());
    EXPECT_FALSE(m_output->mediaPlaying()) << "at the end, playing on plays nothing";

    EXPECT_TRUE(m_output->mediaStop());
    EXPECT_TRUE(m_output->mediaIsOpen());
    EXPECT_TRUE(m_output->mediaPlayFromCurrent()) << "a stop rewinds: playing on starts at the beginning";
    EXPECT_TRUE(m_output->mediaPlaying());
    m_output->mediaClose();
    EXPECT_FALSE(m_output->mediaIsOpen());
    EXPECT_FALSE(m_output->mediaPlaying());
    EXPECT_FALSE(m_output->mediaStop());
}

TEST_F(AudioDevice, speech_playsOutThenIsNoLongerPending) {
    m_output->pushSpeech(tone(0.3, 22050), 22050);
    // Two rates in a row; both have to play out before nothing is pending.
    m_output->pushSpeech(tone(0.2, 16000), 16000); // another rate converts as well
    EXPECT_TRUE(m_output->speechPending());
    EXPECT_TRUE(waitFor([&] { return !m_output->speechPending(); }));
}

TEST_F(AudioDevice, flushSpeech_dropsEverythingAtOnce) {
    for (int i = 0; i < 30; ++i)
        m_output->pushSpeech(tone(1.0, 22050), 22050);
    EXPECT_TRUE(m_output->speechPending());
    // What a speech engine paces itself by: the device takes it in real time, a few buffers so far.
    EXPECT_LE(m_output->speechQueuedMilliseconds(), 30'000);
    EXPECT_GT(m_output->speechQueuedMilliseconds(), 20'000);
    m_output->flushSpeech();
    EXPECT_FALSE(m_output->speechPending());
    EXPECT_EQ(m_output->speechQueuedMilliseconds(), 0);
}

TEST_F(AudioDevice, speechFromAnotherThread_whileTheWindowThreadControlsMusic) {
    // Pushes and flushes race with the MP3 calls below on the same output; the test passes when
    // nothing crashes or deadlocks and a final flush leaves nothing pending.
    std::thread producer([&] {
        for (int i = 0; i < 50; ++i) {
            m_output->pushSpeech(tone(0.05, 22050), 22050);
            if (i % 10 == 0) m_output->flushSpeech();
        }
    });
    for (int i = 0; i < 50; ++i) {
        m_output->playMp3("/nonexistent.mp3");
        m_output->stopMp3();
        (void)m_output->speechPending();
    }
    producer.join();
    m_output->flushSpeech();
    EXPECT_FALSE(m_output->speechPending());
}

// A sentence waits at most one device buffer to be taken, and sounds on at most one buffer after a stop.
TEST_F(AudioDevice, deviceBuffer_isAtMost1024Frames) {
    // Polled rather than read once, since the size may still read 0 just after open.
    EXPECT_TRUE(waitFor([&] { return m_output->deviceBufferFrames() > 0; }));
    EXPECT_LE(m_output->deviceBufferFrames(), 1024);
    EXPECT_EQ(AudioOutput::kRequestedBufferFrames, 1024);
}

bool atOrAfter(const std::optional<AudioOutput::Clock::time_point>& at, AudioOutput::Clock::time_point than) {
    // A probe that has not fired yet never counts as at or after.
    return at && *at >= than;
}

// The probes follow a sentence through the device: queued, taken, and after a flush no more taken; a
// sentence pushed right after a flush counts as a new start even though no silent buffer came between.
TEST_F(AudioDevice, speechProbes_followQueueTakeAndFlush) {
    const auto pushed = AudioOutput::Clock::now();
    m_output->pushSpeech(tone(2.0, 22050), 22050);
    ASSERT_TRUE(atOrAfter(m_output->lastSpeechQueued(), pushed)) << "queued as the push returns";
    ASSERT_TRUE(waitFor([&] { return atOrAfter(m_output->lastSpeechStart(), pushed); }));
    // Queueing happens no later than the device starting to take the sentence.
    EXPECT_LE(*m_output->lastSpeechQueued(), *m_output->lastSpeechStart());
    ASSERT_TRUE(waitFor([&] { return m_output->speechFramesTaken() > 0; }));

    const auto firstStart = *m_output->lastSpeechStart();
    const auto flushed = AudioOutput::Clock::now();
    m_output->flushSpeech();
    m_output->pushSpeech(tone(2.0, 22050), 22050);
    EXPECT_TRUE(waitFor([&] {
        const auto start = m_output->lastSpeechStart();
        // The start must be later than the first one and no earlier than the flush, so a start
        // left over from the first sentence cannot pass.
        return start && *start > firstStart && *start >= flushed;
    })) << "the sentence after the flush is a new start";

    const auto stopped = AudioOutput::Clock::now();
    m_output->flushSpeech();
    const std::uint64_t takenAtFlush = m_output->speechFramesTaken();
    EXPECT_TRUE(waitFor([&] { return atOrAfter(m_output->lastSpeechEnd(), stopped); }));
    // Gives the device 200 ms in which it would have taken more frames if the flush had not
    // stopped it.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(m_output->speechFramesTaken(), takenAtFlush) << "nothing is taken after a flush";
    EXPECT_FALSE(m_output->speechPending());
}
