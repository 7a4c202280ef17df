// The steps of the player's handlers that leave no other trace: what each handler asks of the sound,
// the media control, the voice and the message box, in order, and the state it leaves behind.

#include "handler_test_support.h"

#include "common/text.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "player/app.h"
#include "player/navigation/page_display.h"
#include "player/window/player_form.h"
#include "player/window/window_routines.h"

#include <QSlider>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

// This is the expected log for handlers that must ask nothing of the sound, the media control, the
// voice or the message box.
const std::vector<std::string> kNoCalls;
const std::vector<std::string> kStopTheSounds = {"stop", "media stop", "media close"};

// A page with two regions; the page shown, with the region controls of a load.
void twoRegions(HandlerTest& t) {
    // Both regions span y 100–200: Apple spans x 100–200 and Pear x 300–400. (150, 150) hits
    // Apple, while (250, 150) falls in the gap between them.
    t.showRegions(
        {{.id = 90001, .english = "Apple", .chinese = "苹果", .x1 = 100, .y1 = 100, .x2 = 200, .y2 = 200},
         {.id = 90002, .english = "Pear", .chinese = "梨", .x1 = 300, .y1 = 100, .x2 = 400, .y2 = 200}});
}

// The slider handlers: focus elsewhere first, so that only the handler can have moved it.
void focusElsewhere(HandlerTest& t) {
    // Focus is moved to the page entry and asserted there. Finding it later on the word entry can
    // then only be the slider handler's doing.
    t.window().control(编辑框_到第几页)->setFocus();
    ASSERT_EQ(t.window().focusWidget(), t.window().control(编辑框_到第几页));
}

const HandlerCase kCases[] = {
    {.name = "start-up moves the 38 test controls aside and seeds the generator from the tick count",
     .act = [](HandlerTest& t) { onPlayerWindowCreated(t.window()); },
     .calls = kNoCalls,
     .check =
         [](HandlerTest& t) {
             // Each in-page test control must end with its left at 2000 and its top unchanged from
             // the form spec. Only the horizontal position is moved.
             for (const ControlName name : inPageTestControls()) {
                 const ControlSpec* spec = t.window().form().spec(name.view());
                 const QRect now = controlRect(t.window().control(name));
                 EXPECT_EQ(now.left(), 2000) << name.utf8;
                 EXPECT_EQ(now.top(), spec->top) << name.utf8;
             }
             // A generator seeded with kStartTick, truncated to 32 bits, must give the same first
             // four values as the player's generator.
             RandomGenerator seeded;
             seeded.seed(static_cast<std::uint32_t>(HandlerTest::kStartTick));
             for (int draw = 0; draw < 4; ++draw)
                 EXPECT_EQ(t.globals().random.next(), seeded.next()) << draw;
         },
     .started = false},
    {.name = "显示中文 on an accepted page stops the MP3 and resets the animation list",
     .arrange =
         [](HandlerTest& t) {
             twoRegions(t);
             // Page 2 is a page that 显示中文 accepts. The animation list is opened so the reset can
             // be observed.
             t.globals().currentPage = 2;
             t.openAnimationList();
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_中文翻译); },
     .calls = {"stop"},
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(t.animationListReset());
             // On an accepted page, the button caption toggles to 隐藏中文. It is compared in GBK.
             EXPECT_EQ(caption(t.window().control(超级按钮_中文翻译)), gbk("隐藏中文"));
         }},
    {.name = "显示中文 on a refused page stops the MP3, tells why and leaves the animation list open",
     .arrange =
         [](HandlerTest& t) {
             // Page 56 is refused by 显示中文. The animation list stays open, and the caption keeps
             // 显示中文.
             t.globals().currentPage = 56;
             t.openAnimationList();
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_中文翻译); },
     .calls = {"stop", "message 搞错没有，这一页也要翻译吗？"},
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(t.animationListOpen());
             EXPECT_EQ(caption(t.window().control(超级按钮_中文翻译)), gbk("显示中文"));
         }},
    {.name = "点读 returns to point reading and resets the animation list, without touching the sounds",
     .arrange =
         [](HandlerTest& t) {
             // The case starts in ListenFindWord so that the check proves 点读 changed the mode.
             t.globals().currentMode = PlayerMode::ListenFindWord;
             t.openAnimationList();
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_点读); },
     .calls = kNoCalls,
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(t.animationListReset());
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
         }},
    {.name = "中文提示 switches the hints on and resets the animation list",
     .arrange = [](HandlerTest& t) { t.openAnimationList(); },
     .act = [](HandlerTest& t) { t.click(超级按钮_中文提示); },
     .calls = kNoCalls,
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(t.animationListReset());
             EXPECT_EQ(t.globals().chineseHintOn, 1);
         }},
    {.name = "a click on a region stops the sounds, then speaks it and closes the media control again",
     .arrange = twoRegions,
     .act = [](HandlerTest& t) { t.clickPage(150, 150); },
     .calls = {"stop", "media stop", "media close", "speech stop", "speak Apple", "media stop",
               "media close"}},
    {.name = "a click beside the regions only stops the sounds",
     .arrange = twoRegions,
     .act = [](HandlerTest& t) { t.clickPage(250, 150); },
     .calls = kStopTheSounds},
    {.name = "the rate slider sets the rate and gives the focus to the word entry",
     .arrange = focusElsewhere,
     .act = [](HandlerTest& t) { t.window().get<QSlider>(滑块条EX_语速)->setValue(15); },
     .calls = kNoCalls,
     .check =
         [](HandlerTest& t) {
             // A rate-slider value of 15 arrives at the voice as rate 5. The volume slider, by
             // contrast, passes 80 through unchanged.
             EXPECT_EQ(t.m_voice->rate(), 5);
             EXPECT_EQ(t.window().focusWidget(), t.window().control(编辑框_单词英文));
         }},
    {.name = "the volume slider sets the volume and gives the focus to the word entry",
     .arrange = focusElsewhere,
     .act = [](HandlerTest& t) { t.window().get<QSlider>(滑块条EX_音量)->setValue(80); },
     .calls = kNoCalls,
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.m_voice->volume(), 80);
             EXPECT_EQ(t.window().focusWidget(), t.window().control(编辑框_单词英文));
         }},
};

