/*
 * Exercises the database layer on SQLCipher-encrypted files: opening with good and bad passwords
 * and files, waiting on a lock held elsewhere, one failure-log line per error, how each declared
 * column type reads as text and as an integer, NULLs, bound parameters, refusal of a second
 * statement, cursor movement and the password kept in the INI file. The fixture builds a fresh
 * keyed database through a separate raw sqlite3 connection, in a temporary folder whose names hold
 * Chinese and blanks. SQL, field names and read texts cross the layer as GBK, while the raw
 * connection writes UTF-8.
 */
#include "failure_log_support.h"

#include "common/database.h"
#include "common/paths.h"
#include "common/region_table.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zorvel {
namespace {

namespace fs = std::filesystem;

const std::string kPassword = "kbm507trqe,";

struct RawCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using RawDatabase = std::unique_ptr<sqlite3, RawCloser>;

// A connection of our own, beside the code under test, to build fixtures and to hold locks.
RawDatabase rawOpen(const fs::path& file, const std::string& password, bool create) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // Wrapped before rc is checked because sqlite3_open_v2 can hand back a handle even when it
    // fails; returning an empty pointer then closes that handle as owned goes out of scope.
    RawDatabase owned(db);
    if (rc != SQLITE_OK) return {};
    // Only a non-empty password keys the file, so an empty one builds the unencrypted file used by
    // the bad-connection cases.
    if (!password.empty() && sqlite3_key(db, password.data(), static_cast<int>(password.size())) != SQLITE_OK)
        return {};
    return owned;
}

// Reports only success or failure; the error message is dropped.
bool rawExec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

Text gbk(const char* utf8) {
    return utf8ToGbk(utf8);
}

// 课文页码, X2 and Y2 are declared DOUBLE, so integers stored there read back with eight decimals,
// while X1 and Y1 read as integers.
const char* const kRegionTable =
    "CREATE TABLE 点读_听英点英_表 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 单元 INTEGER, "
    "课文页码 DOUBLE, 序号 TEXT, 英文 TEXT, 中文 TEXT, mp3 TEXT, X1 INTEGER, Y1 INTEGER, "
    "X2 DOUBLE, Y2 DOUBLE, 开始时间 TEXT, 结束时间 TEXT)";

// One column per declared type that the text read tells apart.
struct TypeCase {
    const char* column;
    const char* declared;
    const char* literal; // SQL literal stored in the fixture row
    const char* text;    // the text read, UTF-8 (converted to GBK for the comparison)
    bool integerRead;    // the integer read gives true
    int integer;         // and this value
};

// Integer-declared types read as integers; SINGLE and FLOAT give four decimals, and DOUBLE, REAL,
// DECIMAL and NUMERIC give eight, with the digits written out in full even for 1e15. Binary types
// read as [BLOB], GUID as UN_KNOW. 5000000000 is beyond int, so its integer read refuses while its
// text stays whole.
const std::vector<TypeCase> kTypeCases = {
    {"c_int", "INTEGER", "42", "42", true, 42},
    {"c_small", "SMALLINT", "-7", "-7", true, -7},
    {"c_tiny", "TINYINT", "255", "255", true, 255},
    {"c_big", "BIGINT", "5000000000", "5000000000", false, 0}, // outside int: refused, never cut
    {"c_ubig", "UNSIGNED BIG INT", "12", "12", true, 12},
    {"c_counter", "COUNTER", "3", "3", true, 3},
    {"c_single", "SINGLE", "1.5", "1.5000", false, 0},
    {"c_float", "FLOAT", "2.25", "2.2500", false, 0},
    {"c_double", "DOUBLE", "345", "345.00000000", false, 0},
    {"c_double_negative", "DOUBLE", "-12", "-12.00000000", false, 0},
    {"c_double_wide", "DOUBLE", "999999999999999", "999999999999999.00000000", false, 0},
    {"c_double_wider", "DOUBLE", "1e15", "1000000000000000.00000000", false, 0},
    {"c_double_fraction", "DOUBLE", "-0.5", "-0.50000000", false, 0},
    {"c_single_negative", "SINGLE", "-2", "-2.0000", false, 0},
    {"c_real", "REAL", "0.125", "0.12500000", false, 0},
    {"c_decimal", "DECIMAL(10,2)", "12.34", "12.34000000", false, 0},
    {"c_numeric", "NUMERIC", "7", "7.00000000", false, 0},
    {"c_blob", "BLOB", "X'00FF'", "[BLOB]", false, 0},
    {"c_longbinary", "LONGBINARY", "X'01'", "[BLOB]", false, 0},
    {"c_text", "TEXT", "'hello'", "hello", false, 0},
    {"c_varchar", "varchar(255)", "'点读'", "点读", false, 0},
    {"c_char", "CHAR(10)", "'123'", "123", false, 0},
    {"c_memo", "MEMO", "'a long memo'", "a long memo", false, 0},
    {"c_longtext", "LONGTEXT", "'中文翻译'", "中文翻译", false, 0},
    {"c_emptytext", "TEXT", "''", "", false, 0},
    {"c_guid", "GUID", "'abc'", "UN_KNOW", false, 0},
};

