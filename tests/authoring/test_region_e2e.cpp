// The road of one region: framed with the two markers, typed and stored in the tool, then clickable in
// the player on that page of the same run directory.

#include "authoring_test_support.h"

#include "platform/fakes/speech_fake.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/reading/click_to_read.h"
#include "player/regions/page_regions.h"
#include "player/window/player_window.h"

#include <QAbstractButton>

#include <memory>

using namespace zorvel;
using namespace zorvel::testing;

namespace {

// The authoring fixture alone is enough: the tool half runs in it and the player half is built
// inside the test body.
class RegionRoad : public AuthoringWindowTest {};

TEST_F(RegionRoad, regionStoredInTheTool_isClickableInThePlayerOnThatPage) {
    // Both halves need the generated demo pages, so without them the test is skipped rather than
    // failed.
    if (!m_run.usesDemoContent()) GTEST_SKIP() << "the demo content has not been generated";
    setRememberedPage("50");
    startWindow();
    clearPage(50);
    refreshPage(window());
    dragMarker(标签_左上, {63, 67});   // (X1, Y1) = (100, 100)
    dragMarker(标签_右下, {300, 200}); // (X2, Y2)
    ASSERT_TRUE(waitTicks(2));
    // The top frame line runs from X1 to X2 and is two pixels high, so its width of 200 shows that
    // the bottom-right marker set X2 = 300.
    EXPECT_EQ(place(标签1), QRect(100, 100, 200, 2));
    typeTexts("Where's the zoo?", "动物园在哪里？");
    qobject_cast<QAbstractButton*>(control(超级按钮_添加))->click();
    ASSERT_EQ(listLineCount(list()), 1);
    window().exitAction().trigger();
    flushDeletions();
    // The tool window must be gone before the player is built, so pending deletions are flushed
    // first.
    ASSERT_TRUE(m_window.isNull());

    PlayerGlobals player;
    auto voice = std::make_unique<FakeSpeechVoice>();
    // The raw pointer is kept so that what was spoken can be read after ownership moves into the
    // player's devices.
    FakeSpeechVoice* spoken = voice.get();
    player.devices.speechVoice = std::move(voice);
    {
        // The inner block destroys the player window while player and the voice it owns still
        // exist.
        const std::unique_ptr<PlayerWindow> madeWindow = makePlayerWindow(player);
        PlayerWindow& playerWindow = *madeWindow;
        onPlayerWindowCreated(playerWindow);
        // The page is set before loadPageRegions, which loads the regions of the current page.
        player.currentPage = 50;
        loadPageRegions(playerWindow);
        ASSERT_EQ(player.pageRegions.size(), 1u);
        EXPECT_EQ(findHitRegion(player.pageRegions, 200, 150), &player.pageRegions[0]);
        EXPECT_EQ(findHitRegion(player.pageRegions, 100, 150), nullptr); // the edge itself is outside
        // One pixel inside the far corner still hits the region.
        EXPECT_EQ(findHitRegion(player.pageRegions, 299, 199), &player.pageRegions[0]);
        onPagePictureMouseReleased(playerWindow, 200, 150);
        ASSERT_EQ(spoken->m_spoken.size(), 1u);
        // The voice speaks the stored text, in which the tool replaced the typed apostrophe with
        // ’.
        EXPECT_EQ(spoken->m_spoken[0], gbk("Where’s the zoo?"));
    }
}

} // namespace
