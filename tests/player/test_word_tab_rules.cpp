// The word tab's rules: the unit buttons, the Enter key, and the dictation's answer check over the
// items the unit button drew.

#include "practice_test_support.h"

#include "player/choice_test/choice_rules.h"
#include "player/drills/drill_rules.h"
#include "player/settings.h"
#include "player/window/player_form.h"
#include "player/word_tab/word_tab_rules.h"

#include <algorithm>
#include <set>

using namespace zorvel;
using namespace zorvel::testing;
namespace p = zorvel::practice;
namespace c = zorvel::practice::controls;
using p::StepKind;

namespace {

// Three words of unit 2 with recordings, and one row written by the authoring tool (no times).
const PageRegionList& words() {
    // Static, so the returned reference stays valid; the fields are id, English, Chinese, start,
    // duration and unit, as the sound expectations below read them.
    static const PageRegionList items{
        regionRow("11", "cat", "猫", "62500", "3250", "2"),
        regionRow("12", "red dog", "红狗", "65750", "1500", "2"),
        regionRow("13", "sun", "太阳", "0", "0", "0"),
    };
    return items;
}

p::Steps soundOf(const char* unit, int startMs, int durationMs) {
    return {p::mediaOpen(utf8ToGbk("\\sound\\单词\\") + unit + ".mp3"), p::mediaPlayFrom(startMs),
            p::processedWait(durationMs), p::mediaStop()};
}

// Enter in the entry, carried out to its end with the state taken afresh at every batch.
void enter(Learner& learner, const PageRegionList& items, std::string_view entry) {
    // runFeedback carries out the first batch, then asks the callback for the next stage's batch.
    // Reading the learner's fields again inside the callback lets a nested Enter change which word
    // the rest of the check goes on from.
    p::runFeedback(
        checkWordAnswer({items, learner.currentWordItem, learner.wrongAnswerCount}, entry),
        [&](const p::Step& step) { learner.carryOut(step); },
        [&](WordStage stage) {
            return resumeWordCheck(stage, {items, learner.currentWordItem, learner.wrongAnswerCount});
        });
}

TEST(WordUnits, sixButtons_inOrder_captionAndTheSameDrillForEveryUnit) {
    const auto buttons = unitButtons();
    ASSERT_EQ(buttons.size(), 6u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string unit = std::to_string(i + 1);
        EXPECT_EQ(buttons[i].unit, unit);
        EXPECT_EQ(buttons[i].word.view(), "图形按钮_单元_单词_" + unit);
        // Every unit gives the same step list except for the unit number used in the first two
        // steps.
        EXPECT_EQ(wordUnitSteps(unit),
                  (p::Steps{p::setTestUnit(unit),
                            p::setCaption(c::标签_第几单元提示, utf8ToGbk("现在正测试第 " + unit + " 单元")),
                            p::stopAndCloseMedia(), p::setEnabled(c::编辑框_单词英文, true),
                            p::focus(c::编辑框_单词英文), p::setEnabled(c::按钮_单词测试_判断, true),
                            p::routine(StepKind::LoadPageRegions), p::routine(StepKind::BuildDrill),
                            p::routine(StepKind::StartWordDictation)}));
    }
    // Units 1 and 6 differ in nothing but the unit: the drill comes from the page shown.
    p::Steps one = wordUnitSteps("1"), six = wordUnitSteps("6");
    // With the first two steps dropped, setTestUnit and the unit caption, the lists for units 1
    // and 6 are equal.
    EXPECT_EQ(p::Steps(one.begin() + 2, one.end()), p::Steps(six.begin() + 2, six.end()));
    EXPECT_EQ(testUnitCaption("3"), utf8ToGbk("现在正测试第 3 单元"));
}

TEST(WordUnits, onlyEnterRunsTheCheck) {
    // 13 is the only code accepted; -13 and 13 + 256 show that the whole value is compared, not
    // its magnitude or its low byte.
    EXPECT_TRUE(isDictationCheckKey(13));
    for (int key : {10, 32, 0, 27, 9, 113, -13, 13 + 256})
        EXPECT_FALSE(isDictationCheckKey(key)) << key;
}

TEST(WordEntry, blanksTrimmedAtBothEnds_byWholeCharacters) {
    // blank is the two-byte sequence the trim treats as one blank; the trim steps over whole
    // two-byte characters, so the last cases test pairs of A1 bytes that do not form a blank.
    const Text blank = "\xA1\xA1";
    struct Case {
        Text entry;
        Text trimmed;
    };
    const Case cases[] = {
        {"cat", "cat"},
        {"  cat  ", "cat"},
        {blank + " cat" + blank + blank, "cat"},
        {" red  dog ", "red  dog"},
        {"   ", ""},
        {blank, ""},
        {"\tcat", "\tcat"},                     // only blanks are trimmed
        {"\xB0\xA1" + blank, "\xB0\xA1"},       // a character ending in A1 before a blank
        {"cat\xB0\xA1\xA1", "cat\xB0\xA1\xA1"}, // A1 A1 across two characters is not a blank
        {"cat\xA1", "cat\xA1"},                 // a lone lead byte at the end stays
    };
    // The entry is printed as UTF-8 on failure so that it can be read.
    for (const Case& cs : cases)
        EXPECT_EQ(trimDictationEntry(cs.entry), cs.trimmed) << gbkToUtf8(cs.entry);
}

TEST(WordSound, itemsOwnUnitRecording_fromStartForItsDuration_noneWithoutRecording) {
    EXPECT_EQ(wordSoundPath("4"), utf8ToGbk("\\sound\\单词\\4.mp3"));
    EXPECT_EQ(wordSoundSteps(words()[0]), soundOf("2", 62500, 3250));
    // A duration that is zero, negative, empty or not a number gives no sound steps at all, rather
    // than a play of length zero.
    for (const char* duration : {"0", "-3000", "", "x"}) {
        PageRegion item = words()[0];
        item.durationMs = duration;
        EXPECT_TRUE(wordSoundSteps(item).empty()) << duration;
    }
}

TEST(WordStart, dictationStartsOnTheFirstDrawnItem_orSaysThePageHasNoWords) {
    // wordItems is the list handed in, unchanged; the steps reset the wrong count, point at word
    // 1, show its Chinese, stop speech, then play its recording.
    const WordStart start = startWordDictation(words());
    EXPECT_EQ(start.wordItems, words());
    EXPECT_EQ(start.steps, joined({{p::setWrongAnswerCount(0), p::setCurrentWordItem(1),
                                    p::setCaption(c::标签_单词中文, utf8ToGbk("猫")), p::stopSpeech()},
                                   soundOf("2", 62500, 3250)}));
    // Without a recording the drill's own speech is left to speak the word.
    const WordStart silent = startWordDictation({words()[2]});
    // With no recording, stopSpeech is left out along with the sound.
    EXPECT_EQ(silent.steps, (p::Steps{p::setWrongAnswerCount(0), p::setCurrentWordItem(1),
                                      p::setCaption(c::标签_单词中文, utf8ToGbk("太阳"))}));
    // An empty page still resets the count and sets the word to 1, and the label says that there
    // are no words.
    const WordStart none = startWordDictation({});
    EXPECT_TRUE(none.wordItems.empty());
    EXPECT_EQ(none.steps,
              (p::Steps{p::setWrongAnswerCount(0), p::setCurrentWordItem(1),
                        p::setCaption(c::标签_单词中文, utf8ToGbk("本页没有相应单词,不用训练!"))}));
}

TEST(WordCheck, right_markForAWhile_thenTheNextWordWithItsSound) {
    // The entry has two spaces before cat and the blank after it; trimmed, it equals word 1
    // exactly.
    const auto first = checkWordAnswer({words(), 1, 0}, "  cat\xA1\xA1");
    // The mark is set to Wrong, then to Right, then shown; nothing else happens before the 600 ms
    // wait.
    EXPECT_EQ(first.steps, (p::Steps{p::setMark(c::图片框_正误, p::Mark::Wrong),
                                     p::setMark(c::图片框_正误, p::Mark::Right),
                                     p::setVisible(c::图片框_正误, true), p::processedWait(600)}));
    ASSERT_EQ(first.next, WordStage::AfterRightWait);
    // Resuming with word 1 moves to word 2, 红狗, and plays its recording from 65750 for 1500 ms.
    const auto rest = resumeWordCheck(first.next, {words(), 1, 0});
    EXPECT_EQ(rest.steps,
              joined({{p::setVisible(c::图片框_正误, false), p::setCaption(c::编辑框_单词英文, ""),
                       p::setCurrentWordItem(2), p::setCaption(c::标签_单词中文, utf8ToGbk("红狗"))},
                      soundOf("2", 65750, 1500),
                      {p::focus(c::编辑框_单词英文)}}));
    EXPECT_EQ(rest.next, WordStage::Done);
}

TEST(WordCheck, wrong_countsAndRepeatsTheWord_hintAfterMoreThanThree) {
    // Each entry differs from cat by letter case, an inner space, being empty or an extra letter,
    // and each is judged wrong.
    for (const char* entry : {"Cat", "ca t", "", "cats"}) {
        // A wrong count of 2 comes back as setWrongAnswerCount(3) in the steps.
        const auto first = checkWordAnswer({words(), 1, 2}, entry);
        EXPECT_EQ(first.steps,
                  joined({{p::setMark(c::图片框_正误, p::Mark::Wrong),
                           p::setMark(c::图片框_正误, p::Mark::Wrong), p::setVisible(c::图片框_正误, true),
                           p::setWrongAnswerCount(3), p::setCaption(c::标签_看中找英题目, utf8ToGbk("猫"))},
                          soundOf("2", 62500, 3250),
                          {p::processedWait(600)}}))
            << entry;
        EXPECT_EQ(first.next, WordStage::AfterWrongWait);
    }
    const p::Steps cleared{p::setVisible(c::图片框_正误, false), p::setCaption(c::编辑框_单词英文, "")};
    // With the count at 3 the resume only clears the mark and entry and refocuses; at 4 it shows
    // the hint, waits 1700 ms and resets the count.
    EXPECT_EQ(resumeWordCheck(WordStage::AfterWrongWait, {words(), 1, 3}).steps,
              joined({cleared, {p::focus(c::编辑框_单词英文)}}));
    EXPECT_EQ(resumeWordCheck(WordStage::AfterWrongWait, {words(), 1, 4}).steps,
              joined({cleared,
                      {p::setCaption(c::编辑框_单词英文, utf8ToGbk("提示答案:cat")), p::processedWait(1700),
                       p::setWrongAnswerCount(0), p::setCaption(c::编辑框_单词英文, ""),
                       p::focus(c::编辑框_单词英文)}}));
}

TEST(WordCheck, lastWordRight_endsTheDictation) {
    // Word 3 is the last of three, so there is no next word: the steps end the dictation and play
    // no sound.
    const auto rest = resumeWordCheck(WordStage::AfterRightWait, {words(), 3, 0});
    EXPECT_EQ(rest.steps,
              (p::Steps{p::setVisible(c::图片框_正误, false), p::setCaption(c::编辑框_单词英文, ""),
                        p::setCaption(c::标签_单词中文, utf8ToGbk("你还想测试第几单元的单词?")),
                        p::setEnabled(c::编辑框_单词英文, false), p::setEnabled(c::按钮_单词测试_判断, false),
                        p::showMessage(utf8ToGbk("这个单元的单词听写完成!"))}));
}

TEST(WordCheck, wholeDictation_fourWrongGiveTheHint_everyWordAskedInTurn) {
    Learner learner;
    // Four wrong answers to cat: the fourth shows the hint and resets the count.
    for (const char* entry : {"x", "y", "z", "w"})
        enter(learner, words(), entry);
    EXPECT_EQ(learner.wrongAnswerCount, 0) << "reset after the hint";
    EXPECT_EQ(learner.texts(StepKind::SetCaption).back(), "");
    const std::vector<Text> captions = learner.texts(StepKind::SetCaption);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), utf8ToGbk("提示答案:cat")), 1);
    enter(learner, words(), "cat");
    enter(learner, words(), " red dog ");
    enter(learner, words(), "sun");
    EXPECT_EQ(learner.currentWordItem, 3);
    EXPECT_EQ(learner.currentItem, 1) << "the drill's and the choice test's index is left alone";
    EXPECT_EQ(learner.texts(StepKind::ShowMessage), std::vector<Text>{utf8ToGbk("这个单元的单词听写完成!")});
    // No dictation start is carried out here, so cat's first sound is not among these opens.
    EXPECT_EQ(learner.texts(StepKind::MediaOpen).size(), 5u)
        << "four repeats of cat, then red dog; sun has none";
}

