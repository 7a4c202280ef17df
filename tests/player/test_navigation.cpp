// Turning pages: the five page handlers from the pages a learner can be on, the go-to box, and the page
// arithmetic beneath them.

#include "handler_test_support.h"

#include "common/files.h"
#include "common/text.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "player/navigation/navigation.h"
#include "player/navigation/page_display.h"
#include "player/navigation/page_rules.h"
#include "player/window/player_form.h"
#include "player/window/window_routines.h"

#include <QLineEdit>
#include <QPointer>

#include <climits>
#include <string>
#include <vector>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

// Each page turn is expected to log these four calls in this order: a stop, a media stop, a media
// close, then the play of 翻书声.mp3.
const std::vector<std::string> kTurnCalls = {"stop", "media stop", "media close", "play 翻书声.mp3"};
// 首页 logs the calls of kTurnCalls without their leading stop; turnCase picks this list only for
// Handler::First.
const std::vector<std::string> kFirstPageCalls = {"media stop", "media close", "play 翻书声.mp3"};

// The region the fixture puts on a page: its ID names the page.
long long markerRegionId(int page) {
    // Each fixture page gets its own ID, so page 40's marker row is 900040, and showsRegionsOf can
    // tell which page's rows are loaded by looking for that ID.
    return 900000 + page;
}

// Page p's image is one plain colour of its own, so the colour of the picture shown names its page: two
// pages differ by 24 or more in red or by 60 or more in blue.
QColor pageColour(int page) {
    // Example: page 2 gives (6, 249, 60), page 10 gives (30, 225, 60) and page 72 gives (216, 39,
    // 0); blue repeats every 8 pages, where red then differs by 24.
    return QColor(page * 3, 255 - page * 3, page % 8 * 30);
}

// Fixture for the navigation tests: SetUp gives the book its images and marker regions, standOn
// puts the player in a known drill state, and the helpers below read back what a handler changed.
class Navigation : public HandlerTest {
  public:
    // Every even page 0 to 72 has an image, and pages 0, 2, 4, 6, 10, 12, 40, 70 and 72 a region of their
    // own (with a Chinese text, so that it has a marker and a label).
    void SetUp() override {
        HandlerTest::SetUp();
        // 37 images, one per even page from 0 to 72, are on disk before startPlayer runs.
        for (int page = 0; page <= 72; page += 2)
            writeWholeFile(m_run.path() / "book_pic" / (std::to_string(page) + ".jpg"),
                           jpegBytes(140, 100, pageColour(page)));
        startPlayer();
        // Each listed page first has its rows removed by the page delete statement and then gets
        // only its marker row; ASSERT_TRUE ends SetUp at the first failed delete.
        for (const int page : {0, 2, 4, 6, 10, 12, 40, 70, 72}) {
            ASSERT_TRUE(window().databaseConnection().execute(
                regionTableText(region_table::kDeletePageStatement), {static_cast<long long>(page)}));
            insertRegionRow(window().databaseConnection(), {.id = markerRegionId(page),
                                                            .page = page,
                                                            .english = "Marker",
                                                            .chinese = "标记",
                                                            .x1 = 10,
                                                            .y1 = 10,
                                                            .x2 = 50,
                                                            .y2 = 50});
        }
    }

    // The learner on page, its regions loaded, in a drill with everything a page change hides shown:
    // the choice test, the see-Chinese prompt, the translations and the animation list; the seam hidden
    // and the page picture empty, so that the page change must set each again.
    void standOn(int page, bool coverShown) {
        // The page is set before loadPageRegions so that the load reads that page's rows into the
        // globals.
        globals().currentPage = page;
        loadPageRegions(window());
        // Needs a page with a region, so standOn works only on the nine pages SetUp gave one; the
        // tables start only from 0, 2, 40 and 72.
        ASSERT_FALSE(globals().translationLabels.empty());
        // A load sets every label's caption again: a label still carrying this one was not loaded since.
        for (QWidget* label : globals().translationLabels)
            setCaption(label, kNotLoadedCaption);
        // The cover panel is set explicitly in both directions, so its start state is the row's
        // startCover and not whatever loadPageRegions left.
        if (coverShown)
            showCoverPanel(window());
        else
            hideCoverPanel(window());
        // Every handler is expected to leave PointReading, so starting in ListenFindWord lets the
        // checks see the mode change.
        globals().currentMode = PlayerMode::ListenFindWord;
        window().control(选择夹_单元测试)->show();
        window().control(标签_看中找英题目)->show();
        window().control(图片框_页缝)->hide();
        setCaption(window().control(超级按钮_中文翻译), gbk("隐藏中文"));
        openAnimationList();
        // With the picture emptied, shows() can only pass if the handler set the page's image
        // itself.
        window().get<PictureBox>(图片框_底图)->setPicture(QPixmap());
    }

