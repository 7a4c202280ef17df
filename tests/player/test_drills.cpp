// The page drills on PlayerWindow: the two start buttons, the draw, and the judgement of clicks with its
// sounds and blocking waits, including clicks queued during a wait.

#include "practice_handler_support.h"

#include "platform/form.h"
#include "player/practice/draw_rows.h"

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

const std::vector<std::string> kStopTheSounds = {"stop", "media stop", "media close"};
// Presenting an item in 听音找词: its English spoken, the media control closed.
std::vector<std::string> spoken(const char* english) {
    return {"speech stop", std::string("speak ") + english, "media stop", "media close"};
}

// A drill of the mode over threeRegions on page 2, started by its button, drawn in table order:
// Apple, Pear, Plum.
void drillRunning(HandlerTest& t, ControlName button) {
    // Draws on page 2 from threeRegions(), with seedKeepingOrder(t, 3) so that the draw leaves the
    // rows in table order. After the start button, clickItem(t, k) is therefore the right answer
    // for item k: Apple, then Pear, then Plum.
    regionsOnPage(t, 2, threeRegions());
    seedKeepingOrder(t, 3);
    t.click(button);
}
void listenDrill(HandlerTest& t) {
    drillRunning(t, 超级按钮_听音找词);
}
void seeChineseDrill(HandlerTest& t) {
    drillRunning(t, 超级按钮_看中找英);
}

// The 看中找英 prompt label. It is shown only while that mode presents an item, so several cases use
// its hidden state to tell whether that drill is still running.
bool promptHidden(HandlerTest& t) {
    return t.window().control(标签_看中找英题目)->isHidden();
}

using Drills = HandlerTest;

// Each case arranges the window, acts once, and compares the exact log of the act with .calls. The
// check then inspects the drill state that the start left behind.
const HandlerCase kStarts[] = {
    {.name = "听音找词 on a page with regions: sounds stopped, regions read, item 1 spoken",
     .arrange =
         [](HandlerTest& t) {
             // The unit-test tab is shown and the animation list is opened beforehand, so the
             // check can prove that the start hides the one and resets the other.
             regionsOnPage(t, 2, threeRegions());
             seedKeepingOrder(t, 3);
             t.window().control(选择夹_单元测试)->show();
             t.openAnimationList();
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_听音找词); },
     .calls = joined({{"stop", "stop"}, spoken("Apple")}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentMode, PlayerMode::ListenFindWord);
             EXPECT_EQ(t.globals().pageRegions.size(), 3u);
             EXPECT_EQ(t.globals().drillItemCount, 3);
             EXPECT_EQ(t.globals().currentItem, 1);
             // The start hides the unit-test tab even though the arrange step showed it.
             EXPECT_TRUE(t.window().control(选择夹_单元测试)->isHidden());
             // The page-seam picture stays visible once the drill starts.
             EXPECT_FALSE(t.window().control(图片框_页缝)->isHidden());
             EXPECT_TRUE(promptHidden(t));
             EXPECT_TRUE(t.animationListReset());
         }},
    {.name = "看中找英 also closes the media control and shows item 1's Chinese in the prompt",
     .arrange =
         [](HandlerTest& t) {
             // The logged calls for this button hold the stop / media stop / media close triple
             // twice. Before the page is tested, the 看中找英 start logs media stop and close in
             // addition to the MP3 stop, as the page-range test also checks.
             regionsOnPage(t, 2, threeRegions());
             seedKeepingOrder(t, 3);
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_看中找英); },
     .calls = {"stop", "media stop", "media close", "stop", "media stop", "media close"},
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentMode, PlayerMode::SeeChineseFindEnglish);
             EXPECT_FALSE(promptHidden(t));
             // The prompt carries item 1's Chinese in GBK, so it is compared against utf8ToGbk
             // rather than the UTF-8 literal.
             EXPECT_EQ(caption(t.window().control(标签_看中找英题目)), utf8ToGbk("苹果"));
         }},
    {.name = "starting again mid-drill reads the regions anew and rebuilds from item 1",
     .arrange =
         [](HandlerTest& t) {
             // One right click leaves currentItem at 2. The page is then given only Plum and
             // Apple, so a restart that reused the old list would still count three items.
             listenDrill(t);
             clickItem(t, 1);
             ASSERT_EQ(t.globals().currentItem, 2);
             regionsOnPage(t, 2, {threeRegions()[2], threeRegions()[0]});
             seedKeepingOrder(t, 2);
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_听音找词); },
     .calls = joined({{"stop", "stop"}, spoken("Apple")}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().drillItemCount, 2);
             EXPECT_EQ(t.globals().currentItem, 1);
             // The second drawn item is Plum and item 1 is still Apple. This shows the list was
             // rebuilt from the two rows read at this click.
             EXPECT_EQ(t.globals().drillItems[1].english, "Plum");
         }},
    {.name = "a drill on a page without regions tells the learner and returns to point reading",
     .arrange = [](HandlerTest& t) { regionsOnPage(t, 4, {}); },
     .act = [](HandlerTest& t) { t.click(超级按钮_看中找英); },
     .calls = {"stop", "media stop", "media close", "stop", "message 本页没有相应训练!"},
     .check =
         [](HandlerTest& t) {
             // With no regions, the start falls back to point reading and builds no items. It also
             // does not show the prompt.
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
             EXPECT_EQ(t.globals().drillItemCount, 0);
             EXPECT_TRUE(promptHidden(t));
         }},
};

