// The content database: keyed with the password setting, regions inside the page box, questions per unit.

#include "content_support.h"

#include "tests/support/uncovered_point.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace zorvel::content_test {
namespace {

// A NULL column becomes an empty string, so callers treat missing and empty text alike.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Each case opens the file afresh through openContent, and only the first key may get past its
// probe query.
TEST(ContentDatabase, opensOnlyWithThePasswordSetting) {
    struct Case {
        const char* label;
        std::optional<std::string> key;
        bool opens;
    };
    const Case cases[] = {
        {"the password setting", std::string("kbm507trqe,"), true},
        {"without its comma", std::string("kbm507trqe"), false},
        {"another password", std::string("password"), false},
        {"an empty key", std::string(), false},
        {"no key at all", std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openContent(c.key).has_value(), c.opens) << c.label;
    }
}

class ContentDatabaseRows : public ::testing::Test {
  protected:
    // Each test gets its own read-only connection; a failed assertion here skips the test body, so
    // db() never reads an empty optional.
    void SetUp() override {
        auto db = openContent(std::string("kbm507trqe,"));
        ASSERT_TRUE(db.has_value());
        m_db.emplace(std::move(*db));
    }
    // Valid only after SetUp has succeeded.
    sqlite3* db() { return m_db->get(); }

    std::optional<Database> m_db;
};

TEST_F(ContentDatabaseRows, regionTable_hasTheDeclaredColumnTypes) {
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  db(),
                  "SELECT ID, 单元, 课文页码, 序号, 英文, 中文, mp3, X1, Y1, X2, Y2, 开始时间, 结束时间 "
                  "FROM 点读_听英点英_表",
                  -1, &raw, nullptr),
              SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    // The integer read accepts integer columns only; X2 and Y2 are read as text. The page is a whole number,
    // so that its text selects the page in the authoring tool's list.
    const std::map<std::string, std::string> integerColumns = {{"ID", "INTEGER"},
                                                               {"单元", "INTEGER"},
                                                               {"课文页码", "INTEGER"},
                                                               {"X1", "INTEGER"},
                                                               {"Y1", "INTEGER"}};
    // Walks every selected column: each must have a declared type, the five in integerColumns must
    // be INTEGER, and every other column anything but INTEGER.
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
        const std::string name = sqlite3_column_name(raw, i);
        const char* declared = sqlite3_column_decltype(raw, i);
        ASSERT_NE(declared, nullptr) << name;
        if (integerColumns.count(name)) {
            EXPECT_EQ(std::string(declared), "INTEGER") << name;
        } else {
            EXPECT_NE(std::string(declared), "INTEGER") << name;
        }
    }
}

