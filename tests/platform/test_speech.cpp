#include "tests/platform/disk_audio_support.h"
#include "tests/platform/poll_support.h"
#include "tests/platform/speech_test_support.h"

#include "platform/audio.h"
#include "platform/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zorvel;
using namespace std::chrono_literals;

namespace {

using zorvel::testing::espeakOnlyVoice;
using zorvel::testing::RecordingSink;
using zorvel::testing::waitFor;

std::string lowerUtf8(const Text& gbk) {
    std::string s = gbkToUtf8(gbk);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return s;
}

const char* const kLongText =
    "This is a long sentence that the engine needs several seconds to speak aloud, so that there is "
    "plenty of time to stop it while it is still being spoken by the voice.";

} // namespace

TEST(SpeechChineseRule, firstMatchingName_isChosen) {
    const Text zhongwen = utf8ToGbk("中文");
    // A name whose bytes hold "中文" across character boundaries (B0D6 D0CE C4A1): not a match.
    const Text straddling = "\xB0\xD6\xD0\xCE\xC4\xA1";
    ASSERT_NE(Text(straddling).find(zhongwen), Text::npos);

    struct Case {
        std::vector<Text> names;
        int expected;
    };
    const std::vector<Case> cases = {
        {{}, -1},
        {{"English (America)", "German"}, -1},
        {{"English (America)", "Chinese (Mandarin, latin as English)", "Chinese (Cantonese)"}, 1},
        {{"English", "Mandarin CHINESE voice"}, 1},
        {{"English", utf8ToGbk("微软中文女声"), "Chinese"}, 1},
        {{straddling, "English"}, -1},
        {{straddling, "chinese"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstChineseVoice(c.names), c.expected) << (c.names.empty() ? "" : c.names.back());
}

// The player's voice: espeak-ng's voices, then Flite's under names of ours.
TEST(SpeechVoiceList, fliteVoicesFollowEspeakOnesUnderOurNames) {
    RecordingSink sink;
    auto voice = createSpeechVoice(sink);
    ASSERT_TRUE(voiceAvailable(voice.get()));
    const std::vector<Text> names = voice->voiceNames();
    std::vector<Text> espeakNames;
    {
        RecordingSink other;
        voice.reset(); // one voice at a time
        auto espeak = espeakOnlyVoice(other);
        ASSERT_TRUE(voiceAvailable(espeak.get()));
        espeakNames = espeak->voiceNames();
    }
    const std::vector<Text> fliteNames = {
        "English (American), deep male voice", "English (American), female voice",
        "English (Scottish), male voice", "English (American), light male voice"};
    ASSERT_EQ(names.size(), espeakNames.size() + fliteNames.size());
    EXPECT_TRUE(std::equal(espeakNames.begin(), espeakNames.end(), names.begin()));
    EXPECT_TRUE(std::equal(fliteNames.begin(), fliteNames.end(), names.begin() + espeakNames.size()));
    for (const Text& name : fliteNames)
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;

    // The first-Chinese rule still picks espeak's Mandarin voice, and a Flite voice can be picked by name.
    voice = createSpeechVoice(sink);
    ASSERT_TRUE(voiceAvailable(voice.get()));
    EXPECT_EQ(voice->currentVoice(), names[static_cast<std::size_t>(firstChineseVoice(names))]);
    EXPECT_TRUE(voice->selectVoice(fliteNames[1]));
    EXPECT_EQ(voice->currentVoice(), fliteNames[1]);
    voice->speak("Hello");
    EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking(); }));
    EXPECT_EQ(sink.rates(), std::set<int>{16000}) << "Flite speaks at 16 kHz";
}

// Without Flite's libraries the voice runs on espeak-ng alone, and a Chinese voice reads the Latin runs with
// espeak-ng's en-us (all the audio comes at espeak's 22050 Hz).
TEST(SpeechVoiceList, fliteMissing_voiceRunsOnEspeakAlone) {
    RecordingSink sink;
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(createEspeakEngine());
    engines.push_back(createFliteEngine("/nonexistent/flite/"));
    auto voice = createSpeechVoice(sink, std::move(engines));
    ASSERT_TRUE(voiceAvailable(voice.get()));
    const std::vector<Text> names = voice->voiceNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), Text("English (American), deep male voice")), 0);
    EXPECT_TRUE(isChineseVoiceName(voice->currentVoice()));
    voice->speak(utf8ToGbk("我是Tom。How are you?"));
    EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking(); }));
    EXPECT_GT(sink.total(), 0u);
    EXPECT_EQ(sink.rates(), std::set<int>{22050});
}

