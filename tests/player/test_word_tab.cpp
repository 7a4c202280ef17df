// The word tab on PlayerWindow: the six unit buttons, which start a drill in the current mode and the
// dictation over its items, Enter in the entry, the answer check's right, wrong, hint and end paths, and
// the question of 单词听写.

#include "practice_handler_support.h"

#include "platform/browser.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "player/settings.h"

#include <QLineEdit>
#include <QTabWidget>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

using WordTab = HandlerTest;

// An item's sound: its unit's recording from its start for its duration, the media control then stopped.
std::vector<std::string> wordSound(int startMs, int durationMs) {
    return {"media open 1.mp3", "media play " + std::to_string(startMs), "wait " + std::to_string(durationMs),
            "media stop"};
}
const std::vector<std::string> kAppleSound = wordSound(1500, 1000);
const std::vector<std::string> kPearSound = wordSound(2250, 500);

std::string captionOf(HandlerTest& t, ControlName name) {
    return gbkToUtf8(caption(t.window().control(name)));
}

QLineEdit* entry(HandlerTest& t) {
    return t.window().get<QLineEdit>(编辑框_单词英文);
}

// The learner types into the entry (each key goes through the entry's key handler) and presses Enter.
void answer(HandlerTest& t, const char* typed) {
    // Clearing first means the check judges only this answer's text, not text left in the entry by
    // an earlier step.
    entry(t)->clear();
    // keyClicks sends one key event per character, so the entry's key handler sees each as a key
    // other than Enter and only types it.
    QTest::keyClicks(entry(t), QString::fromUtf8(typed));
    // Return is the key the check acts on; the first kCheck case sends Qt::Key_Enter instead and
    // gets the same check.
    QTest::keyClick(entry(t), Qt::Key_Return);
}

// The mark counts as shown whenever its picture box is not hidden, whatever picture the box holds.
bool markShown(HandlerTest& t) {
    return !t.window().control(图片框_正误)->isHidden();
}

// qRgb sets full alpha, so these equal 0xFF00A000 and 0xFFC00000, the first two colours tabsShown
// writes; no case expects the third, grey one.
constexpr QRgb kRightColour = qRgb(0, 0xA0, 0);
constexpr QRgb kWrongColour = qRgb(0xC0, 0, 0);

// The mark shown in 图片框_正误 now: its colour when it is shown, 0 when hidden or without a picture.
QRgb shownMark(HandlerTest& t) {
    // Testing visibility first makes a hidden box read 0 even if it still holds the last mark's
    // picture.
    return markShown(t) ? markColour(t, 图片框_正误) : 0;
}

// The learner reaches the tab as the program lets it: the choice test started, its marks read from a
// group of plain colours.
void tabsShown(HandlerTest& t) {
    // The marks file is written before the button is pressed, because starting the choice test is
    // when the marks are read from it.
    writeMarks(t.m_run.path() / "gif" / "正误图片组.eil", {0xFF00A000u, 0xFFC00000u, 0xFF808080u});
    t.click(超级按钮_简单测试);
}

// Then unit 2's button pressed in point reading on a page of threeRegions, drawn in table order: the
// dictation asks Apple, Pear, Plum.
void dictationRunning(HandlerTest& t) {
    tabsShown(t);
    // seedKeepingOrder(t, 3) makes the drill's shuffle of three items keep table order, which is
    // why the words are asked as Apple, Pear, Plum.
    regionsOnPage(t, kRegionTestPage, threeRegions());
    seedKeepingOrder(t, 3);
    // The unit number changes only the unit caption; the words come from the page set just above.
    t.click(图形按钮_单元_单词_2);
}