// Times belong to the unit recordings: rows without a unit have none (checked with the recordings).
TEST_F(ContentDatabaseRows, everyRegion_liesInsideThePageBoxWithWellFormedTimes) {
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(
            db(),
            "SELECT 课文页码, X1, Y1, X2, Y2, 英文, 中文, 开始时间, 结束时间, ID, 单元 FROM 点读_听英点英_表",
            -1, &raw, nullptr),
        SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    std::map<int, int> perPage;
    int emptyChinese = 0;
    int rows = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        ++rows;
        const int page = sqlite3_column_int(raw, 0);
        const int x1 = sqlite3_column_int(raw, 1), y1 = sqlite3_column_int(raw, 2);
        // X2 and Y2 are not integer columns, so they are read as doubles and SQLite converts their
        // stored values.
        const double x2 = sqlite3_column_double(raw, 3), y2 = sqlite3_column_double(raw, 4);
        const std::string id = "ID " + columnText(raw, 9);
        // Pages are even numbers from 2 to 72.
        EXPECT_TRUE(page % 2 == 0 && page >= 2 && page <= 72) << id;
        // Coordinates must fit the 990 x 671 page box with a positive width and height.
        EXPECT_TRUE(0 <= x1 && x1 < x2 && x2 <= 990) << id;
        EXPECT_TRUE(0 <= y1 && y1 < y2 && y2 <= 671) << id;
        EXPECT_FALSE(columnText(raw, 5).empty()) << id;
        // Empty Chinese is allowed, and after the loop at least one row is required to have it.
        emptyChinese += columnText(raw, 6).empty();
        // A row whose last selected column is NULL has no times to check but still counts for its
        // page.
        if (sqlite3_column_type(raw, 10) == SQLITE_NULL) {
            ++perPage[page];
            continue;
        }
        for (int column : {7, 8}) {
            const std::string t = columnText(raw, column);
            ASSERT_EQ(t.size(), 10u) << id;
            // Times have the form [mm:ss.xx]: 10 characters with the bracket, colon, dot and
            // closing bracket at fixed places.
            EXPECT_TRUE(t[0] == '[' && t[3] == ':' && t[6] == '.' && t[9] == ']') << id << " " << t;
        }
        const std::string start = columnText(raw, 7), end = columnText(raw, 8);
        const auto ms = [](const std::string& t) {
            // Converts to milliseconds: [01:02.50] gives 1 * 60000 + 2.5 * 1000 = 62500.
            return std::stod(t.substr(1, 2)) * 60000 + std::stod(t.substr(4, 5)) * 1000;
        };
        EXPECT_LT(ms(start), ms(end)) << id;
        ++perPage[page];
    }
    EXPECT_GT(rows, 0);
    EXPECT_GT(emptyChinese, 0);
    for (int page = 2; page <= 72; page += 2) {
        // Pages up to 68 need at least 4 regions, pages 70 and 72 at least one; operator[] yields
        // 0 for a page with no rows.
        EXPECT_GE(perPage[page], page <= 68 ? 4 : 1) << "page " << page;
    }
}

// A drill asks every region of its page and ends only when each has been clicked: a region lying wholly
// under one of a lower ID never gets a click, and one without Chinese leaves 看中找英's prompt empty.
TEST_F(ContentDatabaseRows, everyRegionOfADrillPage_canBeClickedAndHasItsChinese) {
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db(),
                                 "SELECT 课文页码, ID, X1, Y1, X2, Y2, 中文, 英文 FROM 点读_听英点英_表 "
                                 "WHERE 课文页码 BETWEEN 2 AND 68 ORDER BY 课文页码, ID",
                                 -1, &raw, nullptr),
              SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    struct Region {
        std::string id;
        std::string english;
        bool hasChinese = false;
    };
    // Rectangles and descriptions are kept in parallel vectors per page, in ID order, so index i
    // refers to the same row in both.
    std::map<int, std::vector<RegionRect>> rects;
    std::map<int, std::vector<Region>> regions;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const int page = sqlite3_column_int(raw, 0);
        rects[page].push_back({sqlite3_column_int(raw, 2), sqlite3_column_int(raw, 3),
                               sqlite3_column_int(raw, 4), sqlite3_column_int(raw, 5)});
        // hasChinese is false for NULL as well as for empty text.
        regions[page].push_back({columnText(raw, 1), columnText(raw, 7), !columnText(raw, 6).empty()});
    }
    // The even pages 2 to 68 make 34 pages, and each must have rows.
    EXPECT_EQ(regions.size(), 34u) << "every drill page has regions";
    for (const auto& [page, onPage] : regions) {
        for (std::size_t i = 0; i < onPage.size(); ++i) {
            const std::string where =
                "page " + std::to_string(page) + ", ID " + onPage[i].id + " \"" + onPage[i].english + "\"";
            // uncoveredPoint receives the page's rectangles in ID order and the index under test;
            // an empty result fails that region.
            EXPECT_TRUE(zorvel::testing::uncoveredPoint(rects[page], i).has_value())
                << where << " lies under a region of a lower ID";
            EXPECT_TRUE(onPage[i].hasChinese) << where << " has no Chinese";
        }
    }
}

