// Flite's voices and the runs of a Chinese voice, heard where the program's sound ends up: the audio
// device on SDL's disk driver, captured to a file (44100 Hz stereo, in real time).

#include "tests/platform/disk_audio_support.h"
#include "tests/platform/poll_support.h"
#include "tests/platform/speech_test_support.h"

#include "platform/audio.h"
#include "platform/speech.h"
#include "platform/speech_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

using namespace zorvel;
using namespace std::chrono_literals;

namespace {

using zorvel::testing::espeakOnlyVoice;
using zorvel::testing::fliteOnlyVoice;
using zorvel::testing::RecordingSink;
using zorvel::testing::waitFor;

constexpr const char* kSentence = "Touch your nose and look at the red kite.";

std::string captureFile(const char* name) {
    return std::string(ZORVEL_TEST_BINARY_DIR) + "/speech_" + name + "_" + std::to_string(getpid()) + ".raw";
}

// Speaks text with a Flite-only voice at the given rate and volume into the disk driver; the capture
// file is left for the caller (removed by the test).
void speakToDisk(const std::string& file, const char* text, int rate, int volume,
                 std::uint64_t* framesTaken) {
    std::remove(file.c_str());
    auto output = zorvel::testing::openDiskAudio(file);
    ASSERT_TRUE(output->hasDevice());
    auto voice = fliteOnlyVoice(*output);
    ASSERT_TRUE(voiceAvailable(voice.get())) << "Flite's libraries (flite1-dev) are installed for the build";
    ASSERT_TRUE(voice->setRate(rate));
    ASSERT_TRUE(voice->setVolume(volume));
    voice->speak(text);
    EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking(); }, 30s));
    // The device writes what it has mixed a buffer or two later.
    std::this_thread::sleep_for(300ms);
    *framesTaken = output->speechFramesTaken();
}

} // namespace

// The sentence comes out at the device's 44100 Hz with the length Flite made it at its own 16 kHz.
TEST(SpeechFliteAudio, sentence_isHeardAtTheDeviceRateForItsLength) {
    RecordingSink sink;
    {
        auto voice = fliteOnlyVoice(sink);
        ASSERT_TRUE(voiceAvailable(voice.get()));
        voice->speak(kSentence);
        ASSERT_TRUE(waitFor([&] { return !voice->isSpeaking(); }));
    }
    ASSERT_EQ(sink.rate(), 16000);
    const double made = sink.voicedSeconds();
    ASSERT_GT(made, 1.0);

    const std::string file = captureFile("flite_rate");
    std::uint64_t taken = 0;
    speakToDisk(file, kSentence, 0, 100, &taken);
    const double heard = zorvel::testing::loudSpanSeconds(file);
    RecordProperty("madeSeconds", std::to_string(made));
    RecordProperty("heardSeconds", std::to_string(heard));
    EXPECT_NEAR(heard, made, 0.1 * made);
    EXPECT_NEAR(static_cast<double>(taken) / 44100.0, static_cast<double>(sink.total()) / 16000.0, 0.05);
    std::remove(file.c_str());
}

TEST(SpeechFliteAudio, volumeZero_isSilentThoughTheSentencePlays) {
    const std::string file = captureFile("flite_silent");
    std::uint64_t taken = 0;
    speakToDisk(file, kSentence, 0, 0, &taken);
    EXPECT_GT(taken, 44100u) << "the sentence went through the device";
    EXPECT_EQ(zorvel::testing::loudSeconds(file), 0.0);
    std::remove(file.c_str());
}

TEST(SpeechFliteAudio, fastestRate_isShorterThanSlowest) {
    const std::string file = captureFile("flite_speed");
    std::uint64_t taken = 0;
    speakToDisk(file, kSentence, -10, 100, &taken);
    const double slow = zorvel::testing::loudSpanSeconds(file);
    speakToDisk(file, kSentence, 10, 100, &taken);
    const double fast = zorvel::testing::loudSpanSeconds(file);
    RecordProperty("slowSeconds", std::to_string(slow));
    RecordProperty("fastSeconds", std::to_string(fast));
    EXPECT_GT(fast, 0.2);
    EXPECT_LT(fast * 2, slow);
    std::remove(file.c_str());
}

