#pragma once
// The rules of the unit choice test on the tab 选择 of 选择夹_单元测试: its start, the six unit buttons,
// the drawn order of a unit's questions, showing a question, and the feedback to a pressed option.
// Questions are ChoiceQuestion rows (choice_questions.h); currentQuestion is 1-based and the test's own:
// no drill or dictation moves it. Every rule still checks it against the table before reading a row. Texts
// are GBK.

#include "common/text.h"
#include "platform/control_name.h"
#include "player/player_globals.h"
#include "player/practice/practice_step.h"
#include "player/practice/unit_buttons.h"

#include <string_view>

namespace zorvel {

inline constexpr const char* kChoiceRightSound = "\\sound\\cs_ok.mp3";
inline constexpr const char* kChoiceWrongSound = "\\sound\\cs_err.mp3";
// Where the test shows 选择夹_单元测试, and the tab it opens on (0-based; 选择 is the last tab).
inline constexpr int kUnitTestTabsLeft = 48;
inline constexpr int kUnitTestTabsTop = 30;
inline constexpr int kChoiceTab = 1;
// Feedback waits in ms.
inline constexpr int kChoiceRightWait = 400;       // events processed
inline constexpr int kChoiceWrongSleep = 600;      // blocking
inline constexpr int kChoiceWrongWait = 600;       // events processed
inline constexpr int kChoiceWrongSettleWait = 500; // events processed

// onChoiceTestButtonClicked: stop the sound playback, hide the cover panel, show the tabs at (48, 30)
// on 选择, read the mark image group, the neutral mark, empty 标签_第几单元提示, hide 图片框_页缝 and
// 标签_看中找英题目, empty 标签_正确选项, start the move thread, choose unit 1.
practice::Steps choiceTestStartSteps();

// A unit button: testUnit := unit, its caption in 标签_第几单元提示_选择, then LoadChoiceTest.
practice::Steps choiceUnitSteps(std::string_view unit);

// "这个单元没有选择题", shown in the question label for a unit without questions (or a failed query).
Text noChoiceQuestionsText();

// What loadChoiceTest leaves in the program-wide variables, and the steps that follow.
struct ChoiceLoad {
    TextTable choiceQuestions; // the rows read, in drawn order
    int choiceQuestionCount = 0;
    int currentQuestion = 1;
    // The tab 选择 made current, the sound playback stopped, then question 1 shown. Without questions
    // the question label shows noChoiceQuestionsText(), options A and B are emptied and C is hidden;
    // presses then judge nothing.
    practice::Steps steps;
};
// questionLeft: the left of 标签_选择题目显示, where the letter label is placed from.
ChoiceLoad loadChoiceQuestions(TextTable rowsRead, RandomGenerator& random, int questionLeft);

// Left of 标签_正确选项 over the first "（" of the question at byte p (-1 when there is none):
// trunc(questionLeft + (p + 2.8) x 8.7 + 5).
int letterLabelLeft(int questionLeft, std::string_view question);

// The state a choice rule reads, taken afresh from the program-wide variables at every call.
struct ChoiceView {
    const TextTable& choiceQuestions;
    int currentQuestion;
    int questionLeft; // the left of 标签_选择题目显示
};

// Shows question currentQuestion: " " + 题目, " " + each option (C hidden when empty, else shown), the letter
// label placed. Nothing when there is no such question.
practice::Steps showQuestionSteps(const ChoiceView& view);

enum class ChoiceOption { A = 1, B = 2, C = 3 };
enum class ChoiceStage { Done = 0, AfterRightWait = 1, AfterWrongWait = 2 };

// A press on an option label: the letter is the first byte of that option's stored text in the current
// question (not of the label's caption, which begins with a blank), judged by judgeChoiceAnswer.
practice::Feedback<ChoiceStage> choiceOptionPressed(const ChoiceView& view, ChoiceOption option);

// judgeChoiceAnswer: the letter in 标签_正确选项; right when its first byte equals 正确选项, byte for
// byte (case counts). Right: right mark, "\sound\cs_ok.mp3", 400 ms processed, then AfterRightWait.
// Wrong: wrong mark, "\sound\cs_err.mp3", 600 ms blocking, the question shown again, 600 ms processed,
// then AfterWrongWait. With currentQuestion outside the questions (none loaded) the
// press judges nothing: no steps.
practice::Feedback<ChoiceStage> judgeChoiceAnswer(const ChoiceView& view, std::string_view letter);

// The rest of a judgement after its processed wait, against the state current then (nested presses may
// have moved it). AfterRightWait: neutral mark, letter emptied, then the next question, or, when
// currentQuestion is the last, the question and option captions emptied and "这个单元的简单测试完成!"
// (the labels still respond: a press judges the last question again). AfterWrongWait: neutral mark,
// letter emptied, 500 ms processed.
practice::Feedback<ChoiceStage> resumeChoiceFeedback(ChoiceStage stage, const ChoiceView& view);

} // namespace zorvel
