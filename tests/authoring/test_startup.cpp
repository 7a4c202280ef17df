// AuthoringWindow from its creation to its destruction: the form, the start-up sequence, refreshPage,
// picking a page, and the ways it closes.

#include "authoring_test_support.h"

#include "authoring/window/authoring_form.h"
#include "common/files.h"
#include "common/page_archive.h"
#include "common/settings.h"
#include "platform/picture_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

using namespace zorvel;
using namespace zorvel::testing;

namespace {

// The place of a control in window coordinates, as the form gives it (parents' places and borders added).
QRect formRectInWindow(const ControlSpec& spec, const AuthoringWindow& window) {
    // Form places are relative to the parent's contents. A child's place is therefore shifted by
    // where the parent's contents rectangle, inside its border, starts in window coordinates. The
    // parent is taken to be a QFrame.
    QRect rect(spec.left, spec.top, spec.width, spec.height);
    if (spec.parent.empty()) return rect;
    const QWidget* parent = window.control(spec.parent);
    const QPoint origin =
        parent->mapTo(&window, qobject_cast<const QFrame*>(parent)->contentsRect().topLeft());
    return rect.translated(origin);
}

class ToolStartup : public AuthoringWindowTest {};

TEST_F(ToolStartup, form_everyControlAtItsPlaceSizeCaptionAndParent_windowFramelessAtTheTop) {
    AuthoringWindow& w = startWindow();
    EXPECT_EQ(w.size(), QSize(1024, 805));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    // Centred on the 1280 x 1024 screen, then moved to the top.
    EXPECT_EQ(w.pos(), QPoint(128, 0));
    std::set<std::string> names;
    for (const ControlSpec& spec : authoringWindowForm()) {
        SCOPED_TRACE(spec.name.utf8);
        // Controls are looked up by name, so every name in the form must be unique.
        EXPECT_TRUE(names.insert(spec.name.utf8).second) << "name used twice";
        QWidget* widget = w.control(spec.name);
        ASSERT_NE(widget, nullptr);
        // controlRect gives the place relative to the parent, which must equal the form's numbers
        // as given.
        EXPECT_EQ(controlRect(widget), QRect(spec.left, spec.top, spec.width, spec.height));
        EXPECT_EQ(widget->mapTo(&w, QPoint(0, 0)), formRectInWindow(spec, w).topLeft());
        EXPECT_EQ(widget->parentWidget(), spec.parent.empty() ? &w : w.control(spec.parent));
        EXPECT_FALSE(widget->isHidden());
        // Hyperlinks are left out of the caption check.
        if (spec.kind != ControlKind::Hyperlink) {
            EXPECT_EQ(caption(widget), gbk(spec.caption));
        }
    }
    // The form lists 25 controls, and each one was checked above.
    EXPECT_EQ(authoringWindowForm().size(), 25u);
    EXPECT_TRUE(w.get<QCheckBox>(选择框_输入框跟随)->isChecked());
    EXPECT_TRUE(hasPicture(w.control(图形按钮1)));
    EXPECT_TRUE(hasPicture(w.control(图形按钮_关于)));
    // The two menus never show as a menu bar.
    EXPECT_FALSE(w.listMenu().isVisible());
    EXPECT_EQ(w.listMenu().actions().size(), 1);
    EXPECT_EQ(w.helpMenu().actions().size(), 2);
    EXPECT_EQ(w.helpMenu().actions().at(0)->text(), qtUtf8("关于"));
    EXPECT_EQ(w.helpMenu().actions().at(1)->text(), qtUtf8("退出程序"));
}

TEST_F(ToolStartup, createdEvent_pageItemsDatabaseAndTips) {
    AuthoringWindow& w = startWindow();
    // The page box holds the even pages from 2 to 70: item i shows 2 + 2i, so item 0 is "2" and
    // item 34 is "70".
    ASSERT_EQ(pages()->count(), 35);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(pages()->itemText(i), QString::number(2 + 2 * i));
    // With no remembered page, nothing is selected.
    EXPECT_EQ(pages()->currentIndex(), -1);
    EXPECT_TRUE(w.databaseConnection().isOpen());
    EXPECT_EQ(w.control(图形按钮1)->toolTip(), qtUtf8("退出"));
    EXPECT_FALSE(w.control(图片框_版权_5)->toolTip().isEmpty());
    EXPECT_EQ(w.balloonTip().toolTipOf(w.control(超级按钮_定位框复位)),
              qtUtf8("定位框位置错乱，请点击这里。"));
    EXPECT_FALSE(w.balloonTip().toolTipOf(w.control(超级链接框_版权_4)).isEmpty());
    EXPECT_FALSE(w.balloonTip().toolTipOf(w.control(图片框_微信公众号)).isEmpty());
    // The drag timer runs from start-up with a period of 20.
    EXPECT_TRUE(w.dragTimer().isRunning());
    EXPECT_EQ(w.dragTimer().period(), 20);
    // A normal start shows no message.
    EXPECT_TRUE(m_messages.m_shown.empty());
}

TEST_F(ToolStartup, listView_thirteenColumnsWithTheirTitlesAndWidths_hiddenOnesAtZero) {
    startWindow();
    const char* titles[] = {"ID", "单元", "课文页码", "序号", "英文",     "中文",    "mp3",
                            "X1", "Y1",   "X2",       "Y2",   "开始时间", "结束时间"};
    // The hidden columns 单元, 序号, mp3, 开始时间 and 结束时间 have a width of 0.
    const int widths[] = {40, 0, 60, 0, 230, 180, 0, 40, 40, 50, 50, 0, 0};
    ASSERT_EQ(list()->columnCount(), 13);
    for (int column = 0; column < 13; ++column) {
        EXPECT_EQ(list()->headerItem()->text(column), qtUtf8(titles[column])) << column;
        EXPECT_EQ(list()->header()->sectionSize(column), widths[column]) << column;
    }
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list()->isSortingEnabled());
    EXPECT_EQ(list()->palette().color(QPalette::Base), QColor(128, 128, 255));
}

