#pragma once
// The database layer: a password-protected SQLCipher file in place of the product's Access database.
// Every failure becomes a false result or an empty value; nothing throws and nothing is shown. Each failed
// open or statement leaves one line, with the database's reason, in the failure log (common/failure_log.h).

#include "common/text.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace zorvel {

struct DerivedDatabaseKey; // common/database_key.h

// A value bound to a statement parameter ("?"). Texts are GBK and stored as UTF-8.
using SqlValue = std::variant<std::monostate, long long, double, Text>;
using SqlParams = std::vector<SqlValue>;

// How long an open or a statement waits for a lock that another program holds before it fails.
inline constexpr std::chrono::milliseconds kDatabaseBusyTimeout{3000};

class Connection {
  public:
    explicit Connection(std::chrono::milliseconds busyTimeout = kDatabaseBusyTimeout);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file as the file system names it (a path that GBK cannot spell, Korean say, opens too),
    // never creating it, and keys it with the password's bytes. False for a missing, empty or damaged file,
    // a wrong or missing password, or a lock held past the busy timeout. An open connection is closed first.
    // A key prefetched for this file and password (DatabaseKeyPrefetch) is tried first; when it does not
    // open the file, the password is used as without it.
    [[nodiscard]] bool open(const std::filesystem::path& databaseFile, std::string_view password);
    // Opens with a key derived ahead (deriveDatabaseKey) in place of the password. False, with nothing
    // logged, when the key does not open the file: the file's salt differs, the password it was derived
    // from is not the file's, or the open fails in any other way. An open connection is closed first.
    [[nodiscard]] bool openWithKey(const std::filesystem::path& databaseFile, const DerivedDatabaseKey& key);
    void close();
    bool isOpen() const;

    // An insert, update or delete; values from outside go in params, never into the text. The text is one
    // statement (a second one is refused, not skipped) and params must match its "?" placeholders.
    [[nodiscard]] bool execute(std::string_view statement, const SqlParams& params = {});

    sqlite3* handle() const; // for RecordSet only

  private:
    struct Handle;
    // Opens the file and keys it with key's bytes (none when empty); the reason of a failure in why.
    bool openKeyed(const std::filesystem::path& databaseFile, std::string_view key, std::string& why);

    std::chrono::milliseconds m_busyTimeout;
    std::unique_ptr<Handle> m_handle;
};

// openDatabase of the product. The file's path goes to the database as it is, never through a GBK
// text, which cannot hold every path the file system can.
[[nodiscard]] bool openDatabase(Connection& connection, const std::filesystem::path& databaseFile,
                                std::string_view password);

// The database password setting: INI run dir + "\reg\配置文件2.ini", section "数据库", key "密码".
Text databasePassword();

// The rows a record set read at its open, taken out of it: read by row and column position as the record
// set's text read reads them. Nothing changes them afterwards, so any thread may read them.
class RecordRows {
  public:
    std::size_t rowCount() const { return m_rowCount; }
    // What RecordSet::readFieldTextAt gives on that row; empty for a row or position that does not exist.
    Text fieldText(std::size_t row, int position) const;

  private:
    friend class RecordSet;
    struct Field {
        int storage = 0; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        long long integer = 0;
        double real = 0;
        std::string text; // UTF-8 as stored
    };
    const Field* field(std::size_t row, int position) const;

    std::vector<int> m_columnKinds; // by the declared type, see database.cpp
    // Row after row, m_columnKinds.size() fields each: one block rather than a vector for every row.
    std::vector<Field> m_fields;
    std::size_t m_rowCount = 0;
};

// A client-side static cursor: every row is read at open, so recordCount is exact.
class RecordSet {
  public:
    void bind(Connection& connection) { m_connection = &connection; }
    [[nodiscard]] bool open(std::string_view statement, const SqlParams& params = {});
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const; // -1 when not open
    bool atEnd() const;      // past the last row, no row, or not open
    void moveFirst();
    void moveNext();

    // The text read: the value of the current row by its declared column type (see database.cpp);
    // a missing column, NULL or no current row gives the empty text.
    Text readFieldText(std::string_view column) const;
    // The integer read: only integer column types; NULL reads as 0. Any other type or a missing
    // column gives false and leaves value as it was.
    [[nodiscard]] bool readFieldInteger(std::string_view column, int& value) const;

    // The position of a column by its name, as the reads above find it; -1 when the record set is closed
    // or has no such column. For reading many rows without looking the names up on each.
    int fieldPosition(std::string_view column) const;
    // The text read of the column at a position of fieldPosition: what readFieldText gives for its name.
    Text readFieldTextAt(int position) const;
    // Every row, taken out of the record set, which is closed afterwards; no rows when it was not open.
    RecordRows takeRows();

  private:
    int columnIndex(std::string_view column) const;

    Connection* m_connection = nullptr;
    bool m_open = false;
    std::vector<std::string> m_columnNames;                    // UTF-8, ASCII letters lowered
    mutable std::vector<std::pair<Text, int>> m_columnLookups; // names as asked (GBK), index or -1
    RecordRows m_rows;
    std::size_t m_current = 0;
};

} // namespace zorvel