// The steps that handlers share, on their own.
const HandlerCase kSharedSteps[] = {
    {.name = "the page-turn sound is played from the sound folder of the run directory",
     .act = [](HandlerTest& t) { playSound(t.window(), pageTurnSound()); },
     .calls = {"play 翻书声.mp3"},
     .check =
         [](HandlerTest& t) {
             // The page-turn sound is resolved against the run directory's sound folder, not the
             // working directory.
             EXPECT_EQ(t.m_devices->sound.lastFile(), t.m_run.path() / "sound" / "翻书声.mp3");
         }},
    {.name = "stopping the sounds stops the MP3, then stops and closes the media control",
     .act = [](HandlerTest& t) { stopSounds(t.window()); },
     .calls = kStopTheSounds},
    {.name = "stopping the media control leaves the MP3 playing",
     .arrange = [](HandlerTest& t) { playSound(t.window(), pageTurnSound()); },
     .act = [](HandlerTest& t) { stopAndCloseMedia(t.window()); },
     .calls = {"media stop", "media close"},
     .check = [](HandlerTest& t) { EXPECT_TRUE(t.m_devices->sound.mp3Playing()); }},
    {.name = "stopping the speech purges the voice",
     .act = [](HandlerTest& t) { stopSpeech(t.window()); },
     .calls = {"speech stop"}},
    {.name = "a click during a wait with events is handled inside the wait",
     .act =
         [](HandlerTest& t) {
             // The click is scheduled 300 ticks after start, inside the 600-tick processed wait.
             // It is handled before processedWait returns, so the hint is already on.
             t.m_devices->waits.at(HandlerTest::kStartTick + 300, [&t] { t.click(超级按钮_中文提示); });
             processedWait(t.window(), 600);
             EXPECT_EQ(t.globals().chineseHintOn, 1) << "handled before the wait ended";
         },
     .calls = {"wait 600"}},
    {.name = "a click during a blocking wait is handled after the handler",
     .act =
         [](HandlerTest& t) {
             // The same click during a 2000 ms blocking wait is held until the wait returns. The
             // hint is therefore still off inside the act, and on by the time of the check.
             t.m_devices->waits.at(HandlerTest::kStartTick + 300, [&t] { t.click(超级按钮_中文提示); });
             blockingWait(t.window(), 2000);
             EXPECT_EQ(t.globals().chineseHintOn, 0) << "held back while the thread sleeps";
         },
     .calls = {"sleep 2000"},
     .check = [](HandlerTest& t) { EXPECT_EQ(t.globals().chineseHintOn, 1); }},
    {.name = "showing a page sets its image into the page picture",
     .act = [](HandlerTest& t) { showPage(t.window(), 40); },
     .calls = kNoCalls,
     .check =
         [](HandlerTest& t) {
             const auto* page = t.window().get<PictureBox>(图片框_底图);
             // Page 40's image is recognised by its colour. The picture is stored at the box's
             // client size rather than at the image's own size.
             EXPECT_TRUE(nearColour(shownColour(page), kPage40Colour));
             EXPECT_EQ(page->picture().size(), page->clientSize()) << "kept at the size it is shown";
         }},
    {.name = "showing a page without an image leaves the picture empty",
     .arrange = [](HandlerTest& t) { showPage(t.window(), 40); },
     .act = [](HandlerTest& t) { showPage(t.window(), 42); },
     .calls = kNoCalls,
     .check = [](HandlerTest& t) { EXPECT_FALSE(hasPicture(t.window().control(图片框_底图))); }},
    {.name = "the cover panel is moved to (48, 32), keeping its size, and shown; then hidden",
     .act =
         [](HandlerTest& t) {
             showCoverPanel(t.window());
             // The panel is moved to (48, 32) and keeps its 896 × 617 size. The test then hides it
             // again, and the check confirms it ends hidden.
             EXPECT_EQ(controlRect(t.window().control(图片框_版权显示)), QRect(48, 32, 896, 617));
             EXPECT_FALSE(t.window().control(图片框_版权显示)->isHidden());
             hideCoverPanel(t.window());
         },
     .calls = kNoCalls,
     .check = [](HandlerTest& t) { EXPECT_TRUE(t.window().control(图片框_版权显示)->isHidden()); }},
};

using HandlerSteps = HandlerTest;

TEST_F(HandlerSteps, eachHandler_makesItsCallsInOrderAndLeavesItsState) {
    // The handler cases run through runCases, each on the same fixture type.
    runCases(kCases);
}

TEST_F(HandlerSteps, sharedSteps_makeTheirCallsAndLeaveTheirState) {
    // The shared steps run through runCases, each step called on its own rather than through a
    // handler.
    runCases(kSharedSteps);
}

} // namespace