TEST(WordCheck, enterDuringTheRightMarksWait_isJudgedAgainstTheWordCurrentThen) {
    Learner learner;
    // The entry still holds "cat" while the right mark shows: a second Enter judges it against word 1
    // again, moves on to word 2, and the outer check then goes on from there to word 3.
    learner.duringNextProcessedWait.push_back([&] { enter(learner, words(), "cat"); });
    enter(learner, words(), "cat");
    std::vector<int> items;
    for (const p::Step& step : learner.done)
        if (step.kind == StepKind::SetCurrentWordItem) items.push_back(step.value);
    // 2 comes from the nested Enter and 3 from the outer resume, which reads the state afresh;
    // there is no end message, because word 3 has not yet been answered.
    EXPECT_EQ(items, (std::vector<int>{2, 3}));
    EXPECT_TRUE(learner.texts(StepKind::ShowMessage).empty());
}

TEST(WordCheck, currentWordItemOutsideTheWords_judgesNothing) {
    // 0, 4 and -2 lie outside 1 to 3, so no step is made and the check is done at once.
    for (int k : {0, 4, -2}) {
        const auto feedback = checkWordAnswer({words(), k, 0}, "cat");
        EXPECT_TRUE(feedback.steps.empty()) << k;
        EXPECT_EQ(feedback.next, WordStage::Done);
    }
    // With no words, even an empty entry gives no steps.
    EXPECT_TRUE(checkWordAnswer({{}, 1, 0}, "").steps.empty());
    // Moved outside by a nested action while the right mark showed: only the mark and entry are cleared.
    EXPECT_EQ(resumeWordCheck(WordStage::AfterRightWait, {words(), -5, 0}).steps,
              (p::Steps{p::setVisible(c::图片框_正误, false), p::setCaption(c::编辑框_单词英文, "")}));
}