    // True when no label still carries kNotLoadedCaption; with no labels at all, none_of returns
    // true.
    bool regionsReloaded() {
        const RegionControls& labels = globals().translationLabels;
        return std::none_of(labels.begin(), labels.end(), [](const QPointer<QWidget>& label) {
            return caption(label) == kNotLoadedCaption;
        });
    }
    // True only when the page's marker row is loaded and there is one label and one marker for
    // each loaded row.
    bool showsRegionsOf(int page) {
        const PageRegionList& regions = globals().pageRegions;
        const bool found = std::any_of(regions.begin(), regions.end(), [page](const PageRegion& row) {
            return row.id == markerRegionId(page);
        });
        return found && globals().translationLabels.size() == regions.size() &&
               globals().regionMarkers.size() == regions.size();
    }
    bool coverShown() { return !window().control(图片框_版权显示)->isHidden(); }
    // Matches the picture box's shown colour against the given one through nearColour rather than
    // by exact equality.
    bool shows(const QColor& colour) {
        return nearColour(shownColour(window().get<PictureBox>(图片框_底图)), colour);
    }

    // The caption standOn writes on every label before the handler runs.
    static constexpr const char* kNotLoadedCaption = "not loaded";
};

// A static downcast, valid only because every case in this file runs on a Navigation fixture.
Navigation& navigation(HandlerTest& t) {
    return static_cast<Navigation&>(t);
}

// The enum order must match the buttons array in run, which indexes that array by the enum value.
enum class Handler { Next, Prev, First, Last };

void run(HandlerTest& t, Handler handler) {
    // Next is index 0 and so clicks 超级按钮_后页; Last is index 3 and clicks 图形按钮_尾页.
    const ControlName buttons[] = {超级按钮_后页, 超级按钮_前页, 图形按钮_首页, 图形按钮_尾页};
    t.click(buttons[static_cast<int>(handler)]);
}

// One row of the page-turn table: the handler and where it starts, then the page, the cover state
// and the reload and animation-list outcomes the check expects.
struct TurnRow {
    const char* name;
    Handler handler;
    int startPage;
    bool startCover; // the cover panel shown, as start-up and 前页 leave page 0; 转到 1 leaves it hidden
    int page;
    bool cover;
    bool regionsReloaded;
    bool animationListReset;
};

// clang-format off
const TurnRow kTurns[] = {
    {"后页 on 72 stays on 72 without reloading its regions", Handler::Next, 72, false, 72, false, false, true},
    {"后页 on 0 goes to 2", Handler::Next, 0, false, 2, false, true, true},
    {"后页 on 2 goes to 4", Handler::Next, 2, false, 4, false, true, true},
    {"后页 on the cover goes to 2 and hides the cover panel", Handler::Next, 0, true, 2, false, true, true},
    {"前页 on 72 goes to 70", Handler::Prev, 72, false, 70, false, true, true},
    {"前页 on 0 stays on the cover, shows its panel and reloads its regions", Handler::Prev, 0, false, 0, true, true, true},
    {"前页 on 2 goes to the cover with its panel and regions", Handler::Prev, 2, false, 0, true, true, true},
    {"前页 on the cover stays there", Handler::Prev, 0, true, 0, true, true, true},
    {"首页 on 72 shows the cover and keeps 72's regions", Handler::First, 72, false, 0, true, false, false},
    {"首页 on 0 shows the cover panel", Handler::First, 0, false, 0, true, false, false},
    {"首页 on 2 shows the cover and keeps 2's regions", Handler::First, 2, false, 0, true, false, false},
    {"首页 on the cover keeps it", Handler::First, 0, true, 0, true, false, false},
    {"尾页 on 72 reloads 72", Handler::Last, 72, false, 72, false, true, true},
    {"尾页 on 0 goes to 72", Handler::Last, 0, false, 72, false, true, true},
    {"尾页 on 2 goes to 72", Handler::Last, 2, false, 72, false, true, true},
    {"尾页 on the cover goes to 72 and hides the cover panel", Handler::Last, 0, true, 72, false, true, true},
};
// clang-format on

