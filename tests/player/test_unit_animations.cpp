// The unit animations and the media panel: the list that 单元动画 opens above itself with the current
// unit's files, the pick that hands a file to the Flash-playing library and moves the outside player's
// window, and the panel's buttons over the media control. Devices are fakes: no player starts and no
// window of the X server is touched.

#include "handler_test_support.h"

#include "common/animation_files.h"
#include "platform/flash_library.h"
#include "platform/form.h"
#include "player/animations/unit_animations.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>

#include <string>
#include <vector>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

// An expected device-call record with nothing in it, for cases where the handler must touch no
// device.
const std::vector<std::string> kNoCalls;

QListWidget* animationList(HandlerTest& t) {
    return t.window().get<QListWidget>(列表框_flash动画);
}

// The names the list holds, as the GBK bytes it hands on.
std::vector<Text> listedNames(HandlerTest& t) {
    std::vector<Text> names;
    // Each item's display text is a QString, but its UserRole data holds the GBK bytes, and those
    // bytes are what is compared below.
    const QListWidget* list = animationList(t);
    for (int row = 0; row < list->count(); ++row)
        names.push_back(list->item(row)->data(Qt::UserRole).toByteArray().toStdString());
    return names;
}

// The list opened on a page, as the learner opens it.
void openOnPage(HandlerTest& t, int page) {
    t.globals().currentPage = page;
    t.click(超级按钮_单元动画);
    // Stops the case here if the press did not open the list, since every later step needs an open
    // list.
    ASSERT_TRUE(t.animationListOpen());
}

