// The unit choice test on PlayerWindow: its start (button and Ctrl+T), the unit buttons, the drawn
// questions, the letter label, the feedback with its sounds and waits (presses during the processed waits
// included), the finished state, and the marks read from the mark image group file.

#include "practice_handler_support.h"

#include "common/image_list.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "player/choice_test/choice_rules.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QTabWidget>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

using ChoiceTest = HandlerTest;

// The log a right answer leaves in the fake devices: the ok sound, then one 400 ms wait during
// which events are processed, so a press can land inside it.
const std::vector<std::string> kRight = {"play cs_ok.mp3", "wait 400"};
// A wrong answer: the error sound, 600 ms asleep with no events handled, then processed waits of
// 600 ms and 500 ms. Nested presses are timed by these sums: 600 + 300 = 900 ms lands 300 ms into
// the first processed wait.
const std::vector<std::string> kWrong = {"play cs_err.mp3", "sleep 600", "wait 600", "wait 500"};
// Logged when the last question of a unit is answered right; a finished unit logs it again on each
// later right press.
const std::string kFinished = "message 这个单元的简单测试完成!";

// Captions are stored as GBK. Converting them to UTF-8 lets the checks compare them with this
// file's UTF-8 literals.
std::string captionOf(HandlerTest& t, ControlName name) {
    return gbkToUtf8(caption(t.window().control(name)));
}

// Reads the widget's own hidden flag, not isVisible, so a label counts as shown even when the
// window itself has not been shown.
bool shown(HandlerTest& t, ControlName name) {
    return !t.window().control(name)->isHidden();
}

// Three questions of unit 1, asked in table order: right answers A, B, then C.
void threeQuestionsInOrder(HandlerTest& t) {
    // The captions the cases expect (" One（ ）" first, " Two（ ）" after a right answer) hold only
    // because the draw is seeded to keep this order.
    questionsOfUnit(t, "1",
                    {{.question = "One（ ）", .right = "A"},
                     {.question = "Two（ ）", .right = "B"},
                     {.question = "Three（ ）", .right = "C"}});
    seedKeepingOrder(t, 3);
}

void testOfThree(HandlerTest& t) {
    threeQuestionsInOrder(t);
    t.click(超级按钮_简单测试);
}

void testOfOne(HandlerTest& t) {
    questionsOfUnit(t, "1", {{.question = "Only（ ）", .right = "B"}});
    t.click(超级按钮_简单测试);
}

// Each case's calls list is the device log of its act alone; a start logs two stops, a unit button
// one.
const HandlerCase kStartAndUnits[] = {
    {.name =
         "the start: sound stopped, tabs shown on 选择 at (48, 30), unit 1 loaded and its question 1 shown",
     .arrange =
         [](HandlerTest& t) {
             // The arrange puts each control the start changes into the opposite state. The check
             // then proves that the start hides, empties and switches them, rather than finding
             // them that way already.
             threeQuestionsInOrder(t);
             t.window().control(图片框_版权显示)->show();
             t.window().control(图片框_页缝)->show();
             t.window().control(标签_看中找英题目)->show();
             setCaption(t.window().control(标签_第几单元提示), utf8ToGbk("现在正测试第 4 单元"));
             // Index 0 here and 1 expected afterwards, so the start must select the second tab
             // itself.
             t.window().get<QTabWidget>(选择夹_单元测试)->setCurrentIndex(0);
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_简单测试); },
     .calls = {"stop", "stop"},
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(shown(t, 选择夹_单元测试));
             EXPECT_EQ(controlRect(t.window().control(选择夹_单元测试)).topLeft(), QPoint(48, 30));
             EXPECT_EQ(t.window().get<QTabWidget>(选择夹_单元测试)->currentIndex(), 1);
             EXPECT_FALSE(shown(t, 图片框_版权显示));
             EXPECT_FALSE(shown(t, 图片框_页缝));
             EXPECT_FALSE(shown(t, 标签_看中找英题目));
             EXPECT_EQ(captionOf(t, 标签_第几单元提示), "");
             EXPECT_EQ(captionOf(t, 标签_正确选项), "");
             EXPECT_EQ(t.globals().testUnit, "1");
             EXPECT_EQ(captionOf(t, 标签_第几单元提示_选择), "现在正测试第 1 单元");
             EXPECT_EQ(t.globals().choiceQuestionCount, 3);
             EXPECT_EQ(t.globals().currentQuestion, 1);
             EXPECT_EQ(captionOf(t, 标签_选择题目显示), " One（ ）");
             EXPECT_EQ(captionOf(t, 标签_选择A), " A. one");
             EXPECT_EQ(captionOf(t, 标签_选择B), " B. two");
             EXPECT_EQ(captionOf(t, 标签_选择C), " C. three");
             EXPECT_TRUE(shown(t, 标签_选择C));
         }},
    {.name = "a unit button loads its own unit afresh and names it",
     .arrange =
         [](HandlerTest& t) {
             testOfThree(t);
             // optionC nullptr stores NULL, which hides option C on this unit's only question, as
             // the check's last line expects.
             questionsOfUnit(t, "4", {{.question = "Four", .optionC = nullptr}});
         },
     .act = [](HandlerTest& t) { t.click(图形按钮_单元_选择_4); },
     .calls = {"stop"},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().testUnit, "4");
             EXPECT_EQ(captionOf(t, 标签_第几单元提示_选择), "现在正测试第 4 单元");
             EXPECT_EQ(t.globals().choiceQuestionCount, 1);
             EXPECT_EQ(captionOf(t, 标签_选择题目显示), " Four");
             EXPECT_FALSE(shown(t, 标签_选择C));
         }},
    {.name = "a unit without questions says so, and a press judges nothing",
     .arrange =
         [](HandlerTest& t) {
             testOfThree(t);
             // An empty unit: the press in the act has no question to judge, so it logs no call
             // and leaves the letter label empty.
             questionsOfUnit(t, "6", {});
             t.click(图形按钮_单元_选择_6);
         },
     .act = [](HandlerTest& t) { press(t, 标签_选择A); },
     .calls = {},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().choiceQuestionCount, 0);
             EXPECT_EQ(captionOf(t, 标签_选择题目显示), " 这个单元没有选择题");
             EXPECT_EQ(captionOf(t, 标签_选择A), "");
             EXPECT_FALSE(shown(t, 标签_选择C));
             EXPECT_EQ(captionOf(t, 标签_正确选项), "");
         }},
};