// Expression columns have no declared type: the stored value decides.
const std::vector<TypeCase> kExpressionCases = {
    {"e_int", "", "1+2", "3", true, 3},
    {"e_real", "", "0.5*3", "1.50000000", false, 0},
    {"e_text", "", "'中'||'文'", "中文", false, 0},
};

class DatabaseStore : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvel-db-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why pattern is a mutable string; TearDown
        // removes this folder, the parent of m_dir.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // A folder name with Chinese and a blank, so every open in these tests goes through such a
        // path.
        m_dir = fs::path(pattern) / "运行 目录";
        fs::create_directories(m_dir);
        m_file = m_dir / "数据 库.mdb";

        RawDatabase db = rawOpen(m_file, kPassword, true);
        ASSERT_TRUE(db);
        ASSERT_TRUE(rawExec(db.get(), kRegionTable));
        ASSERT_TRUE(rawExec(db.get(), "CREATE TABLE 实数表 (ID INTEGER, X1 REAL)"));
        ASSERT_TRUE(rawExec(db.get(), "INSERT INTO 实数表 VALUES (1, 12.0)"));
        std::string create = "CREATE TABLE 类型表 (";
        std::string columns;
        std::string values;
        for (const TypeCase& c : kTypeCases) {
            // The separator is tested on columns before columns grows, so create and columns stay
            // in step.
            create += std::string(columns.empty() ? "" : ", ") + c.column + " " + c.declared;
            columns += std::string(columns.empty() ? "" : ", ") + c.column;
            values += std::string(values.empty() ? "" : ", ") + c.literal;
        }
        ASSERT_TRUE(rawExec(db.get(), create + ")"));
        ASSERT_TRUE(rawExec(db.get(), "INSERT INTO 类型表 (" + columns + ") VALUES (" + values + ")"));
        // A second row with every column NULL, picked out by c_int IS NULL; the reads of the first
        // row filter it away with IS NOT NULL.
        ASSERT_TRUE(rawExec(db.get(), "INSERT INTO 类型表 (c_int) VALUES (NULL)"));
    }

    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir.parent_path(), ignored);
    }

    void openStore() {
        ASSERT_TRUE(openDatabase(m_connection, m_file, kPassword));
        // Record-set tests read through the fixture's own connection.
        m_records.bind(m_connection);
    }

    fs::path m_dir;
    fs::path m_file;
    Connection m_connection;
    // Left unbound until openStore, which the cursor test checks first.
    RecordSet m_records;
};

using DatabaseOpen = DatabaseStore;
using DatabaseRead = DatabaseStore;
using DatabaseExecute = DatabaseStore;
using DatabaseRecordSet = DatabaseStore;
using DatabaseSettings = DatabaseStore;

TEST_F(DatabaseOpen, chineseAndBlankPath_opensBesideASecondConnection) {
    Connection connection;
    EXPECT_TRUE(openDatabase(connection, m_file, kPassword));
    EXPECT_TRUE(connection.isOpen());
    Connection second;
    EXPECT_TRUE(openDatabase(second, m_file, kPassword)); // a second program may hold it open too
}

// The password is handed over as its bytes, with no quoting; the one-letter password must then
// fail on the same file.
TEST_F(DatabaseOpen, passwordHoldingSemicolonQuoteAndBlank_opensWithItsBytes) {
    const std::string password = "a;b\"c, d";
    const fs::path file = m_dir / "quoted.db";
    {
        RawDatabase db = rawOpen(file, password, true);
        ASSERT_TRUE(db);
        ASSERT_TRUE(rawExec(db.get(), "CREATE TABLE t (v INTEGER)"));
    }
    Connection connection;
    EXPECT_TRUE(openDatabase(connection, file, password));
    EXPECT_FALSE(openDatabase(connection, file, "a"));
}

