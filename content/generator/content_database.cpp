/*
 * Builds a fresh keyed SQLCipher database file holding two tables, the region table and 选择题表,
 * inside one transaction. writeContentDatabase deletes any old file, opens and keys the new one,
 * creates both schemas, then inserts every region and every question through one reused prepared
 * statement per table before committing. Any failing step returns through the fail lambda, which
 * puts the step name and SQLite's message into error. The connection then closes without a commit,
 * so nothing from the partial run is kept.
 */
#include "content_database.h"

#include "common/region_table.h"

#include <sqlcipher/sqlite3.h>

#include <memory>

namespace zorvel::content {
namespace {

// Lets unique_ptr close the connection on every return path. sqlite3_open_v2 usually hands back a
// handle even when it fails, so this also covers the failed-open case.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

const char* const kChoiceSchema =
    "CREATE TABLE 选择题表 ("
    "ID INTEGER PRIMARY KEY AUTOINCREMENT, 单元 VARCHAR(10), 题目 VARCHAR(255), 选项A VARCHAR(255), "
    "选项B VARCHAR(255), 选项C VARCHAR(255), 正确选项 VARCHAR(10));";

// SQLITE_TRANSIENT makes SQLite copy the bytes, so binding a temporary such as the std::to_string
// result in the region loop is fine. The size is passed explicitly instead of relying on a
// terminator.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

bool writeContentDatabase(const std::filesystem::path& file, const std::string& password,
                          const std::vector<RegionRecord>& regions,
                          const std::vector<ChoiceQuestion>& questions, std::string& error) {
    // Both removals ignore errors, since a missing file is the normal case. Deleting the file
    // makes the CREATE TABLE statements meet an empty database. Deleting the journal keeps a stale
    // rollback journal from being applied to the new file.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(file.string() + "-journal", ignored);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned at once, before the result is checked, so the handle is released on the open-failure
    // path too. It also stays valid while fail reads sqlite3_errmsg from it.
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + (db ? sqlite3_errmsg(db.get()) : "no handle");
        return false;
    };
    if (opened != SQLITE_OK) {
        return fail("open");
    }
    // SQLCipher needs the key before anything else touches the file, so this must come before
    // BEGIN and the schema.
    if (sqlite3_key(db.get(), password.data(), static_cast<int>(password.size())) != SQLITE_OK) {
        return fail("key");
    }
    if (sqlite3_exec(db.get(), "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.get(), region_table::kCreateStatement, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.get(), kChoiceSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("schema");
    }
    namespace rt = region_table;
    // The bind indexes 1 to 12 in the loop below follow the order of the columns listed here.
    const std::string insertStatement =
        rt::insertStatement({rt::kUnit, rt::kPage, rt::kSerial, rt::kEnglish, rt::kChinese, rt::kMp3, rt::kX1,
                             rt::kY1, rt::kX2, rt::kY2, rt::kStartTime, rt::kEndTime});
    sqlite3_stmt* rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), insertStatement.c_str(), -1, &rawStatement, nullptr) != SQLITE_OK) {
        return fail("prepare regions");
    }
    Statement insertRegion(rawStatement);
    for (const RegionRecord& r : regions) {
        sqlite3_stmt* s = insertRegion.get();
        // Rewinds the one prepared statement so it can run again for this row. Every parameter is
        // rebound below, so no value carries over from the previous row.
        sqlite3_reset(s);
        if (r.unit == 0) {
            sqlite3_bind_null(s, 1);
        } else {
            sqlite3_bind_int(s, 1, r.unit);
        }
        sqlite3_bind_double(s, 2, r.page);
        // The order (序号) is stored as text, so 7 becomes "7".
        bindText(s, 3, std::to_string(r.order));
        bindText(s, 4, r.english);
        bindText(s, 5, r.chinese);
        bindText(s, 6, r.mp3);
        sqlite3_bind_int(s, 7, r.x1);
        sqlite3_bind_int(s, 8, r.y1);
        sqlite3_bind_double(s, 9, r.x2);
        sqlite3_bind_double(s, 10, r.y2);
        bindText(s, 11, r.start);
        bindText(s, 12, r.end);
        if (sqlite3_step(s) != SQLITE_DONE) {
            return fail("insert region");
        }
    }
    if (sqlite3_prepare_v2(
            db.get(),
            "INSERT INTO 选择题表 (单元, 题目, 选项A, 选项B, 选项C, 正确选项) VALUES (?, ?, ?, ?, ?, ?)", -1,
            &rawStatement, nullptr) != SQLITE_OK) {
        return fail("prepare questions");
    }
    Statement insertQuestion(rawStatement);
    // Toggles on every question whose third option is empty and stays unchanged when c is filled.
    // For empty c values in sequence this gives NULL, then '', then NULL, and so on.
    bool nullOption = true;
    for (const ChoiceQuestion& q : questions) {
        sqlite3_stmt* s = insertQuestion.get();
        sqlite3_reset(s);
        bindText(s, 1, q.unit);
        bindText(s, 2, q.question);
        bindText(s, 3, q.a);
        bindText(s, 4, q.b);
        if (q.c.empty() && nullOption) { // a missing third option is NULL in some rows, empty in others
            sqlite3_bind_null(s, 5);
            nullOption = false;
        } else if (q.c.empty()) {
            bindText(s, 5, q.c);
            nullOption = true;
        } else {
            bindText(s, 5, q.c);
        }
        bindText(s, 6, q.right);
        if (sqlite3_step(s) != SQLITE_DONE) {
            return fail("insert question");
        }
    }
    // Finalizes both prepared statements before COMMIT, so no statement is still open when the
    // transaction ends.
    insertRegion.reset();
    insertQuestion.reset();
    if (sqlite3_exec(db.get(), "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("commit");
    }
    return true;
}

} // namespace zorvel::content