TEST_F(ChoiceTest, startAndUnitButtons_loadTheUnitAndShowItsFirstQuestion) {
    runCases(kStartAndUnits);
}

TEST_F(ChoiceTest, ctrlT_inThePlayerWindow_startsTheTest) {
    startPlayer();
    questionsOfUnit(*this, "1", {{.question = "One"}});
    window().show();
    window().activateWindow();
    // Ctrl+T reaches the window only once it is active. The test waits for that, and asserts the
    // tab is still hidden before sending the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    ASSERT_TRUE(window().control(选择夹_单元测试)->isHidden());
    QTest::keyClick(&window(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(window().control(选择夹_单元测试)->isHidden());
    EXPECT_EQ(globals().testUnit, "1");
    EXPECT_EQ(captionOf(*this, 标签_选择题目显示), " One");
}

TEST_F(ChoiceTest, draw_followsRandomInRange_eachPressOfAUnitDrawsAnew) {
    startPlayer();
    questionsOfUnit(
        *this, "2",
        {{.question = "q1"}, {.question = "q2"}, {.question = "q3"}, {.question = "q4"}, {.question = "q5"}});
    std::vector<Text> questions;
    for (const char* q : {"q1", "q2", "q3", "q4", "q5"})
        questions.push_back(q);
    // Both generators start from seed 777, and the reference draws once per press. The second
    // press must therefore match the reference's second draw, which shows that a unit button draws
    // anew from the continuing stream.
    globals().random.seed(777);
    RandomGenerator reference;
    reference.seed(777);
    for (int pressOfTheButton = 1; pressOfTheButton <= 2; ++pressOfTheButton) {
        SCOPED_TRACE(pressOfTheButton);
        click(图形按钮_单元_选择_2);
        std::vector<Text> drawn;
        for (const TextRow& row : globals().choiceQuestions)
            drawn.push_back(row[kQuestionText]);
        EXPECT_EQ(drawn, drawnByHand(reference, questions));
        EXPECT_EQ(globals().currentQuestion, 1);
        EXPECT_EQ(captionOf(*this, 标签_选择题目显示), " " + gbkToUtf8(drawn[0]));
    }
}

TEST_F(ChoiceTest, letterLabel_isPlacedOverTheFirstFullWidthBracket) {
    struct Case {
        const char* question;
        int left;
    };
    // 标签_选择题目显示 stands at left 64.
    const Case cases[] = {{"No bracket here", 84}, {"Which one（ ）is it?", 180}, {"（  ）is it?", 102}};
    // With no bracket the letter stands at 84, 20 past the question label's left of 64. The other
    // lefts depend on where the first "（" falls in the caption.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // startPlayer runs once per case, so each question is the only one of a fresh unit 1.
        startPlayer();
        questionsOfUnit(*this, "1", {{.question = c.question}});
        click(超级按钮_简单测试);
        ASSERT_EQ(controlRect(window().control(标签_选择题目显示)).left(), 64);
        const QRect letter = controlRect(window().control(标签_正确选项));
        EXPECT_EQ(letter.left(), c.left);
        EXPECT_EQ(letter.top(), 140) << "its top is kept";
    }
}

// The letter label of the question shown stands on the blanks between its "（" and "）", as the question
// label draws its caption: from the label's text origin, by the advances of the caption's prefixes.
void expectLetterBetweenTheBrackets(HandlerTest& t) {
    const auto* question = t.window().get<QLabel>(标签_选择题目显示);
    const QString caption = question->text();
    SCOPED_TRACE(caption.toStdString());
    // The search for "）" starts at the opening bracket, so a closing bracket that comes before it
    // is ignored.
    const qsizetype open = caption.indexOf(QStringLiteral("（"));
    const qsizetype close = caption.indexOf(QStringLiteral("）"), open);
    ASSERT_GE(open, 0);
    ASSERT_GT(close, open);
    // Plain text starts at the contents rectangle, inside the margin and a positive indent (a negative
    // indent counts only on a framed label).
    ASSERT_EQ(question->frameWidth(), 0);
    // The origin is where the label draws its first character: the label's left plus its contents
    // rectangle, margin and any positive indent. The zero frame asserted above keeps this sum
    // exact.
    const double origin = question->geometry().left() + question->contentsRect().left() + question->margin() +
                          std::max(question->indent(), 0);
    const QFontMetricsF metrics(question->font());
    // caption.left(open + 1) includes the "（", so afterOpen is where the blanks begin, and
    // beforeClose is where "）" begins. For " One（ ）", open is 4, so afterOpen measures " One（".
    const double afterOpen = origin + metrics.horizontalAdvance(caption.left(open + 1));
    const double beforeClose = origin + metrics.horizontalAdvance(caption.left(close));
    const QRect letter = t.window().control(标签_正确选项)->geometry();
    EXPECT_GE(letter.left(), afterOpen);
    // left + width is one past the letter's right edge, so the whole label must fit within the
    // blanks.
    EXPECT_LE(letter.left() + letter.width(), beforeClose);
}

// Every question of the demo content, unit by unit, shown on the tab as the learner sees it.
TEST_F(ChoiceTest, letterLabel_liesBetweenTheBracketsOfEveryDemoQuestion) {
    startPlayer();
    if (!m_run.usesDemoContent()) GTEST_SKIP() << "the demo content has not been generated";
    window().show();
    click(超级按钮_简单测试);
    // The font family goes into the trace because the advances, and so this check, depend on the
    // font the platform resolves.
    const QFont face = window().control(标签_选择题目显示)->font();
    SCOPED_TRACE(QFontInfo(face).family().toStdString());
    int questions = 0;
    for (const UnitButtons& unit : unitButtons()) {
        click(unit.choice);
        // A copy of the drawn rows. The presses below move currentQuestion and finish the unit,
        // and the copy keeps them from changing the rows being walked.
        const TextTable drawn = globals().choiceQuestions;
        for (const TextRow& q : drawn) {
            expectLetterBetweenTheBrackets(*this);
            ++questions;
            // The right option moves on to the next question.
            const ControlName right = q[kRightOption] == "A"   ? 标签_选择A
                                      : q[kRightOption] == "B" ? 标签_选择B
                                                               : 标签_选择C;
            press(*this, right);
        }
    }
    // Requiring at least 30 checked questions keeps the test from passing when the units drew
    // nothing.
    EXPECT_GE(questions, 30);
}

const HandlerCase kFeedback[] = {
    {.name = "a right answer: the letter shows, cs_ok, 400 ms with events, then the next question",
     .arrange = testOfThree,
     .act =
         [](HandlerTest& t) {
             // The fake clock runs this check 200 ms into the 400 ms processed wait, when the
             // right option's letter must show. After the wait the check expects it empty again.
             t.m_devices->waits.at(t.m_devices->waits.now() + 200,
                                   [&t] { EXPECT_EQ(captionOf(t, 标签_正确选项), "A"); });
             press(t, 标签_选择A);
         },
     .calls = kRight,
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentQuestion, 2);
             EXPECT_EQ(captionOf(t, 标签_选择题目显示), " Two（ ）");
             EXPECT_EQ(captionOf(t, 标签_正确选项), "") << "empty while a question waits";
         }},
    {.name = "a wrong answer: cs_err, 600 ms asleep, the same question, 600 ms and 500 ms with events",
     .arrange = testOfThree,
     .act = [](HandlerTest& t) { press(t, 标签_选择C); },
     .calls = kWrong,
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentQuestion, 1);
             EXPECT_EQ(captionOf(t, 标签_选择题目显示), " One（ ）");
             EXPECT_EQ(captionOf(t, 标签_正确选项), "");
         }},
    {.name = "a right press during a wrong answer's processed wait is judged at once, nested",
     .arrange = testOfThree,
     .act =
         [](HandlerTest& t) {
             // 600 ms asleep, then the wait with events: the press lands 300 ms into it.
             t.m_devices->waits.at(t.m_devices->waits.now() + 900, [&t] { press(t, 标签_选择A); });
             // The wrong press runs first. The nested right press logs its whole feedback inside
             // the first 600 ms wait, before the outer 500 ms wait, and leaves the question moved
             // on to 2.
             press(t, 标签_选择B);
         },
     .calls = joined({{"play cs_err.mp3", "sleep 600", "wait 600"}, kRight, {"wait 500"}}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentQuestion, 2);
             EXPECT_EQ(captionOf(t, 标签_选择题目显示), " Two（ ）");
             EXPECT_EQ(captionOf(t, 标签_正确选项), "");
         }},
    {.name = "a second right press during the 400 ms wait is judged against the question still current",
     .arrange = testOfThree,
     .act =
         [](HandlerTest& t) {
             // At 200 ms into the first feedback's wait the question is still 1, so the second A
             // is right too. Each judgement advances once: 1 to 2 to 3.
             t.m_devices->waits.at(t.m_devices->waits.now() + 200, [&t] { press(t, 标签_选择A); });
             press(t, 标签_选择A);
         },
     .calls = joined({kRight, kRight}),
     .check =
         [](HandlerTest& t) { EXPECT_EQ(t.globals().currentQuestion, 3) << "each judgement moved on once"; }},
    {.name = "a unit of one question: the first right answer finishes it, labels emptied but shown",
     .arrange = testOfOne,
     .act = [](HandlerTest& t) { press(t, 标签_选择B); },
     .calls = joined({kRight, {kFinished}}),
     .check =
         [](HandlerTest& t) {
             // Finishing leaves currentQuestion on the last question rather than past the count.
             EXPECT_EQ(t.globals().currentQuestion, 1);
             for (ControlName label : {标签_选择题目显示, 标签_选择A, 标签_选择B, 标签_选择C}) {
                 EXPECT_EQ(captionOf(t, label), "") << label.utf8;
                 EXPECT_TRUE(shown(t, label)) << label.utf8;
             }
         }},
    {.name = "finished, a right letter pressed again finishes again",
     .arrange =
         [](HandlerTest& t) {
             testOfOne(t);
             // The first press, made in the arrange, finishes the unit, so the act's log holds
             // only the second press.
             press(t, 标签_选择B);
         },
     .act = [](HandlerTest& t) { press(t, 标签_选择B); },
     .calls = joined({kRight, {kFinished}})},
    {.name = "finished, a wrong letter gives the wrong feedback and shows the last question again",
     .arrange =
         [](HandlerTest& t) {
             testOfOne(t);
             press(t, 标签_选择B);
         },
     .act = [](HandlerTest& t) { press(t, 标签_选择A); },
     .calls = kWrong,
     .check = [](HandlerTest& t) { EXPECT_EQ(captionOf(t, 标签_选择题目显示), " Only（ ）"); }},
    {.name = "the letters are case-sensitive: only the option beginning with that very byte is right",
     .arrange =
         [](HandlerTest& t) {
             // The right letter is the lower-case byte "a". Option A's "A. cat" starts with
             // another byte, so pressing it logs the wrong feedback. B's "a. dog" is right and
             // finishes the one-question unit.
             questionsOfUnit(t, "1",
                             {{.question = "Pets", .optionA = "A. cat", .optionB = "a. dog", .right = "a"}});
             t.click(超级按钮_简单测试);
         },
     .act =
         [](HandlerTest& t) {
             press(t, 标签_选择A);
             press(t, 标签_选择B);
         },
     .calls = joined({kWrong, kRight, {kFinished}})},
    {.name = "an empty or NULL 选项C hides option C; the next question with one shows it again",
     .arrange =
         [](HandlerTest& t) {
             questionsOfUnit(t, "1",
                             {{.question = "Full"},
                              {.question = "Null C", .optionC = nullptr},
                              {.question = "Empty C", .optionC = ""},
                              {.question = "Full again", .optionC = "C. again"}});
             // Order kept, so the presses meet Full, Null C, Empty C and Full again in turn. Each
             // press of A is right, as the three kRight logs show.
             seedKeepingOrder(t, 4);
             t.click(超级按钮_简单测试);
         },
     .act =
         [](HandlerTest& t) {
             EXPECT_TRUE(shown(t, 标签_选择C));
             press(t, 标签_选择A);
             EXPECT_FALSE(shown(t, 标签_选择C)) << "NULL";
             press(t, 标签_选择A);
             EXPECT_FALSE(shown(t, 标签_选择C)) << "empty";
             EXPECT_EQ(captionOf(t, 标签_选择题目显示), " Empty C");
             press(t, 标签_选择A);
         },
     .calls = joined({kRight, kRight, kRight}),
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(shown(t, 标签_选择C));
             EXPECT_EQ(captionOf(t, 标签_选择C), " C. again");
         }},
    {.name = "a currentQuestion beyond the questions: a press judges nothing",
     .arrange =
         [](HandlerTest& t) {
             testOfThree(t);
             // 7 is past the three questions, so the press logs no call and shows no letter.
             t.globals().currentQuestion = 7;
         },
     .act = [](HandlerTest& t) { press(t, 标签_选择A); },
     .calls = {},
     .check = [](HandlerTest& t) { EXPECT_EQ(captionOf(t, 标签_正确选项), ""); }},
};