TEST_F(Drills, drillStart_stepsInOrder_andTheDrillItLeaves) {
    runCases(kStarts);
}

// Every page here is given the three regions, so a refusal of page 0, 70 or 72 comes from the page
// number itself, not from an empty region list.
TEST_F(Drills, drillStart_pagesTwoAndSixtyEightRun_zeroSeventyAndSeventyTwoAreRefused) {
    struct PageCase {
        ControlName button;
        int page;
        bool accepted;
    };
    const PageCase cases[] = {
        {超级按钮_听音找词, 2, true},   {超级按钮_听音找词, 68, true},  {超级按钮_听音找词, 0, false},
        {超级按钮_听音找词, 70, false}, {超级按钮_听音找词, 72, false}, {超级按钮_看中找英, 2, true},
        {超级按钮_看中找英, 68, true},  {超级按钮_看中找英, 0, false},  {超级按钮_看中找英, 70, false},
        {超级按钮_看中找英, 72, false},
    };
    for (const PageCase& c : cases) {
        const bool listen = c.button == 超级按钮_听音找词;
        SCOPED_TRACE(std::string(c.button.utf8) + " page " + std::to_string(c.page));
        startPlayer();
        regionsOnPage(*this, c.page, threeRegions());
        window().control(选择夹_单元测试)->show();
        // This is a copy taken before the click. A refused page must leave pageRegions equal to
        // it, which shows the regions were never read.
        const PageRegionList regionsBefore = globals().pageRegions;
        // The log is cleared so that `calls` holds only what the start-button click logged.
        m_log.clear();
        click(c.button);
        // This is the prefix logged before the page is tested. 听音找词 stops only the MP3, while 看中找英
        // also stops and closes the media control.
        std::vector<std::string> before = {"stop"};
        if (!listen) before.insert(before.end(), {"media stop", "media close"});
        const std::vector<std::string> calls = m_log.take();
        // At least one call must follow the prefix: either the refusal message or the first
        // presentation of an item.
        ASSERT_GE(calls.size(), before.size() + 1);
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + before.size()), before);
        EXPECT_TRUE(window().control(选择夹_单元测试)->isHidden()) << "hidden before the page test";
        if (c.accepted) {
            EXPECT_EQ(globals().currentMode,
                      listen ? PlayerMode::ListenFindWord : PlayerMode::SeeChineseFindEnglish);
            EXPECT_EQ(globals().drillItemCount, 3);
        } else {
            // Each mode has its own refusal message. The message is the last call, and nothing
            // else is logged after it.
            EXPECT_EQ(calls.back(),
                      listen ? "message 本页没有相应单词,不用训练!" : "message 本页没有相应训练!");
            EXPECT_EQ(calls.size(), before.size() + 1);
            EXPECT_EQ(globals().currentMode, PlayerMode::PointReading);
            EXPECT_EQ(globals().drillItemCount, 0);
            EXPECT_EQ(globals().pageRegions, regionsBefore) << "the regions are not read for a refused page";
        }
    }
}

// The draw must replay exactly what drawnByHand computes from a generator seeded with the same
// value. It must consume the same number of values as well as produce the same order.
TEST_F(Drills, drillDraw_followsRandomInRangeOverThePlayersGenerator) {
    startPlayer();
    std::vector<RegionInsert> rows;
    // There are seven regions, each 40 px wide, with lefts 50 px apart (10, 60, …, 310). Their ids
    // run from 90001 to 90007, which gives the draw enough items to shuffle.
    for (int i = 0; i < 7; ++i)
        rows.push_back(
            {.id = 90001 + i, .english = "w", .x1 = 10 + 50 * i, .y1 = 10, .x2 = 50.0 + 50 * i, .y2 = 40});
    regionsOnPage(*this, 2, rows);
    // The player's generator is seeded just before the click, so the reference below, seeded with
    // 4242, can replay the same sequence.
    globals().random.seed(4242);
    click(超级按钮_听音找词);

    RandomGenerator reference;
    reference.seed(4242);
    std::vector<Text> ids;
    for (int i = 0; i < 7; ++i)
        ids.push_back(std::to_string(90001 + i));
    const std::vector<Text> expected = drawnByHand(reference, ids);
    std::vector<Text> drawn;
    for (const PageRegion& row : globals().drillItems)
        drawn.push_back(intToText(row.id));
    EXPECT_EQ(drawn, expected);
    // After the draw, the player's next value must equal the reference's next value. That only
    // holds if both consumed the same count of values.
    EXPECT_EQ(globals().random.next(), reference.next()) << "as many values drawn as the reference drew";

    // A page of one region draws nothing.
    regionsOnPage(*this, 2, {rows[0]});
    // This is a copy of the generator state before a one-region start. Equal next values
    // afterwards show that the start drew no random numbers.
    RandomGenerator untouched = globals().random;
    click(超级按钮_听音找词);
    EXPECT_EQ(globals().drillItemCount, 1);
    EXPECT_EQ(globals().random.next(), untouched.next());
}

