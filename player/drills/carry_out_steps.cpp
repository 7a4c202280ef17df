/*
 * Carries out one practice step on the player window by switching on its kind. A step may be a
 * shared sound or media step, a write to a program-wide variable in PlayerGlobals, a change to a
 * named control, or a player routine such as building a drill or loading page regions. The step
 * only carries fields (kind, control, text, value, value2); what each kind does is decided here.
 * carryOutSteps runs a list in order through carryOutStepWhileOpen, which checks after each step
 * whether the window has begun to close and drops the rest of the list when it has.
 */
#include "player/drills/carry_out_steps.h"

#include "common/paths.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/window_lifetime.h"
#include "player/choice_test/choice_test.h"
#include "player/drills/drills.h"
#include "player/reading/click_to_read.h"
#include "player/regions/page_regions.h"
#include "player/translations/translations.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"
#include "player/word_tab/word_tab.h"

#include <QTabWidget>

namespace zorvel {

using practice::StepKind;

void carryOutStep(PlayerWindow& window, const practice::Step& step) {
    PlayerGlobals& g = window.globals();
    // media may be null; each media step then does nothing.
    MediaControl* media = g.devices.media;
    // Only the steps that name a control look one up: the checked lookup reports an empty name.
    const auto control = [&window, &step] { return window.control(step.control); };
    // A kind with no case here leaves the switch untouched and the step does nothing.
    switch (step.kind) {
    case StepKind::StopSoundPlayback:
        stopSoundPlayback(window);
        break;
    case StepKind::StopAndCloseMedia:
        stopAndCloseMedia(window);
        break;
    case StepKind::PlaySound:
        playSound(window, step.text);
        break;
    case StepKind::MediaOpen:
        // The step's text is a content path, resolved through contentPath before the media control
        // opens it.
        if (media) media->mediaOpen(contentPath(step.text));
        break;
    case StepKind::MediaPlayFrom:
        if (media) media->mediaPlay(step.value);
        break;
    case StepKind::MediaStop:
        if (media) media->mediaStop();
        break;
    case StepKind::StopSpeech:
        stopSpeech(window);
        break;
    case StepKind::BlockingWait:
        blockingWait(window, step.value);
        break;
    case StepKind::ProcessedWait:
        processedWait(window, step.value);
        break;
    case StepKind::SetMode:
        // step.value carries the mode as an int and is cast back to PlayerMode here.
        g.currentMode = static_cast<PlayerMode>(step.value);
        break;
    case StepKind::SetCurrentItem:
        g.currentItem = step.value;
        break;
    case StepKind::SetWrongAnswerCount:
        g.wrongAnswerCount = step.value;
        break;
    case StepKind::SetTestUnit:
        g.testUnit = step.text;
        break;
    case StepKind::SetCurrentWordItem:
        g.currentWordItem = step.value;
        break;
    case StepKind::SetCurrentQuestion:
        g.currentQuestion = step.value;
        break;
    case StepKind::SetCaption:
        // setCaption, setControlLeft and moveControl are handed whatever the lookup yields, null
        // included, whereas the visible, enabled and focus steps skip a null control themselves.
        setCaption(control(), step.text);
        break;
    case StepKind::SetVisible:
        // Any nonzero value shows the control; 0 hides it.
        if (QWidget* widget = control()) widget->setVisible(step.value != 0);
        break;
    case StepKind::SetEnabled:
        if (QWidget* widget = control()) widget->setEnabled(step.value != 0);
        break;
    case StepKind::SetLeft:
        setControlLeft(control(), step.value);
        break;
    case StepKind::MoveTo:
        moveControl(control(), step.value, step.value2);
        break;
    case StepKind::SetCurrentTab:
        // When the typed lookup yields null the step is skipped.
        if (auto* tabs = window.get<QTabWidget>(step.control)) tabs->setCurrentIndex(step.value);
        break;
    case StepKind::Focus:
        if (QWidget* widget = control()) widget->setFocus();
        break;
    case StepKind::SetMark:
        // step.control names where the mark goes and step.value is read as a MarkImage.
        showMark(window, step.control, static_cast<MarkImage>(step.value));
        break;
    case StepKind::ShowMessage:
        showMessage(step.text);
        break;
    case StepKind::PresentItem:
        presentItem(window, step.value);
        break;
    case StepKind::HideUnitTestTabs:
        hideUnitTestTabs(window);
        break;
    case StepKind::HideTranslations:
        hideTranslations(window);
        break;
    case StepKind::LoadPageRegions:
        loadPageRegions(window);
        break;
    case StepKind::BuildDrill:
        buildDrill(window);
        break;
    case StepKind::ResetAnimationList:
        resetAnimationList(window);
        break;
    case StepKind::ReadMarkImageGroup:
        readMarkImageGroup(window);
        break;
    case StepKind::RunMoveTestControlsThread:
        startMoveTestControlsThread(window);
        break;
    case StepKind::ChooseChoiceUnit:
        // step.text names the unit, handled as a click on that unit's button.
        onChoiceUnitButtonClicked(window, step.text);
        break;
    case StepKind::LoadChoiceTest:
        loadChoiceTest(window);
        break;
    case StepKind::StartWordDictation:
        startWordDictation(window);
        break;
    }
}

// The closing check comes after the step, so a step that starts the window closing still runs to
// its end; only the steps after it are dropped.
bool carryOutStepWhileOpen(PlayerWindow& window, const practice::Step& step) {
    carryOutStep(window, step);
    return !windowClosing(window);
}

// Returns false as soon as one step leaves the window closing; true means every step ran. An empty
// list runs nothing and returns true.
bool carryOutSteps(PlayerWindow& window, const practice::Steps& steps) {
    for (const practice::Step& step : steps)
        if (!carryOutStepWhileOpen(window, step)) return false;
    return true;
}

} // namespace zorvel
