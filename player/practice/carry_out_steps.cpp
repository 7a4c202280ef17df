/*
 * Carries out practice steps on the player window. carryOutStep turns each StepKind into a device
 * call, a control change, a state change through practice::setState, or a player routine. Feature
 * routines are looked up in a map that features fill through setPracticeRoutine. carryOutSteps
 * runs a list in order and stops as soon as a step leaves the window closing. The mark helpers
 * read markImageGroup into the globals once, and later cut pictures from it.
 */
#include "player/practice/carry_out_steps.h"

#include "common/files.h"
#include "common/paths.h"
#include "platform/form.h"
#include "platform/mark_images.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/qt_text.h"
#include "platform/window_lifetime.h"
#include "player/regions/page_regions.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QTabWidget>

#include <map>

namespace zorvel {

using practice::StepKind;

namespace {

// Set while the features are connected, read afterwards; the window thread only.
std::map<StepKind, PracticeRoutine>& practiceRoutines() {
    // Function-local static: it is created on the first call, whichever comes first, a
    // registration or a lookup.
    static std::map<StepKind, PracticeRoutine> routines;
    return routines;
}

void runPracticeRoutine(PlayerWindow& window, const practice::Step& step) {
    const auto found = practiceRoutines().find(step.kind);
    // A kind that no feature registered, or registered as null, does nothing, and the step is
    // skipped.
    if (found != practiceRoutines().end() && found->second) found->second(window, step);
}

} // namespace

void setPracticeRoutine(StepKind kind, PracticeRoutine routine) {
    // A second registration for the same kind replaces the first.
    practiceRoutines()[kind] = routine;
}

void readMarkImageGroup(PlayerWindow& window) {
    // The GBK path is built once and kept for every later read.
    static const Text file = gbk("\\gif\\正误图片组.eil");
    window.globals().markImageGroup = readWholeFile(contentPath(file));
}

void showMark(PlayerWindow& window, ControlName box, MarkImage mark) {
    // When the box is absent or is not a PictureBox, the step changes nothing.
    if (auto* picture = window.get<PictureBox>(box))
        picture->setPicture(markPixmap(window.globals().markImageGroup, mark));
}

void carryOutStep(PlayerWindow& window, const practice::Step& step) {
    PlayerGlobals& g = window.globals();
    // Read once. A null media control makes the three media steps do nothing.
    MediaControl* media = g.devices.media;
    // Only the steps that name a control look one up: the checked lookup reports an empty name.
    const auto control = [&window, &step] { return window.control(step.control); };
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
        // The step holds a content path; contentPath turns it into the path that is opened.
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
    case StepKind::SetCurrentItem:
    case StepKind::SetWrongAnswerCount:
    case StepKind::SetTestUnit:
    case StepKind::SetCurrentWordItem:
    case StepKind::SetCurrentQuestion:
        practice::setState(g, step);
        break;
    case StepKind::SetCaption:
        setCaption(control(), step.text);
        break;
    case StepKind::SetVisible:
        // Any nonzero value shows the control; setVisible only builds 1 or 0.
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
        // The control is looked up as a tab control; a control of another type ignores the step.
        if (auto* tabs = window.get<QTabWidget>(step.control)) tabs->setCurrentIndex(step.value);
        break;
    case StepKind::Focus:
        if (QWidget* widget = control()) widget->setFocus();
        break;
    case StepKind::SetMark:
        // The number is reused as a MarkImage, since Mark's values are defined from MarkImage's.
        showMark(window, step.control, static_cast<MarkImage>(step.value));
        break;
    case StepKind::ShowMessage:
        showMessage(step.text);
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
    case StepKind::ResetAnimationList:
        resetAnimationList(window);
        break;
    case StepKind::ReadMarkImageGroup:
        readMarkImageGroup(window);
        break;
    case StepKind::RunMoveTestControlsThread:
        startMoveTestControlsThread(window);
        break;
    case StepKind::PresentItem:
    case StepKind::BuildDrill:
    case StepKind::ChooseChoiceUnit:
    case StepKind::LoadChoiceTest:
    case StepKind::StartWordDictation:
        // These kinds run only if a feature registered a routine for them.
        runPracticeRoutine(window, step);
        break;
    }
}

bool carryOutStepWhileOpen(PlayerWindow& window, const practice::Step& step) {
    carryOutStep(window, step);
    // Checked after every step, because the step may have run a nested loop in which the window
    // began to close.
    return !windowClosing(window);
}

bool carryOutSteps(PlayerWindow& window, const practice::Steps& steps) {
    for (const practice::Step& step : steps)
        if (!carryOutStepWhileOpen(window, step)) return false;
    return true;
}

} // namespace zorvel