// A click on an item of the list, through the mouse events of its viewport.
void pickRow(HandlerTest& t, int row) {
    QListWidget* list = animationList(t);
    // Fails before visualItemRect is asked for a row that does not exist.
    ASSERT_LT(row, list->count());
    const QRect rect = list->visualItemRect(list->item(row));
    // Clicks the centre of the row's rectangle on the viewport, which is where the list receives
    // its mouse events, with no modifier keys.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// PlayerWindow's top-left corner after start-up on the 1024 x 768 test screen is (0, 20).
const std::string kMoveFound = "move 4242 left 185 top 25";
const std::string kMoveNothing = "move 0 left 185 top 25";
// The lookup by window title that every pick makes, whether or not a window is found.
const std::string kFind = "find Adobe Flash Player 11";

// A binding whose library file does not exist: binding fails on every call, as in a run directory
// without dlls/playswf.so.
FlashLibrary& missingLibrary() {
    // A function-local static, so one unbound binding is shared by every case that uses it and can
    // still be checked after the pick.
    static FlashLibrary library("/nonexistent/zorvel/dlls/playswf.so");
    return library;
}

void expectClosedWithItems(HandlerTest& t, std::size_t items) {
    // Covers both outcomes: a pick closes the list but leaves its items in place, while a second
    // press on the button empties it.
    EXPECT_TRUE(t.animationListReset());
    EXPECT_EQ(animationList(t)->count(), static_cast<int>(items)) << "a pick keeps the items";
}

// One page the list is opened on. items and height describe the opened list; for both units that
// have items, the height is 18 pixels per item (144 / 8 and 54 / 3). first and last are the
// expected end names, and they are null when there are no items.
struct PageCase {
    int page;
    const char* unit; // empty: the page has none
    std::size_t items;
    int height;
    const char* first; // UTF-8
    const char* last;
};

// The pages the list is opened on: with no unit it stays closed and empty.
const PageCase kPages[] = {
    {0, "", 0, 0, nullptr, nullptr},
    {52, "", 0, 0, nullptr, nullptr},
    {72, "", 0, 0, nullptr, nullptr},
    {10, "Unit 1", 8, 144, "Unit 1 How tall are you歌曲.swf", "Unit 1课文朗读.swf"},
    {12, "Unit 2", 8, 144, "Unit 2 Last weekend歌曲.swf", "Unit 2课文朗读.swf"},
    {42, "Unit 5", 3, 54, "Unit 5 P42 Mike met new friends Help him talk about them动画.swf",
     "Unit 5 P51 Recycle Story time动画.swf"},
};

std::vector<HandlerCase> buttonCases() {
    std::vector<HandlerCase> cases;
    for (const PageCase& p : kPages) {
        HandlerCase c;
        c.name = p.items ? "a unit page opens the list of its unit above the button"
                         : "a page without a unit leaves the list closed and empty";
        // An item left over from an earlier opening proves that the press empties the list on a
        // page without a unit and refills it on a unit page, instead of appending.
        c.arrange = [p](HandlerTest& t) {
            t.globals().currentPage = p.page;
            animationList(t)->addItem(QStringLiteral("left from an earlier opening"));
        };
        c.act = [](HandlerTest& t) { t.click(超级按钮_单元动画); };
        c.calls = kNoCalls;
        c.check = [p](HandlerTest& t) {
            SCOPED_TRACE("page " + std::to_string(p.page));
            const std::vector<Text> names = listedNames(t);
            ASSERT_EQ(names.size(), p.items);
            if (p.items == 0) {
                EXPECT_TRUE(t.animationListReset());
                return;
            }
            EXPECT_TRUE(t.animationListOpen());
            // The list holds exactly the unit's files, in the order of animationFilesOfUnit; the
            // unit name is passed as GBK bytes.
            EXPECT_EQ(names, animationFilesOfUnit(utf8ToGbk(p.unit)));
            EXPECT_EQ(names.front(), utf8ToGbk(p.first));
            EXPECT_EQ(names.back(), utf8ToGbk(p.last));
            // The shown text of item 0 is the UTF-8 form of the same name that its data holds as
            // GBK.
            EXPECT_EQ(animationList(t)->item(0)->text(), QString::fromUtf8(p.first));
            const QRect list = controlRect(animationList(t));
            const QRect button = controlRect(t.window().control(超级按钮_单元动画));
            EXPECT_EQ(list.height(), p.height);
            // Only the height and top are computed. The lower edge meets the button's upper edge,
            // while the left and width stay as the form declares them.
            EXPECT_EQ(list.top() + list.height(), button.top()) << "lower edge on the button's upper edge";
            const ControlSpec* form = t.window().form().spec(列表框_flash动画.view());
            EXPECT_EQ(list.left(), form->left);
            EXPECT_EQ(list.width(), form->width);
        };
        cases.push_back(std::move(c));
    }
    return cases;
}

// Whether the list counts as open is read from the button's caption, so these cases alternate
// presses and also set the caption directly.
const HandlerCase kToggleCases[] = {
    {.name = "a second press closes the open list and empties it",
     .arrange = [](HandlerTest& t) { openOnPage(t, 10); },
     .act = [](HandlerTest& t) { t.click(超级按钮_单元动画); },
     .calls = kNoCalls,
     .check = [](HandlerTest& t) { expectClosedWithItems(t, 0); }},
    {.name = "a third press opens it again, filled anew",
     .arrange =
         [](HandlerTest& t) {
             openOnPage(t, 10);
             t.click(超级按钮_单元动画);
             // The page changes between the closing press and the next press, so the third press
             // must refill the list from unit 5 rather than show unit 1 again.
             t.globals().currentPage = 42;
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_单元动画); },
     .calls = kNoCalls,
     .check =
         [](HandlerTest& t) {
             EXPECT_TRUE(t.animationListOpen());
             EXPECT_EQ(listedNames(t), animationFilesOfUnit("Unit 5"));
         }},
    {.name = "any caption but 单元动画 counts as open: the press closes",
     .arrange =
         [](HandlerTest& t) {
             t.globals().currentPage = 10;
             // The caption differs from 单元动画 only by a trailing space, and that is already enough
             // for the press to take the closing branch.
             setCaption(t.window().control(超级按钮_单元动画), gbk("单元动画 "));
         },
     .act = [](HandlerTest& t) { t.click(超级按钮_单元动画); },
     .calls = kNoCalls,
     .check = [](HandlerTest& t) { expectClosedWithItems(t, 0); }},
};