TEST_F(ChoiceTest, optionPress_givesTheFeedbackWithItsSoundsAndWaits) {
    runCases(kFeedback);
}

QRgb markColour(HandlerTest& t) {
    // The mark picture box of the choice tab.
    return markColour(t, 图片框_正误_选择);
}

TEST_F(ChoiceTest, marks_areTheMarkImageGroupsPictures_readAgainOnEveryStart) {
    startPlayer();
    const std::filesystem::path file = m_run.path() / "gif" / "正误图片组.eil";
    // The test reads these colours back. The first shows during a right answer's feedback, the
    // second during a wrong one's, and the third before and after.
    writeMarks(file, {0xFF00A000u, 0xFFC00000u, 0xFF808080u});
    questionsOfUnit(*this, "1", {{.question = "q", .right = "A"}});
    click(超级按钮_简单测试);
    EXPECT_EQ(markColour(*this), qRgb(0x80, 0x80, 0x80)) << "neutral";
    std::vector<QRgb> during;
    // Each read is scheduled 100 ms into the feedback that the next press starts, while its mark
    // shows.
    m_devices->waits.at(m_devices->waits.now() + 100, [&] { during.push_back(markColour(*this)); });
    press(*this, 标签_选择A);
    m_devices->waits.at(m_devices->waits.now() + 100, [&] { during.push_back(markColour(*this)); });
    press(*this, 标签_选择B);
    EXPECT_EQ(during, (std::vector<QRgb>{qRgb(0, 0xA0, 0), qRgb(0xC0, 0, 0)})) << "right, then wrong";
    EXPECT_EQ(markColour(*this), qRgb(0x80, 0x80, 0x80)) << "neutral again after the feedback";

    // The file is read on every start, not once.
    writeMarks(file, {0xFF000000u, 0xFF000000u, 0xFF0000FFu});
    // Only the third colour changed, to blue, and the neutral mark after this start is blue. So
    // the start read the rewritten file.
    click(超级按钮_简单测试);
    EXPECT_EQ(markColour(*this), qRgb(0, 0, 0xFF));

    // Without the file, or with a damaged one, the marks are empty and the test goes on.
    for (const Bytes& bytes : {Bytes{}, Bytes{'M', 'I', 'T', 'L', 0, 0, 0, 0, 'I', 'L', 1}}) {
        // Removing the file first turns the empty Bytes case into a missing file. The other case
        // writes bytes that are not a whole image group.
        std::filesystem::remove(file);
        if (!bytes.empty()) {
            ASSERT_TRUE(writeWholeFile(file, bytes));
        }
        // Clearing the log leaves only this start's two stops and the press's feedback to compare.
        m_log.clear();
        click(超级按钮_简单测试);
        EXPECT_FALSE(window().get<PictureBox>(图片框_正误_选择)->hasPicture());
        press(*this, 标签_选择A);
        // Without pictures the feedback still runs in full: the single question's right press logs
        // the sound, the wait and the finish message.
        EXPECT_EQ(m_log.take(), joined({{"stop", "stop"}, kRight, {kFinished}}));
    }
}

} // namespace