// Each case arranges state, clicks a unit button, then compares the device calls logged and the
// window's state afterwards.
const HandlerCase kUnitButtons[] = {
    {.name = "unit 3: its caption, media closed, entry ready, the page's drill built and word 1 asked",
     .arrange =
         [](HandlerTest& t) {
             regionsOnPage(t, kRegionTestPage, threeRegions());
             seedKeepingOrder(t, 3);
             // The entry and the check button start disabled and the wrong count starts at 2, so
             // the checks can show that the unit button re-enables both and resets the count to 0.
             t.window().control(编辑框_单词英文)->setEnabled(false);
             t.window().control(按钮_单词测试_判断)->setEnabled(false);
             t.globals().wrongAnswerCount = 2;
         },
     .act = [](HandlerTest& t) { t.click(图形按钮_单元_单词_3); },
     // In point reading the drill presents the page's first region as a click would read it.
     .calls = joined({{"media stop", "media close", "stop", "speech stop", "speak Apple", "media stop",
                       "media close", "speech stop"},
                      kAppleSound}),
     .check =
         [](HandlerTest& t) {
             // testUnit is kept as a string, so it is compared with "3" rather than 3.
             EXPECT_EQ(t.globals().testUnit, "3");
             EXPECT_EQ(captionOf(t, 标签_第几单元提示), "现在正测试第 3 单元");
             EXPECT_TRUE(t.window().control(编辑框_单词英文)->isEnabled());
             EXPECT_TRUE(t.window().control(按钮_单词测试_判断)->isEnabled());
             EXPECT_EQ(t.window().focusWidget(), t.window().control(编辑框_单词英文));
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
             EXPECT_EQ(t.globals().drillItemCount, 3);
             EXPECT_EQ(t.globals().currentItem, 1);
             EXPECT_EQ(t.globals().currentWordItem, 1);
             // The dictation's list is the drill's items as drawn, so its word 1 is the same
             // region as the drill's item 1.
             EXPECT_EQ(t.globals().wordItems, t.globals().drillItems);
             EXPECT_EQ(t.globals().wrongAnswerCount, 0);
             // 苹果 is the Chinese of Apple, the first region, put in the word label when the
             // dictation starts.
             EXPECT_EQ(captionOf(t, 标签_单词中文), "苹果");
         }},
    {.name = "unit 6 on page 70, which the drill buttons refuse: its caption and the drill all the same",
     .arrange =
         [](HandlerTest& t) {
             // Page 70 is outside the pages the drill buttons accept, yet the unit button still
             // loads its regions and builds a three-item drill.
             regionsOnPage(t, 70, threeRegions());
             seedKeepingOrder(t, 3);
         },
     .act = [](HandlerTest& t) { t.click(图形按钮_单元_单词_6); },
     .calls = joined({{"media stop", "media close", "stop", "speech stop", "speak Apple", "media stop",
                       "media close", "speech stop"},
                      kAppleSound}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().testUnit, "6");
             EXPECT_EQ(captionOf(t, 标签_第几单元提示), "现在正测试第 6 单元");
             EXPECT_EQ(t.globals().drillItemCount, 3);
         }},
    {.name = "in 听音找词 the unit button starts that drill: item 1 spoken, then its recording",
     .arrange =
         [](HandlerTest& t) {
             regionsOnPage(t, kRegionTestPage, threeRegions());
             seedKeepingOrder(t, 3);
             // Starting in 听音找词 shows that the unit button keeps the current mode; the expected
             // calls are the same as in point reading.
             t.globals().currentMode = PlayerMode::ListenFindWord;
         },
     .act = [](HandlerTest& t) { t.click(图形按钮_单元_单词_1); },
     .calls = joined({{"media stop", "media close", "stop", "speech stop", "speak Apple", "media stop",
                       "media close", "speech stop"},
                      kAppleSound}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentMode, PlayerMode::ListenFindWord);
             EXPECT_EQ(t.globals().drillItems[0].english, "Apple");
         }},
    {.name = "a page without regions: the drill says so in a drill mode, the word label says so",
     .arrange =
         [](HandlerTest& t) {
             tabsShown(t);
             // An empty region list stands for a page with no words; a drill mode is set so that
             // the drill reports the empty page by a message and falls back to point reading.
             regionsOnPage(t, kEmptyTestPage, {});
             t.globals().currentMode = PlayerMode::SeeChineseFindEnglish;
         },
     .act =
         [](HandlerTest& t) {
             t.click(图形按钮_单元_单词_4);
             // Answering afterwards shows that the check does nothing when there are no words: no
             // 600 ms wait appears in the calls.
             answer(t, "Apple");
         },
     .calls = {"media stop", "media close", "stop", "message 本页没有相应训练!"},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
             EXPECT_EQ(captionOf(t, 标签_单词中文), "本页没有相应单词,不用训练!");
             EXPECT_EQ(markColour(t, 图片框_正误), 0u) << "no mark set: nothing judged";
         }},
};

