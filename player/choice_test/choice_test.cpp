/*
 * Ties the choice rules to PlayerWindow's widgets, globals and database. Handlers build steps from
 * the rules and hand them to carryOutSteps. Two practice routines registered here close the loop:
 * the start's ChooseChoiceUnit step runs a unit button's steps, and their LoadChoiceTest step
 * reads the unit, stores the drawn questions in the globals and shows question 1. Option presses
 * go through carryOutFeedback, which resumes each stage with a view read again.
 */
#include "player/choice_test/choice_test.h"

#include "common/files.h"
#include "common/paths.h"
#include "platform/control_events.h"
#include "platform/form.h"
#include "platform/mark_images.h"
#include "platform/picture_box.h"
#include "platform/qt_text.h"
#include "player/choice_test/choice_questions.h"
#include "player/practice/carry_out_steps.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace zorvel {

using namespace player_controls;

namespace {

int questionLeft(const PlayerWindow& window) {
    // Read from the widget at each call rather than stored.
    return controlRect(window.control(标签_选择题目显示)).left();
}

// The state the choice rules read, taken afresh: a nested handler may have reloaded the unit.
ChoiceView choiceView(const PlayerWindow& window) {
    const PlayerGlobals& g = window.globals();
    return {g.choiceQuestions, g.currentQuestion, questionLeft(window)};
}

} // namespace

void onChoiceTestButtonClicked(PlayerWindow& window) {
    carryOutSteps(window, choiceTestStartSteps());
}

void onChoiceUnitButtonClicked(PlayerWindow& window, std::string_view unit) {
    carryOutSteps(window, choiceUnitSteps(unit));
}

void loadChoiceTest(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    // readChoiceQuestions closes the record set again, so it is free for the next reader.
    TextTable rows = readChoiceQuestions(window.recordSet(), g.testUnit);
    ChoiceLoad load = loadChoiceQuestions(std::move(rows), g.random, questionLeft(window));
    // The globals are replaced before the steps run, so the steps, and any press handled during
    // them, see the new unit.
    g.choiceQuestions = std::move(load.choiceQuestions);
    g.choiceQuestionCount = load.choiceQuestionCount;
    g.currentQuestion = load.currentQuestion;
    carryOutSteps(window, load.steps);
}

void onOptionLabelMousePressed(PlayerWindow& window, ChoiceOption option) {
    PlayerWindow* w = &window;
    carryOutFeedback(window, choiceOptionPressed(choiceView(window), option),
                     [w](ChoiceStage stage) { return resumeChoiceFeedback(stage, choiceView(*w)); });
}

void connectChoiceTest(PlayerWindow& window) {
    // The rules' ChooseChoiceUnit and LoadChoiceTest steps are carried out through these routines;
    // step.text holds the unit.
    setPracticeRoutine(practice::StepKind::ChooseChoiceUnit, [](PlayerWindow& w, const practice::Step& step) {
        onChoiceUnitButtonClicked(w, step.text);
    });
    setPracticeRoutine(practice::StepKind::LoadChoiceTest,
                       [](PlayerWindow& w, const practice::Step&) { loadChoiceTest(w); });
    PlayerWindow* w = &window;
    const Form& form = window.form();
    connectControl<QPushButton>(form, 超级按钮_简单测试, &QPushButton::clicked, w,
                                [w] { onChoiceTestButtonClicked(*w); });
    // The start button lies below the visible window; the key brings the test within reach.
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(kChoiceTestShortcut)), w);
    QObject::connect(shortcut, &QShortcut::activated, w, [w] { onChoiceTestButtonClicked(*w); });
    for (const UnitButtons& unit : unitButtons()) {
        const char* text = unit.unit;
        connectControl<QPushButton>(form, unit.choice, &QPushButton::clicked, w,
                                    [w, text] { onChoiceUnitButtonClicked(*w, text); });
    }
    const std::pair<ControlName, ChoiceOption> options[] = {
        {标签_选择A, ChoiceOption::A}, {标签_选择B, ChoiceOption::B}, {标签_选择C, ChoiceOption::C}};
    for (const auto& [label, option] : options) {
        onMousePressed(window.control(label), [w, option](const ControlMouseEvent& event) {
            // Only a left press judges; any other button returns false without judging.
            if (event.button != Qt::LeftButton) return false;
            onOptionLabelMousePressed(*w, option);
            return true;
        });
    }
}

} // namespace zorvel