const HandlerCase kClicks[] = {
    {.name = "three right clicks end a drill of three items, with the sounds in order",
     .arrange = listenDrill,
     .act =
         [](HandlerTest& t) {
             // Items 1, 2 and 3 are clicked in order. Each click is a right answer because the
             // draw kept table order.
             for (int k = 1; k <= 3; ++k)
                 clickItem(t, k);
         },
     .calls = joined({kStopTheSounds,
                      {"play ok.mp3", "sleep 2000"},
                      spoken("Pear"),
                      kStopTheSounds,
                      {"play ok.mp3", "sleep 2000"},
                      spoken("Plum"),
                      kStopTheSounds,
                      {"play ok.mp3", "sleep 2000", "play play_over.mp3"}}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
             // After the last right click, currentItem stays at 3 rather than moving past the
             // drill, and the mode drops back to point reading.
             EXPECT_EQ(t.globals().currentItem, 3);
             EXPECT_TRUE(promptHidden(t));
             // The end sound is played from the sound folder of the run directory.
             EXPECT_EQ(t.m_devices->sound.lastFile(), t.m_run.path() / "sound" / "play_over.mp3");
         }},
    {.name = "看中找英 to its end: each next Chinese in the prompt, the prompt hidden at the end",
     .arrange = seeChineseDrill,
     .act =
         [](HandlerTest& t) {
             clickItem(t, 1);
             // The prompt is checked between clicks, inside the act, because only the last state
             // would reach the check.
             EXPECT_EQ(caption(t.window().control(标签_看中找英题目)), utf8ToGbk("梨"));
             clickItem(t, 2);
             EXPECT_EQ(caption(t.window().control(标签_看中找英题目)), utf8ToGbk("李子"));
             clickItem(t, 3);
         },
     .calls = joined({kStopTheSounds,
                      {"play ok.mp3", "sleep 2000", "media stop", "media close"},
                      kStopTheSounds,
                      {"play ok.mp3", "sleep 2000", "media stop", "media close"},
                      kStopTheSounds,
                      {"play ok.mp3", "sleep 2000", "play play_over.mp3"}}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
             EXPECT_TRUE(promptHidden(t));
         }},
    {.name = "a wrong click in 听音找词 asks the same item again, speaking it again",
     .arrange = listenDrill,
     .act = [](HandlerTest& t) { clickItem(t, 3); },
     .calls = joined({kStopTheSounds, {"play err.mp3", "sleep 2000"}, spoken("Apple")}),
     .check =
         [](HandlerTest& t) {
             // A wrong answer does not advance the item, and it keeps the drill running.
             EXPECT_EQ(t.globals().currentItem, 1);
             EXPECT_EQ(t.globals().currentMode, PlayerMode::ListenFindWord);
         }},
    {.name = "a wrong click in 看中找英 gives the prompt the same Chinese again, without speech",
     .arrange =
         [](HandlerTest& t) {
             seeChineseDrill(t);
             // The prompt is emptied first. The check can then only pass if the wrong-click
             // handler wrote 苹果 into it again.
             setCaption(t.window().control(标签_看中找英题目), Text());
         },
     .act = [](HandlerTest& t) { clickItem(t, 2); },
     .calls = joined({kStopTheSounds, {"play err.mp3", "sleep 2000", "media stop", "media close"}}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentItem, 1);
             EXPECT_EQ(caption(t.window().control(标签_看中找英题目)), utf8ToGbk("苹果"));
         }},
    {.name = "a click beside every region is not judged",
     .arrange = listenDrill,
     .act = [](HandlerTest& t) { t.clickPage(250, 150); },
     .calls = kStopTheSounds,
     .check =
         [](HandlerTest& t) {
             // A click outside every region logs only the stop triple. It neither advances the
             // drill nor leaves it.
             EXPECT_EQ(t.globals().currentItem, 1);
             EXPECT_EQ(t.globals().currentMode, PlayerMode::ListenFindWord);
         }},
    {.name = "点读 leaves the drill without its end sound; the next click reads aloud",
     .arrange =
         [](HandlerTest& t) {
             // Two right clicks leave Plum as the current item 3 before 点读 is pressed.
             listenDrill(t);
             clickItem(t, 1);
             clickItem(t, 2);
         },
     .act =
         [](HandlerTest& t) {
             // 点读 itself logs nothing. The log therefore shows only the later region click, which
             // is read aloud instead of being judged: it has no ok/err sound and no 2000 ms sleep.
             t.click(超级按钮_点读);
             clickItem(t, 3);
         },
     .calls = joined({kStopTheSounds, spoken("Plum")}),
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
             EXPECT_EQ(t.globals().currentItem, 3) << "the drill's variables keep their values";
         }},
    {.name = "a click made during the 2000 ms wait is judged after it, against the item current then",
     .arrange = listenDrill,
     .act =
         [](HandlerTest& t) {
             // The learner clicks Apple again while the window thread sleeps after the first Apple.
             t.m_devices->waits.at(t.m_devices->waits.now() + 500, [&t] { clickRegion(t, "90001"); });
             // This first click on Apple is right and sleeps 2000 ms. The click scheduled 500 ms
             // in falls inside that sleep and is held back. Once the handler returns, that click
             // is judged against item 2 (Pear), so it logs err.mp3 and speaks Pear again.
             clickItem(t, 1);
             EXPECT_EQ(t.globals().currentItem, 2) << "nothing judged during the sleep";
         },
     .calls = joined({kStopTheSounds,
                      {"play ok.mp3", "sleep 2000"},
                      spoken("Pear"),
                      kStopTheSounds,
                      {"play err.mp3", "sleep 2000"},
                      spoken("Pear")}),
     .check = [](HandlerTest& t) { EXPECT_EQ(t.globals().currentItem, 2); }},
    {.name = "a right click queued during the wait moves the drill on after it",
     .arrange = listenDrill,
     .act =
         [](HandlerTest& t) {
             // This click on Pear is scheduled 1500 ms into the first click's sleep. It is handled
             // after the first click has moved the drill to item 2, so it is right, speaks Plum,
             // and leaves currentItem at 3.
             t.m_devices->waits.at(t.m_devices->waits.now() + 1500, [&t] { clickRegion(t, "90002"); });
             clickItem(t, 1);
         },
     .calls = joined({kStopTheSounds,
                      {"play ok.mp3", "sleep 2000"},
                      spoken("Pear"),
                      kStopTheSounds,
                      {"play ok.mp3", "sleep 2000"},
                      spoken("Plum")}),
     .check = [](HandlerTest& t) { EXPECT_EQ(t.globals().currentItem, 3); }},
    {.name = "a currentItem that the choice test left beyond the drill is not judged: the drill is left",
     .arrange =
         [](HandlerTest& t) {
             listenDrill(t);
             // Item 5 lies beyond the three drawn items. The next region click therefore only
             // stops the sounds and drops back to point reading, with no judging sound.
             t.globals().currentItem = 5;
         },
     .act = [](HandlerTest& t) { clickRegion(t, "90001"); },
     .calls = kStopTheSounds,
     .check =
         [](HandlerTest& t) {
             EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
             EXPECT_TRUE(promptHidden(t));
         }},
};

