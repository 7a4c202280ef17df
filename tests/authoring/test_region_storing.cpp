// Picking a listed row and storing regions: 添加, 修改 and 删除选中行 against the region table of a content
// copy; what the table holds afterwards is read back through the database layer.

#include "authoring_test_support.h"

#include "authoring/regions/region_list.h"
#include "platform/picture_box.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

using namespace zorvel;
using namespace zorvel::testing;

namespace {

// Every test here works on this page; SetUp remembers it so that startWindow selects it.
constexpr int kPage = 12;

class RegionStoring : public AuthoringWindowTest {
  protected:
    // Each test starts on page 12 with no stored rows, and with the list rebuilt from that empty
    // page.
    void SetUp() override {
        AuthoringWindowTest::SetUp();
        setRememberedPage("12");
        startWindow();
        clearPage(kPage);
        refreshPage(window());
    }
    void add() { qobject_cast<QAbstractButton*>(control(超级按钮_添加))->click(); }
    void modify() { qobject_cast<QAbstractButton*>(control(超级按钮_修改))->click(); }
    // Moves the two markers directly, without a drag; 添加 and 修改 read the corners from where the
    // markers stand.
    void placeMarkers(QPoint topLeft, QPoint bottomRight) {
        moveControl(control(标签_左上), topLeft.x(), topLeft.y());
        moveControl(control(标签_右下), bottomRight.x(), bottomRight.y());
    }
    // Texts are compared in GBK. X1 and Y1 must match the stored text exactly, while the page, X2
    // and Y2 only need to read back as the same number.
    void expectStored(const StoredRow& row, const char* english, const char* chinese, RegionRect r) {
        EXPECT_EQ(row.english, gbk(english));
        EXPECT_EQ(row.chinese, gbk(chinese));
        EXPECT_EQ(textToInt(row.page), kPage);
        EXPECT_EQ(row.x1, intToText(r.X1));
        EXPECT_EQ(row.y1, intToText(r.Y1));
        EXPECT_EQ(textToInt(row.x2), r.X2);
        EXPECT_EQ(textToInt(row.y2), r.Y2);
    }
    // The list shows what the table holds, line for line.
    void expectListShowsTable() {
        // Column 0 holds the row's ID and column 4 its English, both in the table's order.
        const std::vector<StoredRow> rows = storedRows(kPage);
        ASSERT_EQ(listLineCount(list()), static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(listText(list(), static_cast<int>(i), 0), rows[i].id);
            EXPECT_EQ(listText(list(), static_cast<int>(i), 4), rows[i].english);
        }
    }
};

TEST_F(RegionStoring, add_theExampleStatement_storesExactlyItsValues) {
    typeTexts("It's red.", "它是红色的。");
    placeMarkers({100, 200}, {300, 260});
    add();
    EXPECT_TRUE(m_messages.m_shown.empty());
    const std::vector<StoredRow> rows = storedRows(kPage);
    ASSERT_EQ(rows.size(), 1u);
    // X1 and Y1 are the top-left marker's place plus its size of 37 by 33: 100 + 37 = 137 and 200
    // + 33 = 233. X2 and Y2 are the bottom-right marker's place as it stands. The typed apostrophe
    // is stored as ’.
    expectStored(rows[0], "It’s red.", "它是红色的。", {137, 233, 300, 260});
    expectListShowsTable();
    // After adding, no listed line is selected.
    EXPECT_EQ(selectedListLine(list()), -1);
    // Everything else stays: a second press stores the same again.
    add();
    EXPECT_EQ(storedRows(kPage).size(), 2u);
}

TEST_F(RegionStoring, add_withoutAnyDrag_storesTheStartRectangle) {
    add(); // the initial texts count as entered
    const std::vector<StoredRow> rows = storedRows(kPage);
    ASSERT_EQ(rows.size(), 1u);
    // The texts that the edit boxes start with are stored, together with the corners given by the
    // markers' starting places.
    expectStored(rows[0], "输入英文", "输入中文", {447, 226, 650, 257});
}

// One pair of texts, and whether 添加 and 修改 should store it.
struct TextsCase {
    const char* name;
    const char* english;
    const char* chinese;
    bool stored;
};

class EnteredTexts : public RegionStoring, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(EnteredTexts, addAndModify_refuseOnlyTextsWithoutAnyCharacter) {
    insertRow(kPage, "Old.", "旧。", {1, 2, 3, 4});
    refreshPage(window());
    const TextsCase& c = GetParam();
    for (const bool modifying : {false, true}) {
        SCOPED_TRACE(modifying ? "修改" : "添加");
        // Messages from the 添加 pass are cleared so that the 修改 pass counts only its own.
        m_messages.m_shown.clear();
        const std::size_t before = storedRows(kPage).size();
        if (modifying) selectLine(0);
        typeTexts(c.english, c.chinese);
        modifying ? modify() : add();
        const std::vector<StoredRow> rows = storedRows(kPage);
        if (c.stored) {
            EXPECT_TRUE(m_messages.m_shown.empty());
            EXPECT_EQ(rows.size(), before + (modifying ? 0 : 1));
            // 修改 overwrites the selected first row in place, while 添加 appends a new row at the
            // end.
            const StoredRow& changed = modifying ? rows.front() : rows.back();
            EXPECT_EQ(changed.english, gbk(c.english));
            EXPECT_EQ(changed.chinese, gbk(c.chinese));
        } else {
            ASSERT_EQ(m_messages.m_shown.size(), 1u);
            EXPECT_EQ(m_messages.m_shown[0].text, gbk("中英文必须输入！"));
            EXPECT_EQ(m_messages.m_shown[0].title, gbk("输入提示"));
            EXPECT_EQ(m_messages.m_shown[0].buttons, MessageButtons::Ok);
            EXPECT_EQ(rows.size(), before);
            // A refused store leaves the first row as it was, in both passes.
            EXPECT_EQ(rows.front().english, gbk("Old."));
        }
    }
}

// Spaces count as characters, so only an empty box is refused; the initial texts are accepted like
// any others.
INSTANTIATE_TEST_SUITE_P(Texts, EnteredTexts,
                         ::testing::Values(TextsCase{"noEnglish", "", "中文", false},
                                           TextsCase{"noChinese", "English", "", false},
                                           TextsCase{"neither", "", "", false},
                                           TextsCase{"spacesOnly", "   ", " ", true},
                                           TextsCase{"initialTexts", "输入英文", "输入中文", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Markers placed crosswise are not swapped. The top-left one at (600, 400) gives X1 = 637 and Y1 =
// 433, both beyond X2 = 300 and Y2 = 260, and the row is stored that way.
TEST_F(RegionStoring, crossedMarkers_areStoredCrossed) {
    placeMarkers({600, 400}, {300, 260});
    updateFrameFromTopLeft(window());
    // The frame update gives the warning, but the warning does not stop 添加.
    EXPECT_EQ(warning(), gbk("太靠下了"));
    add();
    const std::vector<StoredRow> rows = storedRows(kPage);
    ASSERT_EQ(rows.size(), 1u);
    expectStored(rows[0], "输入英文", "输入中文", {637, 433, 300, 260});
}

// With no page item selected, 添加 stores nothing anywhere in the table and shows no message.
TEST_F(RegionStoring, noPageSelected_storesNothingAndSaysNothing) {
    pages()->setCurrentIndex(-1);
    const int before = tableRowCount();
    add();
    EXPECT_EQ(tableRowCount(), before);
    EXPECT_TRUE(m_messages.m_shown.empty());
}

TEST_F(RegionStoring, hostileTexts_areStoredAsTyped_andChangeNothingElse) {
    const int before = tableRowCount();
    // Texts full of quotes and SQL words must reach the table as plain data.
    const char* english = "x'); delete from 点读_听英点英_表; drop table 点读_听英点英_表; --";
    const char* chinese = "\"; update 点读_听英点英_表 set 英文='' where 1=1 or '1'='1";
    typeTexts(english, chinese);
    add();
    EXPECT_EQ(tableRowCount(), before + 1);
    const std::vector<StoredRow> rows = storedRows(kPage);
    ASSERT_EQ(rows.size(), 1u);
    // Apostrophes come back as ’, while double quotes stay as typed.
    EXPECT_EQ(rows[0].english, gbk("x’); delete from 点读_听英点英_表; drop table 点读_听英点英_表; --"));
    EXPECT_EQ(rows[0].chinese, gbk("\"; update 点读_听英点英_表 set 英文=’’ where 1=1 or ’1’=’1"));
    // Rows on page 2 of the content copy still exist and still hold English, so no other row was
    // touched.
    EXPECT_FALSE(storedRows(2).empty());
    EXPECT_NE(storedRows(2).front().english, "");
}

TEST_F(RegionStoring, selectingALine_loadsMarkersFramePanelTextsAndPage_storingAgainWritesTheSameCorners) {
    insertRow(kPage, "It's a pen.", "这是一支钢笔。", {300, 233, 420, 290});
    refreshPage(window());
    pages()->setCurrentIndex(0); // another page, without a rebuild of the list
    selectLine(0);
    // The top-left marker stands 37 by 33 above and to the left of (X1, Y1): 300 − 37 = 263 and
    // 233 − 33 = 200. The bottom-right marker stands at (X2, Y2).
    EXPECT_EQ(place(标签_左上), QRect(263, 200, 37, 33));
    EXPECT_EQ(place(标签_右下), QRect(420, 290, 37, 33));
    // The top frame line spans X2 − X1 = 120. The right line runs down from Y1 at X2 for Y2 − Y1 =
    // 57.
    EXPECT_EQ(place(标签1), QRect(300, 233, 120, 2));
    EXPECT_EQ(place(标签4), QRect(420, 233, 2, 57));
    // The panel goes to (X2 − 304, Y2 + 3) = (116, 293).
    EXPECT_EQ(place(外形框1).topLeft(), QPoint(116, 293));
    // The row was inserted with a plain apostrophe, so the edit box shows it that way.
    EXPECT_EQ(caption(control(编辑框_英文)), gbk("It's a pen.")); // as listed
    EXPECT_EQ(caption(control(编辑框_中文)), gbk("这是一支钢笔。"));
    EXPECT_EQ(listLineCount(list()), 1);
    EXPECT_EQ(selectedListLine(list()), 0);
    // The listed page ("12", read from the integer page column) selects its own item again.
    EXPECT_EQ(listText(list(), 0, 2), "12");
    EXPECT_EQ(pages()->currentText(), QStringLiteral("12"));

    // Page 12 is picked again so that 修改 stores onto its own page; it then writes back the same
    // corners and replaces the apostrophe.
    pages()->setCurrentIndex(pages()->findText(QStringLiteral("12")));
    modify();
    const std::vector<StoredRow> rows = storedRows(kPage);
    ASSERT_EQ(rows.size(), 1u);
    expectStored(rows[0], "It’s a pen.", "这是一支钢笔。", {300, 233, 420, 290});
    // After 修改, no line stays selected.
    EXPECT_EQ(selectedListLine(list()), -1);
}

// A stored rectangle with X2 below X1, and the warning expected once the row is selected.
struct CrossedRowCase {
    const char* name;
    RegionRect rect;
    const char* warning;
};

class CrossedRow : public RegionStoring, public ::testing::WithParamInterface<CrossedRowCase> {};

TEST_P(CrossedRow, selectingIt_leavesTheLastWarningAndTheFrame_butPlacesThePanel) {
    insertRow(kPage, "Crossed.", "交叉。", GetParam().rect);
    refreshPage(window());
    selectLine(0);
    // In both cases X2 < X1; the expected warning differs only by whether Y2 < Y1 as well.
    EXPECT_EQ(warning(), gbk(GetParam().warning));
    // The top frame line stays where SetUp left it, whatever the row's corners are.
    EXPECT_EQ(place(标签1), QRect(448, 224, 200, 2));
    // The panel still follows the row: for bothWays it goes to (600 − 304, 300 + 3) = (296, 303).
    EXPECT_EQ(place(外形框1).topLeft(), QPoint(GetParam().rect.X2 - 304, GetParam().rect.Y2 + 3));
}

INSTANTIATE_TEST_SUITE_P(Rows, CrossedRow,
                         ::testing::Values(CrossedRowCase{"bothWays", {500, 400, 600, 300}, "太靠上了"},
                                           CrossedRowCase{"sidewaysOnly", {500, 300, 400, 400}, "太靠左了"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegionStoring, modifyWithoutASelectedLine_saysSoBeforeTheEmptyTest_andStoresNothing) {
    insertRow(kPage, "Keep.", "留。", {1, 2, 3, 4});
    refreshPage(window());
    typeTexts("", "");
    modify();
    ASSERT_EQ(m_messages.m_shown.size(), 1u);
    // The missing selection is reported even though both texts are empty, so this check comes
    // before the check for empty texts.
    EXPECT_EQ(m_messages.m_shown[0].text, gbk("选择列表中要修改的行。"));
    EXPECT_EQ(m_messages.m_shown[0].title, gbk("删除出错提示"));
    EXPECT_EQ(storedRows(kPage).front().english, gbk("Keep."));
}

TEST_F(RegionStoring, modify_overwritesTheSelectedRowOnly_withItsApostrophesReplaced) {
    insertRow(kPage, "First.", "一。", {1, 2, 3, 4});
    insertRow(kPage, "Second.", "二。", {5, 6, 7, 8});
    refreshPage(window());
    selectLine(1);
    typeTexts("Tom's book.", "汤姆'的书。");
    // The top-left marker at (10, 20) gives X1 = 47 and Y1 = 53.
    placeMarkers({10, 20}, {100, 200});
    modify();
    const std::vector<StoredRow> rows = storedRows(kPage);
    ASSERT_EQ(rows.size(), 2u);
    // Only the selected second row changes; the first keeps its texts and corners.
    expectStored(rows[0], "First.", "一。", {1, 2, 3, 4});
    expectStored(rows[1], "Tom’s book.", "汤姆’的书。", {47, 53, 100, 200});
    expectListShowsTable();
}

TEST_F(RegionStoring, deleteRowMenu_deletesTheRow_thenTheListShowsTheTable) {
    insertRow(kPage, "One.", "一。", {1, 2, 3, 4});
    insertRow(kPage, "Two.", "二。", {5, 6, 7, 8});
    insertRow(kPage, "Three.", "三。", {9, 10, 11, 12});
    refreshPage(window());
    // A row added behind the list's back shows with the rebuild.
    insertRow(kPage, "Four.", "四。", {13, 14, 15, 16});
    selectLine(1);
    window().deleteRowAction().trigger();
    EXPECT_TRUE(m_messages.m_shown.empty());
    const std::vector<StoredRow> rows = storedRows(kPage);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].english, "Three.");
    // After the delete, the list is rebuilt from the table and so shows Four as well.
    expectListShowsTable();
    EXPECT_EQ(selectedListLine(list()), -1);
    // The edit boxes still show the deleted row.
    EXPECT_EQ(caption(control(编辑框_英文)), "Two.");
}

TEST_F(RegionStoring, deleteRowMenu_onALockedDatabase_keepsTheLineOfTheRowStillStored) {
    insertRow(kPage, "One.", "一。", {1, 2, 3, 4});
    insertRow(kPage, "Two.", "二。", {5, 6, 7, 8});
    refreshPage(window());
    // Another program holds the write lock; readers still get in. The tool's connection gives up at
    // once instead of waiting the lock out.
    Connection holder;
    // A second connection to the run's database takes the write lock before the delete is tried.
    ASSERT_TRUE(holder.open(m_run.path() / "dlls" / "data.mdb", databasePassword()));
    ASSERT_TRUE(holder.execute("BEGIN IMMEDIATE"));
    // With a busy timeout of 0, the tool's delete statement fails at once.
    sqlite3_busy_timeout(window().databaseConnection().handle(), 0);
    selectLine(1);
    window().deleteRowAction().trigger();
    EXPECT_TRUE(m_messages.m_shown.empty()) << "a failed statement is not reported";
    ASSERT_EQ(storedRows(kPage).size(), 2u) << "the database kept the row";
    expectListShowsTable();
    // The rebuilt list still shows the row that was not deleted, on the same line.
    EXPECT_EQ(listText(list(), 1, 4), "Two.");
    // Rolling back releases the lock before the fixture closes the tool.
    EXPECT_TRUE(holder.execute("ROLLBACK"));
}

TEST_F(RegionStoring, deleteRowMenu_withoutASelectedLine_deletesAndRemovesNothing) {
    insertRow(kPage, "One.", "一。", {1, 2, 3, 4});
    refreshPage(window());
    const int before = tableRowCount();
    window().deleteRowAction().trigger();
    EXPECT_EQ(tableRowCount(), before);
    EXPECT_EQ(listLineCount(list()), 1);
}

TEST_F(RegionStoring, rightPressOnTheList_popsTheMenuUpOnlyWhenItHasLines_leavingTheSelection) {
    QWidget* area = list()->viewport();
    // A point near the top of the viewport, where the first line lies once the list has one.
    const QPoint at = area->mapToGlobal(QPoint(20, 5));
    sendMouse(area, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    // An empty list pops up no menu.
    EXPECT_FALSE(window().listMenu().isVisible());

    insertRow(kPage, "One.", "一。", {1, 2, 3, 4});
    refreshPage(window());
    sendMouse(area, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(window().listMenu().isVisible());
    // The menu opens 3 pixels to the right of and below the press point.
    EXPECT_EQ(window().listMenu().pos(), at + QPoint(3, 3));
    // The right press does not select the line under it.
    EXPECT_EQ(selectedListLine(list()), -1);
    // The menu is hidden so that it does not outlive the test.
    window().listMenu().hide();
}

// 添加, 修改 and 删除选中行 refill the list and leave the page picture as shown: the page image is not read
// again, so a page file replaced after the page was shown does not show until the page is shown again.
TEST_F(AuthoringWindowTest, storing_refillsTheListOnly_thePageImageIsNotReadAgain) {
    setRememberedPage("40");
    startWindow();
    clearPage(40);
    insertRow(40, "One.", "一。", {1, 2, 3, 4});
    refreshPage(window());
    auto* box = window().get<PictureBox>(图片框_底图);
    ASSERT_TRUE(box->hasPicture());
    const QImage shown = box->picture().toImage();
    // The bytes read when the page was shown, kept to see whether any store reads the file again.
    const Bytes bytesRead = m_globals.pageImageBytes;
    const Bytes replacement = jpegBytes(140, 100, Qt::blue);
    // The file on disk is replaced by a 140 × 100 blue JPEG after the page was shown.
    ASSERT_TRUE(writeWholeFile(m_run.path() / "book_pic" / "40.jpg", replacement));

    const std::function<void()> stores[] = {
        [&] { qobject_cast<QAbstractButton*>(control(超级按钮_添加))->click(); },
        [&] {
            selectLine(0);
            qobject_cast<QAbstractButton*>(control(超级按钮_修改))->click();
        },
        [&] {
            selectLine(0);
            window().deleteRowAction().trigger();
        },
    };
    for (const auto& store : stores) {
        store();
        EXPECT_TRUE(box->picture().toImage() == shown) << "the picture shown changed";
        EXPECT_TRUE(m_globals.pageImageBytes == bytesRead) << "the page image was read again";
    }
    EXPECT_EQ(listLineCount(list()), 1) << "one row added, one changed, one deleted";
    EXPECT_EQ(storedRows(40).size(), 1u);

    // Showing the page again reads the replaced file, so both the bytes and the picture change.
    refreshPage(window());
    EXPECT_TRUE(m_globals.pageImageBytes == replacement);
    EXPECT_FALSE(box->picture().toImage() == shown);
}

} // namespace