HandlerCase turnCase(const TurnRow& row) {
    // Builds one case from a row: arrange sets the start state, act clicks the handler's button,
    // calls is the expected log and check reads the results back.
    return {
        .name = row.name,
        .arrange =
            [row](HandlerTest& t) {
                navigation(t).standOn(row.startPage, row.startCover);
                // With the control at 37 beforehand, the later wait for a left of 2000 can only
                // pass once 首页 has moved it.
                if (row.handler == Handler::First) // one test control back in its form place
                    setControlLeft(t.window().control(编辑框_测试_4个_1), 37);
            },
        .act = [row](HandlerTest& t) { run(t, row.handler); },
        .calls = row.handler == Handler::First ? kFirstPageCalls : kTurnCalls,
        .check =
            [row](HandlerTest& t) {
                Navigation& n = navigation(t);
                EXPECT_EQ(t.globals().currentPage, row.page);
                // standOn emptied the picture, so a match shows the handler set this page's image.
                EXPECT_TRUE(n.shows(pageColour(row.page))) << "the page's image is set";
                EXPECT_EQ(n.coverShown(), row.cover);
                if (row.cover) {
                    EXPECT_EQ(controlRect(t.window().control(图片框_版权显示)).topLeft(), QPoint(48, 32));
                }
                EXPECT_EQ(n.regionsReloaded(), row.regionsReloaded);
                // When a handler keeps the old regions, the start page's marker row must still be
                // loaded: 首页 on 72 shows page 0's image with 72's regions.
                EXPECT_TRUE(n.showsRegionsOf(row.regionsReloaded ? row.page : row.startPage));
                EXPECT_EQ(t.animationListReset(), row.animationListReset);
                // A reset list and an open list are opposites here: rows that do not reset the
                // list leave it open, as standOn left it.
                EXPECT_EQ(t.animationListOpen(), !row.animationListReset);
                // Every handler, whatever its row, leaves PointReading, shows the seam, hides the
                // test tab and sets the caption 显示中文.
                EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
                EXPECT_FALSE(t.window().control(图片框_页缝)->isHidden());
                EXPECT_TRUE(t.window().control(选择夹_单元测试)->isHidden());
                EXPECT_EQ(caption(t.window().control(超级按钮_中文翻译)), gbk("显示中文"));
                // 尾页 alone leaves the see-Chinese prompt as it was.
                EXPECT_EQ(t.window().control(标签_看中找英题目)->isHidden(), row.handler != Handler::Last);
                // The move is not done when click returns, so the check polls through
                // processEventsUntil instead of reading the rect once.
                if (row.handler == Handler::First) {
                    // Moved by the worker thread, through the window thread's event loop.
                    EXPECT_TRUE(processEventsUntil(
                        [&t] { return controlRect(t.window().control(编辑框_测试_4个_1)).left() == 2000; }));
                }
            },
    };
}

// Runs every turn row as one HandlerCase list through runCases.
TEST_F(Navigation, eachPageHandlerFromEachStartPage_reachesItsPageWithItsDifferences) {
    std::vector<HandlerCase> cases;
    for (const TurnRow& row : kTurns)
        cases.push_back(turnCase(row));
    runCases(cases);
}

// One go-to row: the text typed in 编辑框_到第几页, the start page and cover, and the page expected.
struct GoToRow {
    const char* name;
    const char* typed; // UTF-8
    int startPage;
    bool startCover;
    int page; // -1: refused
};

