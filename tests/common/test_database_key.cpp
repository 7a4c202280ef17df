// The database key derived ahead: it opens what SQLCipher's own derivation from the password opens, and an
// open that cannot use it behaves exactly as an open with the password alone.

#include "failure_log_support.h"

#include "common/database.h"
#include "common/database_key.h"
#include "common/ini.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorvel {
namespace {

namespace fs = std::filesystem;

const std::string kPassword = "kbm507trqe,";

// A keyed database made by SQLCipher itself, with its own defaults and a salt of its own.
void makeKeyedDatabase(const fs::path& file, const std::string& password, int rows) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    ASSERT_EQ(sqlite3_key(raw, password.data(), static_cast<int>(password.size())), SQLITE_OK);
    std::string sql = "CREATE TABLE t (v INTEGER);";
    for (int i = 0; i < rows; ++i)
        sql += "INSERT INTO t VALUES (" + std::to_string(i) + ");";
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
}

// The number of rows of a table, read through the connection; -1 when it cannot be read.
int rowCount(Connection& connection, const char* table) {
    RecordSet records;
    records.bind(connection);
    if (!records.open(std::string("SELECT * FROM ") + table)) return -1;
    return records.recordCount();
}

class DatabaseKey : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvel-key-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_file = m_dir / "data.mdb";
        makeKeyedDatabase(m_file, kPassword, 3);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
    fs::path m_file;
};

// The demo content's database, keyed by the generator with the password of its INI file: the derivation
// matches the installed SQLCipher's own, which a key of other rounds, hash or length would not open.
TEST_F(DatabaseKey, demoDatabase_derivedKeyOpensItAndReadsWhatThePasswordReads) {
    const fs::path demo = fs::path(ZORVEL_TEST_DEMO_DIR);
    ASSERT_TRUE(fs::exists(demo / "dlls" / "data.mdb")) << "the demo content is built before the tests";
    const fs::path file = m_dir / "demo.mdb";
    fs::copy_file(demo / "dlls" / "data.mdb", file);
    const Text password =
        readIniValue(demo / "reg" / "配置文件2.ini", utf8ToGbk("数据库"), utf8ToGbk("密码"));
    ASSERT_FALSE(password.empty());

    const std::unique_ptr<DerivedDatabaseKey> key = deriveDatabaseKey(file, password);
    ASSERT_NE(key, nullptr);
    Connection byKey;
    ASSERT_TRUE(byKey.openWithKey(file, *key));
    Connection byPassword;
    ASSERT_TRUE(byPassword.open(file, password));
    const char* const table = "点读_听英点英_表";
    EXPECT_GT(rowCount(byPassword, utf8ToGbk(table).c_str()), 0);
    EXPECT_EQ(rowCount(byKey, utf8ToGbk(table).c_str()), rowCount(byPassword, utf8ToGbk(table).c_str()));
    EXPECT_EQ(rowCount(byKey, "sqlite_master"), rowCount(byPassword, "sqlite_master"));
}

