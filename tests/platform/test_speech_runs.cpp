#include "tests/platform/poll_support.h"
#include "tests/platform/speech_test_support.h"

#include "platform/fakes/speech_engine_fake.h"
#include "platform/speech_engine.h"
#include "platform/speech_runs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zorvel;

namespace {

using zorvel::testing::RecordingSink;
using zorvel::testing::waitFor;

// A run as expected: its text owned, where a SpeechRun points into the text it was split from.
struct ExpectedRun {
    bool latin = false;
    Text text;
};

ExpectedRun latin(const char* utf8) {
    return {true, utf8ToGbk(utf8)};
}

ExpectedRun chinese(const char* utf8) {
    return {false, utf8ToGbk(utf8)};
}

template <class Run> std::string describe(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& run : runs)
        out += (run.latin ? "[L:" : "[C:") + gbkToUtf8(run.text) + "]";
    return out;
}

} // namespace

TEST(SpeechRuns, split_latinAndChineseRuns) {
    struct Case {
        Text text;
        std::vector<ExpectedRun> runs;
    };
    const std::vector<Case> cases = {
        {"Unit 1  Hello, friends!", {latin("Unit 1  Hello, friends!")}},
        {utf8ToGbk("我是Tom。"), {chinese("我是"), latin("Tom。")}},
        {utf8ToGbk("It’s red."), {latin("It’s red.")}},
        {"Mr Smith has 2 TVs.", {latin("Mr Smith has 2 TVs.")}},
        // Full-width punctuation between Latin words stays in the Latin run.
        {utf8ToGbk("Hello，Tom！How are you？"), {latin("Hello，Tom！How are you？")}},
        {"", {}},
        {"   ", {}},
        {utf8ToGbk("，。！"), {}},
        // Blanks and punctuation go with the run they follow; those in front with the first run.
        {utf8ToGbk("你好, Tom! 再见。"), {chinese("你好, "), latin("Tom! "), chinese("再见。")}},
        {utf8ToGbk("“Hi,” 他说。"), {latin("“Hi,” "), chinese("他说。")}},
        // Digits among Chinese are read in Chinese; with letters they are English.
        {utf8ToGbk("我有2个苹果。"), {chinese("我有2个苹果。")}},
        {utf8ToGbk("第1课 Unit 1"), {chinese("第1课 "), latin("Unit 1")}},
        {"2008", {latin("2008")}},
        {utf8ToGbk("Ｔｏｍ是学生"), {latin("Ｔｏｍ"), chinese("是学生")}},
        // GBK garbage: a lone lead byte at the end and a 0xFF byte are punctuation, not Chinese.
        {"abc\xFF", {latin("abc\xFF")}},
        {"\x81", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(splitSpeechRuns(c.text)), describe(c.runs)) << gbkToUtf8(c.text);
    // The runs cover the text from the first letter on, byte for byte.
    const Text mixed = utf8ToGbk("  你好, Tom! 再见。");
    std::string joined;
    for (const SpeechRun& run : splitSpeechRuns(mixed))
        joined += run.text;
    EXPECT_EQ(joined, mixed);
}

TEST(SpeechRuns, plainEnglish_typographicAndFullWidthFormsBecomeAscii) {
    struct Case {
        const char* utf8;
        const char* plain;
    };
    const Case cases[] = {
        {"It’s red.", "It's red."},
        {"“Hi,” he said…", "\"Hi,\" he said..."},
        {"Hello，Tom！", "Hello, Tom! "},
        {"Ｔｏｍ。", "Tom. "},
        {"red、blue", "red, blue"},
        {"A—B", "A - B"},
        {"Tom是", "Tom "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plainEnglishText(c.utf8), c.plain) << c.utf8;
        // What comes out is known to be plain, so an English voice does not convert it a second time.
        EXPECT_TRUE(isPlainEnglish(c.plain)) << c.plain;
        EXPECT_FALSE(isPlainEnglish(c.utf8)) << c.utf8;
    }
    // A NUL byte is not plain: it becomes a blank.
    const std::string_view withNul("a\0b", 3);
    EXPECT_FALSE(isPlainEnglish(withNul));
    EXPECT_EQ(plainEnglishText(withNul), "a b");
}

namespace {

using Call = FakeEngineLog::Call;

const EngineVoice kMandarin{"Chinese (Mandarin, latin as English)", "sit/cmn"};
const EngineVoice kEnUs{"English (America)", "gmw/en-US"};
const EngineVoice kRms{"English (American), deep male voice", "cmu_us_rms"};
const EngineVoice kSlt{"English (American), female voice", "cmu_us_slt"};

// A voice over a fake espeak-ng and a fake Flite; speaks the text with the named voice and returns the
// engine calls it made.
struct EngineChoice {
    const char* what;
    std::vector<EngineVoice> fliteVoices; // empty: Flite is missing
    Text voice;                           // the voice picked; empty: the one chosen at creation
    const char* utf8;
    std::vector<Call> calls;
};

std::vector<Call> speakWithFakes(const EngineChoice& c) {
    auto log = std::make_shared<FakeEngineLog>();
    RecordingSink sink;
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(std::make_unique<FakeSpeechEngine>(
        log, "espeak-ng", std::vector<EngineVoice>{{"Afrikaans", "gmw/af"}, kMandarin, kEnUs}, 22050));
    engines.push_back(
        std::make_unique<FakeSpeechEngine>(log, "flite", c.fliteVoices, 16000, !c.fliteVoices.empty()));
    auto voice = createSpeechVoice(sink, std::move(engines));
    if (!voice) return {};
    if (!c.voice.empty()) {
        EXPECT_TRUE(voice->selectVoice(c.voice)) << c.what;
    }
    voice->speak(utf8ToGbk(c.utf8));
    EXPECT_TRUE(waitFor([&] { return !voice->isSpeaking(); })) << c.what;
    return log->calls();
}

std::string describe(const std::vector<Call>& calls) {
    std::string out;
    for (const Call& call : calls)
        out += "[" + call.engine + " " + call.voiceId + " \"" + call.utf8 + "\"" +
               (call.lastRun ? " last" : "") + "]";
    return out;
}

} // namespace

TEST(SpeechEngineChoice, eachRunGoesToTheEngineOfItsVoice) {
    const std::vector<EngineChoice> cases = {
        {"Chinese voice: Latin runs to Flite's RMS voice, Chinese runs to the Chinese voice",
         {kSlt, kRms},
         {},
         "我是Tom。你好",
         {{"espeak-ng", "sit/cmn", "我是", false},
          {"flite", "cmu_us_rms", "Tom. ", false},
          {"espeak-ng", "sit/cmn", "你好", true}}},
        {"Chinese voice, Flite missing: Latin runs to espeak-ng en-us",
         {},
         {},
         "我是Tom。",
         {{"espeak-ng", "sit/cmn", "我是", false}, {"espeak-ng", "gmw/en-US", "Tom. ", true}}},
        {"Chinese voice, Flite without its RMS voice: espeak-ng en-us",
         {kSlt},
         {},
         "我是Tom。",
         {{"espeak-ng", "sit/cmn", "我是", false}, {"espeak-ng", "gmw/en-US", "Tom. ", true}}},
        {"Chinese voice, English text: one run",
         {kRms},
         {},
         "Unit 1  Hello, friends!",
         {{"flite", "cmu_us_rms", "Unit 1  Hello, friends!", true}}},
        {"Chinese voice, Chinese text: one run",
         {kRms},
         {},
         "你好。",
         {{"espeak-ng", "sit/cmn", "你好。", true}}},
        {"Chinese voice, blanks only: nothing", {kRms}, {}, "   ", {}},
        {"English voice: the whole text, unsplit",
         {kRms},
         kEnUs.name,
         "我是Tom。",
         {{"espeak-ng", "gmw/en-US", "我是Tom。", true}}},
        {"Flite voice picked: the whole text to it",
         {kSlt, kRms},
         kSlt.name,
         "It’s red.",
         {{"flite", "cmu_us_slt", "It’s red.", true}}},
    };
    for (const EngineChoice& c : cases)
        EXPECT_EQ(describe(speakWithFakes(c)), describe(c.calls)) << c.what;
}

TEST(SpeechEngineChoice, voiceList_enginesInOrder_firstChineseChosen_noEngineNoVoice) {
    auto log = std::make_shared<FakeEngineLog>();
    RecordingSink sink;
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(
        std::make_unique<FakeSpeechEngine>(log, "espeak-ng", std::vector{kEnUs, kMandarin}, 22050));
    engines.push_back(std::make_unique<FakeSpeechEngine>(log, "flite", std::vector{kRms, kSlt}, 16000));
    auto voice = createSpeechVoice(sink, std::move(engines));
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->voiceNames(), (std::vector<Text>{kEnUs.name, kMandarin.name, kRms.name, kSlt.name}));
    EXPECT_EQ(voice->currentVoice(), kMandarin.name);

    // Without a Chinese voice the first engine's first voice stays; without any engine there is no voice.
    std::vector<std::unique_ptr<SpeechEngine>> english;
    english.push_back(std::make_unique<FakeSpeechEngine>(log, "flite", std::vector{kRms, kSlt}, 16000));
    voice = createSpeechVoice(sink, std::move(english));
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->currentVoice(), kRms.name);

    std::vector<std::unique_ptr<SpeechEngine>> missing;
    missing.push_back(std::make_unique<FakeSpeechEngine>(log, "flite", std::vector{kRms}, 16000, false));
    EXPECT_EQ(createSpeechVoice(sink, std::move(missing)), nullptr);
}

// A stop in the middle of a run ends the whole utterance: no later run is synthesised.
TEST(SpeechEngineChoice, stopDuringARun_noLaterRunIsSpoken) {
    auto log = std::make_shared<FakeEngineLog>();
    RecordingSink sink(/*holdsSamples=*/true); // never plays: the first run fills the lead and waits
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(std::make_unique<FakeSpeechEngine>(log, "espeak-ng", std::vector{kMandarin}, 22050));
    engines.push_back(std::make_unique<FakeSpeechEngine>(log, "flite", std::vector{kRms}, 16000));
    auto voice = createSpeechVoice(sink, std::move(engines));
    ASSERT_NE(voice, nullptr);
    // 64 samples a byte at 16 kHz: a Latin run of 1000 bytes is 4 s, beyond the lead.
    voice->speak(utf8ToGbk("你好" + std::string(1000, 'a') + "再见"));
    ASSERT_TRUE(waitFor([&] { return log->calls().size() == 2 && sink.speechQueuedMilliseconds() > 1000; }));
    voice->stop();
    ASSERT_TRUE(waitFor([&] { return !voice->isSpeaking(); }));
    ASSERT_EQ(log->calls().size(), 2u);
    EXPECT_EQ(log->calls()[1].engine, "flite");
}