// clang-format off
const GoToRow kGoTos[] = {
    {"7 gives page 6", "7", 40, false, 6},
    {"1 gives the cover without its panel", "1", 40, false, 0},
    {"100 gives page 72", "100", 40, false, 72},
    {"-4 gives the cover without its panel", "-4", 40, false, 0},
    {"a full-width seven gives page 6", "７", 40, false, 6},
    {"10 on the cover gives page 10 and hides the panel", "10", 0, true, 10},
    {"an empty box is refused", "", 40, false, -1},
    {"0 is refused", "0", 40, false, -1},
    {"letters are refused", "abc", 40, false, -1},
};
// clang-format on

HandlerCase goToCase(const GoToRow& row) {
    // Both outcomes log the turn calls; a refusal appends its message after them.
    std::vector<std::string> calls = kTurnCalls;
    if (row.page < 0) calls.push_back("message 你要学习第几页呀？");
    return {
        .name = row.name,
        .arrange =
            [row](HandlerTest& t) {
                // The typed text is UTF-8 in the table and goes into the box through gbk, which
                // the full-width seven row depends on.
                navigation(t).standOn(row.startPage, row.startCover);
                setCaption(t.window().control(编辑框_到第几页), gbk(row.typed));
            },
        .act = [](HandlerTest& t) { t.click(超级按钮_转到); },
        .calls = calls,
        .check =
            [row](HandlerTest& t) {
                Navigation& n = navigation(t);
                QWidget* edit = t.window().control(编辑框_到第几页);
                // Refused: the typed text stays in the box and the drill state standOn set is
                // untouched.
                if (row.page < 0) {
                    // Nothing but the sounds has changed.
                    EXPECT_EQ(t.globals().currentPage, row.startPage);
                    EXPECT_EQ(t.globals().currentMode, PlayerMode::ListenFindWord);
                    EXPECT_FALSE(n.regionsReloaded());
                    EXPECT_TRUE(t.animationListOpen());
                    EXPECT_EQ(n.coverShown(), row.startCover);
                    EXPECT_EQ(caption(edit), gbk(row.typed));
                    EXPECT_FALSE(t.window().control(选择夹_单元测试)->isHidden());
                    return;
                }
                // Accepted rows show how text maps to pages: 7 gives 6, 1 gives 0, 100 gives 72
                // and -4 gives 0, and the cover panel stays hidden even on page 0.
                EXPECT_EQ(t.globals().currentPage, row.page);
                EXPECT_TRUE(n.shows(pageColour(row.page)));
                EXPECT_FALSE(n.coverShown());
                EXPECT_TRUE(n.regionsReloaded());
                EXPECT_TRUE(t.animationListReset());
                EXPECT_EQ(caption(edit), Text());
                EXPECT_EQ(t.globals().currentMode, PlayerMode::PointReading);
                EXPECT_FALSE(t.window().control(图片框_页缝)->isHidden());
                EXPECT_TRUE(t.window().control(选择夹_单元测试)->isHidden());
                EXPECT_TRUE(t.window().control(标签_看中找英题目)->isHidden());
                EXPECT_EQ(caption(t.window().control(超级按钮_中文翻译)), gbk("显示中文"));
            },
    };
}

TEST_F(Navigation, goToWithEachText_reachesItsPageOrIsRefusedLeavingAllAsItWas) {
    std::vector<HandlerCase> cases;
    for (const GoToRow& row : kGoTos)
        cases.push_back(goToCase(row));
    runCases(cases);
}

// Keys typed into the go-to box, as the learner types them.
void typeInto(HandlerTest& t, const std::vector<Qt::Key>& keys) {
    // The window is shown and the box focused so that QTest::keyClick reaches the box as a typed
    // key would.
    auto* edit = t.window().get<QLineEdit>(编辑框_到第几页);
    t.window().show();
    edit->setFocus();
    for (const Qt::Key key : keys)
        QTest::keyClick(edit, key);
}