// A key that does not fit the file is refused quietly and leaves the connection closed; the caller then
// opens with the password.
TEST_F(DatabaseKey, keyThatDoesNotFit_isRefusedWithNothingLoggedAndTheConnectionClosed) {
    const fs::path other = m_dir / "other.mdb";
    makeKeyedDatabase(other, kPassword, 1);
    const fs::path damaged = m_dir / "damaged.mdb";
    fs::copy_file(m_file, damaged);
    {
        // The salt stays, the first page after it does not.
        std::fstream out(damaged, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(100);
        out << std::string(200, 'x');
    }
    const fs::path shortFile = m_dir / "short.mdb";
    std::ofstream(shortFile, std::ios::binary) << "SQLite";

    struct Case {
        const char* name;
        fs::path derivedFor;
        std::string password;
        fs::path opened;
        std::function<void(DerivedDatabaseKey&)> change;
    };
    const std::vector<Case> cases = {
        {"from another password", m_file, "kbm507trqe", m_file, {}},
        {"another file, same password", other, kPassword, m_file, {}},
        {"the file damaged after its salt", m_file, kPassword, damaged, {}},
        {"a key bit flipped", m_file, kPassword, m_file, [](DerivedDatabaseKey& key) { key.key[5] ^= 1; }},
        {"a file shorter than a salt", m_file, kPassword, shortFile, {}},
        {"a missing file", m_file, kPassword, m_dir / "missing.mdb", {}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<DerivedDatabaseKey> key = deriveDatabaseKey(c.derivedFor, c.password);
        ASSERT_NE(key, nullptr) << c.name;
        if (c.change) c.change(*key);
        Connection connection;
        ASSERT_TRUE(connection.open(m_file, kPassword));
        testing::CapturedFailures captured;
        EXPECT_FALSE(connection.openWithKey(c.opened, *key)) << c.name;
        EXPECT_FALSE(connection.isOpen()) << c.name;
        EXPECT_TRUE(captured.take().empty()) << c.name;
    }
    EXPECT_FALSE(fs::exists(m_dir / "missing.mdb"));
    EXPECT_EQ(deriveDatabaseKey(m_file, ""), nullptr) << "an empty password keys nothing";
    EXPECT_EQ(deriveDatabaseKey(shortFile, kPassword), nullptr);
    EXPECT_EQ(deriveDatabaseKey(m_dir, kPassword), nullptr) << "a folder";
}

// Connection::open with a key prefetched for its file, whatever happened since the derivation: it opens
// exactly when the password alone opens the file as it is then, with the same failure line when it does
// not. The key is taken only by an open with the password it was derived from.
TEST_F(DatabaseKey, prefetchedKey_opensExactlyWhenThePasswordOpensTheFile) {
    struct Case {
        const char* name;
        std::string derivedWith;
        std::function<void(const fs::path&)> afterwards; // the file changed after the derivation
        std::string openedWith;
        bool keyTaken;
    };
    const auto replaceBy = [this](const std::string& password) {
        return [this, password](const fs::path& file) {
            fs::remove(file);
            makeKeyedDatabase(file, password, 1);
        };
    };
    const std::vector<Case> cases = {
        {"nothing changed", kPassword, {}, kPassword, true},
        {"opened with another password", kPassword, {}, "kbm507trqe", false},
        {"derived from another password", "kbm507trqe", {}, kPassword, false},
        {"no password", kPassword, {}, "", false},
        {"replaced, same password", kPassword, replaceBy(kPassword), kPassword, true},
        {"replaced, another password", kPassword, replaceBy("other"), kPassword, true},
        {"replaced, opened with its password", kPassword, replaceBy("other"), "other", false},
        {"removed", kPassword, [](const fs::path& file) { fs::remove(file); }, kPassword, false},
        {"emptied", kPassword, [](const fs::path& file) { std::ofstream(file).close(); }, kPassword, false},
    };
    for (const Case& c : cases) {
        makeKeyedDatabase(m_dir / "fresh.mdb", kPassword, 3);
        fs::rename(m_dir / "fresh.mdb", m_file);
        const fs::path twin = m_dir / "twin.mdb";
        fs::remove(twin);
        bool expected = false;
        std::vector<testing::FailureLine> expectedLines;
        {
            DatabaseKeyPrefetch prefetch(m_file, c.derivedWith);
            prefetch.wait();
            if (c.afterwards) c.afterwards(m_file);
            // The same file, opened with the password alone, before the prefetched open.
            std::error_code ignored;
            fs::copy_file(m_file, twin, ignored);
            {
                testing::CapturedFailures captured;
                Connection plain;
                expected = plain.open(fs::exists(m_file) ? twin : m_dir / "missing.mdb", c.openedWith);
                expectedLines = captured.take();
            }
            testing::CapturedFailures captured;
            Connection connection;
            EXPECT_EQ(connection.open(m_file, c.openedWith), expected) << c.name;
            EXPECT_EQ(connection.isOpen(), expected) << c.name;
            if (expected) {
                EXPECT_EQ(rowCount(connection, "t"), c.afterwards ? 1 : 3) << c.name;
            }
            const std::vector<testing::FailureLine> lines = captured.take();
            ASSERT_EQ(lines.size(), expectedLines.size()) << c.name;
            if (!lines.empty()) {
                const std::string reason = lines[0].text.substr(lines[0].text.rfind(": "));
                EXPECT_EQ(reason, expectedLines[0].text.substr(expectedLines[0].text.rfind(": "))) << c.name;
            }
            EXPECT_EQ(prefetch.taken(), c.keyTaken) << c.name;
        }
    }
}

// The key is handed out once, to an open of its own file; a second prefetch beside the first derives
// nothing; once the first is destroyed, a new prefetch takes its place.
TEST_F(DatabaseKey, prefetchedKey_isHandedOutOnceToItsOwnFile) {
    const fs::path copy = m_dir / "copy.mdb";
    fs::copy_file(m_file, copy);
    {
        DatabaseKeyPrefetch prefetch(m_file, kPassword);
        DatabaseKeyPrefetch second(copy, kPassword);
        second.wait();
        EXPECT_EQ(takePrefetchedDatabaseKey(copy, kPassword), nullptr) << "the second prefetch derived a key";
        EXPECT_FALSE(second.taken());
        Connection first;
        ASSERT_TRUE(first.open(m_file, kPassword));
        EXPECT_TRUE(prefetch.taken());
        EXPECT_EQ(takePrefetchedDatabaseKey(m_file, kPassword), nullptr) << "the key was handed out twice";
        Connection again;
        EXPECT_TRUE(again.open(m_file, kPassword));
    }
    DatabaseKeyPrefetch later(m_file, kPassword);
    later.wait();
    EXPECT_NE(takePrefetchedDatabaseKey(m_file, kPassword), nullptr)
        << "no key once the first prefetch ended";
}

} // namespace
} // namespace zorvel