// The espeak-ng engine alone.
class SpeechEspeak : public ::testing::Test {
  protected:
    void SetUp() override {
        m_voice = espeakOnlyVoice(m_sink);
        ASSERT_TRUE(voiceAvailable(m_voice.get())) << "espeak-ng did not start";
    }

    RecordingSink m_sink;
    std::unique_ptr<SpeechVoice> m_voice;
};

TEST_F(SpeechEspeak, creation_listsVoicesAndChoosesFirstChineseOne) {
    const std::vector<Text> names = m_voice->voiceNames();
    ASSERT_FALSE(names.empty());
    const int chinese = firstChineseVoice(names);
    ASSERT_GE(chinese, 0) << "the Debian espeak-ng-data has Chinese voices";
    EXPECT_EQ(m_voice->currentVoice(), names[static_cast<std::size_t>(chinese)]);
    EXPECT_NE(lowerUtf8(m_voice->currentVoice()).find("chinese"), std::string::npos);
    EXPECT_EQ(m_voice->rate(), 0);
    EXPECT_EQ(m_voice->volume(), 100);
}

TEST_F(SpeechEspeak, selectVoice_knownNameChangesVoice_unknownNameChangesNothing) {
    const std::vector<Text> names = m_voice->voiceNames();
    ASSERT_GE(names.size(), 2u);
    const Text before = m_voice->currentVoice();

    EXPECT_FALSE(m_voice->selectVoice("Microsoft Anna - English (United States)"));
    EXPECT_FALSE(m_voice->selectVoice(""));
    EXPECT_EQ(m_voice->currentVoice(), before);

    const auto other = std::find_if(names.begin(), names.end(), [&](const Text& n) { return n != before; });
    ASSERT_NE(other, names.end());
    EXPECT_TRUE(m_voice->selectVoice(*other));
    EXPECT_EQ(m_voice->currentVoice(), *other);

    // The chosen voice really speaks.
    EXPECT_TRUE(m_voice->speak("Hello"));
    EXPECT_TRUE(waitFor([&] { return !m_voice->isSpeaking(); }));
    EXPECT_GT(m_sink.total(), 0u);
}

TEST_F(SpeechEspeak, rateAndVolume_outsideRangeAreRefusedAndKept) {
    struct Case {
        int value;
        bool accepted;
    };
    const Case rates[] = {{-11, false}, {-10, true}, {-3, true},   {0, true},
                          {10, true},   {11, false}, {1000, false}};
    for (const Case& c : rates) {
        const int before = m_voice->rate();
        EXPECT_EQ(m_voice->setRate(c.value), c.accepted) << c.value;
        EXPECT_EQ(m_voice->rate(), c.accepted ? c.value : before) << c.value;
    }
    const Case volumes[] = {{-1, false}, {0, true}, {50, true}, {100, true}, {101, false}, {200, false}};
    for (const Case& c : volumes) {
        const int before = m_voice->volume();
        EXPECT_EQ(m_voice->setVolume(c.value), c.accepted) << c.value;
        EXPECT_EQ(m_voice->volume(), c.accepted ? c.value : before) << c.value;
    }
}

TEST_F(SpeechEspeak, rate_fasterSpeechGivesFewerSamples) {
    const auto samplesAt = [&](int rate) {
        EXPECT_TRUE(m_voice->setRate(rate));
        const std::size_t before = m_sink.total();
        m_voice->speak("Good morning, how are you today?");
        EXPECT_TRUE(waitFor([&] { return !m_voice->isSpeaking(); }));
        return m_sink.total() - before;
    };
    const std::size_t slow = samplesAt(-10);
    const std::size_t normal = samplesAt(0);
    const std::size_t fast = samplesAt(10);
    EXPECT_GT(slow, normal + normal / 4);
    EXPECT_LT(fast + fast / 4, normal);
    EXPECT_GT(fast, 0u);
}