TEST_F(DatabaseOpen, badConnections_giveFalseAndLeaveItClosed) {
    const fs::path damaged = m_dir / "damaged.mdb";
    {
        // A fixed seed gives the same damaged bytes on every run.
        std::mt19937 random(7);
        std::ofstream out(damaged, std::ios::binary);
        for (int i = 0; i < 8192; ++i)
            out.put(static_cast<char>(random() & 0xFF));
    }
    const fs::path emptyFile = m_dir / "empty.mdb";
    std::ofstream(emptyFile).close();
    const fs::path plain = m_dir / "plain.db";
    {
        RawDatabase db = rawOpen(plain, "", true);
        ASSERT_TRUE(db);
        ASSERT_TRUE(rawExec(db.get(), "CREATE TABLE t (v INTEGER)"));
    }
    const fs::path missing = m_dir / "missing.mdb";

    struct Case {
        const char* name;
        fs::path file;
        std::string password;
    };
    const std::vector<Case> cases = {
        {"wrong password", m_file, "kbm507trqe"}, {"no password, encrypted file", m_file, ""},
        {"missing file", missing, kPassword},     {"damaged file, keyed", damaged, kPassword},
        {"damaged file, no key", damaged, ""},    {"file of no bytes", emptyFile, kPassword},
        {"plain file, keyed", plain, kPassword},  {"a folder", m_dir, kPassword},
        {"no file named", fs::path(), kPassword},
    };
    for (const Case& c : cases) {
        Connection connection;
        // Opened on the good file first, so each failing open has a live connection to close.
        ASSERT_TRUE(openDatabase(connection, m_file, kPassword));
        // An open connection is closed first, also when the new open fails.
        EXPECT_FALSE(openDatabase(connection, c.file, c.password)) << c.name;
        EXPECT_FALSE(connection.isOpen()) << c.name;
        // The failed connection cannot run a statement, so no earlier handle survived.
        EXPECT_FALSE(connection.execute("INSERT INTO 实数表 VALUES (2, 1.0)")) << c.name;
    }

    // Failed opens neither create a missing file nor write into an empty one.
    EXPECT_FALSE(fs::exists(missing)); // never created
    EXPECT_EQ(fs::file_size(emptyFile), 0u);
}

// Every road into a locked database waits for the lock, then gives up once the busy timeout has passed.
// The timeout is given to the connection, so a short one keeps the test quick; the product's own is far
// longer, so a wait that ignored the one given would show.
TEST_F(DatabaseOpen, databaseLockedByAnotherProgram_failsWithinTheBusyTimeout) {
    constexpr std::chrono::milliseconds kTimeout{200};
    // The product's timeout must be more than ten times this one, so a wait on the wrong timeout
    // would overrun the upper bound checked below.
    static_assert(kTimeout * 10 < kDatabaseBusyTimeout);
    Connection connection(kTimeout);
    ASSERT_TRUE(openDatabase(connection, m_file, kPassword));
    RecordSet records;
    records.bind(connection);
    // Constructed before the lock but opened only inside the loop, as the third road.
    Connection late(kTimeout);
    RawDatabase holder = rawOpen(m_file, kPassword, false);
    ASSERT_TRUE(holder);
    // The raw connection takes an exclusive lock that the test expects each road below to run
    // into.
    ASSERT_TRUE(rawExec(holder.get(), "BEGIN EXCLUSIVE"));

    struct Road {
        const char* name;
        std::function<bool()> attempt;
    };
    const std::vector<Road> roads = {
        {"execute", [&] { return connection.execute(gbk("INSERT INTO 实数表 VALUES (2, 1.0)")); }},
        {"record set", [&] { return records.open(gbk("SELECT * FROM 实数表")); }},
        {"open", [&] { return openDatabase(late, m_file, kPassword); }},
    };
    for (const Road& road : roads) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(road.attempt()) << road.name;
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, kTimeout) << road.name << ": gave up without waiting for the lock";
        EXPECT_LT(waited, kDatabaseBusyTimeout) << road.name << ": waited past the timeout it was given";
    }
    // The record-set open that failed leaves it with no rows counted.
    EXPECT_EQ(records.recordCount(), -1);

    // Once the lock is released the same connections work again, so the failures did not break
    // them.
    ASSERT_TRUE(rawExec(holder.get(), "ROLLBACK"));
    EXPECT_TRUE(connection.execute(gbk("INSERT INTO 实数表 VALUES (2, 1.0)")));
    EXPECT_TRUE(openDatabase(late, m_file, kPassword));
}

