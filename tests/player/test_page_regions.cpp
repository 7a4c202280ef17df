// The page's regions: reading the rows, their ten texts, and the markers and labels on the page picture.

#include "player/window/player_controls.h"
#include "region_test_support.h"

#include <QImage>
#include <QPointer>

#include <algorithm>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

// Each case's expected millisecond texts; a null start or end is turned into an empty string
// before the calls.
struct TimeCase {
    const char* start; // null: NULL
    const char* end;
    const char* startMs;
    const char* durationMs;
};

TEST(RegionTimes, timeTexts_turnIntoMillisecondsAndDuration) {
    const TimeCase cases[] = {
        {"[01:02.50]", "[01:05.75]", "62500", "3250"},
        {"[00:03.00]", nullptr, "3000", "-3000"},
        {nullptr, nullptr, "0", "0"},
        {"", "", "0", "0"},
        {"[10:00.01]", "[10:00.02]", "600010", "10"},
        {"[00:0", "[00:01.5", "0", "1500"}, // cut short: only what stands at the byte positions counts
        {"garbage", "[xx:yy.zz]", "0", "0"},
    };
    // Example: [01:02.50] is 62 s 500 ms, so 62500, and with [01:05.75] at 65750 the duration is
    // 3250; a missing end counts as 0, giving -3000.
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(std::string(c.start ? c.start : "NULL") + " " + (c.end ? c.end : "NULL"));
        const std::string start = c.start ? c.start : "";
        const std::string end = c.end ? c.end : "";
        EXPECT_EQ(timeTextToMilliseconds(start), c.startMs);
        EXPECT_EQ(durationMilliseconds(start, end), c.durationMs);
    }
}

// Truncation shows in 1 byte giving 6 from 6.2 and 4 bytes giving 24 from 24.8, not 25.
TEST(RegionGeometry, labelWidth_truncatesBytesTimesSixPointTwo) {
    const std::pair<std::size_t, int> cases[] = {{0, 0},  {1, 6},   {2, 12},  {4, 24},
                                                 {5, 31}, {10, 62}, {30, 186}};
    for (const auto& [bytes, width] : cases)
        EXPECT_EQ(translationLabelWidth(bytes), width) << bytes;
}

// From X1 100 and Y2 200: the label is at (92, 200) with width 24 for the four GBK bytes of 你好,
// and the marker is at (92, 190); an empty Chinese text hides the marker, and X1 3 gives an
// unclamped left of -5.
TEST(RegionGeometry, placesFollowX1AndY2_markerOnlyWithChinese) {
    PageRegion row;
    row.rect.X1 = 100;
    row.rect.Y2 = 200;
    row.chinese = gbk("你好");
    RegionControlPlaces p = regionControlPlaces(row, 15);
    EXPECT_EQ(p.labelLeft, 92);
    EXPECT_EQ(p.labelTop, 200);
    EXPECT_EQ(p.labelWidth, 24);
    EXPECT_EQ(p.markerLeft, 92);
    EXPECT_EQ(p.markerTop, 190);
    EXPECT_TRUE(p.markerShown);

    row.chinese.clear();
    row.rect.X1 = 3;
    p = regionControlPlaces(row, 15);
    EXPECT_EQ(p.labelLeft, -5);
    EXPECT_FALSE(p.markerShown);
}

TEST(RegionGeometry, extremeCoordinates_areComputedWideAndKeptInTheWidgetRange) {
    struct Case {
        const char* x1;
        const char* y2;
        int labelHeight;
        int left;
        int markerTop;
    };
    // X1 - 8 and Y2 - 10 must not overflow at the int limits and end within
    // ±kRegionCoordinateLimit, whatever the label height; the last case lies inside the limit, so
    // it shows the plain arithmetic: -16777200 - 8 and 16777200 - 10.
    constexpr int kMax = kRegionCoordinateLimit;
    const Case cases[] = {
        {"-2147483648", "2147483647", 15, -kMax, kMax},
        {"2147483647", "-2147483648", 15, kMax, -kMax},
        {"-2147483648", "2147483647", 2147483647, -kMax, kMax},
        {"100", "-2147483648", -2147483647, 92, -kMax},
        {"-16777200", "16777200", 15, -16777208, 16777190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x1) + " " + c.y2);
        PageRegion row;
        row.rect.X1 = textToInt(c.x1);
        row.rect.Y2 = textToInt(c.y2);
        row.chinese = gbk("你好");
        const RegionControlPlaces p = regionControlPlaces(row, c.labelHeight);
        EXPECT_EQ(p.labelLeft, c.left);
        EXPECT_EQ(p.markerLeft, c.left);
        // The label's top is Y2 itself, clamped to the same range.
        EXPECT_EQ(p.labelTop, std::clamp(textToInt(c.y2), -kMax, kMax));
        EXPECT_EQ(p.markerTop, c.markerTop);
    }
}