TEST_F(WordTab, unitButtons_nameTheUnit_readyTheEntry_andStartTheDrill) {
    runCases(kUnitButtons);
}

TEST_F(WordTab, unitsOneAndSix_onOnePage_giveTheSameDrill) {
    startPlayer();
    std::vector<RegionInsert> rows = threeRegions();
    // Adding Fig gives four items, which the size assertion below confirms.
    rows.push_back({.id = 90004, .english = "Fig", .x1 = 700, .y1 = 100, .x2 = 800, .y2 = 200});
    regionsOnPage(*this, 30, rows);
    // Seeding the same value before each press makes both buttons draw the same shuffle, so any
    // difference could only come from the unit itself.
    globals().random.seed(99);
    click(图形按钮_单元_单词_1);
    const PageRegionList unitOne = globals().drillItems;
    globals().random.seed(99);
    click(图形按钮_单元_单词_6);
    EXPECT_EQ(globals().drillItems, unitOne);
    EXPECT_EQ(globals().wordItems, unitOne);
    ASSERT_EQ(unitOne.size(), 4u);
    // Pressed again without reseeding, the same button reshuffles.
    click(图形按钮_单元_单词_6);
    // The count stays 4: pressing again changes only the order in which the items are drawn.
    EXPECT_EQ(globals().drillItemCount, 4);
}

