/*
 * Wires the two drill start buttons, which carry out drillStartSteps for the current page.
 * buildDrill runs the draw rules on the program-wide variables and stores the result back before
 * carrying out the steps that follow the draw. BuildDrill is registered as a practice routine so
 * that a start step list can invoke it.
 */
#include "player/drills/drills.h"

#include "platform/form.h"
#include "player/drills/drill_rules.h"
#include "player/practice/carry_out_steps.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QPushButton>

namespace zorvel {

using namespace player_controls;

namespace {

void startDrill(PlayerWindow& window, PlayerMode mode) {
    // The result of carryOutSteps is dropped, since nothing follows the start steps here.
    carryOutSteps(window, drillStartSteps(mode, window.globals().currentPage));
}

} // namespace

void onListenFindWordButtonClicked(PlayerWindow& window) {
    startDrill(window, PlayerMode::ListenFindWord);
}

void onSeeChineseFindEnglishButtonClicked(PlayerWindow& window) {
    startDrill(window, PlayerMode::SeeChineseFindEnglish);
}

void buildDrill(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    DrillBuild build = buildDrillItems(g.pageRegions, g.currentMode, g.random);
    // The new drill is stored before its steps run, so any step that reads the program-wide
    // variables sees it.
    g.drillItems = std::move(build.drillItems);
    g.drillSource = std::move(build.drillSource);
    g.drillItemCount = build.drillItemCount;
    g.currentItem = build.currentItem;
    carryOutSteps(window, build.steps);
}

void connectDrills(PlayerWindow& window) {
    setPracticeRoutine(practice::StepKind::BuildDrill,
                       [](PlayerWindow& w, const practice::Step&) { buildDrill(w); });
    PlayerWindow* w = &window;
    connectControl<QPushButton>(window.form(), 超级按钮_听音找词, &QPushButton::clicked, w,
                                [w] { onListenFindWordButtonClicked(*w); });
    connectControl<QPushButton>(window.form(), 超级按钮_看中找英, &QPushButton::clicked, w,
                                [w] { onSeeChineseFindEnglishButtonClicked(*w); });
}

} // namespace zorvel