using PageRegions = RegionWindowTest;

// IDs inserted as 7, 3, 5 come back as 3, 5, 7, with one label and one marker for each row.
TEST_F(PageRegions, rowsInsertedAsId7_3_5_areReadInAscendingIdOrder) {
    insertRegion({.id = 90007, .english = "seven", .x1 = 10, .y1 = 10, .x2 = 50, .y2 = 50});
    insertRegion({.id = 90003, .english = "three", .x1 = 600, .y1 = 600, .x2 = 650, .y2 = 650});
    insertRegion({.id = 90005, .english = "five", .x1 = 300, .y1 = 300, .x2 = 350, .y2 = 350});
    showPage(kRegionTestPage);

    ASSERT_EQ(m_globals.pageRegions.size(), 3u);
    EXPECT_EQ(m_globals.pageRegions[0].id, 90003);
    EXPECT_EQ(m_globals.pageRegions[1].id, 90005);
    EXPECT_EQ(m_globals.pageRegions[2].id, 90007);
    EXPECT_EQ(m_globals.pageRegions[2].english, "seven");
    EXPECT_EQ(m_globals.translationLabels.size(), 3u);
    EXPECT_EQ(m_globals.regionMarkers.size(), 3u);
}

TEST_F(PageRegions, emptyPageAfterAFullOne_leavesNoRegionsAndNothingOfTheOldPageShown) {
    insertRegion({.english = "a", .chinese = "甲", .x1 = 10, .y1 = 10, .x2 = 50, .y2 = 50});
    insertRegion({.english = "b", .chinese = "乙", .x1 = 60, .y1 = 10, .x2 = 90, .y2 = 50});
    showPage(kRegionTestPage);
    // Copies of 标签_原始 and 图片框_原始 are counted: two rows made two of each.
    ASSERT_EQ(liveCopies("标签_原始"), 2);
    ASSERT_EQ(liveCopies("图片框_原始"), 2);
    for (QWidget* label : m_globals.translationLabels)
        label->show(); // the translations were shown

    // Showing a page with no rows must hide even the labels shown just before and empty all three
    // lists.
    showPage(kEmptyTestPage);
    EXPECT_TRUE(m_globals.pageRegions.empty());
    EXPECT_TRUE(m_globals.translationLabels.empty());
    EXPECT_TRUE(m_globals.regionMarkers.empty());
    EXPECT_EQ(shownCopies("标签_原始"), 0);
    EXPECT_EQ(shownCopies("图片框_原始"), 0);
}

TEST_F(PageRegions, pagesOfTwoThenOneThenThreeRegions_reuseTheControlsAndHideTheUnused) {
    insertRegion({.id = 90001, .english = "a", .chinese = "甲", .x1 = 10, .y1 = 10, .x2 = 50, .y2 = 50});
    insertRegion({.id = 90002, .english = "b", .chinese = "乙", .x1 = 60, .y1 = 10, .x2 = 90, .y2 = 50});
    insertRegion({.id = 90011,
                  .page = kEmptyTestPage,
                  .english = "x",
                  .chinese = "",
                  .x1 = 100,
                  .y1 = 100,
                  .x2 = 150,
                  .y2 = 150});
    // The first page has two rows with Chinese, the empty test page one row without it, and a
    // third row added later makes three on the first page.
    showPage(kRegionTestPage);
    const RegionControls first = m_globals.regionMarkers;
    ASSERT_EQ(first.size(), 2u);

    showPage(kEmptyTestPage); // one region without a Chinese text
    ASSERT_EQ(m_globals.regionMarkers.size(), 1u);
    // The single region reuses the first marker, which is hidden for lack of a Chinese text, and
    // the unused second marker is hidden too.
    EXPECT_EQ(m_globals.regionMarkers[0], first[0]);
    EXPECT_TRUE(first[0]->isHidden()) << "no Chinese: no marker";
    EXPECT_TRUE(first[1]->isHidden()) << "not used on this page";
    // The left of 92 is X1 100 - 8 and the top of 150 is the row's Y2.
    EXPECT_EQ(controlRect(m_globals.translationLabels[0]), QRect(92, 150, 62, 15)) << "a new copy's width";
    EXPECT_EQ(caption(m_globals.translationLabels[0]), Text());
    EXPECT_EQ(shownCopies("图片框_原始"), 0);

    insertRegion({.id = 90003, .english = "c", .chinese = "丙", .x1 = 10, .y1 = 60, .x2 = 50, .y2 = 90});
    showPage(kRegionTestPage);
    // Three rows reuse both earlier markers and add a third copy, so there are three live copies
    // and all are shown.
    ASSERT_EQ(m_globals.regionMarkers.size(), 3u);
    EXPECT_EQ(m_globals.regionMarkers[0], first[0]);
    EXPECT_EQ(m_globals.regionMarkers[1], first[1]);
    EXPECT_EQ(liveCopies("图片框_原始"), 3);
    EXPECT_EQ(shownCopies("图片框_原始"), 3);
    // The marker of row 90003: X1 10 - 8 = 2 and Y2 90 - 10 = 80.
    EXPECT_EQ(controlRect(m_globals.regionMarkers[2]).topLeft(), QPoint(2, 80));
    EXPECT_EQ(caption(m_globals.translationLabels[2]), gbk("丙"));
    // Row i always has the i-th controls made, so each lies in front of those of the rows before it.
    QWidget* page = m_window->control(player_controls::图片框_底图);
    const QObjectList& stack = page->children();
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_LT(stack.indexOf(m_globals.translationLabels[i - 1]),
                  stack.indexOf(m_globals.translationLabels[i]));
}

