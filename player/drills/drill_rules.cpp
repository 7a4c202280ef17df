/*
 * Rules of the two page drills, ListenFindWord and SeeChineseFindEnglish, kept apart from the
 * window. They read the mode, page, regions and current item handed to them and return step lists
 * for carryOutSteps. Apart from the random generator they draw with, they change nothing outside
 * the values they return. drillStartSteps answers a start button. buildDrillItems draws the page's
 * regions into a DrillBuild whose fields the caller stores. drillClickSteps judges a click against
 * item currentItem.
 */
#include "player/drills/drill_rules.h"

#include "player/practice/draw_rows.h"
#include "player/practice/unit_buttons.h"

namespace zorvel {

namespace c = practice::controls;
using practice::StepKind;
using practice::Steps;

bool isDrillMode(PlayerMode mode) {
    return mode == PlayerMode::ListenFindWord || mode == PlayerMode::SeeChineseFindEnglish;
}

bool drillAcceptsPage(int page) {
    return page >= kFirstDrillPage && page <= kLastDrillPage;
}

Text drillRefusalMessage(PlayerMode mode) {
    // Built on the first call and converted to GBK once.
    static const Text see = utf8ToGbk("本页没有相应训练!");
    switch (mode) {
    case PlayerMode::ListenFindWord:
        return noWordsToTrainText();
    case PlayerMode::SeeChineseFindEnglish:
        return see;
    case PlayerMode::None:
    case PlayerMode::PointReading:
        break;
    }
    // None and PointReading leave the switch and get an empty text.
    return {};
}

Steps drillStartSteps(PlayerMode mode, int currentPage) {
    // A mode that is not a drill gets no steps at all, not even the sound stop.
    if (!isDrillMode(mode)) return {};
    const bool seeChinese = mode == PlayerMode::SeeChineseFindEnglish;
    // These first steps run even on a refused page, so the sound stops and the test tabs hide
    // before the message shows.
    Steps steps{practice::stopSoundPlayback()};
    if (seeChinese) steps.push_back(practice::stopAndCloseMedia());
    steps.push_back(practice::routine(StepKind::HideUnitTestTabs));
    // Example: the cover (page 0) and page 70 fall outside 2 to 68 and end here after the message.
    if (!drillAcceptsPage(currentPage)) {
        steps.push_back(practice::showMessage(drillRefusalMessage(mode)));
        return steps;
    }
    // Order matters: LoadPageRegions comes before BuildDrill so the draw uses this page's regions.
    // The mode is set before BuildDrill because the build reads currentMode to choose the steps
    // for a page without regions.
    steps.insert(steps.end(), {
                                  practice::setVisible(c::图片框_页缝, true),
                                  practice::setMode(mode),
                                  practice::setVisible(c::标签_看中找英题目, seeChinese),
                                  practice::routine(StepKind::HideTranslations),
                                  practice::routine(StepKind::LoadPageRegions),
                                  practice::routine(StepKind::BuildDrill),
                                  practice::routine(StepKind::ResetAnimationList),
                              });
    return steps;
}

DrillBuild buildDrillItems(const PageRegionList& pageRegions, PlayerMode currentMode,
                           RandomGenerator& random) {
    DrillBuild build;
    build.steps.push_back(practice::stopSoundPlayback());
    // The draw empties its source, so it works on the copy kept in drillSource and leaves
    // pageRegions as loaded.
    build.drillSource = pageRegions;
    build.drillItems = drawWithoutReplacement(build.drillSource, random);
    build.drillItemCount = static_cast<int>(build.drillItems.size());
    // currentItem is 1 even for an empty drill. Item 1 then lies past drillItems, so a later click
    // is not judged.
    build.currentItem = 1;
    if (build.drillItemCount > 0) {
        build.steps.push_back(practice::presentItem(1));
    } else if (isDrillMode(currentMode)) {
        build.steps.push_back(practice::showMessage(drillRefusalMessage(currentMode)));
        build.steps.push_back(practice::setMode(PlayerMode::PointReading));
        build.steps.push_back(practice::setVisible(c::标签_看中找英题目, false));
    }
    return build;
}

Steps drillClickSteps(const PageRegionList& drillItems, int currentItem, const PageRegion& clicked) {
    const int count = static_cast<int>(drillItems.size());
    const auto leaveDrill = [] {
        return Steps{practice::setMode(PlayerMode::PointReading),
                     practice::setVisible(c::标签_看中找英题目, false)};
    };
    // Guard before indexing: with 5 items, a currentItem of 0 or 6 leaves the drill with no sound.
    if (currentItem < 1 || currentItem > count) return leaveDrill();
    const PageRegion& item = drillItems[static_cast<std::size_t>(currentItem - 1)];
    // The clicked region is matched by its id, not by its position in the list.
    if (clicked.id != item.id) {
        return {practice::playSound(kDrillWrongSound), practice::blockingWait(kDrillAnswerWait),
                practice::presentItem(currentItem)};
    }
    Steps steps{practice::playSound(kDrillRightSound), practice::blockingWait(kDrillAnswerWait)};
    // Example with 5 items: a right click on item 5 queues the end sound after the wait and
    // returns to point reading, while a right click on item 3 moves to item 4.
    if (currentItem >= count) {
        Steps end = leaveDrill();
        steps.push_back(practice::playSound(kDrillOverSound));
        steps.insert(steps.end(), end.begin(), end.end());
    } else {
        steps.push_back(practice::setCurrentItem(currentItem + 1));
        steps.push_back(practice::presentItem(currentItem + 1));
    }
    return steps;
}

} // namespace zorvel
