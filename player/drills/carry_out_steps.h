#pragma once
// Carries out the step lists of the practice rules (page drills, unit choice test, word tab) on
// PlayerWindow: each step becomes the shared step, control change, change of the program-wide
// variables or player routine it names, in the order given. The rules decide; this only does.

#include "player/drills/practice_step.h"

#include <utility>

namespace zorvel {

class PlayerWindow;

void carryOutStep(PlayerWindow& window, const practice::Step& step);
void carryOutSteps(PlayerWindow& window, const practice::Steps& steps);

// A judgement with processed waits, carried out to its end: every batch is carried out, and the next
// one is asked of resume(stage) against the program-wide variables as the nested handlers left them.
template <typename Stage, typename Resume>
void carryOutFeedback(PlayerWindow& window, practice::Feedback<Stage> feedback, Resume&& resume) {
    practice::runFeedback(
        std::move(feedback), [&window](const practice::Step& step) { carryOutStep(window, step); },
        std::forward<Resume>(resume));
}

} // namespace zorvel