TEST_F(ContentDatabaseRows, unitColumn_followsThePageRangesOfTheUnits) {
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db(),
                                 "SELECT DISTINCT 课文页码, 单元 FROM 点读_听英点英_表 WHERE 课文页码 <= 60",
                                 -1, &raw, nullptr),
              SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    int rows = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const int page = sqlite3_column_int(raw, 0);
        // Units cover ten pages each: (page - 2) / 10 + 1 puts pages 2 to 10 in unit 1 and page 58
        // in (56 / 10) + 1 = 6.
        EXPECT_EQ(sqlite3_column_int(raw, 1), (page - 2) / 10 + 1) << "page " << page;
        ++rows;
    }
    // DISTINCT gives one row per page and unit pair; 30 matches the even pages 2 to 60 with one
    // unit each.
    EXPECT_EQ(rows, 30);
}

TEST_F(ContentDatabaseRows, someRegionsOverlap_asHandMadeContentDoes) {
    // Self-join that counts pairs on the same page whose rectangles strictly overlap; a.ID < b.ID
    // counts each pair once.
    const char* sql = "SELECT count(*) FROM 点读_听英点英_表 a JOIN 点读_听英点英_表 b ON a.课文页码 = "
                      "b.课文页码 AND a.ID < b.ID "
                      "AND a.X1 < b.X2 AND b.X1 < a.X2 AND a.Y1 < b.Y2 AND b.Y1 < a.Y2";
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db(), sql, -1, &raw, nullptr), SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
    // At least three overlapping pairs must exist.
    EXPECT_GE(sqlite3_column_int(raw, 0), 3);
}

TEST_F(ContentDatabaseRows, everyUnit_hasAnswerableChoiceQuestions) {
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  db(), "SELECT 单元, 题目, 选项A, 选项B, 选项C, 正确选项, ID FROM 选择题表 ORDER BY ID", -1,
                  &raw, nullptr),
              SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    // rfind from position 0 matches only at the start, so the declared type must begin with
    // VARCHAR.
    ASSERT_EQ(std::string(sqlite3_column_decltype(raw, 0)).rfind("VARCHAR", 0), 0u)
        << "单元 is compared as quoted text";
    std::map<std::string, int> perUnit;
    int twoOptions = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const std::string unit = columnText(raw, 0);
        const std::string question = columnText(raw, 1);
        const std::string a = columnText(raw, 2), b = columnText(raw, 3), c = columnText(raw, 4);
        const std::string right = columnText(raw, 5);
        const std::string id = "ID " + columnText(raw, 6);
        ++perUnit[unit];
        // Each question must contain the full-width opening parenthesis.
        EXPECT_NE(question.find("（"), std::string::npos) << id;
        EXPECT_EQ(a.substr(0, 1), "A") << id;
        EXPECT_EQ(b.substr(0, 1), "B") << id;
        // A missing third option is allowed and counted, and at least one such question must
        // exist.
        if (c.empty()) {
            ++twoOptions;
        } else {
            EXPECT_EQ(c.substr(0, 1), "C") << id;
        }
        // the right letter is exactly the first byte of one of the question's options
        std::set<std::string> letters = {a.substr(0, 1), b.substr(0, 1)};
        if (!c.empty()) {
            letters.insert(c.substr(0, 1));
        }
        // right must equal one option's first byte exactly, so a lowercase or space-padded answer
        // fails.
        EXPECT_EQ(letters.count(right), 1u) << id;
    }
    EXPECT_GT(twoOptions, 0);
    // Exactly six units, named by the single characters 1 to 6, each with at least five questions.
    ASSERT_EQ(perUnit.size(), 6u);
    for (const auto& [unit, count] : perUnit) {
        EXPECT_TRUE(unit >= "1" && unit <= "6" && unit.size() == 1) << unit;
        EXPECT_GE(count, 5) << "unit " << unit;
    }
}

} // namespace
} // namespace zorvel::content_test
