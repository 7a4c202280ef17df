/*
 * Checks the region-table functions against a real keyed SQLCipher database that is made fresh for
 * each test. The checks cover insertion, update, deletion, page listing in both orders, and the
 * whole-number check on page and id texts. SetUp creates the table through the raw sqlite3 API
 * with the shared create statement, closes that handle, reopens the file through openDatabase and
 * binds the RecordSet to the connection. The page helper opens a listing, reads each row and
 * closes the set again, so a test can list several pages in turn.
 */
#include "common/database.h"
#include "common/region_table.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace zorvel {
namespace {

namespace fs = std::filesystem;

// Turns a UTF-8 literal into the GBK Text that the region functions take and give back, so inputs
// and expected values compare byte for byte.
Text gbk(const char* utf8) {
    return utf8ToGbk(utf8);
}

// A keyed database holding the region table as the programs define it, in a folder of the test's own.
class RegionTable : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and successive tests apart, and
        // remove_all clears whatever an earlier aborted run left there.
        m_dir = fs::temp_directory_path() / ("region_table_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const fs::path file = m_dir / "data.mdb";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Closes the raw handle even when an ASSERT below returns early from SetUp.
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
        // Keying before any statement encrypts the new file with "pw", the key that openDatabase
        // gets below.
        ASSERT_EQ(sqlite3_key(db, "pw", 2), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, region_table::kCreateStatement, nullptr, nullptr, nullptr), SQLITE_OK);
        // The raw handle must be closed before openDatabase opens the same file a second time.
        owner.reset();
        ASSERT_TRUE(openDatabase(m_connection, file, "pw"));
        m_records.bind(m_connection);
    }
    void TearDown() override {
        // The record set is closed before the connection it was bound to.
        m_records.close();
        m_connection.close();
        fs::remove_all(m_dir);
    }

    // A refused page text and an empty page both give an empty vector. Closing the set at the end
    // lets the next call open it again.
    std::vector<RegionRow> page(long long number, RegionOrder order = RegionOrder::ById) {
        std::vector<RegionRow> rows;
        if (!openPageRegions(m_records, number, order)) return rows;
        for (m_records.moveFirst(); !m_records.atEnd(); m_records.moveNext())
            rows.push_back(readRegionRow(m_records));
        m_records.close();
        return rows;
    }

    fs::path m_dir;
    Connection m_connection;
    RecordSet m_records;
};

TEST_F(RegionTable, insertedRegion_readsBackWithEveryFieldAsBothProgramsReadIt) {
    ASSERT_TRUE(
        insertRegion(m_connection, {gbk("12"), gbk("It’s red."), gbk("它是红色的。"), {137, 233, 300, 260}}));
    const std::vector<RegionRow> rows = page(12);
    ASSERT_EQ(rows.size(), 1u);
    const RegionRow& r = rows[0];
    // The first row in an empty table gets ID 1.
    EXPECT_EQ(r.ID, 1);
    EXPECT_EQ(r.idText, "1");
    EXPECT_EQ(r.english, gbk("It’s red."));
    EXPECT_EQ(r.chinese, gbk("它是红色的。"));
    EXPECT_EQ(r.page, "12"); // the text that selects the page in the tool's list
    EXPECT_EQ((std::pair{r.X1, r.Y1}), (std::pair{137, 233}));
    // X2 and Y2 read back as texts with eight decimals, while X1 and Y1 read back as integers.
    EXPECT_EQ(r.X2, "300.00000000");
    EXPECT_EQ(r.Y2, "260.00000000");
    // The tool never writes the unit: NULL reads as 0 and as the empty text.
    EXPECT_EQ(r.unit, 0);
    EXPECT_EQ(r.unitText, "");
    EXPECT_EQ(r.startTime, "");
}

TEST_F(RegionTable, textsWithQuotesSemicolonsAndSql_areStoredAsTypedAndTouchNothingElse) {
    ASSERT_TRUE(insertRegion(m_connection, {gbk("4"), gbk("keep"), gbk(""), {1, 2, 3, 4}}));
    // The text carries a quote, a semicolon, a delete on this table, a comment marker and a double
    // quote.
    const Text hostile = gbk("x'); delete from 点读_听英点英_表; --\"");
    ASSERT_TRUE(insertRegion(m_connection, {gbk("4"), hostile, hostile, {5, 6, 7, 8}}));
    const std::vector<RegionRow> rows = page(4);
    // Both rows still being there shows that the delete inside the text never ran.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].english, gbk("keep"));
    EXPECT_EQ(rows[1].english, hostile);
    EXPECT_EQ(rows[1].chinese, hostile);
}

