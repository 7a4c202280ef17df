// Both page drills over the demo book: on every drill page each drill runs to its end when the learner
// clicks every item where the click rule gives the point to that item's own region. Sounds, speech and
// the two-second waits are the fakes, so the whole book takes no real time.

#include "practice_handler_support.h"

#include "tests/support/uncovered_point.h"

#include <algorithm>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

using DemoBookDrills = HandlerTest;

// Counts the log entries equal to the whole call text; std::count yields a difference type, cast
// to int so it compares directly with the drill's item count n.
int countOf(const std::vector<std::string>& log, const std::string& call) {
    return static_cast<int>(std::count(log.begin(), log.end(), call));
}

// Each drill's items are clicked in the order the drill asks them. Each click lands on a point of
// the item's own rectangle that no earlier rectangle in the page's list covers, so the hit test
// can give it to no other region.
TEST_F(DemoBookDrills, everyDrillPage_bothDrillsEndWhenEachItemIsClickedOnItsOwnRegion) {
    if (!m_run.usesDemoContent()) GTEST_SKIP() << "the demo content has not been generated";
    startPlayer();
    struct Drill {
        const char* name;
        ControlName button;
        PlayerMode mode;
    };
    const Drill drills[] = {{"听音找词", 超级按钮_听音找词, PlayerMode::ListenFindWord},
                            {"看中找英", 超级按钮_看中找英, PlayerMode::SeeChineseFindEnglish}};
    for (const Drill& drill : drills) {
        // Only even pages from 2 to 68 are run, the range the drill start accepts; odd pages and
        // 70 are refused there.
        for (int page = 2; page <= 68; page += 2) {
            SCOPED_TRACE(std::string(drill.name) + " on page " + std::to_string(page));
            globals().currentPage = page;
            // Clearing here makes the sound counts below cover only this one drill on this one
            // page.
            m_log.clear();
            click(drill.button);
            // Read after the click, since starting the drill builds the items from the page's
            // regions.
            const int n = globals().drillItemCount;
            ASSERT_GT(n, 0) << "every drill page of the demo book has regions";
            std::vector<RegionRect> rects;
            for (const PageRegion& row : globals().pageRegions)
                rects.push_back(row.rect);
            for (int k = 1; k <= n; ++k) {
                // Stops at the first item that is not the one asked, so no later click is judged
                // against an item the test did not expect.
                if (globals().currentMode != drill.mode || globals().currentItem != k) {
                    ADD_FAILURE() << "item " << k << " is not the one asked";
                    break;
                }
                const PageRegion& item = globals().drillItems[static_cast<std::size_t>(k - 1)];
                const std::string what = "item " + std::to_string(k) + ", ID " + std::to_string(item.id) +
                                         " \"" + gbkToUtf8(item.english) + "\"";
                if (drill.mode == PlayerMode::SeeChineseFindEnglish) {
                    EXPECT_FALSE(item.chinese.empty()) << what << ": the prompt is empty";
                    EXPECT_EQ(caption(window().control(标签_看中找英题目)), item.chinese) << what;
                }
                // The item's row is looked up by ID in the page's list, because the drill order is
                // a draw and differs from the page order; its index there is what uncoveredPoint
                // takes.
                const auto own = std::find_if(globals().pageRegions.begin(), globals().pageRegions.end(),
                                              [&](const PageRegion& row) { return row.id == item.id; });
                ASSERT_NE(own, globals().pageRegions.end()) << what;
                const auto point =
                    uncoveredPoint(rects, static_cast<std::size_t>(own - globals().pageRegions.begin()));
                if (!point) {
                    ADD_FAILURE() << what << ": a region of a lower ID covers it, so no click answers it";
                    break;
                }
                clickPage(point->first, point->second);
                m_devices->waits.deliverQueuedInput();
            }
            EXPECT_EQ(globals().currentMode, PlayerMode::PointReading) << "the drill has not ended";
            const std::vector<std::string> log = m_log.take();
            // One ok sound per item, no wrong sound at all, and the end sound exactly once: every
            // click must have been right.
            EXPECT_EQ(countOf(log, "play ok.mp3"), n);
            EXPECT_EQ(countOf(log, "play err.mp3"), 0);
            EXPECT_EQ(countOf(log, "play play_over.mp3"), 1);
            // A drill left unfinished is ended by the point-reading button, so the next page or
            // drill starts from point reading.
            if (globals().currentMode != PlayerMode::PointReading) click(超级按钮_点读);
        }
    }
}

} // namespace