TEST_F(SpeechEspeak, queuedTexts_areAllSpokenInTurn) {
    m_voice->speak("Apple");
    ASSERT_TRUE(waitFor([&] { return !m_voice->isSpeaking(); }));
    const std::size_t one = m_sink.total();
    ASSERT_GT(one, 0u);
    EXPECT_EQ(m_sink.rate(), 22050);

    m_voice->speak("Apple");
    m_voice->speak("Apple");
    m_voice->speak("Apple");
    EXPECT_TRUE(m_voice->isSpeaking());
    ASSERT_TRUE(waitFor([&] { return !m_voice->isSpeaking(); }));
    // The same text synthesises to about the same length each time.
    const std::size_t three = m_sink.total() - one;
    EXPECT_GT(three, one * 5 / 2);
    EXPECT_LT(three, one * 7 / 2);
}

// A sentence reaches the sink piece by piece as it is synthesised, each piece a few tens of milliseconds
// of audio: the device can start on the first while the rest is still being made.
TEST_F(SpeechEspeak, sentence_reachesTheSinkInShortPieces) {
    m_voice->speak(kLongText);
    ASSERT_TRUE(waitFor([&] { return !m_voice->isSpeaking(); }));
    ASSERT_GT(m_sink.total(), 0u);
    const std::size_t fiftyMilliseconds = static_cast<std::size_t>(m_sink.rate()) / 20;
    EXPECT_LE(m_sink.largestPush(), fiftyMilliseconds);
    EXPECT_GE(m_sink.pushes(), m_sink.total() / fiftyMilliseconds);
}

TEST_F(SpeechEspeak, emptyText_speaksNothing) {
    EXPECT_TRUE(m_voice->speak(""));
    EXPECT_FALSE(m_voice->isSpeaking());
    EXPECT_EQ(m_sink.total(), 0u);
}

TEST(SpeechEspeakStop, stopWhileSpeaking_dropsQueueAndPendingAudioAtOnce) {
    RecordingSink sink(/*holdsSamples=*/true);
    auto voice = createSpeechVoice(sink);
    ASSERT_TRUE(voiceAvailable(voice.get()));
    voice->speak(kLongText);
    voice->speak(kLongText);
    voice->speak(kLongText);
    ASSERT_TRUE(waitFor([&] { return sink.speechPending(); }));

    EXPECT_TRUE(voice->stop());
    EXPECT_FALSE(sink.speechPending());
    ASSERT_TRUE(waitFor([&] { return !voice->isSpeaking(); }, 5s));
    const std::size_t afterStop = sink.total();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sink.total(), afterStop) << "the queued texts must not be spoken after a stop";
    EXPECT_FALSE(sink.speechPending());

    // The voice speaks again after a stop.
    voice->speak("Again");
    EXPECT_TRUE(waitFor([&] { return sink.total() > afterStop; }));
}

