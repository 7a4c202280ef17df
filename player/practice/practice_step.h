#pragma once
// What the practice rules (page drills, unit choice test, word tab) hand to their window handlers: an
// ordered list of steps. A rule only decides; the handler carries the steps out one by one, in order,
// and never reorders or skips them. Texts are GBK; control names are the form's own (UTF-8).

#include "common/image_list.h" // MarkImage
#include "common/text.h"
#include "platform/control_name.h"
#include "player/player_globals.h" // PlayerMode, PracticeState
#include "player/window/player_controls.h"

#include <type_traits>
#include <vector>

namespace zorvel::practice {

// Stored in step lists that tests compare: the numbers are fixed.
enum class StepKind : int {
    // Sound
    StopSoundPlayback = 1, // the MP3 playback only; the media control is left alone
    StopAndCloseMedia = 2, // stop 媒体播放_单词测试 (which rewinds it), then close it
    PlaySound = 3,         // text: content path ("\sound\ok.mp3"), played once and not waited for
    MediaOpen = 4,         // text: content path, opened in 媒体播放_单词测试
    MediaPlayFrom = 5,     // value: position in milliseconds
    MediaStop = 6,         // stop 媒体播放_单词测试 without closing it
    StopSpeech = 7,        // purge the speech voice
    // Waits
    BlockingWait = 10,  // value: ms. The window thread sleeps; input stays queued until the handler returns
    ProcessedWait = 11, // value: ms. Events are handled meanwhile, nested inside the running handler
    // Program-wide state
    SetMode = 20,             // value: PlayerMode
    SetCurrentItem = 21,      // value
    SetWrongAnswerCount = 22, // value
    SetTestUnit = 23,         // text
    SetCurrentWordItem = 24,  // value
    SetCurrentQuestion = 25,  // value
    // Controls
    SetCaption = 30,    // control, text (an edit box: its text)
    SetVisible = 31,    // control, value 1 shown / 0 hidden
    SetEnabled = 32,    // control, value 1 / 0
    SetLeft = 33,       // control, value: left; the top is kept
    MoveTo = 34,        // control, value: left, value2: top
    SetCurrentTab = 35, // control (a tab control), value: 0-based tab
    Focus = 36,         // control
    SetMark = 37,       // control (a mark picture box), value: Mark; the picture only, visibility kept
    ShowMessage = 38,   // text: an OK box with the default title "信息："
    // Routines of the player, run where the step stands
    PresentItem = 50,        // value: k, presentItem(k) of click-to-read
    HideUnitTestTabs = 51,   // hideUnitTestTabs
    HideTranslations = 52,   // hideTranslations
    LoadPageRegions = 53,    // loadPageRegions
    BuildDrill = 54,         // buildDrillItems over pageRegions, its result stored and its steps run
    ResetAnimationList = 55, // resetAnimationList
    ReadMarkImageGroup = 56, // markImageGroup := the bytes of "\gif\正误图片组.eil" (none when missing)
    RunMoveTestControlsThread = 57, // start the worker, not waited for
    ChooseChoiceUnit = 58,          // text: unit; what the choice test's unit button of that unit does
    LoadChoiceTest = 59,            // readChoiceQuestions for testUnit, then loadChoiceQuestions
    StartWordDictation = 60,        // startWordDictation over drillItems, its result stored and its steps run
};

// The pictures of the mark image group, by their index in it (the same numbers as MarkImage).
enum class Mark : int {
    Right = static_cast<int>(MarkImage::RightMark),
    Wrong = static_cast<int>(MarkImage::WrongMark),
    Neutral = static_cast<int>(MarkImage::NeutralMark)
};

struct Step {
    StepKind kind = StepKind::StopSoundPlayback;
    ControlName control = {};
    Text text;
    int value = 0;
    int value2 = 0;

    friend bool operator==(const Step&, const Step&) = default;
};

using Steps = std::vector<Step>;

// A judgement whose waits process events comes in batches. The handler carries out every step of a
// batch; a processed wait in it may run nested handlers that change the program-wide state. When next
// is not Stage::Done (0), the handler then asks the rule's resume function for the next batch, which is
// decided against the state as it is at that moment.
template <typename Stage> struct Feedback {
    Steps steps;
    Stage next = Stage{};
};

// Runs a judgement to its end: carryOut(step) for every step, and resume(stage) for every further batch.
// A carryOut that returns a bool ends the judgement where it returns false (its window has begun to close).
// Safe to re-enter from a nested handler: each level keeps only its own batch.
template <typename Stage, typename CarryOut, typename Resume>
void runFeedback(Feedback<Stage> feedback, CarryOut&& carryOut, Resume&& resume) {
    for (;;) {
        for (const Step& step : feedback.steps) {
            if constexpr (std::is_same_v<decltype(carryOut(step)), bool>) {
                if (!carryOut(step)) return;
            } else {
                carryOut(step);
            }
        }
        if (feedback.next == Stage{}) return;
        feedback = resume(feedback.next);
    }
}

// A step that sets the practice state (SetMode to SetCurrentQuestion) changes it; every other step
// leaves it alone. The window's runner and the rules' tests both carry state steps out through this.
void setState(PracticeState& state, const Step& step);

// Step makers, so that rules and tests read as the lists they build.
Step stopSoundPlayback();
Step stopAndCloseMedia();
Step playSound(Text contentPath);
Step mediaOpen(Text contentPath);
Step mediaPlayFrom(int milliseconds);
Step mediaStop();
Step stopSpeech();
Step blockingWait(int milliseconds);
Step processedWait(int milliseconds);
Step setMode(PlayerMode mode);
Step setCurrentItem(int item);
Step setWrongAnswerCount(int count);
Step setTestUnit(Text unit);
Step setCurrentWordItem(int item);
Step setCurrentQuestion(int question);
Step setCaption(ControlName control, Text text);
Step setVisible(ControlName control, bool visible);
Step setEnabled(ControlName control, bool enabled);
Step setLeft(ControlName control, int left);
Step moveTo(ControlName control, int left, int top);
Step setCurrentTab(ControlName control, int tab);
Step focus(ControlName control);
Step setMark(ControlName control, Mark mark);
Step showMessage(Text text);
Step presentItem(int k);
Step chooseChoiceUnit(Text unit);
// The routines without a payload: HideUnitTestTabs to LoadChoiceTest, StartWordDictation.
Step routine(StepKind kind);

// Helpers of the rules. Row k (1-based) of a table, or null when k lies outside it; a field of a row, or
// the empty text when the row is shorter; more steps appended.
template <typename Row> const Row* rowAt(const std::vector<Row>& table, int k) {
    if (k < 1 || k > static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(k - 1)];
}
const Text& fieldOf(const TextRow& row, std::size_t index);
void append(Steps& steps, const Steps& more);

// The controls that the practice rules name: PlayerWindow's, by their one set of names.
namespace controls = player_controls;

} // namespace zorvel::practice