const HandlerCase kPickCases[] = {
    {.name = "a pick plays the file, closes the list and moves the window to PlayerWindow + (185, 5)",
     .arrange =
         [](HandlerTest& t) {
             openOnPage(t, 10);
             // Makes the fake find call return 4242, the id that kMoveFound expects to be moved.
             t.m_devices->flash.m_window = 4242;
         },
     .act = [](HandlerTest& t) { pickRow(t, 7); },
     .calls = {"flash \\flash\\swf\\Unit 1课文朗读.swf", kFind, kMoveFound},
     .check =
         [](HandlerTest& t) {
             expectClosedWithItems(t, 8);
             // The player's own window stays where it started; only the outside player's window is
             // moved.
             EXPECT_EQ(t.window().pos(), QPoint(0, 20));
             EXPECT_EQ(t.m_devices->flash.lastPath(), animationFilePath(utf8ToGbk("Unit 1课文朗读.swf")));
         }},
    {.name = "a pick closes the list even when no window appears",
     .arrange = [](HandlerTest& t) { openOnPage(t, 42); },
     .act = [](HandlerTest& t) { pickRow(t, 0); },
     .calls = {"flash \\flash\\swf\\Unit 5 P42 Mike met new friends Help him talk about them动画.swf", kFind,
               kMoveNothing},
     .check = [](HandlerTest& t) { expectClosedWithItems(t, 3); }},
    {.name = "a pick when the library is missing tells the learner, then goes on",
     .arrange =
         [](HandlerTest& t) {
             openOnPage(t, 12);
             // With the binding unbound, the learner is told the library cannot be loaded, and the
             // find and move calls still follow in the same order.
             t.m_devices->flash.m_library = &missingLibrary();
         },
     .act = [](HandlerTest& t) { pickRow(t, 1); },
     .calls = {"flash \\flash\\swf\\Unit 2 Lets chant动画.swf",
               "message 无法播放动画：动画播放库 dlls\\playswf.so 不能加载。", kFind, kMoveNothing},
     .check =
         [](HandlerTest& t) {
             expectClosedWithItems(t, 8);
             // The failed pick must leave the binding unbound.
             EXPECT_FALSE(missingLibrary().isBound());
         }},
    {.name = "a pick when the library lacks its function tells the learner, then goes on",
     .arrange =
         [](HandlerTest& t) {
             openOnPage(t, 12);
             // The library loads, but its function is reported missing. The message names the
             // missing function, and the window found is still moved.
             t.m_devices->flash.m_result = {FlashCallStatus::FunctionMissing, "undefined symbol"};
             t.m_devices->flash.m_window = 4242;
         },
     .act = [](HandlerTest& t) { pickRow(t, 0); },
     .calls = {"flash \\flash\\swf\\Unit 2 Last weekend歌曲.swf",
               "message 无法播放动画：动画播放库 dlls\\playswf.so 中没有 DLL播放flash。", kFind, kMoveFound},
     .check = [](HandlerTest& t) { expectClosedWithItems(t, 8); }},
    {.name = "the item-selected handler with no item selected hands on the folder path alone",
     .arrange = [](HandlerTest& t) { openOnPage(t, 10); },
     .act = [](HandlerTest& t) { onAnimationListItemSelected(t.window()); },
     .calls = {"flash \\flash\\swf\\", kFind, kMoveNothing},
     .check = [](HandlerTest& t) { expectClosedWithItems(t, 8); }},
};

void openFile(HandlerTest& t) {
    // Opens a file on the fake media device directly, without going through any button.
    t.m_devices->media.mediaOpen("1.mp3");
}