TEST_F(Drills, drillClick_judgedWithItsSoundsAndBlockingWait) {
    runCases(kClicks);
}

} // namespace

namespace {

// A page turn returns to point reading: a drill under way is left without its end sound, and a click on
// the drill's page, shown again, reads aloud instead of being judged.
TEST_F(Drills, pageTurn_leavesTheDrill_andClicksReadAloudAgain) {
    startPlayer();
    // The drill is started and Apple is answered, so Pear is the current item when the page turns.
    listenDrill(*this);
    clickItem(*this, 1);
    click(超级按钮_后页);
    EXPECT_EQ(globals().currentMode, PlayerMode::PointReading);
    // Turning back shows page 2 again, which is the drill's page, with the drill's regions.
    click(超级按钮_前页);
    ASSERT_EQ(globals().currentPage, 2);
    // The log is cleared so that only the click on Pear is counted.
    m_log.clear();
    clickItem(*this, 2);
    const std::vector<std::string> calls = m_log.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "speak Pear"), 1);
    // None of the judging sounds and none of the 2000 ms sleeps may appear. The click was handled
    // as point reading.
    for (const char* judged : {"play ok.mp3", "play err.mp3", "play play_over.mp3", "sleep 2000"})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), judged), 0) << judged;
}

} // namespace
