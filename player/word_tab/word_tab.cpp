/*
 * Connects the word tab's controls to handlers that turn the tab's rules into steps and run them
 * with carryOutSteps or carryOutFeedback. A unit button runs its unit's steps, and the last of
 * them calls the routine registered here, which copies the drill items into wordItems and presents
 * the first word. The answer check runs in two parts: a first feedback, then a resumption that
 * reads the globals afresh after the waits.
 */
#include "player/word_tab/word_tab.h"

#include "platform/browser.h"
#include "platform/control_events.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "player/practice/carry_out_steps.h"
#include "player/settings.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/word_tab/word_tab_rules.h"

#include <QPushButton>

namespace zorvel {

using namespace player_controls;

namespace {

// The state the answer check reads, taken afresh: a nested handler may have moved it on.
WordView wordView(const PlayerWindow& window) {
    const PlayerGlobals& g = window.globals();
    // wordItems is held by reference, so the view follows the globals' list; only the two counters
    // are copied at this call.
    return {g.wordItems, g.currentWordItem, g.wrongAnswerCount};
}

} // namespace

void onWordUnitButtonClicked(PlayerWindow& window, std::string_view unit) {
    carryOutSteps(window, wordUnitSteps(unit));
}

void startWordDictation(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    // The copied items move into the globals before the steps run, and every later check reads
    // them from there.
    WordStart start = zorvel::startWordDictation(g.drillItems);
    g.wordItems = std::move(start.wordItems);
    carryOutSteps(window, start.steps);
}

void onDictationEditKeyPressed(PlayerWindow& window, int keyCode) {
    if (isDictationCheckKey(keyCode)) onDictationCheckButtonClicked(window);
}

void onDictationCheckButtonClicked(PlayerWindow& window) {
    PlayerWindow* w = &window;
    const Text entry = caption(window.control(编辑框_单词英文));
    // The entry is read once, before any step runs. The resume callback rebuilds the view at each
    // stage, so it sees counts changed by the steps and by nested handlers.
    carryOutFeedback(window, checkWordAnswer(wordView(window), entry),
                     [w](WordStage stage) { return resumeWordCheck(stage, wordView(*w)); });
}

void onDictationButtonClicked(PlayerWindow& window) {
    (void)window;
    if (showMessage(gbk(kDictationQuestionText), MessageButtons::YesNo, gbk(kDictationQuestionTitle)) ==
        MessageAnswer::Yes)
        openUrl(kDictationPageAddress); // the result is ignored: nothing is reported
}

static_assert(kDictationCheckKey == kEnterKeyCode,
              "the entry checks on the key the window system calls Enter");

void connectWordTab(PlayerWindow& window) {
    // Gives the StartWordDictation step of wordUnitSteps its routine; the step's own data is not
    // read.
    setPracticeRoutine(practice::StepKind::StartWordDictation,
                       [](PlayerWindow& w, const practice::Step&) { startWordDictation(w); });
    PlayerWindow* w = &window;
    const Form& form = window.form();
    for (const UnitButtons& unit : unitButtons()) {
        const char* text = unit.unit;
        connectControl<QPushButton>(form, unit.word, &QPushButton::clicked, w,
                                    [w, text] { onWordUnitButtonClicked(*w, text); });
    }
    // The entry still gets every key, Enter included, as it would without the handler.
    onKeyPressed(window.control(编辑框_单词英文), [w](int key, Qt::KeyboardModifiers) {
        onDictationEditKeyPressed(*w, virtualKeyCode(key));
        return false;
    });
    connectControl<QPushButton>(form, 按钮_单词测试_判断, &QPushButton::clicked, w,
                                [w] { onDictationCheckButtonClicked(*w); });
    connectControl<QPushButton>(form, 超级按钮_单词听写, &QPushButton::clicked, w,
                                [w] { onDictationButtonClicked(*w); });
}

} // namespace zorvel