// Loading the same page again must read equal rows and reuse the same label and marker, putting
// back what the test changed on them.
TEST_F(PageRegions, samePageTwice_givesSameRowsAndPlacesTheSameControlsAgain) {
    insertRegion({.id = 90001, .english = "a", .chinese = "甲", .x1 = 10, .y1 = 10, .x2 = 50, .y2 = 50});
    showPage(kRegionTestPage);
    const PageRegionList first = m_globals.pageRegions;
    QWidget* label = m_globals.translationLabels.at(0);
    QWidget* marker = m_globals.regionMarkers.at(0);
    label->show(); // the translations were shown
    moveControl(marker, 500, 500);

    showPage(kRegionTestPage);
    EXPECT_EQ(m_globals.pageRegions, first);
    ASSERT_EQ(m_globals.translationLabels.size(), 1u);
    EXPECT_EQ(m_globals.translationLabels.at(0), label);
    EXPECT_EQ(m_globals.regionMarkers.at(0), marker);
    EXPECT_TRUE(label->isHidden()) << "hidden, as a load leaves a new label";
    // The moved marker returns to (10 - 8, 50 - 10) = (2, 40).
    EXPECT_EQ(controlRect(marker).topLeft(), QPoint(2, 40));
    // The second load made no new copies.
    EXPECT_EQ(liveCopies("标签_原始"), 1);
    EXPECT_EQ(liveCopies("图片框_原始"), 1);
}

TEST_F(PageRegions, geometry_labelUnderRegionHidden_markerAtLowerLeftShownOnlyWithChinese) {
    insertRegion(
        {.id = 90001, .english = "hello", .chinese = "你好", .x1 = 100, .y1 = 150, .x2 = 300, .y2 = 200});
    insertRegion(
        {.id = 90002, .english = "no chinese", .chinese = "", .x1 = 400, .y1 = 150, .x2 = 500, .y2 = 200});
    insertRegion(
        {.id = 90003, .english = "at the edge", .chinese = "边", .x1 = 4, .y1 = 300, .x2 = 60, .y2 = 345});
    showPage(kRegionTestPage);
    ASSERT_EQ(m_globals.translationLabels.size(), 3u);
    const auto& labels = m_globals.translationLabels;
    const auto& markers = m_globals.regionMarkers;

    // Label: left 100 - 8, top Y2 200, width 24 from the four bytes of 你好, height 15; marker: 9 ×
    // 9 at Y2 - 10 = 190.
    EXPECT_EQ(controlRect(labels[0]), QRect(92, 200, 24, 15));
    EXPECT_TRUE(labels[0]->isHidden());
    EXPECT_EQ(caption(labels[0]), gbk("你好"));
    EXPECT_EQ(controlRect(markers[0]), QRect(92, 190, 9, 9));
    EXPECT_FALSE(markers[0]->isHidden());
    EXPECT_EQ(markers[0]->parentWidget(), m_window->control(图片框_底图));

    // With no Chinese text, both controls of the second row stay hidden, though the row itself is
    // still read.
    EXPECT_TRUE(labels[1]->isHidden());
    EXPECT_TRUE(markers[1]->isHidden());
    EXPECT_EQ(m_globals.pageRegions[1].english, "no chinese");

    // X1 4 gives a left of -4, so these controls start past the page box's left edge.
    EXPECT_EQ(controlRect(labels[2]).topLeft(), QPoint(-4, 345));
    EXPECT_EQ(controlRect(markers[2]).topLeft(), QPoint(-4, 335));

    // Only the copies are placed; the original controls they are made from stay hidden.
    EXPECT_TRUE(m_window->control(标签_原始)->isHidden());
    EXPECT_TRUE(m_window->control(图片框_原始)->isHidden());
}