TEST(PracticeControls, everyControlTheRulesNameIsOnPlayerWindowsForm) {
    std::set<std::string_view> form;
    for (const ControlSpec& spec : playerWindowForm())
        form.insert(spec.name.view());
    // Steps from drill start, choice test, units and every stage of the word check are gathered,
    // so that each control they touch can be checked against the form.
    std::vector<p::Steps> lists{drillStartSteps(PlayerMode::SeeChineseFindEnglish, 40),
                                choiceTestStartSteps(), choiceUnitSteps("1"), wordUnitSteps("1"),
                                startWordDictation(words()).steps};
    RandomGenerator random;
    lists.push_back(loadChoiceQuestions({{"1", "q", "A", "B", "C", "A"}}, random, 64).steps);
    lists.push_back(checkWordAnswer({words(), 1, 4}, "x").steps);
    lists.push_back(resumeWordCheck(WordStage::AfterRightWait, {words(), 3, 0}).steps);
    lists.push_back(resumeWordCheck(WordStage::AfterWrongWait, {words(), 1, 4}).steps);
    std::set<std::string_view> named;
    for (const p::Steps& steps : lists)
        for (const p::Step& step : steps)
            if (!step.control.empty()) named.insert(step.control.view());
    // The unit buttons are named by unitButtons rather than by any step, so their names are added
    // separately.
    for (const UnitButtons& b : unitButtons()) {
        named.insert(b.choice.view());
        named.insert(b.word.view());
    }
    // The lower bound makes sure names were actually gathered, so a collection left empty cannot
    // pass the loop below.
    EXPECT_GE(named.size(), 28u);
    for (std::string_view name : named)
        EXPECT_TRUE(form.count(name)) << name;
}

TEST(DictationQuestion, textsConvertToGbkWhole_andTheAddressIsAWebPage) {
    for (const char* text : {kDictationQuestionText, kDictationQuestionTitle}) {
        const Text gbkText = utf8ToGbk(text);
        EXPECT_FALSE(gbkText.empty());
        // A '?' in the GBK text, or a round trip that differs from the input, would show a
        // character not kept whole by the conversion.
        EXPECT_EQ(gbkText.find('?'), Text::npos) << text;
        EXPECT_EQ(gbkToUtf8(gbkText), text);
    }
    EXPECT_EQ(std::string_view(kDictationPageAddress).substr(0, 8), "https://");
}

} // namespace