// Every case without an arrange step starts with no file open. The play and stop buttons still
// issue their calls, and the fake reports no change.
const HandlerCase kMediaPanelCases[] = {
    {.name = "继续播放 goes on from the current position of the open file",
     .arrange = openFile,
     .act = [](HandlerTest& t) { t.click(按钮_继续播放); },
     .calls = {"media play"},
     .check = [](HandlerTest& t) { EXPECT_TRUE(t.m_devices->media.mediaPlaying()); }},
    {.name = "继续播放 with no file open changes nothing",
     .act = [](HandlerTest& t) { t.click(按钮_继续播放); },
     .calls = {"media play"},
     .check = [](HandlerTest& t) { EXPECT_FALSE(t.m_devices->media.mediaPlaying()); }},
    {.name = "停止播放 stops and closes the open file",
     .arrange =
         [](HandlerTest& t) {
             openFile(t);
             // A file that is already playing, so that stopping has something to stop and close.
             t.m_devices->media.mediaPlay(1500);
         },
     .act = [](HandlerTest& t) { t.click(按钮_停止播放); },
     .calls = {"media stop", "media close"},
     .check =
         [](HandlerTest& t) {
             EXPECT_FALSE(t.m_devices->media.mediaPlaying());
             EXPECT_FALSE(t.m_devices->media.mediaIsOpen());
         }},
    {.name = "停止播放 with no file open changes nothing",
     .act = [](HandlerTest& t) { t.click(按钮_停止播放); },
     .calls = {"media stop", "media close"},
     .check = [](HandlerTest& t) { EXPECT_FALSE(t.m_devices->media.mediaIsOpen()); }},
    {.name = "暂停播放 does nothing",
     .arrange =
         [](HandlerTest& t) {
             openFile(t);
             // Pausing issues no call, so the file keeps playing.
             t.m_devices->media.mediaPlay(0);
         },
     .act = [](HandlerTest& t) { t.click(按钮_暂停播放); },
     .calls = kNoCalls,
     .check = [](HandlerTest& t) { EXPECT_TRUE(t.m_devices->media.mediaPlaying()); }},
};

using UnitAnimations = HandlerTest;
using MediaPanel = HandlerTest;

TEST_F(UnitAnimations, button_opensTheUnitsListAboveItselfOrStaysClosedWithoutAUnit) {
    runCases(buttonCases());
}

TEST_F(UnitAnimations, pressWhileOpen_closesAndEmptiesTheList) {
    runCases(kToggleCases);
}

TEST_F(UnitAnimations, pick_playsClosesTheListAndMovesTheWindow_whateverTheLibraryDoes) {
    runCases(kPickCases);
}

// The list of unit 5 is 54 pixels high and its names are far wider than the list: each item shows whole
// rows without scroll bars, a long name elided in the middle, and the whole name in its tool tip.
TEST_F(UnitAnimations, longNames_areElidedInTheMiddleWithoutScrollBarsAndShownWholeInTheToolTip) {
    // Page 42 has the longest names, and page 10 the most rows. Each round starts a fresh player
    // and shows it, because scroll bars and eliding need a laid-out, exposed window.
    for (const int page : {42, 10}) {
        SCOPED_TRACE("page " + std::to_string(page));
        startPlayer();
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        openOnPage(*this, page);
        QListWidget* list = animationList(*this);
        // Lets the list lay out its items before scroll bar visibility and item rectangles are
        // read.
        QCoreApplication::processEvents();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(list->verticalScrollBar()->isVisible());
        EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
        const QRect viewport = list->viewport()->rect();
        const std::vector<Text> names = listedNames(*this);
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            const QRect rect = list->visualItemRect(item);
            EXPECT_TRUE(viewport.contains(rect)) << "row " << row << " lies whole in the list";
            // The text shown is the GBK name converted, unchanged; it is the view that elides it
            // when painting.
            EXPECT_EQ(item->text(), toQString(names[static_cast<std::size_t>(row)]));
            EXPECT_EQ(item->toolTip(), item->text());
        }
        if (page == 42) {
            const QListWidgetItem* longest = list->item(0);
            // The first name of unit 5 is wider than its row, so the middle-elide mode is really
            // exercised on this page.
            EXPECT_GT(list->fontMetrics().horizontalAdvance(longest->text()),
                      list->visualItemRect(longest).width())
                << "so the view elides it";
        }
    }
}

TEST_F(MediaPanel, buttons_driveTheMediaControlAndDoNothingWithoutAnOpenFile) {
    runCases(kMediaPanelCases);
}

} // namespace