TEST_F(PageRegions, controlsNearTheLeftEdge_areCutAtThePageBoxBorder) {
    insertRegion({.english = "edge", .chinese = "边上的字", .x1 = 2, .y1 = 300, .x2 = 60, .y2 = 345});
    showPage(kRegionTestPage);
    for (const QPointer<QWidget>& label : m_globals.translationLabels)
        label->show();
    QWidget* page = m_window->control(player_controls::图片框_底图);
    setPictureBytes(page, {}); // a plain background, so that only the border and the controls show
    // X1 2 gives a marker left of -6, so part of it lies left of the page box's column 0.
    ASSERT_EQ(controlRect(m_globals.regionMarkers.at(0)).topLeft(), QPoint(-6, 335));
    const QImage shot = page->grab().toImage();
    // Widget column 0 is the border; rows 336 to 360 hold the marker's and the label's pixels beside it.
    const QRgb border = shot.pixel(0, 100);
    // Every pixel of column 0 from row 330 to row 365 must match the border colour read at row
    // 100, so no control paints over the border.
    for (int y = 330; y < 366; ++y)
        EXPECT_EQ(shot.pixel(0, y), border) << "row " << y;
}

// withUnit false inserts the row without a unit; its NULL unit and times read as "0", and X2 and
// Y2 stored as doubles still read as whole numbers.
TEST_F(PageRegions, rowOfTheAuthoringTool_readsNullFieldsAsZeroAndDoubleY2WithEightDecimals) {
    insertRegion({.english = "Hello!",
                  .chinese = "你好！",
                  .x1 = 10,
                  .y1 = 20,
                  .x2 = 110,
                  .y2 = 345,
                  .withUnit = false});
    showPage(kRegionTestPage);
    ASSERT_EQ(m_globals.pageRegions.size(), 1u);
    const PageRegion& row = m_globals.pageRegions[0];
    EXPECT_NE(row.id, 0);
    EXPECT_EQ(row.unit, "0");
    EXPECT_EQ(row.startMs, "0");
    EXPECT_EQ(row.durationMs, "0");
    EXPECT_EQ(row.rect.X1, 10);
    EXPECT_EQ(row.rect.Y1, 20);
    EXPECT_EQ(row.rect.X2, 110); // the database's "110.00000000"
    EXPECT_EQ(row.rect.Y2, 345); // "345.00000000"
    EXPECT_EQ(row.chinese, gbk("你好！"));
    // The label's top follows the Y2 read from the double.
    EXPECT_EQ(controlRect(m_globals.translationLabels[0]).top(), 345);
}

TEST_F(PageRegions, timesOfARow_areHeldAsMilliseconds) {
    insertRegion({.english = "t1",
                  .x1 = 1,
                  .y1 = 1,
                  .x2 = 5,
                  .y2 = 5,
                  .startTime = "[01:02.50]",
                  .endTime = "[01:05.75]"});
    insertRegion({.english = "t2", .x1 = 1, .y1 = 1, .x2 = 5, .y2 = 5, .startTime = "[00:03.00]"});
    showPage(kRegionTestPage);
    ASSERT_EQ(m_globals.pageRegions.size(), 2u);
    // Rows inserted with a unit read it as "1"; the times go through the same conversion as in
    // RegionTimes: 62500 and 3250, then 3000 and -3000 for the row with no end.
    EXPECT_EQ(m_globals.pageRegions[0].unit, "1");
    EXPECT_EQ(m_globals.pageRegions[0].startMs, "62500");
    EXPECT_EQ(m_globals.pageRegions[0].durationMs, "3250");
    EXPECT_EQ(m_globals.pageRegions[1].startMs, "3000");
    EXPECT_EQ(m_globals.pageRegions[1].durationMs, "-3000");
}

TEST_F(PageRegions, closedDatabase_leavesNoRegionsAndHidesTheOldControls) {
    insertRegion({.english = "a", .chinese = "甲", .x1 = 10, .y1 = 10, .x2 = 50, .y2 = 50});
    showPage(kRegionTestPage);
    ASSERT_EQ(liveCopies("图片框_原始"), 1);
    // With the connection closed, the load reads no rows, hides the old copies and shows no
    // message.
    m_window->databaseConnection().close();
    showPage(kRegionTestPage);
    EXPECT_TRUE(m_globals.pageRegions.empty());
    EXPECT_TRUE(m_globals.regionMarkers.empty());
    EXPECT_EQ(shownCopies("图片框_原始"), 0);
    EXPECT_TRUE(m_messages.m_shown.empty());
}

} // namespace