// Each key writes one stop, and Enter then adds the turn calls, which start with their own stop:
// 1, 2 and Enter give four stops in all.
const HandlerCase kKeyCases[] = {
    {.name = "Enter after 1 and 2 goes to page 12; each key hid the prompt and stopped the sound first",
     .arrange = [](HandlerTest& t) { navigation(t).standOn(40, false); },
     .act =
         [](HandlerTest& t) {
             typeInto(t, {Qt::Key_1, Qt::Key_2, Qt::Key_Return});
         },
     .calls = {"stop", "stop", "stop", "stop", "media stop", "media close", "play 翻书声.mp3"},
     .check =
         [](HandlerTest& t) {
             // 12 is one of the pages SetUp gave a marker row, so showsRegionsOf can confirm that
             // its regions were loaded.
             EXPECT_EQ(t.globals().currentPage, 12);
             EXPECT_TRUE(navigation(t).showsRegionsOf(12));
             EXPECT_EQ(caption(t.window().control(编辑框_到第几页)), Text());
         }},
    {.name = "the keypad's Enter works as Enter",
     .arrange =
         [](HandlerTest& t) {
             navigation(t).standOn(40, false);
             // The box already holds 6, so a single keypad Enter gives two stops: its own and the
             // one that opens the turn calls.
             setCaption(t.window().control(编辑框_到第几页), gbk("6"));
         },
     .act = [](HandlerTest& t) { typeInto(t, {Qt::Key_Enter}); },
     .calls = {"stop", "stop", "media stop", "media close", "play 翻书声.mp3"},
     .check = [](HandlerTest& t) { EXPECT_EQ(t.globals().currentPage, 6); }},
    {.name = "Enter in the empty box is refused",
     .arrange = [](HandlerTest& t) { navigation(t).standOn(40, false); },
     .act = [](HandlerTest& t) { typeInto(t, {Qt::Key_Return}); },
     .calls = {"stop", "stop", "media stop", "media close", "play 翻书声.mp3", "message 你要学习第几页呀？"},
     .check = [](HandlerTest& t) { EXPECT_EQ(t.globals().currentPage, 40); }},
    {.name = "another key only hides the prompt and stops the sound, and reaches the box",
     .arrange = [](HandlerTest& t) { navigation(t).standOn(40, false); },
     .act = [](HandlerTest& t) { typeInto(t, {Qt::Key_X}); },
     .calls = {"stop"},
     .check =
         [](HandlerTest& t) {
             // A plain key leaves the page, the mode and the regions alone; the box holding x
             // shows that the key still reached it.
             EXPECT_EQ(t.globals().currentPage, 40);
             EXPECT_EQ(t.globals().currentMode, PlayerMode::ListenFindWord);
             EXPECT_TRUE(t.window().control(标签_看中找英题目)->isHidden());
             EXPECT_FALSE(navigation(t).regionsReloaded());
             EXPECT_EQ(caption(t.window().control(编辑框_到第几页)), gbk("x"));
         }},
};

TEST_F(Navigation, keysInTheGoToBox_enterGoesThereOtherKeysOnlyHideAndStop) {
    runCases(kKeyCases);
}

// Turning through the whole book and back: each spread's own image and regions, every time.
TEST_F(Navigation, throughTheWholeBookAndBack_everySpreadShowsItsOwnImage) {
    // Starts from page 0 and presses 后页 36 times up to 72, then 前页 36 times back to 0; ASSERT
    // stops at the first wrong page and prints it.
    globals().currentPage = 0;
    for (int page = 2; page <= 72; page += 2) {
        click(超级按钮_后页);
        ASSERT_EQ(globals().currentPage, page);
        ASSERT_TRUE(shows(pageColour(page))) << page;
    }
    for (int page = 70; page >= 0; page -= 2) {
        click(超级按钮_前页);
        ASSERT_EQ(globals().currentPage, page);
        ASSERT_TRUE(shows(pageColour(page))) << page;
    }
    // Back on page 0, its own marker row is the one loaded.
    EXPECT_TRUE(showsRegionsOf(0));
}