// Nothing is shown, but every failed open or statement leaves one line with the reason.
TEST_F(DatabaseOpen, failures_leaveOneLineEachWithTheReason) {
    openStore();
    Connection other;
    Connection closed;
    struct Case {
        const char* name;
        std::function<bool()> attempt;
        std::string reason; // UTF-8, part of the line
    };
    const std::vector<Case> cases = {
        {"missing file", [&] { return openDatabase(other, m_dir / "missing.mdb", kPassword); },
         (m_dir / "missing.mdb").string() + ": no such file"},
        {"wrong password", [&] { return openDatabase(other, m_file, "kbm507trqe"); }, "is not a database"},
        {"missing table", [&] { return m_connection.execute(gbk("INSERT INTO 没有的表 VALUES (1)")); },
         "no such table: 没有的表"},
        {"second statement", [&] { return m_records.open(gbk("SELECT 1; SELECT 2")); },
         "a second statement follows the first"},
        {"placeholders", [&] { return m_connection.execute(gbk("INSERT INTO 实数表 VALUES (?, ?)"), {5LL}); },
         "1 values for 2 placeholders"},
        {"no database", [&] { return closed.execute("SELECT 1"); }, "no open database: SELECT 1"},
        {"region without an ID", [&] { return deleteRegion(m_connection, ""); },
         "the ID \"\" is not a whole number"},
    };
    for (const Case& c : cases) {
        // testing:: here resolves to zorvel::testing, not GoogleTest's; a capture per case keeps
        // earlier lines out of its count.
        testing::CapturedFailures captured;
        EXPECT_FALSE(c.attempt()) << c.name;
        const std::vector<testing::FailureLine> lines = captured.take();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].area, FailureArea::Database) << c.name;
        // The reason is matched as a substring, since the line carries more than the reason.
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << c.name << ": " << lines[0].text;
    }
    // Successful statements log nothing.
    testing::CapturedFailures captured;
    EXPECT_TRUE(m_connection.execute(gbk("INSERT INTO 实数表 VALUES (2, 1.0)")));
    EXPECT_TRUE(m_records.open(gbk("SELECT * FROM 实数表")));
    EXPECT_TRUE(captured.take().empty());
}

TEST_F(DatabaseRead, everyDeclaredType_readsAsItsTextAndOnlyIntegerTypesAsIntegers) {
    openStore();
    std::string select = "SELECT *";
    // Expression columns are appended after SELECT *, each aliased with its column name so the
    // same lookup finds it.
    for (const TypeCase& c : kExpressionCases)
        select += std::string(", ") + c.literal + " AS " + c.column;
    ASSERT_TRUE(m_records.open(gbk((select + " FROM 类型表 WHERE c_int IS NOT NULL").c_str())));
    ASSERT_EQ(m_records.recordCount(), 1);
    std::vector<TypeCase> cases = kTypeCases;
    cases.insert(cases.end(), kExpressionCases.begin(), kExpressionCases.end());
    for (const TypeCase& c : cases) {
        EXPECT_EQ(m_records.readFieldText(c.column), gbk(c.text)) << c.column << " " << c.declared;
        // A sentinel shows whether a refused integer read leaves the variable untouched.
        int value = -12345;
        EXPECT_EQ(m_records.readFieldInteger(c.column, value), c.integerRead)
            << c.column << " " << c.declared;
        EXPECT_EQ(value, c.integerRead ? c.integer : -12345) << c.column << " " << c.declared;
    }
    // By position, and from the rows taken out of the record set: the same texts.
    std::vector<int> positions;
    for (const TypeCase& c : cases) {
        positions.push_back(m_records.fieldPosition(c.column));
        EXPECT_EQ(m_records.readFieldTextAt(positions.back()), gbk(c.text)) << c.column;
    }
    EXPECT_EQ(m_records.fieldPosition("no_such_column"), -1);
    // takeRows moves the rows out and closes the record set; afterwards the record set reads empty
    // text and gives no more rows, and the rows give empty text for a row or position they lack.
    const RecordRows rows = m_records.takeRows();
    EXPECT_FALSE(m_records.isOpen());
    EXPECT_EQ(m_records.readFieldTextAt(positions.front()), "");
    ASSERT_EQ(rows.rowCount(), 1u);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(rows.fieldText(0, positions[i]), gbk(cases[i].text)) << cases[i].column;
    EXPECT_EQ(rows.fieldText(1, positions.front()), "");
    EXPECT_EQ(rows.fieldText(0, -1), "");
    EXPECT_EQ(m_records.takeRows().rowCount(), 0u); // closed: no rows
}

