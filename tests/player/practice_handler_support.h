#pragma once
// Shared by the handler tests of the page drills, the choice test and the word tab: region rows on a
// page of one's choice, choice questions of a unit, a generator seeded to keep rows in table order, and
// clicks on drill items.

#include "handler_test_support.h"

#include "common/image_list.h"
#include "platform/picture_box.h"
#include "player/choice_test/choice_questions.h"
#include "player/regions/page_regions.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zorvel::testing {

// Call logs written one after another.
inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Three regions side by side on kRegionTestPage: 90001 Apple 苹果, 90002 Pear 梨, 90003 Plum 李子.
// Each has a place in unit 1's recording: from 1.5 s, 2.25 s and 4 s for 1 s, 0.5 s and 2 s.
inline std::vector<RegionInsert> threeRegions(int page = kRegionTestPage) {
    return {{.id = 90001,
             .page = page,
             .english = "Apple",
             .chinese = "苹果",
             .x1 = 100,
             .y1 = 100,
             .x2 = 200,
             .y2 = 200,
             .startTime = "[00:01.50]",
             .endTime = "[00:02.50]"},
            {.id = 90002,
             .page = page,
             .english = "Pear",
             .chinese = "梨",
             .x1 = 300,
             .y1 = 100,
             .x2 = 400,
             .y2 = 200,
             .startTime = "[00:02.25]",
             .endTime = "[00:02.75]"},
            {.id = 90003,
             .page = page,
             .english = "Plum",
             .chinese = "李子",
             .x1 = 500,
             .y1 = 100,
             .x2 = 600,
             .y2 = 200,
             .startTime = "[00:04.00]",
             .endTime = "[00:06.00]"}};
}

// The rows of page are replaced by rows (each moved to page, taken off any other page); the page becomes the
// page shown, its regions not yet loaded: the handler under test loads them.
inline void regionsOnPage(HandlerTest& t, int page, const std::vector<RegionInsert>& rows) {
    Connection& db = t.window().databaseConnection();
    ASSERT_TRUE(
        db.execute(regionTableText(region_table::kDeletePageStatement), {static_cast<long long>(page)}));
    for (RegionInsert row : rows) {
        // The same rows may have stood on another page in an earlier case.
        if (row.id) {
            ASSERT_TRUE(db.execute(utf8ToGbk("delete from 点读_听英点英_表 where ID=?"), {row.id}));
        }
        row.page = page;
        insertRegionRow(db, row);
    }
    t.globals().currentPage = page;
}

// The generator seeded so that the next draw over n rows keeps them in their order (every r is 1).
inline void seedKeepingOrder(HandlerTest& t, int n) {
    for (std::uint32_t seed = 1;; ++seed) {
        RandomGenerator probe;
        probe.seed(seed);
        bool inOrder = true;
        for (int m = n; m >= 2 && inOrder; --m)
            inOrder = probe.inRange(1, m) == 1;
        if (inOrder) {
            t.globals().random.seed(seed);
            return;
        }
    }
}

// The order in which drawing without replacement over generator takes
// rows, worked out by hand: r := 1 + (g mod m) over the m rows left, no draw for the last row. The
// generator is left as the draw leaves it.
inline std::vector<Text> drawnByHand(RandomGenerator& generator, std::vector<Text> rows) {
    std::vector<Text> drawn;
    while (!rows.empty()) {
        const int m = static_cast<int>(rows.size());
        const int r = m == 1 ? 1 : 1 + generator.next() % m;
        drawn.push_back(rows[static_cast<std::size_t>(r - 1)]);
        rows.erase(rows.begin() + (r - 1));
    }
    return drawn;
}

// The centre of a region, in client pixels of the page picture.
inline QPoint centreOf(const PageRegion& region) {
    const RegionRect& r = region.rect;
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
}

// A left click in the middle of drill item k (1-based) as drillItems holds it now.
inline void clickItem(HandlerTest& t, int k) {
    const QPoint centre = centreOf(t.globals().drillItems.at(static_cast<std::size_t>(k - 1)));
    t.clickPage(centre.x(), centre.y());
}

// A left click in the middle of the region with that ID on the page shown.
inline void clickRegion(HandlerTest& t, const char* id) {
    for (const PageRegion& row : t.globals().pageRegions) {
        if (row.id == textToInt(id)) {
            const QPoint centre = centreOf(row);
            t.clickPage(centre.x(), centre.y());
            return;
        }
    }
    ADD_FAILURE() << "no region " << id << " on the page";
}

// A left press on a label of the choice test (an option), as the learner presses it.
inline void press(HandlerTest& t, ControlName label) {
    QTest::mousePress(t.window().control(label), Qt::LeftButton, {}, QPoint(5, 5));
}

// A mark image group of three plain pictures, in the colours given (right, wrong, neutral).
inline void writeMarks(const std::filesystem::path& file, std::array<std::uint32_t, 3> colours) {
    std::vector<RgbaPicture> pictures;
    for (std::uint32_t colour : colours)
        pictures.push_back({16, 12, std::vector<std::uint32_t>(16 * 12, colour)});
    ASSERT_TRUE(writeWholeFile(file, writeMarkGroup(pictures)));
}

// The colour in the middle of a mark picture box's picture; 0 without a picture.
inline QRgb markColour(HandlerTest& t, ControlName box) {
    const QPixmap& picture = t.window().get<PictureBox>(box)->picture();
    return picture.isNull() ? 0 : picture.toImage().pixel(8, 6);
}

// One row of 选择题表; UTF-8, null for NULL.
struct QuestionInsert {
    const char* question = "";
    const char* optionA = "A. one";
    const char* optionB = "B. two";
    const char* optionC = "C. three";
    const char* right = "A";
};

// The questions of unit become these, in ID order (the table is made when the content has none).
inline void questionsOfUnit(HandlerTest& t, const char* unit, std::initializer_list<QuestionInsert> rows) {
    Connection& db = t.window().databaseConnection();
    ASSERT_TRUE(
        db.execute(utf8ToGbk("CREATE TABLE IF NOT EXISTS 选择题表 (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "单元 VARCHAR(10), 题目 VARCHAR(255), 选项A VARCHAR(255), 选项B VARCHAR(255), "
                             "选项C VARCHAR(255), 正确选项 VARCHAR(10))"),
                   {}));
    ASSERT_TRUE(db.execute(utf8ToGbk("delete from 选择题表 where 单元=?"), {Text(unit)}));
    for (const QuestionInsert& q : rows) {
        SqlParams params{Text(unit)};
        for (const char* text : {q.question, q.optionA, q.optionB, q.optionC, q.right}) {
            if (text)
                params.emplace_back(utf8ToGbk(text));
            else
                params.emplace_back(std::monostate{});
        }
        ASSERT_TRUE(db.execute(utf8ToGbk("insert into 选择题表 (单元, 题目, 选项A, 选项B, 选项C, 正确选项) "
                                         "values (?, ?, ?, ?, ?, ?)"),
                               params));
    }
}

} // namespace zorvel::testing