// A remembered page text, and the page item it should select.
struct RememberedPageCase {
    const char* name;
    const char* stored; // null: no INI value at all
    int selectedIndex;  // -1: nothing selected
};

class RememberedToolPage : public AuthoringWindowTest,
                           public ::testing::WithParamInterface<RememberedPageCase> {};

// Matching is by prefix in item order. "4" selects item 1 ("4") before item 19 ("40"), and "3"
// selects item 14 ("30"), the first item that begins with 3. "0", "02" and "72" match no item.
TEST_P(RememberedToolPage, startWindow_selectsTheFirstItemBeginningWithTheStoredText) {
    if (GetParam().stored) setRememberedPage(GetParam().stored);
    startWindow();
    EXPECT_EQ(pages()->currentIndex(), GetParam().selectedIndex);
    if (GetParam().selectedIndex < 0) {
        // No page: no picture, and the rejected statement leaves the list empty.
        EXPECT_FALSE(hasPicture(control(图片框_底图)));
        EXPECT_EQ(list()->topLevelItemCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(IniCases, RememberedToolPage,
                         ::testing::Values(RememberedPageCase{"four_selects4Not40", "4", 1},
                                           RememberedPageCase{"three_selects30", "3", 14},
                                           RememberedPageCase{"forty_selects40", "40", 19},
                                           RememberedPageCase{"zero_selectsNothing", "0", -1},
                                           RememberedPageCase{"seventyTwo_selectsNothing", "72", -1},
                                           RememberedPageCase{"zeroTwo_selectsNothing", "02", -1},
                                           RememberedPageCase{"empty_selectsNothing", "", -1},
                                           RememberedPageCase{"missing_selectsNothing", nullptr, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolStartup, refreshPage_showsTheImageAndListsTheRowsInTheDatabasesOrder) {
    setRememberedPage("40");
    AuthoringWindow& w = startWindow();
    EXPECT_TRUE(hasPicture(w.control(图片框_底图)));
    // Showing the page stores the bytes it read in the globals.
    EXPECT_FALSE(m_globals.pageImageBytes.empty());

    clearPage(40);
    insertRow(40, "It's a cat.", "这是一只猫。", {10, 20, 300, 400});
    // A negative corner and an empty Chinese text are listed just as they were stored.
    insertRow(40, "Hello!", "", {-5, 7, 8, 9});
    refreshPage(w);
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    const std::vector<StoredRow> rows = storedRows(40);
    ASSERT_EQ(rows.size(), 2u);
    // Each line shows its row's ID, page, texts and corners, in the table's order.
    for (int line = 0; line < 2; ++line) {
        const StoredRow& row = rows[static_cast<std::size_t>(line)];
        EXPECT_EQ(listText(list(), line, 0), row.id);
        EXPECT_EQ(listText(list(), line, 2), row.page);
        EXPECT_EQ(listText(list(), line, 4), row.english);
        EXPECT_EQ(listText(list(), line, 5), row.chinese);
        EXPECT_EQ(listText(list(), line, 7), row.x1);
        EXPECT_EQ(listText(list(), line, 8), row.y1);
        EXPECT_EQ(listText(list(), line, 9), row.x2);
        EXPECT_EQ(listText(list(), line, 10), row.y2);
        // The hidden columns stay empty.
        for (int hidden : {1, 3, 6, 11, 12})
            EXPECT_TRUE(listText(list(), line, hidden).empty());
    }
    EXPECT_EQ(listText(list(), 1, 7), "-5");
    EXPECT_EQ(listText(list(), 1, 5), "");
}

TEST_F(ToolStartup, pickingAPage_withoutImage_showsNoPictureButListsItsRows_withoutRows_emptyList) {
    setRememberedPage("40");
    startWindow();
    // Both pages are emptied first; only page 36 then gets a row.
    clearPage(38);
    clearPage(36);
    insertRow(36, "One.", "一。", {1, 2, 3, 4});
    pickPage("36"); // no image file in book_pic
    EXPECT_FALSE(hasPicture(control(图片框_底图)));
    // A page without an image leaves no bytes read.
    EXPECT_TRUE(m_globals.pageImageBytes.empty());
    EXPECT_EQ(list()->topLevelItemCount(), 1);
    pickPage("38");
    // A page without rows gives an empty list.
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    pickPage("40");
    EXPECT_TRUE(hasPicture(control(图片框_底图)));
}

TEST_F(ToolStartup, createdEvent_unpacksTheArchiveBeforeThePageIsShown) {
    ASSERT_FALSE(embeddedPageArchive().empty());
    setRememberedPage("12");
    // The page image is removed first, so only unpacking can bring it back.
    std::filesystem::remove(m_run.path() / "book_pic" / "12.jpg");
    startWindow(embeddedPageArchive());
    EXPECT_TRUE(std::filesystem::exists(m_run.path() / "book_pic" / "12.jpg"));
    EXPECT_TRUE(std::filesystem::exists(m_run.path() / "book_pic" / "allpic.zip"));
    EXPECT_TRUE(hasPicture(control(图片框_底图)));
    // The page shown is read from the file that was just unpacked.
    EXPECT_EQ(m_globals.pageImageBytes, readWholeFile(m_run.path() / "book_pic" / "12.jpg"));
}

// Closing: the exit question, the menu item, and what every destruction does.
class ToolClosing : public AuthoringWindowTest {
  protected:
    // The small test program stands in for the player beside the tool; it writes its command line out.
    void placeFakePlayer() {
        namespace fs = std::filesystem;
        // The test program is copied into the run directory under the player's program name, where
        // closing the tool starts it.
        fs::copy_file(ZORVEL_FAKE_PROGRAM, m_run.path() / kPlayerProgramName);
        // The test program writes its command line to this file, whose path is passed through
        // FAKE_PROGRAM_OUT.
        m_playerOut = m_run.path() / "player-started.txt";
        ::setenv("FAKE_PROGRAM_OUT", m_playerOut.c_str(), 1);
        ::setenv("FAKE_PROGRAM_MODE", "exit", 1);
    }
    // The environment variables are removed after the base teardown so that later tests do not see
    // them.
    void TearDown() override {
        AuthoringWindowTest::TearDown();
        ::unsetenv("FAKE_PROGRAM_OUT");
        ::unsetenv("FAKE_PROGRAM_MODE");
    }
    // Processes events until the started program has written its file, then returns the whole
    // file.
    std::string playerCommandLine() {
        std::string text;
        processEventsUntil([&] { return std::filesystem::exists(m_playerOut); });
        std::ifstream in(m_playerOut);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::filesystem::path m_playerOut;
};

TEST_F(ToolClosing, exitButtonAnsweredNo_leavesTheWindowOpenAndWritesNothing) {
    setRememberedPage("40");
    startWindow();
    // A marker value is written into the INI so that any write on closing would show.
    writeIniValue(m_run.iniFile(), gbk("DIY页码"), gbk("第几页"), "marker");
    // The question is answered No, so the window must stay open.
    m_messages.m_answer = MessageAnswer::No;
    qobject_cast<QAbstractButton*>(control(图形按钮1))->click();
    flushDeletions();
    ASSERT_FALSE(m_window.isNull());
    ASSERT_EQ(m_messages.m_shown.size(), 1u);
    EXPECT_EQ(m_messages.m_shown[0].text,
              gbk("确定要退出吗？\r\n\r\n如果被360等卫士软件拦截，请放行。\r\n\r\n即将启动点读软件。"));
    EXPECT_EQ(m_messages.m_shown[0].title, gbk("退出提示"));
    EXPECT_EQ(m_messages.m_shown[0].buttons, MessageButtons::YesNo);
    // Answering No leaves the INI as it was.
    EXPECT_EQ(rememberedPage(), "marker");
}

TEST_F(ToolClosing, exitButtonAnsweredYes_destroysTheWindow_writesThePage_startsThePlayerBesideTheTool) {
    placeFakePlayer();
    setRememberedPage("4");
    startWindow();
    m_messages.m_answer = MessageAnswer::Yes;
    qobject_cast<QAbstractButton*>(control(图形按钮1))->click();
    flushDeletions();
    // Answering Yes deletes the window once the deferred deletions run.
    EXPECT_TRUE(m_window.isNull());
    EXPECT_EQ(rememberedPage(), "4");
    const std::string started = playerCommandLine();
    // The player is started with no arguments beyond its own path, which is main in the run
    // directory, and it is shown normally.
    EXPECT_NE(started.find("argc=1\n"), std::string::npos) << started;
    EXPECT_NE(started.find("argv0=" + (m_run.path() / "main").string() + "\n"), std::string::npos) << started;
    EXPECT_NE(started.find("show=normal"), std::string::npos) << started;
}

TEST_F(ToolClosing, exitMenuItem_closesWithoutAQuestion_likeYes) {
    placeFakePlayer();
    setRememberedPage("30");
    startWindow();
    pickPage("62");
    window().exitAction().trigger();
    flushDeletions();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_TRUE(m_messages.m_shown.empty());
    // The page picked after start-up is the one remembered.
    EXPECT_EQ(rememberedPage(), "62");
    EXPECT_NE(playerCommandLine().find("argc=1\n"), std::string::npos);
}

TEST_F(ToolClosing, destructionWithoutASelectedPage_writesTheKeyWithAnEmptyValue) {
    // "0" matches no page item, so no page is selected when the window is destroyed.
    setRememberedPage("0");
    startWindow();
    destroyWindow();
    EXPECT_EQ(rememberedPage(), "");
    const Bytes ini = readWholeFile(m_run.iniFile());
    // The key is still written, with nothing after the equals sign, rather than being left out.
    EXPECT_NE(std::string(ini.begin(), ini.end()).find(gbk("第几页=")), std::string::npos);
}

} // namespace
