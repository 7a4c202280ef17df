// The unit choice test's rules: reading and drawing a unit's questions, showing one, and the feedback
// to a pressed option, nested presses during the processed waits included.

#include "practice_test_support.h"

#include "common/database.h"
#include "player/choice_test/choice_questions.h"
#include "player/choice_test/choice_rules.h"
#include "player/practice/draw_rows.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <memory>
#include <random>

using namespace zorvel;
using namespace zorvel::testing;
namespace p = zorvel::practice;
namespace c = zorvel::practice::controls;
using p::StepKind;

namespace {

// Left edge passed to every letterLabelLeft call and every choice context here; the expected label
// positions in ChoiceLetterLabel are measured from it.
constexpr int kQuestionLeft = 64;

// A ChoiceQuestion row; strings are UTF-8.
TextRow question(const char* id, const char* text, const char* a, const char* b, const char* optionC,
                 const char* right) {
    // The ID stays as given and the five shown texts go to GBK, the encoding the rules and the
    // database rows carry.
    return {id, utf8ToGbk(text), utf8ToGbk(a), utf8ToGbk(b), utf8ToGbk(optionC), utf8ToGbk(right)};
}

// Built once and returned by reference, so each call sees the same rows: question 2 has an empty
// option C and answer B, question 3 has answer C.
const TextTable& threeQuestions() {
    static const TextTable questions{
        question("1", "How（  ）birds?", "A. many", "B. much", "C. more", "A"),
        question("2", "I（  ）a pupil.", "A. is", "B. am", "", "B"),
        question("3", "（  ）is it?", "A. What", "B. Who", "C. Where", "C"),
    };
    return questions;
}

// Expected steps for showing one question, in order: the three captions with a leading blank,
// option C, then the letter label. Tests compare whole vectors and index into them, so the order
// counts.
p::Steps showQuestion(const TextRow& q) {
    p::Steps steps{p::setCaption(c::标签_选择题目显示, " " + q[kQuestionText]),
                   p::setCaption(c::标签_选择A, " " + q[kOptionA]),
                   p::setCaption(c::标签_选择B, " " + q[kOptionB])};
    // An empty option C gives five steps, with the hide at index 3; a full one gives six, with
    // caption at 3 and show at 4.
    if (q[kOptionC].empty()) {
        steps.push_back(p::setVisible(c::标签_选择C, false));
    } else {
        steps.push_back(p::setCaption(c::标签_选择C, " " + q[kOptionC]));
        steps.push_back(p::setVisible(c::标签_选择C, true));
    }
    // The letter label is moved over the question's first full-width bracket, as ChoiceLetterLabel
    // checks.
    steps.push_back(p::setLeft(c::标签_正确选项, letterLabelLeft(kQuestionLeft, q[kQuestionText])));
    return steps;
}

// An option press carried out to its end by the learner, the way the option handler would, taking the
// state afresh at every batch.
void press(Learner& learner, const TextTable& questions, ChoiceOption option) {
    // Runs the first batch through the learner, then hands each returned stage back to
    // resumeChoiceFeedback until the feedback reports it is done.
    p::runFeedback(
        choiceOptionPressed({questions, learner.currentQuestion, kQuestionLeft}, option),
        [&](const p::Step& step) { learner.carryOut(step); },
        [&](ChoiceStage stage) {
            // currentQuestion is read again at every resume, so a nested press that moved it
            // during a processed wait changes what the later batch judges and shows.
            return resumeChoiceFeedback(stage, {questions, learner.currentQuestion, kQuestionLeft});
        });
}

TEST(ChoiceLetterLabel, placedOverTheFirstFullWidthBracket) {
    struct Case {
        Text question;
        int left;
    };
    // The bracket is converted to GBK so its position is counted in GBK bytes.
    const Text bracket = utf8ToGbk("（");
    // The bracket cases lie on one line: 102 at byte 1, 154 at byte 7, 180 at byte 10, rising 26
    // pixels every 3 bytes. With no bracket the result is left + 20, so 84 here.
    const Case cases[] = {
        {"How many birds?", 84},              // no bracket: p = -1
        {"123456789" + bracket + "  )", 180}, // at byte 10
        {bracket + "  ) is it?", 102},        // at byte 1
        {"x\xB0\xA3\xA8\xB0 no bracket", 84}, // A3 A8 across two characters is not a bracket
        {utf8ToGbk("约翰：") + bracket, 154}, // after 6 bytes of Chinese: byte 7
    };
    for (const Case& cs : cases)
        EXPECT_EQ(letterLabelLeft(kQuestionLeft, cs.question), cs.left) << gbkToUtf8(cs.question);
    // The no-bracket offset does not depend on the left edge: 100 gives 120.
    EXPECT_EQ(letterLabelLeft(100, "none"), 120);
}

TEST(ChoiceStart, stepsInOrder_openOnUnitOne) {
    // Compared as one vector, so any step added, dropped or reordered fails. The last step chooses
    // unit 1, so opening the test starts on that unit.
    EXPECT_EQ(choiceTestStartSteps(),
              (p::Steps{p::stopSoundPlayback(), p::setVisible(c::图片框_版权显示, false),
                        p::setCurrentTab(c::选择夹_单元测试, 1), p::moveTo(c::选择夹_单元测试, 48, 30),
                        p::setVisible(c::选择夹_单元测试, true), p::routine(StepKind::ReadMarkImageGroup),
                        p::setMark(c::图片框_正误_选择, p::Mark::Neutral),
                        p::setCaption(c::标签_第几单元提示, ""), p::setVisible(c::图片框_页缝, false),
                        p::setVisible(c::标签_看中找英题目, false), p::setCaption(c::标签_正确选项, ""),
                        p::routine(StepKind::RunMoveTestControlsThread), p::chooseChoiceUnit("1")}));
}

TEST(ChoiceUnits, sixButtons_setTheUnitAndItsCaption_thenLoad) {
    const auto buttons = unitButtons();
    // Exactly six unit buttons, units "1" to "6".
    ASSERT_EQ(buttons.size(), 6u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string unit = std::to_string(i + 1);
        EXPECT_EQ(buttons[i].unit, unit);
        // Each button's control name ends in its unit number.
        EXPECT_EQ(buttons[i].choice.view(), "图形按钮_单元_选择_" + unit);
        // The load routine comes last, after the unit is set, so the load sees the new unit.
        EXPECT_EQ(choiceUnitSteps(unit), (p::Steps{p::setTestUnit(unit),
                                                   p::setCaption(c::标签_第几单元提示_选择,
                                                                 utf8ToGbk("现在正测试第 " + unit + " 单元")),
                                                   p::routine(StepKind::LoadChoiceTest)}));
    }
}

TEST(ChoiceLoad, drawnOrder_firstQuestionShown) {
    RandomGenerator random;
    random.seed(99);
    // A copy of the generator in the same state, so the expected order is drawn from the same
    // random sequence.
    RandomGenerator reference = random;
    // The draw gets a separate copy, never the static table that threeQuestions returns.
    TextTable copy = threeQuestions();
    const TextTable expected = drawWithoutReplacement(copy, reference);

    const ChoiceLoad load = loadChoiceQuestions(threeQuestions(), random, kQuestionLeft);
    EXPECT_EQ(load.choiceQuestions, expected);
    EXPECT_EQ(load.choiceQuestionCount, 3);
    // currentQuestion counts from 1: the first drawn row is question 1.
    EXPECT_EQ(load.currentQuestion, 1);
    // The tab and sound steps come first, then the first drawn row is shown.
    EXPECT_EQ(load.steps, joined({{p::setCurrentTab(c::选择夹_单元测试, 1), p::stopSoundPlayback()},
                                  showQuestion(expected[0])}));
    // After loading, both generators give the same next value, so the load used exactly as many
    // draws as drawWithoutReplacement.
    EXPECT_EQ(random.next(), reference.next());
}

TEST(ChoiceLoad, unitWithoutQuestions_saysSo_andPressesJudgeNothing) {
    RandomGenerator random;
    const ChoiceLoad load = loadChoiceQuestions({}, random, kQuestionLeft);
    EXPECT_EQ(load.choiceQuestionCount, 0);
    // Even with no rows, the current question is 1.
    EXPECT_EQ(load.currentQuestion, 1);
    // An empty unit shows the no-questions text, blanks A and B, hides C and leaves the letter
    // label where it is.
    EXPECT_EQ(load.steps, (p::Steps{p::setCurrentTab(c::选择夹_单元测试, 1), p::stopSoundPlayback(),
                                    p::setCaption(c::标签_选择题目显示, " " + noChoiceQuestionsText()),
                                    p::setCaption(c::标签_选择A, ""), p::setCaption(c::标签_选择B, ""),
                                    p::setVisible(c::标签_选择C, false)}));
    // With no rows, every option press gives no steps and ends at once.
    for (ChoiceOption option : {ChoiceOption::A, ChoiceOption::B, ChoiceOption::C}) {
        const auto feedback = choiceOptionPressed({load.choiceQuestions, 1, kQuestionLeft}, option);
        EXPECT_TRUE(feedback.steps.empty());
        EXPECT_EQ(feedback.next, ChoiceStage::Done);
    }
}

TEST(ChoiceShow, emptyOptionCHidesIt_theNextFullQuestionShowsItAgain) {
    const TextTable& qs = threeQuestions();
    // Question numbers are 1-based: question 2 is qs[1].
    const p::Steps second = showQuestionSteps({qs, 2, kQuestionLeft});
    EXPECT_EQ(second, showQuestion(qs[1]));
    // Index 3 is the first step after the three captions.
    EXPECT_EQ(second[3], p::setVisible(c::标签_选择C, false));
    const p::Steps third = showQuestionSteps({qs, 3, kQuestionLeft});
    EXPECT_EQ(third[3], p::setCaption(c::标签_选择C, utf8ToGbk(" C. Where")));
    EXPECT_EQ(third[4], p::setVisible(c::标签_选择C, true));
    // Any number outside 1 to 3 (0, one past the end, negative) shows nothing.
    for (int k : {0, 4, -1})
        EXPECT_TRUE(showQuestionSteps({qs, k, kQuestionLeft}).empty()) << k;
}

TEST(ChoiceFeedback, rightAnswer_markSoundProcessedWait_thenTheNextQuestion) {
    const TextTable& qs = threeQuestions();
    const auto first = choiceOptionPressed({qs, 1, kQuestionLeft}, ChoiceOption::A);
    // Right answer: the pressed letter is shown, then the right mark, the ok sound and a processed
    // wait of 400 ms. The feedback stops there, at AfterRightWait.
    EXPECT_EQ(first.steps,
              (p::Steps{p::setCaption(c::标签_正确选项, "A"), p::setMark(c::图片框_正误_选择, p::Mark::Right),
                        p::playSound("\\sound\\cs_ok.mp3"), p::processedWait(400)}));
    ASSERT_EQ(first.next, ChoiceStage::AfterRightWait);
    // Resumed with the same question number, it clears the mark and the letter, moves to question
    // 2 and shows it.
    const auto rest = resumeChoiceFeedback(first.next, {qs, 1, kQuestionLeft});
    EXPECT_EQ(rest.steps, joined({{p::setMark(c::图片框_正误_选择, p::Mark::Neutral),
                                   p::setCaption(c::标签_正确选项, ""), p::setCurrentQuestion(2)},
                                  showQuestion(qs[1])}));
    EXPECT_EQ(rest.next, ChoiceStage::Done);
}

TEST(ChoiceFeedback, wrongAnswer_blockingThenTwoProcessedWaits_sameQuestionAgain) {
    const TextTable& qs = threeQuestions();
    // Question 2's answer is B, so pressing A is wrong.
    const auto first = choiceOptionPressed({qs, 2, kQuestionLeft}, ChoiceOption::A);
    // Wrong answer: mark, error sound and a blocking wait of 600 ms, then the same question again
    // and a processed wait of 600 ms. Only the processed waits are where the nested-press tests
    // below inject presses.
    EXPECT_EQ(first.steps,
              joined({{p::setCaption(c::标签_正确选项, "A"), p::setMark(c::图片框_正误_选择, p::Mark::Wrong),
                       p::playSound("\\sound\\cs_err.mp3"), p::blockingWait(600)},
                      showQuestion(qs[1]),
                      {p::processedWait(600)}}));
    ASSERT_EQ(first.next, ChoiceStage::AfterWrongWait);
    // After the wrong wait only the marks reset and a further 500 ms processed wait follows; the
    // question number does not change.
    const auto rest = resumeChoiceFeedback(first.next, {qs, 2, kQuestionLeft});
    EXPECT_EQ(rest.steps, (p::Steps{p::setMark(c::图片框_正误_选择, p::Mark::Neutral),
                                    p::setCaption(c::标签_正确选项, ""), p::processedWait(500)}));
    EXPECT_EQ(rest.next, ChoiceStage::Done);
}

TEST(ChoiceFeedback, letters_firstByteOfTheStoredOption_caseCounts) {
    struct Case {
        const char* optionA;
        const char* right;
        bool isRight;
        const char* letterShown;
    };
    // The shown letter is the first byte of option A, and the whole 正确选项 text is compared with it.
    // An empty option gives an empty letter, which equals an empty right answer.
    const Case cases[] = {
        {"A. cat", "A", true, "A"},   {"A. cat", "a", false, "A"},  // lower case never matches upper case
        {"a. cat", "A", false, "a"},  {" A. cat", "A", false, " "}, // a leading blank is the letter
        {"", "", true, ""},                                         // two empty texts are equal
        {"A. cat", "AB", false, "A"},                               // the whole 正确选项 is compared
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(std::string(cs.optionA) + " / " + cs.right);
        const TextTable qs{question("1", "q", cs.optionA, "B. dog", "", cs.right)};
        const auto feedback = choiceOptionPressed({qs, 1, kQuestionLeft}, ChoiceOption::A);
        // Asserted first so that steps[0] is read only when a step exists.
        ASSERT_FALSE(feedback.steps.empty());
        EXPECT_EQ(feedback.steps[0], p::setCaption(c::标签_正确选项, cs.letterShown));
        EXPECT_EQ(feedback.next, cs.isRight ? ChoiceStage::AfterRightWait : ChoiceStage::AfterWrongWait);
    }
    // A double-byte first character gives its first byte alone.
    const Text chinese = utf8ToGbk("甲. 猫");
    // Built directly, not through question(), because the text is already GBK. The right answer is
    // the lone first byte.
    const TextTable qs{{"1", "q", chinese, "B", "", chinese.substr(0, 1)}};
    const auto feedback = choiceOptionPressed({qs, 1, kQuestionLeft}, ChoiceOption::A);
    EXPECT_EQ(feedback.steps[0], p::setCaption(c::标签_正确选项, chinese.substr(0, 1)));
    EXPECT_EQ(feedback.next, ChoiceStage::AfterRightWait);
}

TEST(ChoiceFeedback, unitOfOneQuestion_firstRightAnswerFinishes_labelsStillRespond) {
    const TextTable qs{question("5", "Only（  ）one.", "A. this", "B. that", "", "B")};
    // Finishing gives seven steps: marks cleared, every caption emptied, then the completion
    // message.
    const p::Steps finished{p::setMark(c::图片框_正误_选择, p::Mark::Neutral),
                            p::setCaption(c::标签_正确选项, ""),
                            p::setCaption(c::标签_选择题目显示, ""),
                            p::setCaption(c::标签_选择A, ""),
                            p::setCaption(c::标签_选择B, ""),
                            p::setCaption(c::标签_选择C, ""),
                            p::showMessage(utf8ToGbk("这个单元的简单测试完成!"))};
    Learner learner;
    press(learner, qs, ChoiceOption::B);
    // The last seven steps done are the finishing ones.
    EXPECT_EQ(p::Steps(learner.done.end() - 7, learner.done.end()), finished);
    // Finishing does not move the number past the question count.
    EXPECT_EQ(learner.currentQuestion, 1) << "stays at the last question";

    // Pressed again once finished: the stored option of the last question still answers.
    learner.done.clear();
    // Question 1 is still current, so B is judged right again and finishes the unit again: one
    // message.
    press(learner, qs, ChoiceOption::B);
    EXPECT_EQ(learner.texts(StepKind::ShowMessage).size(), 1u);
    learner.done.clear();
    // A is wrong for that question: the error sound plays and no message is shown.
    press(learner, qs, ChoiceOption::A);
    EXPECT_EQ(learner.texts(StepKind::PlaySound), std::vector<Text>{"\\sound\\cs_err.mp3"});
    EXPECT_TRUE(learner.texts(StepKind::ShowMessage).empty());
    // Caption 0 is the pressed letter "A"; caption 1 is the question text, shown again by the
    // wrong feedback.
    EXPECT_EQ(learner.texts(StepKind::SetCaption)[1], " " + qs[0][kQuestionText])
        << "the last question again";
}

TEST(ChoiceFeedback, wholeUnit_rightAndWrongPresses_askEveryQuestionInTurn) {
    const TextTable& qs = threeQuestions();
    Learner learner;
    // Question 1's answer is A, so B is wrong and A then moves to question 2. B is right there and
    // moves to question 3, whose answer is C: A is wrong, then C finishes.
    press(learner, qs, ChoiceOption::B); // wrong
    press(learner, qs, ChoiceOption::A); // right: question 2
    press(learner, qs, ChoiceOption::B); // right: question 3
    press(learner, qs, ChoiceOption::A); // wrong
    press(learner, qs, ChoiceOption::C); // right: finished
    EXPECT_EQ(learner.texts(StepKind::PlaySound),
              (std::vector<Text>{"\\sound\\cs_err.mp3", "\\sound\\cs_ok.mp3", "\\sound\\cs_ok.mp3",
                                 "\\sound\\cs_err.mp3", "\\sound\\cs_ok.mp3"}));
    EXPECT_EQ(learner.texts(StepKind::ShowMessage).size(), 1u);
    // After the unit finishes, the number stays on the last question, 3.
    EXPECT_EQ(learner.currentQuestion, 3);
}

TEST(ChoiceFeedback, pressDuringAProcessedWait_isJudgedAtOnce_againstTheQuestionCurrentThen) {
    const TextTable& qs = threeQuestions();
    {
        // During the 400 ms after a right answer to question 1, the same right option is pressed again:
        // it is judged against question 1 still, moves to question 2, and the outer judgement then goes
        // on from there to question 3.
        Learner learner;
        // The queued press runs during the next processed wait, which here is the 400 ms after the
        // right answer to question 1.
        learner.duringNextProcessedWait.push_back([&] { press(learner, qs, ChoiceOption::A); });
        press(learner, qs, ChoiceOption::A);
        EXPECT_EQ(learner.texts(StepKind::PlaySound),
                  (std::vector<Text>{"\\sound\\cs_ok.mp3", "\\sound\\cs_ok.mp3"}));
        // Collects every question move. The nested press moves to 2; the outer resume then reads 2
        // as current and moves to 3.
        std::vector<int> items;
        for (const p::Step& step : learner.done)
            if (step.kind == StepKind::SetCurrentQuestion) items.push_back(step.value);
        EXPECT_EQ(items, (std::vector<int>{2, 3}));
        EXPECT_EQ(learner.currentQuestion, 3);
    }
    {
        // During the first processed wait of a wrong answer, a right press answers the same question;
        // the outer wrong feedback then only finishes its marks and waits on question 2.
        Learner learner;
        // C is wrong for question 1, so the first processed wait is the 600 ms one after the
        // question is shown again. The nested A is right and moves to question 2.
        learner.duringNextProcessedWait.push_back([&] { press(learner, qs, ChoiceOption::A); });
        press(learner, qs, ChoiceOption::C);
        EXPECT_EQ(learner.texts(StepKind::PlaySound),
                  (std::vector<Text>{"\\sound\\cs_err.mp3", "\\sound\\cs_ok.mp3"}));
        EXPECT_EQ(learner.currentQuestion, 2);
        // The outer resume at AfterWrongWait does not change the question, so it ends with the
        // marks reset and the 500 ms wait.
        EXPECT_EQ(p::Steps(learner.done.end() - 3, learner.done.end()),
                  (p::Steps{p::setMark(c::图片框_正误_选择, p::Mark::Neutral),
                            p::setCaption(c::标签_正确选项, ""), p::processedWait(500)}));
    }
    {
        // A right answer to the last question while the outer right answer to it still waits: both
        // finish the unit, and nothing is read past the table.
        const TextTable one{qs[0]};
        Learner learner;
        learner.duringNextProcessedWait.push_back([&] { press(learner, one, ChoiceOption::A); });
        // The nested press finishes the unit; the outer resume also finds the last question
        // current and finishes too: two messages, number still 1.
        press(learner, one, ChoiceOption::A);
        EXPECT_EQ(learner.texts(StepKind::ShowMessage).size(), 2u);
        EXPECT_EQ(learner.currentQuestion, 1);
    }
}

TEST(ChoiceFeedback, currentQuestionOutsideTheQuestions_judgesNothing) {
    // 0, 4, 12 and -1 all fall outside 1 to 3, so nothing is judged.
    for (int k : {0, 4, 12, -1}) {
        const auto feedback = choiceOptionPressed({threeQuestions(), k, kQuestionLeft}, ChoiceOption::A);
        EXPECT_TRUE(feedback.steps.empty()) << k;
        EXPECT_EQ(feedback.next, ChoiceStage::Done);
    }
    // Moved below the questions by a nested action while the right mark showed: only the marks reset.
    EXPECT_EQ(
        resumeChoiceFeedback(ChoiceStage::AfterRightWait, {threeQuestions(), -5, kQuestionLeft}).steps,
        (p::Steps{p::setMark(c::图片框_正误_选择, p::Mark::Neutral), p::setCaption(c::标签_正确选项, "")}));
}

// A keyed database of its own with table 选择题表, in a temporary folder.
class ChoiceQuestionTable : public ::testing::Test {
  protected:
    // Creates a keyed SQLite file with sqlite3 directly, then reopens it through openDatabase as
    // the player would.
    void SetUp() override {
        namespace fs = std::filesystem;
        std::random_device seed;
        // A random number in the folder name keeps separate runs from sharing one folder.
        m_dir = fs::temp_directory_path() / ("zorvel choice " + std::to_string(seed()));
        fs::create_directories(m_dir);
        const fs::path file = m_dir / "data.mdb";
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        // Closes the raw handle even when a later ASSERT returns early.
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
        // The key length passed is 11, the length of kPassword; it must change with the key.
        ASSERT_EQ(sqlite3_key(raw, kPassword, 11), SQLITE_OK);
        // Rows go in out of ID order (7, 3, 5), with a NULL question and a NULL option C, plus one
        // row of unit 2. This tests ordering, null handling and unit filtering.
        const char* schema = "CREATE TABLE 选择题表 (ID INTEGER PRIMARY KEY, 单元 VARCHAR(10), 题目 "
                             "VARCHAR(255), 选项A VARCHAR(255), "
                             "选项B VARCHAR(255), 选项C VARCHAR(255), 正确选项 VARCHAR(10));"
                             "INSERT INTO 选择题表 VALUES (7, '1', '第七（ ）', 'A. x', 'B. y', 'C. z', 'C');"
                             "INSERT INTO 选择题表 VALUES (3, '1', '第三', 'A. x', 'B. y', NULL, 'A');"
                             "INSERT INTO 选择题表 VALUES (5, '1', NULL, 'A. x', 'B. y', '', 'B');"
                             "INSERT INTO 选择题表 VALUES (4, '2', 'two', 'A', 'B', 'C', 'A');";
        ASSERT_EQ(sqlite3_exec(raw, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // The raw connection is closed before openDatabase opens the same file again.
        db.reset();
        ASSERT_TRUE(openDatabase(m_connection, file, kPassword));
        // The record set must be bound to the open connection before readChoiceQuestions can use
        // it.
        m_records.bind(m_connection);
    }
    void TearDown() override {
        // The connection is closed before its folder is removed.
        m_connection.close();
        // The error_code overload keeps a failed removal from throwing in TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Used both to create the file and to open it through openDatabase.
    static constexpr const char* kPassword = "kbm507trqe,";
    std::filesystem::path m_dir;
    Connection m_connection;
    RecordSet m_records;
};

TEST_F(ChoiceQuestionTable, unitRows_inIdOrder_sixTexts_nullAsEmpty) {
    // Unit 1's rows come back sorted by ID (3, 5, 7), and NULL texts read as empty strings.
    const TextTable rows = readChoiceQuestions(m_records, "1");
    EXPECT_EQ(rows, (TextTable{question("3", "第三", "A. x", "B. y", "", "A"),
                               question("5", "", "A. x", "B. y", "", "B"),
                               question("7", "第七（ ）", "A. x", "B. y", "C. z", "C")}));
    // Reading leaves the record set closed.
    EXPECT_FALSE(m_records.isOpen());
    EXPECT_EQ(readChoiceQuestions(m_records, "2").size(), 1u);
}

TEST_F(ChoiceQuestionTable, unitIsABoundText_quotesFindNothing) {
    // A unit with quotes finds no rows, so the unit is bound as a value, not spliced into the SQL.
    // "01" finds none either, so it is compared as text, not as a number.
    for (const char* unit : {"9", "", "1' or '1'='1", "1'--", "01"})
        EXPECT_TRUE(readChoiceQuestions(m_records, unit).empty()) << unit;
}

TEST_F(ChoiceQuestionTable, closedDatabaseOrUnboundRecords_giveNoRows) {
    RecordSet unbound;
    // A record set never bound gives an empty table.
    EXPECT_TRUE(readChoiceQuestions(unbound, "1").empty());
    m_connection.close();
    // A closed connection also gives an empty table.
    EXPECT_TRUE(readChoiceQuestions(m_records, "1").empty());
}

} // namespace