// A text of any length, on either engine: synthesis keeps only a short lead over the device (here a sink
// that never plays, so the lead is never used up), the voice list still answers meanwhile, and a stop ends
// the synthesis however much of the text is left.
TEST(SpeechEspeakStop, longText_queuedAudioStaysBoundedAndStopEndsSynthesis) {
    std::string text;
    while (text.size() < 100'000)
        text += std::string(kLongText) + " ";
    const std::function<std::unique_ptr<SpeechVoice>(PcmSink&)> roads[] = {
        espeakOnlyVoice,
        [](PcmSink& sink) { return createSpeechVoice(sink); }, // the Chinese voice hands English to Flite
    };
    for (const auto& makeVoice : roads) {
        RecordingSink sink(/*holdsSamples=*/true);
        auto voice = makeVoice(sink);
        ASSERT_TRUE(voiceAvailable(voice.get()));
        voice->speak(text);
        ASSERT_TRUE(waitFor([&] { return sink.speechQueuedMilliseconds() >= 1000; }));
        // Whatever synthesis could still do in this time, it stays held back.
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(voice->isSpeaking());
        EXPECT_LE(sink.mostHeldMilliseconds(), 5000);
        EXPECT_FALSE(voice->voiceNames().empty()) << "the voice list does not wait for the long text";

        voice->stop();
        EXPECT_FALSE(sink.speechPending());
        ASSERT_TRUE(waitFor([&] { return !voice->isSpeaking(); }, 10s));
        const std::size_t afterStop = sink.total();
        EXPECT_LT(afterStop, static_cast<std::size_t>(sink.rate()) * 10) << "far less than the whole text";
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(sink.total(), afterStop);

        voice->speak("Again");
        EXPECT_TRUE(waitFor([&] { return sink.total() > afterStop; }));
    }
}

TEST(SpeechEspeakStop, destroyWhileSpeaking_endsPromptly) {
    RecordingSink sink(true);
    {
        auto voice = createSpeechVoice(sink);
        ASSERT_TRUE(voiceAvailable(voice.get()));
        for (int i = 0; i < 5; ++i)
            voice->speak(kLongText);
    }
    // A later voice starts the engine again.
    auto again = createSpeechVoice(sink);
    EXPECT_TRUE(voiceAvailable(again.get()));
}

TEST(SpeechEspeakAudio, speakThenStop_leavesNothingPendingOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // plays in real time into nothing, unless a driver is asked for
    auto output = AudioOutput::open();
    if (!output->hasDevice()) GTEST_SKIP() << "no audio device";
    auto voice = createSpeechVoice(*output);
    ASSERT_TRUE(voiceAvailable(voice.get()));
    voice->speak(kLongText);
    ASSERT_TRUE(waitFor([&] { return output->speechPending(); }));
    voice->stop();
    EXPECT_FALSE(output->speechPending());
    EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking(); }, 5s));
    EXPECT_FALSE(output->speechPending());
}

// The device's own view of a stop: once stop has returned, no buffer it fills carries the sentence.
TEST(SpeechEspeakAudio, stop_deviceTakesNoMoreSpeechAndGoesSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto output = AudioOutput::open();
    if (!output->hasDevice()) GTEST_SKIP() << "no audio device";
    auto voice = createSpeechVoice(*output);
    ASSERT_TRUE(voiceAvailable(voice.get()));
    const auto spoken = std::chrono::steady_clock::now();
    voice->speak(kLongText);
    ASSERT_TRUE(waitFor([&] {
        const auto start = output->lastSpeechStart();
        return start && *start >= spoken;
    }));
    const auto queued = output->lastSpeechQueued();
    ASSERT_TRUE(queued.has_value());
    EXPECT_GE(*queued, spoken);

    const auto stopped = std::chrono::steady_clock::now();
    voice->stop();
    const std::uint64_t takenAtStop = output->speechFramesTaken();
    EXPECT_GT(takenAtStop, 0u);
    EXPECT_TRUE(waitFor([&] {
        const auto end = output->lastSpeechEnd();
        return end && *end >= stopped;
    })) << "the device fills a buffer without speech after the stop";
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(output->speechFramesTaken(), takenAtStop);
}

// The whole road: espeak-ng synthesises, the device plays through SDL's disk driver into a file.
TEST(SpeechEspeakAudio, speakGoodMorning_isHeardOnTheDevice) {
    const std::string file =
        std::string(ZORVEL_TEST_BINARY_DIR) + "/speech_e2e_" + std::to_string(getpid()) + ".raw";
    std::remove(file.c_str());
    {
        auto output = zorvel::testing::openDiskAudio(file);
        ASSERT_TRUE(output->hasDevice());
        auto voice = createSpeechVoice(*output);
        ASSERT_TRUE(voiceAvailable(voice.get()));
        voice->speak("Good morning, how are you?");
        EXPECT_TRUE(voice->isSpeaking());
        EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking() && !output->speechPending(); }, 20s));
        // The device writes what it has mixed a buffer or two later.
        std::this_thread::sleep_for(300ms);
    }

    ASSERT_TRUE(std::ifstream(file, std::ios::binary).good());
    const double loudSeconds = zorvel::testing::loudSeconds(file);
    RecordProperty("loudSeconds", std::to_string(loudSeconds));
    EXPECT_GT(loudSeconds, 0.5);
    EXPECT_LT(loudSeconds, 15.0);
    std::remove(file.c_str());
}