// The neighbouring spreads are prepared off the window thread; a page file that changes after its
// picture was prepared is shown as it is now, not as it was.
TEST_F(Navigation, preparedSpread_isUsedOnlyWhileItsFileIsUnchanged) {
    // Page 38 is set directly, without standOn, because it has no marker row of its own.
    globals().currentPage = 38;
    click(超级按钮_后页); // page 40; 42 and 38 are prepared
    // Waits for the preparation off the window thread to finish before asking whether 42 is ready.
    window().pagePictures().waitUntilIdle();
    Bytes bytes42 = readWholeFile(m_run.path() / "book_pic" / "42.jpg");
    // ready takes the file's current bytes and yields a value here, so 42 was prepared from the
    // file as it is on disk.
    EXPECT_TRUE(window().pagePictures().ready(42, bytes42).has_value());

    // Rewriting 42 in pure blue, a colour no page image has, makes the prepared picture stale; 后页
    // must still show blue.
    writeWholeFile(m_run.path() / "book_pic" / "42.jpg", jpegBytes(140, 100, Qt::blue));
    click(超级按钮_后页);
    EXPECT_TRUE(shows(Qt::blue));

    // With 40.jpg gone, going back to 40 must show no picture at all.
    std::filesystem::remove(m_run.path() / "book_pic" / "40.jpg");
    click(超级按钮_前页);
    EXPECT_EQ(globals().currentPage, 40);
    EXPECT_FALSE(window().get<PictureBox>(图片框_底图)->hasPicture()) << "a missing file shows nothing";
}

// Expected outcomes of nextPageTurn and previousPageTurn from one current page.
struct RuleRow {
    int current;
    int next;
    bool nextLoads;
    int previous;
    bool previousCover;
};

// Pure page arithmetic: odd, out-of-range and INT_MAX and INT_MIN pages must give results without
// overflow; for example, 99 goes on to 72 without a load and back to 97, and INT_MIN goes on to
// INT_MIN + 2.
TEST(PageRules, turnsFromAnyPage_stayWithinTheBookAndNeverOverflow) {
    // clang-format off
    const RuleRow rows[] = {
        {0, 2, true, 0, true},
        {2, 4, true, 0, true},
        {70, 72, true, 68, false},
        {72, 72, false, 70, false},
        {1, 3, true, 0, true},
        {99, 72, false, 97, false},
        {-2, 0, true, 0, true},
        {INT_MAX, 72, false, INT_MAX - 2, false},
        {INT_MIN, INT_MIN + 2, true, 0, true},
    };
    // clang-format on
    for (const RuleRow& row : rows) {
        SCOPED_TRACE(row.current);
        // Every next turn hides the cover and every previous turn loads regions, whatever the row.
        const PageTurn next = nextPageTurn(row.current);
        EXPECT_EQ(next.page, row.next);
        EXPECT_EQ(next.regionsLoaded, row.nextLoads);
        EXPECT_FALSE(next.coverShown);
        const PageTurn previous = previousPageTurn(row.current);
        EXPECT_EQ(previous.page, row.previous);
        EXPECT_EQ(previous.coverShown, row.previousCover);
        EXPECT_TRUE(previous.regionsLoaded);
    }
    // A leading space is accepted, values at or past the int limits land on 72 or 0, 13页 gives 12
    // from its leading digits, and 页13 is refused.
    EXPECT_EQ(goToPageTurn(gbk(" 2147483647"))->page, 72);
    EXPECT_EQ(goToPageTurn(gbk("-99999999999"))->page, 0);
    EXPECT_EQ(goToPageTurn(gbk("13页"))->page, 12);
    EXPECT_FALSE(goToPageTurn(gbk("页13")).has_value());
}

TEST(PageRules, neighbouringSpreads_areTheNextThenThePreviousWithinTheBook) {
    // The next spread comes before the previous one; 0 has no previous and 72 no next, while 99's
    // next is clamped to 72 and its previous, 97, is kept.
    EXPECT_EQ(neighbouringSpreads(40), (std::vector<int>{42, 38}));
    EXPECT_EQ(neighbouringSpreads(0), (std::vector<int>{2}));
    EXPECT_EQ(neighbouringSpreads(72), (std::vector<int>{70}));
    EXPECT_EQ(neighbouringSpreads(99), (std::vector<int>{72, 97}));
}

} // namespace