TEST_F(DatabaseRead, commaDecimalLocale_numbersStillReadWithAPoint) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The German locale writes decimals with a comma; the reads must still use a point, and the
    // test is skipped where that locale is missing.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    openStore();
    const bool opened =
        m_records.open(gbk("SELECT c_single, c_double, c_real FROM 类型表 WHERE c_int IS NOT NULL"));
    const Text single = m_records.readFieldText("c_single");
    const Text dbl = m_records.readFieldText("c_double");
    const Text real = m_records.readFieldText("c_real");
    // The locale is restored before any assertion can end the test, so later tests keep the
    // previous one.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(opened);
    EXPECT_EQ(single, "1.5000");
    EXPECT_EQ(dbl, "345.00000000");
    EXPECT_EQ(real, "0.12500000");
}

TEST_F(DatabaseRead, nullOfEveryType_readsEmptyAndIntegerTypesAsZero) {
    openStore();
    ASSERT_TRUE(m_records.open(gbk("SELECT *, NULL AS e_null FROM 类型表 WHERE c_int IS NULL")));
    ASSERT_EQ(m_records.recordCount(), 1);
    for (const TypeCase& c : kTypeCases) {
        EXPECT_EQ(m_records.readFieldText(c.column), "") << c.column;
        int value = -12345;
        // c_big is integer-declared too: NULL reads as 0 there, though its stored value was
        // refused.
        const bool integerType = c.integerRead || std::string(c.column) == "c_big";
        EXPECT_EQ(m_records.readFieldInteger(c.column, value), integerType) << c.column;
        EXPECT_EQ(value, integerType ? 0 : -12345) << c.column;
    }
    EXPECT_EQ(m_records.readFieldText("e_null"), "");
}

TEST_F(DatabaseRead, realX1_integerReadRefusesAndKeepsTheVariable) {
    openStore();
    ASSERT_TRUE(m_records.open(gbk("SELECT * FROM 实数表")));
    int value = 77;
    // 12.0 is whole but stored as REAL, and the integer read still refuses; the variable keeps 77.
    EXPECT_FALSE(m_records.readFieldInteger("X1", value));
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(m_records.readFieldInteger("no_such_column", value));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(m_records.readFieldText("no_such_column"), "");
    EXPECT_TRUE(m_records.readFieldInteger("id", value)); // field names ignore case
    EXPECT_EQ(value, 1);
}

TEST_F(DatabaseExecute, regionStoredByTheTool_readsBackAsThePlayerReadsIt) {
    openStore();
    const Text chinese = gbk("这是我的书包。“引号”");
    // Mixed parameters: 345.0 goes into the DOUBLE X2 and 400 into the DOUBLE Y2, both read back
    // with eight decimals; 单元 and 开始时间 are left out.
    ASSERT_TRUE(
        m_connection.execute(gbk("INSERT INTO 点读_听英点英_表 (课文页码, 英文, 中文, X1, Y1, X2, Y2) VALUES "
                                 "(?, ?, ?, ?, ?, ?, ?)"),
                             {12LL, Text("This is my schoolbag."), chinese, 10LL, 20LL, 345.0, 400LL}));
    ASSERT_TRUE(m_records.open(gbk("SELECT * FROM 点读_听英点英_表 WHERE 课文页码 = ? ORDER BY ID"), {12LL}));
    ASSERT_EQ(m_records.recordCount(), 1);

    int unit = 99;
    EXPECT_TRUE(m_records.readFieldInteger(gbk("单元"), unit));
    // 单元 was never set, so it is NULL and its integer read gives true with 0.
    EXPECT_EQ(unit, 0);
    int id = 0;
    EXPECT_TRUE(m_records.readFieldInteger("ID", id));
    EXPECT_EQ(id, 1);
    int x1 = 0;
    EXPECT_TRUE(m_records.readFieldInteger("X1", x1));
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(m_records.readFieldText("X2"), "345.00000000");
    // textToInt on the eight-decimal text still gives the whole number 345.
    EXPECT_EQ(textToInt(m_records.readFieldText("X2")), 345);
    EXPECT_EQ(m_records.readFieldText("Y2"), "400.00000000");
    EXPECT_EQ(m_records.readFieldText(gbk("英文")), "This is my schoolbag.");
    EXPECT_EQ(m_records.readFieldText(gbk("中文")), chinese);
    // An unset text column reads as empty.
    EXPECT_EQ(m_records.readFieldText(gbk("开始时间")), "");
}