// Except where a case answers first, each case judges Apple, word 1 of the dictation that
// dictationRunning starts.
const HandlerCase kCheck[] = {
    {.name = "keys other than Enter are only typed; Enter runs the check",
     .arrange = dictationRunning,
     .act =
         [](HandlerTest& t) {
             QTest::keyClicks(entry(t), QStringLiteral("Apple"));
             QTest::keyClick(entry(t), Qt::Key_Tab);
             // take() empties the log as well, so the case's .calls contain only what the Enter
             // key caused.
             EXPECT_TRUE(t.m_log.take().empty()) << "no key but Enter is acted on";
             EXPECT_EQ(entry(t)->text(), QStringLiteral("Apple"));
             QTest::keyClick(entry(t), Qt::Key_Enter);
         },
     .calls = joined({{"wait 600"}, kPearSound}),
     .check = [](HandlerTest& t) { EXPECT_EQ(t.globals().currentWordItem, 2); }},
    {.name = "right: the right mark for 600 ms, then the next word's Chinese and sound, the entry emptied",
     .arrange = dictationRunning,
     .act =
         [](HandlerTest& t) {
             std::vector<QRgb> during;
             // The callback fires when the fake clock reaches 300 ms from now, inside the 600 ms
             // wait, so it samples the mark while it is shown.
             t.m_devices->waits.at(t.m_devices->waits.now() + 300, [&] { during.push_back(shownMark(t)); });
             // Blanks, a full-width one included, are trimmed.
             setCaption(t.window().control(编辑框_单词英文), utf8ToGbk(" Apple\u3000"));
             QTest::keyClick(entry(t), Qt::Key_Return);
             // Exactly one sample is expected, because the callback fires once during the wait.
             EXPECT_EQ(during, std::vector<QRgb>{kRightColour});
         },
     .calls = joined({{"wait 600"}, kPearSound}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentWordItem, 2);
             EXPECT_EQ(captionOf(t, 标签_单词中文), "梨");
             EXPECT_EQ(entry(t)->text(), QString());
             EXPECT_FALSE(markShown(t));
             EXPECT_EQ(t.window().focusWidget(), t.window().control(编辑框_单词英文));
         }},
    {.name = "the check button judges like Enter; a wrong word counts, repeats its Chinese and sound",
     .arrange =
         [](HandlerTest& t) {
             dictationRunning(t);
             // "apple" differs from Apple only in letter case, and the check judges it wrong.
             setCaption(t.window().control(编辑框_单词英文), "apple");
         },
     .act =
         [](HandlerTest& t) {
             std::vector<QRgb> during;
             // 1300 ms is Apple's 1000 ms sound plus 300 ms into the 600 ms wait that follows the
             // sound on the wrong path.
             t.m_devices->waits.at(t.m_devices->waits.now() + 1300, [&] { during.push_back(shownMark(t)); });
             t.click(按钮_单词测试_判断);
             EXPECT_EQ(during, std::vector<QRgb>{kWrongColour}) << "during the 600 ms after the sound";
         },
     .calls = joined({kAppleSound, {"wait 600"}}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentWordItem, 1);
             EXPECT_EQ(t.globals().wrongAnswerCount, 1);
             // On the wrong path the Chinese is written to 标签_看中找英题目, not to 标签_单词中文.
             EXPECT_EQ(captionOf(t, 标签_看中找英题目), "苹果");
             EXPECT_EQ(entry(t)->text(), QString());
             EXPECT_FALSE(markShown(t));
         }},
    {.name = "the fourth wrong answer shows the English as a hint for 1700 ms, then counts from 0",
     .arrange =
         [](HandlerTest& t) {
             dictationRunning(t);
             // Three wrong answers raise the count to 3 and show no hint yet.
             for (int i = 0; i < 3; ++i)
                 answer(t, "Peach");
             ASSERT_EQ(t.globals().wrongAnswerCount, 3);
             ASSERT_EQ(entry(t)->text(), QString()) << "no hint before the fourth";
         },
     .act =
         [](HandlerTest& t) {
             // The hint stands after the word's sound and the wrong mark's 600 ms.
             std::vector<QString> during;
             // 1000 + 600 + 800 is Apple's sound, then the wrong mark's wait, then 800 ms into the
             // 1700 ms hint.
             t.m_devices->waits.at(t.m_devices->waits.now() + 1000 + 600 + 800,
                                   [&] { during.push_back(entry(t)->text()); });
             answer(t, "Peach");
             EXPECT_EQ(during, std::vector<QString>{QStringLiteral("提示答案:Apple")});
         },
     .calls = joined({kAppleSound, {"wait 600", "wait 1700"}}),
     .check =
         [](HandlerTest& t) {
             // The count starts again from 0 after the hint, and word 1 is still the one asked.
             EXPECT_EQ(t.globals().wrongAnswerCount, 0);
             EXPECT_EQ(entry(t)->text(), QString());
             EXPECT_EQ(t.globals().currentWordItem, 1);
         }},
    {.name = "the last word right ends the dictation: the question, the entry disabled, the message",
     .arrange =
         [](HandlerTest& t) {
             dictationRunning(t);
             answer(t, "Apple");
             // With Apple and Pear answered right, Plum, the third and last word, is left to
             // answer.
             answer(t, "Pear");
         },
     .act = [](HandlerTest& t) { answer(t, "Plum"); },
     .calls = {"wait 600", "message 这个单元的单词听写完成!"},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(captionOf(t, 标签_单词中文), "你还想测试第几单元的单词?");
             EXPECT_FALSE(t.window().control(编辑框_单词英文)->isEnabled());
             EXPECT_FALSE(t.window().control(按钮_单词测试_判断)->isEnabled());
         }},
    {.name = "a choice test moved on meanwhile leaves the word asked: Apple is still right",
     .arrange =
         [](HandlerTest& t) {
             dictationRunning(t);
             // currentItem is shared with the drill and the choice test; setting it to 6 shows
             // that the check reads only currentWordItem.
             t.globals().currentItem = 6;
         },
     .act = [](HandlerTest& t) { answer(t, "Apple"); },
     .calls = joined({{"wait 600"}, kPearSound}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentWordItem, 2);
             EXPECT_EQ(t.globals().currentItem, 6);
         }},
};

TEST_F(WordTab, answerCheck_rightWrongHintAndEnd) {
    runCases(kCheck);
}

