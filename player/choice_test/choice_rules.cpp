/*
 * Turns the choice test's state into lists of steps for the caller to carry out; no widget is
 * touched here. Starting the test and choosing a unit give fixed step lists whose routine steps
 * call back into the test's loader. loadChoiceQuestions draws the order of the rows and shows
 * question 1. A press is judged by judgeChoiceAnswer, whose feedback ends on a processed wait and
 * names a ChoiceStage; resumeChoiceFeedback then finishes that stage against a ChoiceView taken
 * again after the wait.
 */
#include "player/choice_test/choice_rules.h"

#include "player/choice_test/choice_questions.h"
#include "player/practice/draw_rows.h"

#include <cmath>

namespace zorvel {

namespace c = practice::controls;
using practice::StepKind;
using practice::Steps;

namespace {

using practice::append;

// Row currentQuestion of the questions, or none when currentQuestion lies outside them.
const TextRow* questionShown(const ChoiceView& view) {
    return practice::rowAt(view.choiceQuestions, view.currentQuestion);
}

const Text& field(const TextRow& row, ChoiceQuestionField index) {
    return practice::fieldOf(row, index);
}

// Every resumed stage starts from these: the mark back to neutral and the letter emptied.
Steps neutralFeedback() {
    return {practice::setMark(c::图片框_正误_选择, practice::Mark::Neutral),
            practice::setCaption(c::标签_正确选项, Text())};
}

} // namespace

Steps choiceTestStartSteps() {
    return {
        practice::stopSoundPlayback(),
        practice::setVisible(c::图片框_版权显示, false),
        practice::setCurrentTab(c::选择夹_单元测试, kChoiceTab),
        practice::moveTo(c::选择夹_单元测试, kUnitTestTabsLeft, kUnitTestTabsTop),
        practice::setVisible(c::选择夹_单元测试, true),
        practice::routine(StepKind::ReadMarkImageGroup),
        practice::setMark(c::图片框_正误_选择, practice::Mark::Neutral),
        practice::setCaption(c::标签_第几单元提示, Text()),
        practice::setVisible(c::图片框_页缝, false),
        practice::setVisible(c::标签_看中找英题目, false),
        practice::setCaption(c::标签_正确选项, Text()),
        practice::routine(StepKind::RunMoveTestControlsThread),
        practice::chooseChoiceUnit("1"),
    };
}

Steps choiceUnitSteps(std::string_view unit) {
    return {practice::setTestUnit(Text(unit)),
            practice::setCaption(c::标签_第几单元提示_选择, testUnitCaption(unit)),
            practice::routine(StepKind::LoadChoiceTest)};
}

Text noChoiceQuestionsText() {
    return utf8ToGbk("这个单元没有选择题");
}

ChoiceLoad loadChoiceQuestions(TextTable rowsRead, RandomGenerator& random, int questionLeft) {
    ChoiceLoad load;
    load.choiceQuestions = drawWithoutReplacement(rowsRead, random);
    // The count is taken from the drawn table, not from the rows read.
    load.choiceQuestionCount = static_cast<int>(load.choiceQuestions.size());
    // Set to 1 even with no questions; row 1 then lies outside the empty table, so presses find no
    // question.
    load.currentQuestion = 1;
    load.steps = {practice::setCurrentTab(c::选择夹_单元测试, kChoiceTab), practice::stopSoundPlayback()};
    if (load.choiceQuestionCount == 0) {
        append(load.steps,
               {practice::setCaption(c::标签_选择题目显示, " " + noChoiceQuestionsText()),
                practice::setCaption(c::标签_选择A, Text()), practice::setCaption(c::标签_选择B, Text()),
                practice::setVisible(c::标签_选择C, false)});
    } else {
        append(load.steps, showQuestionSteps({load.choiceQuestions, 1, questionLeft}));
    }
    return load;
}

int letterLabelLeft(int questionLeft, std::string_view question) {
    static const Text openingBracket = utf8ToGbk("（");
    // p is a byte offset into the GBK text, or -1 without a bracket. With questionLeft 100 and p
    // 3: 100 + 5.8 x 8.7 + 5 = 155.46, truncated to 155; with p -1 the result is 120.
    const int p = findText(question, openingBracket);
    return static_cast<int>(std::trunc(questionLeft + (p + 2.8) * 8.7 + 5));
}

Steps showQuestionSteps(const ChoiceView& view) {
    const TextRow* q = questionShown(view);
    if (!q) return {};
    const Text& question = field(*q, kQuestionText);
    const Text& optionC = field(*q, kOptionC);
    Steps steps{practice::setCaption(c::标签_选择题目显示, " " + question),
                practice::setCaption(c::标签_选择A, " " + field(*q, kOptionA)),
                practice::setCaption(c::标签_选择B, " " + field(*q, kOptionB))};
    // An empty option C marks a two-option question; C is hidden, not emptied, so its previous
    // caption stays behind the hidden label.
    if (optionC.empty()) {
        steps.push_back(practice::setVisible(c::标签_选择C, false));
    } else {
        steps.push_back(practice::setCaption(c::标签_选择C, " " + optionC));
        steps.push_back(practice::setVisible(c::标签_选择C, true));
    }
    steps.push_back(practice::setLeft(c::标签_正确选项, letterLabelLeft(view.questionLeft, question)));
    return steps;
}

practice::Feedback<ChoiceStage> choiceOptionPressed(const ChoiceView& view, ChoiceOption option) {
    const TextRow* q = questionShown(view);
    if (!q) return {};
    const ChoiceQuestionField column = option == ChoiceOption::A   ? kOptionA
                                       : option == ChoiceOption::B ? kOptionB
                                                                   : kOptionC;
    return judgeChoiceAnswer(view, leftText(field(*q, column), 1));
}

practice::Feedback<ChoiceStage> judgeChoiceAnswer(const ChoiceView& view, std::string_view letter) {
    const TextRow* q = questionShown(view);
    if (!q) return {};
    practice::Feedback<ChoiceStage> feedback;
    Steps& steps = feedback.steps;
    steps.push_back(practice::setCaption(c::标签_正确选项, Text(letter)));
    // Only the first byte of the letter counts, and it must equal the whole 正确选项 field: a stored
    // "A" matches a press on an option beginning with "A", while a stored "a" does not.
    if (sameText(leftText(letter, 1), field(*q, kRightOption))) {
        append(steps, {practice::setMark(c::图片框_正误_选择, practice::Mark::Right),
                       practice::playSound(kChoiceRightSound), practice::processedWait(kChoiceRightWait)});
        feedback.next = ChoiceStage::AfterRightWait;
        return feedback;
    }
    append(steps, {practice::setMark(c::图片框_正误_选择, practice::Mark::Wrong),
                   practice::playSound(kChoiceWrongSound), practice::blockingWait(kChoiceWrongSleep)});
    // After the blocking sleep the question is shown again, which places the letter label again;
    // the wrong letter stays in it until the stage is resumed.
    append(steps, showQuestionSteps(view));
    steps.push_back(practice::processedWait(kChoiceWrongWait));
    feedback.next = ChoiceStage::AfterWrongWait;
    return feedback;
}

practice::Feedback<ChoiceStage> resumeChoiceFeedback(ChoiceStage stage, const ChoiceView& view) {
    practice::Feedback<ChoiceStage> feedback{neutralFeedback()};
    Steps& steps = feedback.steps;
    switch (stage) {
    case ChoiceStage::AfterRightWait:
        // With 5 questions, currentQuestion 5 finishes the unit, while 4 moves on to 5.
        if (view.currentQuestion >= static_cast<int>(view.choiceQuestions.size())) {
            static const Text finished = utf8ToGbk("这个单元的简单测试完成!");
            append(steps,
                   {practice::setCaption(c::标签_选择题目显示, Text()),
                    practice::setCaption(c::标签_选择A, Text()), practice::setCaption(c::标签_选择B, Text()),
                    practice::setCaption(c::标签_选择C, Text()), practice::showMessage(finished)});
        } else if (const int next = view.currentQuestion + 1; next >= 1) {
            // The new position is itself a step, so currentQuestion changes only when the steps
            // are carried out.
            steps.push_back(practice::setCurrentQuestion(next));
            append(steps, showQuestionSteps({view.choiceQuestions, next, view.questionLeft}));
        }
        break;
    case ChoiceStage::AfterWrongWait:
        steps.push_back(practice::processedWait(kChoiceWrongSettleWait));
        break;
    case ChoiceStage::Done:
        // Done has nothing left: an empty feedback, without even the neutral steps.
        return {};
    }
    return feedback;
}

} // namespace zorvel