TEST_F(DatabaseExecute, parametersWithQuotesAndSql_areStoredLiterally) {
    openStore();
    // Quotes, SQL and a '?' bound as parameters are stored exactly as they are.
    const std::vector<Text> hostile = {Text("It's Tom's pen."), gbk("'; DROP TABLE 实数表; --"),
                                       gbk("\"引号\" ? ; --")};
    for (const Text& value : hostile)
        ASSERT_TRUE(m_connection.execute(gbk("INSERT INTO 点读_听英点英_表 (课文页码, 英文) VALUES (?, ?)"),
                                         {2LL, value}));
    ASSERT_TRUE(m_records.open(gbk("SELECT 英文 FROM 点读_听英点英_表 ORDER BY ID")));
    ASSERT_EQ(m_records.recordCount(), 3);
    for (const Text& value : hostile) {
        ASSERT_FALSE(m_records.atEnd());
        EXPECT_EQ(m_records.readFieldText(gbk("英文")), value);
        m_records.moveNext();
    }
    // 实数表 still has its row, so the DROP text was never run.
    ASSERT_TRUE(m_records.open(gbk("SELECT * FROM 实数表")));
    EXPECT_EQ(m_records.recordCount(), 1);
}

TEST_F(DatabaseExecute, failedStatements_giveFalseAndChangeNothing) {
    openStore();
    EXPECT_FALSE(m_connection.execute("INSERT INTO"));
    EXPECT_FALSE(m_connection.execute(gbk("INSERT INTO 没有的表 VALUES (1)")));
    EXPECT_FALSE(m_connection.execute(""));
    // Only the first of two statements would run: the text is refused whole.
    EXPECT_FALSE(m_connection.execute(gbk("INSERT INTO 实数表 VALUES (5, 1.0); DELETE FROM 实数表")));
    // An embedded NUL does not hide what follows: the whole text, with the second statement after
    // the NUL, is refused.
    EXPECT_FALSE(m_connection.execute(gbk("INSERT INTO 实数表 VALUES (6, 1.0)") + std::string(1, '\0') +
                                      gbk("; DELETE FROM 实数表")));
    // Parameters must match the placeholders.
    EXPECT_FALSE(m_connection.execute(gbk("INSERT INTO 实数表 VALUES (?, ?)"), {5LL}));
    // A parameter with no placeholder to take it is refused as well.
    EXPECT_FALSE(m_connection.execute(gbk("INSERT INTO 实数表 VALUES (5, 1.0)"), {5LL}));
    EXPECT_FALSE(m_records.open(gbk("SELECT * FROM 没有的表")));
    EXPECT_FALSE(m_records.open(gbk("SELECT 1; SELECT 2")));
    EXPECT_EQ(m_records.recordCount(), -1);
    EXPECT_EQ(m_records.readFieldText("X1"), "");

    // A count of one row shows none of the refused statements changed the table.
    ASSERT_TRUE(m_records.open(gbk("SELECT count(*) AS n FROM 实数表")));
    int rows = 0;
    EXPECT_TRUE(m_records.readFieldInteger("n", rows));
    EXPECT_EQ(rows, 1);
    // A trailing ';' and comment are not a second statement.
    EXPECT_TRUE(m_connection.execute(gbk("UPDATE 实数表 SET X1 = ? WHERE ID = 1; -- done"), {SqlValue{}}));

    // An unbound record set and a never-opened connection refuse rather than run.
    RecordSet unbound;
    EXPECT_FALSE(unbound.open("SELECT 1"));
    Connection closed;
    EXPECT_FALSE(closed.execute("SELECT 1"));
}

