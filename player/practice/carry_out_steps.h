#pragma once
// Carries out the step lists of the practice rules (page drills, unit choice test, word tab) on
// PlayerWindow: each step becomes the shared step, control change, change of the program-wide
// variables or player routine it names, in the order given. The rules decide; this only does.

#include "common/image_list.h"
#include "platform/control_name.h"
#include "player/practice/practice_step.h"

#include <utility>

namespace zorvel {

class PlayerWindow;

// The routine of a step that belongs to a feature (presenting an item, building a drill, loading the
// choice test...). The features lie above this runner; each hands its routines in when it is connected.
using PracticeRoutine = void (*)(PlayerWindow& window, const practice::Step& step);
void setPracticeRoutine(practice::StepKind kind, PracticeRoutine routine);

void carryOutStep(PlayerWindow& window, const practice::Step& step);
// A step that runs a nested loop (a processed wait, a message box, a routine that waits) may see the
// window begin to close; the steps after it are then not carried out. False when that happened.
bool carryOutStepWhileOpen(PlayerWindow& window, const practice::Step& step);
bool carryOutSteps(PlayerWindow& window, const practice::Steps& steps);

// The marks that the choice test and the word tab share. markImageGroup := the bytes of run dir +
// "\gif\正误图片组.eil", read whole; empty when the file is missing or cannot be read.
void readMarkImageGroup(PlayerWindow& window);
// The picture of a mark picture box becomes picture mark of markImageGroup (none when it has none); its
// visibility is kept.
void showMark(PlayerWindow& window, ControlName box, MarkImage mark);

// A judgement with processed waits, carried out to its end: every batch is carried out, and the next
// one is asked of resume(stage) against the program-wide variables as the nested handlers left them.
// It ends early, touching nothing more, once the window has begun to close.
template <typename Stage, typename Resume>
void carryOutFeedback(PlayerWindow& window, practice::Feedback<Stage> feedback, Resume&& resume) {
    practice::runFeedback(
        std::move(feedback),
        [&window](const practice::Step& step) { return carryOutStepWhileOpen(window, step); },
        std::forward<Resume>(resume));
}

} // namespace zorvel