// The choice test shows its question 1, whose right answer is A; the learner takes the tab 单词, runs a
// dictation of three words to its end and comes back: the same question is still judged, and A is right.
// The unit button starts a page drill (currentItem := 1) and the dictation steps its own counter; neither
// may change the question a press on 选择 is judged against, whichever question the test shows.
TEST_F(WordTab, dictation_leavesTheChoiceTestOnTheQuestionItShows) {
    // answeredBefore is the number of choice questions answered before the dictation; shown and
    // next are the question captions expected before and after the right option is pressed,
    // leading space included.
    struct Case {
        int answeredBefore;
        const char* shown;
        ControlName rightOption;
        const char* next;
    };
    const Case cases[] = {
        {0, " Amy：（     ）morning, Miss Green.", 标签_选择A, " Tom：Nice to（     ）you."},
        {1, " Tom：Nice to（     ）you.", 标签_选择B, " Ben：Where are you（     ）?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answeredBefore);
        startPlayer();
        // Only the first question carries all three options; the others give only what their
        // checks need.
        questionsOfUnit(*this, "1",
                        {{.question = "Amy：（     ）morning, Miss Green.",
                          .optionA = "A. Good",
                          .optionB = "B. Nice",
                          .optionC = "C. Fine",
                          .right = "A"},
                         {.question = "Tom：Nice to（     ）you.", .optionB = "B. meet", .right = "B"},
                         {.question = "Ben：Where are you（     ）?", .right = "C"}});
        // Seeding before the choice test keeps the questions in table order, so question 1 is
        // Amy's.
        seedKeepingOrder(*this, 3);
        click(超级按钮_简单测试);
        // Pressing A answers question 1 right, so in the second case the dictation starts while
        // question 2 is shown.
        if (c.answeredBefore == 1) press(*this, 标签_选择A);
        auto* tabs = window().get<QTabWidget>(选择夹_单元测试);
        tabs->setCurrentIndex(0);
        regionsOnPage(*this, kRegionTestPage, threeRegions());
        // Seeded again because the unit button's drill draws its own shuffle, separate from the
        // choice test's.
        seedKeepingOrder(*this, 3);
        click(图形按钮_单元_单词_1);
        for (const char* word : {"Apple", "Pear", "Plum"})
            answer(*this, word);
        ASSERT_EQ(captionOf(*this, 标签_单词中文), "你还想测试第几单元的单词?")
            << "the dictation ran to its end";
        tabs->setCurrentIndex(1);
        ASSERT_EQ(captionOf(*this, 标签_选择题目显示), c.shown);
        // The log is cleared so the expectation below sees only the calls made by the option
        // press.
        m_log.clear();
        press(*this, c.rightOption);
        EXPECT_EQ(m_log.take(), (std::vector<std::string>{"play cs_ok.mp3", "wait 400"}));
        // Questions count from 1: with one answered before, question 2 is shown and answering it
        // moves to 3, which is answeredBefore + 2.
        EXPECT_EQ(globals().currentQuestion, c.answeredBefore + 2);
        EXPECT_EQ(captionOf(*this, 标签_选择题目显示), c.next);
    }
}

TEST_F(WordTab, dictationQuestion_yesOpensThePage_noLeavesEverything) {
    std::vector<std::string> opened;
    // The opener is replaced by one that records each address and reports success; the previous
    // opener is kept so it can be put back.
    const UrlOpener previous = setUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // No is answered first, so the single address in the final check shows that only Yes opened
    // the page.
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        startPlayer();
        m_messages.m_answer = answer;
        click(超级按钮_单词听写);
        ASSERT_EQ(m_messages.m_shown.size(), 1u);
        // Text and title are compared in GBK, the form in which the window shows them.
        EXPECT_EQ(m_messages.m_shown[0].text, utf8ToGbk(kDictationQuestionText));
        EXPECT_EQ(m_messages.m_shown[0].title, utf8ToGbk(kDictationQuestionTitle));
        EXPECT_EQ(m_messages.m_shown[0].buttons, MessageButtons::YesNo);
        // Neither answer moves the player out of point reading.
        EXPECT_EQ(globals().currentMode, PlayerMode::PointReading);
    }
    // Putting the old opener back keeps later tests from using this test's recording opener.
    setUrlOpener(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{kDictationPageAddress}));
}

} // namespace