TEST_F(DatabaseRecordSet, countAndEnd_followTheCursor) {
    // Before binding: no count, and already at the end.
    EXPECT_EQ(m_records.recordCount(), -1);
    EXPECT_TRUE(m_records.atEnd());
    openStore();
    EXPECT_TRUE(m_records.atEnd()); // bound, never opened
    for (long long i = 0; i < 3; ++i)
        ASSERT_TRUE(
            m_connection.execute(gbk("INSERT INTO 点读_听英点英_表 (课文页码, X1) VALUES (4, ?)"), {i}));

    ASSERT_TRUE(m_records.open(gbk("SELECT * FROM 点读_听英点英_表 WHERE 课文页码 = 6")));
    EXPECT_EQ(m_records.recordCount(), 0);
    EXPECT_TRUE(m_records.atEnd());
    EXPECT_EQ(m_records.readFieldText("X1"), "");

    ASSERT_TRUE(m_records.open(gbk("SELECT * FROM 点读_听英点英_表 WHERE 课文页码 = 4 ORDER BY ID")));
    EXPECT_EQ(m_records.recordCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(m_records.atEnd());
        // Rows come in ID order, and X1, bound from i, reads as "0", "1", "2".
        EXPECT_EQ(m_records.readFieldText("X1"), std::to_string(i));
        m_records.moveNext();
    }
    EXPECT_TRUE(m_records.atEnd());
    // Past the last row, text reads empty and the integer read refuses, keeping 5.
    EXPECT_EQ(m_records.readFieldText("X1"), "");
    int value = 5;
    EXPECT_FALSE(m_records.readFieldInteger("X1", value));
    EXPECT_EQ(value, 5);
    m_records.moveNext(); // past the end stays there
    EXPECT_TRUE(m_records.atEnd());
    // moveFirst rewinds to the first row even after running past the end.
    m_records.moveFirst();
    EXPECT_EQ(m_records.readFieldText("X1"), "0");

    m_records.close();
    // close brings back the state before any open: count -1, at the end, empty text.
    EXPECT_EQ(m_records.recordCount(), -1);
    EXPECT_TRUE(m_records.atEnd());
    EXPECT_EQ(m_records.readFieldText("X1"), "");
}

TEST_F(DatabaseSettings, passwordFromTheIni_opensTheStore) {
    setRunDirectory(m_dir);
    EXPECT_EQ(databasePassword(), ""); // no INI file yet
    fs::create_directories(m_dir / "reg");
    {
        std::ofstream ini(m_dir / "reg" / "配置文件2.ini", std::ios::binary);
        // Written in GBK with CRLF line ends, the password sits under the [数据库] section after
        // another section.
        ini << gbk("[页码]\r\n第几页=4\r\n[数据库]\r\n密码=") << kPassword << "\r\n";
    }
    const Text password = databasePassword();
    EXPECT_EQ(password, kPassword);
    Connection connection;
    EXPECT_TRUE(openDatabase(connection, m_file, password));
    // Resets the process-wide run directory for later tests.
    setRunDirectory({});
}

// Korean and other letters outside GBK: the run directory's path reaches the database as it is on disk.
TEST_F(DatabaseSettings, runDirectoryOutsideGbk_databaseOpens) {
    // The copied database sits under dlls in a run folder beside the fixture's folder, so TearDown
    // removes it too.
    const fs::path run = m_dir.parent_path() / "테스트 폴더" / "run";
    fs::create_directories(run / "dlls");
    fs::copy_file(m_file, run / "dlls" / "data.mdb");
    // Resets the run directory on leaving scope, also when an ASSERT below returns early.
    struct RunDirectory {
        explicit RunDirectory(const fs::path& folder) { setRunDirectory(folder); }
        ~RunDirectory() { setRunDirectory({}); }
    } scoped(run);

    Connection connection;
    // contentPath joins the run directory with a GBK, backslash-separated relative path.
    ASSERT_TRUE(openDatabase(connection, contentPath(gbk("\\dlls\\data.mdb")), kPassword));
    RecordSet records;
    records.bind(connection);
    ASSERT_TRUE(records.open(gbk("SELECT ID FROM 实数表")));
    EXPECT_EQ(records.recordCount(), 1);
    EXPECT_TRUE(connection.execute(gbk("INSERT INTO 实数表 VALUES (2, 3.0)")));
}

} // namespace
} // namespace zorvel