// The same rate means the same speed on both engines: a paragraph spoken by espeak-ng en-us and by Flite's
// voice lasts about as long.
TEST(SpeechRate, sameRate_aboutTheSameLengthOnBothEngines) {
    const char* paragraph =
        "Good morning, boys and girls. This is my classroom, and that is my teacher's desk. "
        "Can you see the red kite in the tree? Mr Smith has two dogs and a little white cat.";
    const auto lengthAt = [&](const std::function<std::unique_ptr<SpeechVoice>(PcmSink&)>& makeVoice,
                              const char* voiceName, int rate) {
        RecordingSink sink;
        auto voice = makeVoice(sink);
        EXPECT_TRUE(voiceAvailable(voice.get()));
        if (!voice) return 0.0;
        EXPECT_TRUE(voice->selectVoice(voiceName));
        voice->setRate(rate);
        voice->speak(paragraph);
        EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking(); }));
        return sink.voicedSeconds();
    };
    for (int rate : {-5, 0, 5}) {
        const double espeak = lengthAt(espeakOnlyVoice, "English (America)", rate);
        const double flite = lengthAt(fliteOnlyVoice, "English (American), deep male voice", rate);
        EXPECT_GT(espeak, 2.0) << rate;
        EXPECT_NEAR(flite / espeak, 1.0, 0.25)
            << "rate " << rate << ": espeak " << espeak << " s, flite " << flite;
    }
}

// A Chinese voice's utterance is one stream: a stop while the English run plays silences the device within a
// buffer, and nothing of the utterance comes after it.
TEST(SpeechMixedAudio, stopInTheSecondRun_deviceFallsSilent) {
    const std::string file = captureFile("mixed_stop");
    std::remove(file.c_str());
    std::uintmax_t bytesAtStop = 0;
    double chineseSeconds = 0;
    {
        auto output = zorvel::testing::openDiskAudio(file);
        ASSERT_TRUE(output->hasDevice());
        auto voice = createSpeechVoice(*output);
        ASSERT_TRUE(voiceAvailable(voice.get()));
        ASSERT_TRUE(isChineseVoiceName(voice->currentVoice()));
        const Text chinese = utf8ToGbk("你好。");
        voice->speak(chinese);
        ASSERT_TRUE(waitFor([&] { return !voice->isSpeaking(); }));
        const std::uint64_t chineseFrames = output->speechFramesTaken();
        chineseSeconds = static_cast<double>(chineseFrames) / 44100.0;

        voice->speak(chinese + "Good morning, boys and girls. This is my classroom, and that is my teacher's "
                               "desk. Can you see the red kite in the tree?");
        // Half a second into the English run.
        ASSERT_TRUE(waitFor([&] { return output->speechFramesTaken() > 2 * chineseFrames + 22050; }, 30s));
        const auto stopped = AudioOutput::Clock::now();
        voice->stop();
        bytesAtStop = std::filesystem::file_size(file);
        const std::uint64_t takenAtStop = output->speechFramesTaken();
        EXPECT_TRUE(waitFor([&] {
            const auto end = output->lastSpeechEnd();
            return end && *end >= stopped;
        }));
        EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking(); }));
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(output->speechFramesTaken(), takenAtStop) << "nothing of the utterance after the stop";
    }
    const std::vector<std::int16_t> left = zorvel::testing::leftSamples(file);
    // The file may lag the device by a buffer of stdio; one device buffer is 1024 frames.
    const std::size_t silentFrom = static_cast<std::size_t>(bytesAtStop / 4) + 4 * 1024;
    ASSERT_GT(left.size(), silentFrom);
    EXPECT_EQ(std::count_if(left.begin() + static_cast<std::ptrdiff_t>(silentFrom), left.end(),
                            zorvel::testing::isLoud),
              0);
    EXPECT_GT(zorvel::testing::loudSeconds(file), chineseSeconds)
        << "the English run was heard before the stop";
    std::remove(file.c_str());
}