TEST_F(RegionTable, pageAndIdTextsThatAreNotWholeNumbers_storeAndListNothing) {
    // Every one of the four operations must refuse each bad text, and a refused listing leaves the
    // record set closed.
    for (const char* bad : {"", " ", "12a", "1.5", "12; drop table x", "--"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(insertRegion(m_connection, {gbk(bad), gbk("e"), gbk("c"), {1, 2, 3, 4}}));
        EXPECT_FALSE(updateRegion(m_connection, 1, {gbk(bad), gbk("e"), gbk("c"), {1, 2, 3, 4}}));
        EXPECT_FALSE(deleteRegion(m_connection, gbk(bad)));
        EXPECT_FALSE(openPageRegions(m_records, gbk(bad), RegionOrder::AsStored));
        EXPECT_FALSE(m_records.isOpen());
    }
    // A leading blank is accepted. A valid but empty page opens with zero records, unlike a
    // refused page, which does not open at all.
    ASSERT_TRUE(openPageRegions(m_records, std::string_view(" 12"), RegionOrder::AsStored));
    EXPECT_EQ(m_records.recordCount(), 0);
}

TEST_F(RegionTable, updateAndDelete_findTheRowByItsIdAndLeaveTheOthers) {
    // The rows get IDs 1, 2 and 3, all on page 8.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(insertRegion(m_connection, {gbk("8"), gbk("row"), gbk(""), {i, i, i + 10, i + 10}}));
    // Crossed corners are stored as given.
    ASSERT_TRUE(updateRegion(m_connection, 2, {gbk("10"), gbk("moved"), gbk("改"), {50, 60, 40, 30}}));
    // deleteRegion takes the ID as text, so it goes through the same whole-number check.
    ASSERT_TRUE(deleteRegion(m_connection, gbk("3")));
    const std::vector<RegionRow> eight = page(8);
    ASSERT_EQ(eight.size(), 1u);
    EXPECT_EQ(eight[0].ID, 1);
    const std::vector<RegionRow> ten = page(10, RegionOrder::AsStored);
    ASSERT_EQ(ten.size(), 1u);
    EXPECT_EQ(ten[0].english, gbk("moved"));
    EXPECT_EQ((std::tuple{ten[0].X1, ten[0].Y1, ten[0].X2, ten[0].Y2}),
              (std::tuple{50, 60, Text("40.00000000"), Text("30.00000000")}));
}

TEST_F(RegionTable, wholeRowsOfAWriter_readBackWithIdUnitAndTimes_andThePageDeleteTakesOnlyThatPage) {
    namespace rt = region_table;
    // Writes whole rows straight through a statement built from the column constants, setting the
    // ID, unit and times that insertRegion does not. The page is given as the real 6.0, yet
    // page(6) still lists it.
    const Text insert = utf8ToGbk(
        rt::insertStatement({rt::kId, rt::kUnit, rt::kPage, rt::kEnglish, rt::kStartTime, rt::kEndTime}));
    ASSERT_TRUE(
        m_connection.execute(insert, {70LL, 3LL, 6.0, gbk("six"), gbk("[00:01.50]"), gbk("[00:02.00]")}));
    ASSERT_TRUE(m_connection.execute(insert, {71LL, 3LL, 8.0, gbk("eight"), gbk(""), gbk("")}));
    const std::vector<RegionRow> six = page(6);
    ASSERT_EQ(six.size(), 1u);
    EXPECT_EQ((std::tuple{six[0].ID, six[0].unit, six[0].english, six[0].startTime, six[0].endTime}),
              (std::tuple{70, 3, Text("six"), Text("[00:01.50]"), Text("[00:02.00]")}));

    // The page delete takes the page number as its one parameter, and page 8's row must survive
    // it.
    ASSERT_TRUE(m_connection.execute(regionTableText(rt::kDeletePageStatement), {6LL}));
    EXPECT_TRUE(page(6).empty());
    EXPECT_EQ(page(8).size(), 1u);
}

// parseWholeNumber allows leading blanks and a sign. It refuses an empty text, a bare sign, an
// inner blank and any value past the range of long long.
TEST(RegionTableNumbers, wholeNumberTexts) {
    struct Case {
        const char* text;
        bool ok;
        long long value;
    };
    for (const Case& c :
         {Case{"12", true, 12}, Case{"  -4", true, -4}, Case{"+0", true, 0}, Case{"", false, 0},
          Case{"-", false, 0}, Case{"1 2", false, 0}, Case{"99999999999999999999", false, 0}}) {
        SCOPED_TRACE(c.text);
        long long value = -1;
        EXPECT_EQ(parseWholeNumber(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

} // namespace
} // namespace zorvel
