/*
 * Builds the Step values that the practice rules return, and applies their state steps to
 * PracticeState. Three private makers fill kind with value, text or control. Each public maker
 * composes one of them, so every unused field keeps its default and equal lists compare equal.
 * setState is the one place where the six state kinds change the mode and counters. fieldOf and
 * append help the rules read tables and join lists.
 */
#include "player/practice/practice_step.h"

#include <utility>

namespace zorvel::practice {

namespace {

Step make(StepKind kind, int value = 0) {
    Step step;
    step.kind = kind;
    // value defaults to 0, so steps that carry no payload compare equal to one another.
    step.value = value;
    return step;
}

Step makeText(StepKind kind, Text text) {
    Step step = make(kind);
    // The text is moved in after make has left value at 0.
    step.text = std::move(text);
    return step;
}

Step onControl(StepKind kind, ControlName control, int value = 0) {
    Step step = make(kind, value);
    // A step that names a control may still carry a value: visibility, position, tab or mark.
    step.control = control;
    return step;
}

} // namespace

Step stopSoundPlayback() {
    return make(StepKind::StopSoundPlayback);
}
Step stopAndCloseMedia() {
    return make(StepKind::StopAndCloseMedia);
}
Step playSound(Text contentPath) {
    return makeText(StepKind::PlaySound, std::move(contentPath));
}
Step mediaOpen(Text contentPath) {
    return makeText(StepKind::MediaOpen, std::move(contentPath));
}
Step mediaPlayFrom(int milliseconds) {
    return make(StepKind::MediaPlayFrom, milliseconds);
}
Step mediaStop() {
    return make(StepKind::MediaStop);
}
Step stopSpeech() {
    return make(StepKind::StopSpeech);
}
Step blockingWait(int milliseconds) {
    return make(StepKind::BlockingWait, milliseconds);
}
Step processedWait(int milliseconds) {
    return make(StepKind::ProcessedWait, milliseconds);
}
Step setMode(PlayerMode mode) {
    // PlayerMode's fixed number is stored as the value and cast back in setState; ListenFindWord
    // goes in as 2.
    return make(StepKind::SetMode, static_cast<int>(mode));
}
Step setCurrentItem(int item) {
    return make(StepKind::SetCurrentItem, item);
}
Step setWrongAnswerCount(int count) {
    return make(StepKind::SetWrongAnswerCount, count);
}
Step setTestUnit(Text unit) {
    return makeText(StepKind::SetTestUnit, std::move(unit));
}
Step setCurrentWordItem(int item) {
    return make(StepKind::SetCurrentWordItem, item);
}
Step setCurrentQuestion(int question) {
    return make(StepKind::SetCurrentQuestion, question);
}
Step setCaption(ControlName control, Text text) {
    Step step = onControl(StepKind::SetCaption, control);
    step.text = std::move(text);
    return step;
}
Step setVisible(ControlName control, bool visible) {
    // The bool is stored as 1 or 0.
    return onControl(StepKind::SetVisible, control, visible ? 1 : 0);
}
Step setEnabled(ControlName control, bool enabled) {
    return onControl(StepKind::SetEnabled, control, enabled ? 1 : 0);
}
Step setLeft(ControlName control, int left) {
    return onControl(StepKind::SetLeft, control, left);
}
Step moveTo(ControlName control, int left, int top) {
    Step step = onControl(StepKind::MoveTo, control, left);
    // left goes in value and top in value2, so moveTo(c, 10, 20) gives value 10 and value2 20.
    step.value2 = top;
    return step;
}
Step setCurrentTab(ControlName control, int tab) {
    return onControl(StepKind::SetCurrentTab, control, tab);
}
Step focus(ControlName control) {
    return onControl(StepKind::Focus, control);
}
Step setMark(ControlName control, Mark mark) {
    // Mark's number is the picture's index in the mark image group; Wrong stores the number of
    // MarkImage::WrongMark.
    return onControl(StepKind::SetMark, control, static_cast<int>(mark));
}
Step showMessage(Text text) {
    return makeText(StepKind::ShowMessage, std::move(text));
}
Step presentItem(int k) {
    return make(StepKind::PresentItem, k);
}
Step chooseChoiceUnit(Text unit) {
    return makeText(StepKind::ChooseChoiceUnit, std::move(unit));
}
Step routine(StepKind kind) {
    // Control, text and value keep their defaults, so a kind that expects a payload gets value 0
    // and empty text.
    return make(kind);
}

const Text& fieldOf(const TextRow& row, std::size_t index) {
    // A static empty text, so that a reference can be returned for a missing field.
    static const Text empty;
    // Index 6 of a row of 6 fields returns the empty text instead of reading past the end.
    return index < row.size() ? row[index] : empty;
}

void setState(PracticeState& state, const Step& step) {
    switch (step.kind) {
    case StepKind::SetMode:
        state.currentMode = static_cast<PlayerMode>(step.value);
        break;
    case StepKind::SetCurrentItem:
        state.currentItem = step.value;
        break;
    case StepKind::SetWrongAnswerCount:
        state.wrongAnswerCount = step.value;
        break;
    case StepKind::SetTestUnit:
        state.testUnit = step.text;
        break;
    case StepKind::SetCurrentWordItem:
        state.currentWordItem = step.value;
        break;
    case StepKind::SetCurrentQuestion:
        state.currentQuestion = step.value;
        break;
    // Every other kind leaves the state untouched, so callers may pass any step.
    default:
        break;
    }
}

void append(Steps& steps, const Steps& more) {
    // more is copied and left as it was, so one list can be appended to several results.
    steps.insert(steps.end(), more.begin(), more.end());
}

} // namespace zorvel::practice
