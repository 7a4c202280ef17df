#pragma once
// Carries out the step lists of the practice rules (page drills, unit choice test, word tab) on
// PlayerWindow: each step becomes the shared step, control change, change of the program-wide
// variables or player routine it names, in the order given. The rules decide; this only does.

#include "player/drills/practice_step.h"

#include <utility>

namespace zorvel {

class PlayerWindow;

void carryOutStep(PlayerWindow& window, const practice::Step& step);
// A step that runs a nested loop (a processed wait, a message box, a routine that waits) may see the
// window begin to close; the steps after it are then not carried out. False when that happened.
bool carryOutStepWhileOpen(PlayerWindow& window, const practice::Step& step);
bool carryOutSteps(PlayerWindow& window, const practice::Steps& steps);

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
