// The page drills' rules: the seeded draw, the pages they run on, and the judgement of clicks.

#include "practice_test_support.h"

#include "player/drills/drill_rules.h"
#include "player/practice/draw_rows.h"

#include <algorithm>
#include <deque>
#include <numeric>

using namespace zorvel;
using namespace zorvel::testing;
namespace p = zorvel::practice;
using p::StepKind;

namespace {

// A fixed seed makes every draw repeatable; the exact shuffle a test expects depends on the seed
// it uses.
constexpr std::uint32_t kSeed = 20240611;

// Two generators made with the same seed give the same values, which lets one serve as the
// reference for the other.
RandomGenerator seeded(std::uint32_t seed = kSeed) {
    RandomGenerator random;
    random.seed(seed);
    return random;
}

// Row i gets ID 10·i, English "word 10·i" and Chinese 词; n = 3 gives IDs 10, 20, 30, and n = 0
// gives an empty list.
PageRegionList numberedRegions(int n) {
    PageRegionList regions;
    for (int i = 1; i <= n; ++i) {
        const std::string id = std::to_string(i * 10);
        regions.push_back(regionRow(id.c_str(), ("word " + id).c_str(), "词"));
    }
    return regions;
}

std::vector<int> idsOf(const PageRegionList& rows) {
    std::vector<int> ids;
    for (const PageRegion& row : rows)
        ids.push_back(row.id);
    return ids;
}

// A region with that ID, as a click hands it to the judge.
PageRegion regionWithId(int id) {
    PageRegion region;
    region.id = id;
    return region;
}

// The handler of one judged click: its steps carried out by the learner.
void click(Learner& learner, const PageRegionList& items, int id) {
    // The steps are built from the learner's current item and then carried out, so each click sees
    // the item and mode the previous click left.
    learner.carryOut(drillClickSteps(items, learner.currentItem, regionWithId(id)));
}

TEST(DrawWithoutReplacement, seededDraw_followsRandomInRangeRowByRow) {
    for (int n : {0, 1, 2, 3, 7, 12}) {
        SCOPED_TRACE(n);
        PageRegionList source = numberedRegions(n);
        // The expected order, drawn by hand: r := 1 + (g mod m) over the m rows left, no draw for m = 1.
        std::vector<int> left = idsOf(source);
        std::vector<int> expected;
        RandomGenerator reference = seeded();
        while (!left.empty()) {
            const int m = static_cast<int>(left.size());
            // For m = 3 and a drawn value of 7, r = 1 + 7 mod 3 = 2, so the second remaining ID is
            // taken. With one row left nothing is drawn, which the generator check after the draw
            // relies on.
            const int r = m == 1 ? 1 : 1 + reference.next() % m;
            expected.push_back(left[static_cast<std::size_t>(r - 1)]);
            left.erase(left.begin() + (r - 1));
        }
        RandomGenerator random = seeded();
        const PageRegionList drawn = drawWithoutReplacement(source, random);
        EXPECT_EQ(idsOf(drawn), expected);
        // The draw takes its rows out of the source list, leaving it empty.
        EXPECT_TRUE(source.empty());
        EXPECT_EQ(random.next(), reference.next()) << "as many values drawn as the reference drew";
        // The ID gives back the row's original index: ID 30 → 30/10 − 1 = 2, the third row, and
        // the drawn row must equal it in every field.
        for (const PageRegion& row : drawn)
            EXPECT_EQ(row, numberedRegions(n)[static_cast<std::size_t>(row.id / 10 - 1)])
                << "rows move whole";
    }
}

// With a single region there is nothing to choose, so no random value is used.
TEST(BuildDrill, pageOfOneRegion_drawsNothingAndPresentsItAtOnce) {
    const PageRegionList regions = numberedRegions(1);
    RandomGenerator random = seeded();
    const DrillBuild build = buildDrillItems(regions, PlayerMode::ListenFindWord, random);
    EXPECT_EQ(build.drillItems, regions);
    EXPECT_EQ(build.drillItemCount, 1);
    EXPECT_EQ(build.currentItem, 1);
    EXPECT_TRUE(build.drillSource.empty());
    EXPECT_EQ(build.steps, (p::Steps{p::stopSoundPlayback(), p::presentItem(1)}));
    RandomGenerator untouched = seeded();
    EXPECT_EQ(random.next(), untouched.next()) << "the generator was not advanced";
}

// Rows whose English or Chinese is empty still count as items; nothing is filtered out.
TEST(BuildDrill, everyRegionOnce_emptyTextsIncluded_sourceEmptied) {
    PageRegionList regions = numberedRegions(6);
    regions[2].english.clear();
    regions[4].chinese.clear();
    RandomGenerator random = seeded(7);
    const DrillBuild build = buildDrillItems(regions, PlayerMode::SeeChineseFindEnglish, random);
    EXPECT_EQ(build.drillItemCount, 6);
    EXPECT_EQ(build.currentItem, 1);
    EXPECT_TRUE(build.drillSource.empty());
    EXPECT_TRUE(std::is_permutation(build.drillItems.begin(), build.drillItems.end(), regions.begin()));
    // This only holds for seed 7; with another seed the draw could keep the page order.
    EXPECT_NE(idsOf(build.drillItems), idsOf(regions)) << "this seed shuffles";
}

// Even with no items, the current item is set to 1 and the count to 0.
TEST(BuildDrill, pageWithoutRegions_drillModesTellTheLearnerAndReturnToPointReading) {
    struct Case {
        PlayerMode mode;
        p::Steps expected;
    };
    const Case cases[] = {
        {PlayerMode::ListenFindWord,
         {p::stopSoundPlayback(), p::showMessage(utf8ToGbk("本页没有相应单词,不用训练!")),
          p::setMode(PlayerMode::PointReading), p::setVisible(p::controls::标签_看中找英题目, false)}},
        {PlayerMode::SeeChineseFindEnglish,
         {p::stopSoundPlayback(), p::showMessage(utf8ToGbk("本页没有相应训练!")),
          p::setMode(PlayerMode::PointReading), p::setVisible(p::controls::标签_看中找英题目, false)}},
        // A word-tab unit button in point reading: no item to present, nothing to say.
        {PlayerMode::PointReading, {p::stopSoundPlayback()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RandomGenerator random = seeded();
        const DrillBuild build = buildDrillItems({}, c.mode, random);
        EXPECT_TRUE(build.drillItems.empty());
        EXPECT_EQ(build.drillItemCount, 0);
        // The current item is 1 even though there is no item to present.
        EXPECT_EQ(build.currentItem, 1);
        EXPECT_EQ(build.steps, c.expected);
    }
}

// Pages 2, 40 and 68 start either drill, and 0, 70, 72, 1, −2 and 99 are refused. Compared with
// 听音找词, 看中找英 also stops and closes the media and shows its prompt label. A refusal still stops
// sounds and hides the unit-test tabs before its message.
TEST(DrillStart, pagesTwoToSixtyEight_startTheDrill_othersGetTheButtonsMessage) {
    const p::Steps listenAccepted{p::stopSoundPlayback(),
                                  p::routine(StepKind::HideUnitTestTabs),
                                  p::setVisible(p::controls::图片框_页缝, true),
                                  p::setMode(PlayerMode::ListenFindWord),
                                  p::setVisible(p::controls::标签_看中找英题目, false),
                                  p::routine(StepKind::HideTranslations),
                                  p::routine(StepKind::LoadPageRegions),
                                  p::routine(StepKind::BuildDrill),
                                  p::routine(StepKind::ResetAnimationList)};
    const p::Steps seeAccepted{p::stopSoundPlayback(),
                               p::stopAndCloseMedia(),
                               p::routine(StepKind::HideUnitTestTabs),
                               p::setVisible(p::controls::图片框_页缝, true),
                               p::setMode(PlayerMode::SeeChineseFindEnglish),
                               p::setVisible(p::controls::标签_看中找英题目, true),
                               p::routine(StepKind::HideTranslations),
                               p::routine(StepKind::LoadPageRegions),
                               p::routine(StepKind::BuildDrill),
                               p::routine(StepKind::ResetAnimationList)};
    const p::Steps listenRefused{p::stopSoundPlayback(), p::routine(StepKind::HideUnitTestTabs),
                                 p::showMessage(utf8ToGbk("本页没有相应单词,不用训练!"))};
    const p::Steps seeRefused{p::stopSoundPlayback(), p::stopAndCloseMedia(),
                              p::routine(StepKind::HideUnitTestTabs),
                              p::showMessage(utf8ToGbk("本页没有相应训练!"))};
    for (int page : {2, 40, 68})
        for (auto [mode, expected] : {std::pair{PlayerMode::ListenFindWord, &listenAccepted},
                                      std::pair{PlayerMode::SeeChineseFindEnglish, &seeAccepted}}) {
            EXPECT_TRUE(drillAcceptsPage(page));
            EXPECT_EQ(drillStartSteps(mode, page), *expected) << page;
        }
    for (int page : {0, 70, 72, 1, -2, 99})
        for (auto [mode, expected] : {std::pair{PlayerMode::ListenFindWord, &listenRefused},
                                      std::pair{PlayerMode::SeeChineseFindEnglish, &seeRefused}}) {
            EXPECT_FALSE(drillAcceptsPage(page));
            EXPECT_EQ(drillStartSteps(mode, page), *expected) << page;
        }
    // Point reading is not a drill, so asking it to start gives no steps at all.
    EXPECT_TRUE(drillStartSteps(PlayerMode::PointReading, 40).empty());
}

TEST(DrillClick, nRightClicks_endADrillOfNItems_withTheSoundsInOrder) {
    for (int n : {1, 2, 5}) {
        SCOPED_TRACE(n);
        RandomGenerator random = seeded();
        const DrillBuild build = buildDrillItems(numberedRegions(n), PlayerMode::ListenFindWord, random);
        Learner learner;
        learner.currentMode = PlayerMode::ListenFindWord;
        learner.currentItem = build.currentItem;
        learner.carryOut(build.steps);
        int clicks = 0;
        // The 2·n limit ends the loop if a right click ever failed to advance; exactly n clicks
        // are expected.
        while (learner.currentMode == PlayerMode::ListenFindWord && clicks < 2 * n) {
            click(learner, build.drillItems,
                  build.drillItems[static_cast<std::size_t>(learner.currentItem - 1)].id);
            ++clicks;
        }
        EXPECT_EQ(clicks, n);
        // The expected sounds are n right sounds and then the end sound.
        std::vector<Text> sounds(static_cast<std::size_t>(n), kDrillRightSound);
        sounds.push_back(kDrillOverSound);
        EXPECT_EQ(learner.texts(StepKind::PlaySound), sounds);
        std::vector<int> presented;
        for (const p::Step& step : learner.done)
            if (step.kind == StepKind::PresentItem) presented.push_back(step.value);
        std::vector<int> everyItem(static_cast<std::size_t>(n));
        std::iota(everyItem.begin(), everyItem.end(), 1);
        EXPECT_EQ(presented, everyItem) << "each item presented once, in drill order";
        EXPECT_EQ(learner.currentMode, PlayerMode::PointReading);
        // Leaving the drill always ends by hiding the 看中找英 prompt, in either drill.
        EXPECT_EQ(learner.done.back(), p::setVisible(p::controls::标签_看中找英题目, false));
    }
}

TEST(DrillClick, rightAndWrongClicks_giveTheirExactSteps) {
    const PageRegionList items = numberedRegions(3);
    // Right on item 2 of 3: the ok sound, the blocking wait, item 3.
    EXPECT_EQ(drillClickSteps(items, 2, regionWithId(20)),
              (p::Steps{p::playSound(kDrillRightSound), p::blockingWait(2000), p::setCurrentItem(3),
                        p::presentItem(3)}));
    // Right on the last: the end sound replaces presenting, point reading, the prompt hidden.
    EXPECT_EQ(drillClickSteps(items, 3, regionWithId(30)),
              (p::Steps{p::playSound(kDrillRightSound), p::blockingWait(2000), p::playSound(kDrillOverSound),
                        p::setMode(PlayerMode::PointReading),
                        p::setVisible(p::controls::标签_看中找英题目, false)}));
    // Wrong, without limit: the same item again (in 听音找词 its English is spoken again by presentItem).
    const p::Steps wrong{p::playSound(kDrillWrongSound), p::blockingWait(2000), p::presentItem(2)};
    // IDs 10 and 30 belong to other items, while 2 and 0 belong to none. All of them give the same
    // wrong steps, with no limit on retries and no move to another item.
    for (int id : {10, 30, 2, 0})
        EXPECT_EQ(drillClickSteps(items, 2, regionWithId(id)), wrong) << id;
}

TEST(DrillClick, currentItemLeftOutsideTheDrill_isNotJudged_theDrillIsLeftSilently) {
    const p::Steps leave{p::setMode(PlayerMode::PointReading),
                         p::setVisible(p::controls::标签_看中找英题目, false)};
    const PageRegionList items = numberedRegions(3);
    // A current item outside 1..n, or an empty item list, is not judged: no sound, just point
    // reading and the prompt hidden.
    for (int k : {0, -1, 4, 9})
        EXPECT_EQ(drillClickSteps(items, k, regionWithId(10)), leave) << k;
    EXPECT_EQ(drillClickSteps({}, 1, regionWithId(10)), leave);
}

TEST(DrillClick, clicksQueuedDuringTheWait_areJudgedAfterIt_againstTheItemCurrentThen) {
    const PageRegionList items = numberedRegions(3);
    struct Case {
        std::vector<int> clicks; // the first, then those made during its blocking wait
        std::vector<Text> sounds;
        int finalItem;
        PlayerMode finalMode;
    };
    const Text ok = kDrillRightSound, err = kDrillWrongSound, over = kDrillOverSound;
    // The items are not drawn here, so item k has ID 10·k and the learner starts on item 1. In the
    // third case, 30 is wrong for item 1, then 10, 20 and 30 are right for items 1, 2 and 3, and
    // the last one ends the drill.
    const Case cases[] = {
        // The same region twice: right for item 1, then wrong for item 2.
        {{10, 10}, {ok, err}, 2, PlayerMode::SeeChineseFindEnglish},
        {{10, 20}, {ok, ok}, 3, PlayerMode::SeeChineseFindEnglish},
        {{30, 10, 20, 30}, {err, ok, ok, ok, over}, 3, PlayerMode::PointReading},
    };
    for (const Case& c : cases) {
        Learner learner;
        learner.currentMode = PlayerMode::SeeChineseFindEnglish;
        // A blocking wait handles nothing: every click waits in the queue until the handler before it ends.
        std::deque<int> queue(c.clicks.begin(), c.clicks.end());
        while (!queue.empty()) {
            click(learner, items, queue.front());
            queue.pop_front();
        }
        EXPECT_EQ(learner.texts(StepKind::PlaySound), c.sounds);
        EXPECT_EQ(learner.currentItem, c.finalItem);
        EXPECT_EQ(learner.currentMode, c.finalMode);
    }
}

TEST(DrillClick, startingAgainMidDrill_rebuildsFromItemOne) {
    RandomGenerator random = seeded();
    // The same generator continues after this first build, so the rebuilt drill's order may differ
    // from the first one.
    const DrillBuild first = buildDrillItems(numberedRegions(4), PlayerMode::ListenFindWord, random);
    Learner learner;
    learner.currentMode = PlayerMode::ListenFindWord;
    learner.currentItem = first.currentItem;
    click(learner, first.drillItems, first.drillItems[0].id);
    click(learner, first.drillItems, first.drillItems[1].id);
    ASSERT_EQ(learner.currentItem, 3);

    // Page 40 is accepted, so these are the full start steps, which leave the learner in 听音找词.
    learner.carryOut(drillStartSteps(PlayerMode::ListenFindWord, 40));
    const DrillBuild again = buildDrillItems(numberedRegions(4), learner.currentMode, random);
    // The build's current item is a field, not a step, so the learner takes it over by hand just
    // as it did for the first build.
    learner.currentItem = again.currentItem;
    learner.carryOut(again.steps);
    EXPECT_EQ(learner.currentItem, 1);
    EXPECT_EQ(learner.done.back(), p::presentItem(1));
    click(learner, again.drillItems, again.drillItems[0].id);
    EXPECT_EQ(learner.currentItem, 2);
}

} // namespace
