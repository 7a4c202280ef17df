#include "common/database.h"

#include "common/database_key.h"
#include "common/failure_log.h"
#include "common/ini.h"

#include <openssl/crypto.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <locale.h>

namespace zorvel {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// True when the text after the first statement holds no further statement (only blanks, ';' or comments).
bool restIsEmpty(sqlite3* db, const char* tail) {
    while (tail != nullptr && *tail != '\0') {
        sqlite3_stmt* raw = nullptr;
        const char* nextTail = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &raw, &nextTail) != SQLITE_OK) {
            sqlite3_finalize(raw);
            return false;
        }
        if (raw != nullptr) {
            sqlite3_finalize(raw);
            return false;
        }
        if (nextTail == tail) break;
        tail = nextTail;
    }
    return true;
}

// The failure log's line for a statement that failed: why, then the statement (UTF-8). Values are bound,
// never part of the text, so the line carries none of them.
void logStatementFailure(std::string_view why, std::string_view statementUtf8) {
    logFailure(FailureArea::Database,
               "statement failed: " + std::string(why) + ": " + std::string(statementUtf8));
}

// Prepares exactly one statement (GBK text) and binds every parameter; empty on any error, which is logged.
// A text with a second statement is refused: only the first would run, so the rest would be lost silently.
Statement prepare(sqlite3* db, std::string_view statementGbk, const SqlParams& params) {
    const std::string sql = gbkToUtf8(statementGbk);
    if (db == nullptr) {
        logStatementFailure("no open database", sql);
        return {};
    }
    // A NUL would end the text early and hide the rest from the one-statement check.
    if (statementGbk.find('\0') != std::string_view::npos) {
        logStatementFailure("the text holds a zero byte", sql);
        return {};
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &raw, &tail) != SQLITE_OK) {
        sqlite3_finalize(raw);
        logStatementFailure(sqlite3_errmsg(db), sql);
        return {};
    }
    Statement statement(raw);
    if (!statement) {
        logStatementFailure("no statement in the text", sql);
        return {};
    }
    if (!restIsEmpty(db, tail)) {
        logStatementFailure("a second statement follows the first", sql);
        return {};
    }
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(raw)) != params.size()) {
        logStatementFailure(std::to_string(params.size()) + " values for " +
                                std::to_string(sqlite3_bind_parameter_count(raw)) + " placeholders",
                            sql);
        return {};
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (std::holds_alternative<long long>(params[i])) {
            rc = sqlite3_bind_int64(raw, index, std::get<long long>(params[i]));
        } else if (std::holds_alternative<double>(params[i])) {
            rc = sqlite3_bind_double(raw, index, std::get<double>(params[i]));
        } else if (std::holds_alternative<Text>(params[i])) {
            const std::string utf8 = gbkToUtf8(std::get<Text>(params[i]));
            rc = sqlite3_bind_text(raw, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(raw, index);
        }
        if (rc != SQLITE_OK) {
            logStatementFailure(sqlite3_errmsg(db), sql);
            return {};
        }
    }
    return statement;
}

// The declared type as a kind: upper case, "(255)" and the like removed, blanks collapsed.
std::string normalisedType(const char* declared) {
    if (declared == nullptr) return {};
    std::string out;
    int depth = 0;
    bool pendingBlank = false;
    for (const char* p = declared; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '(') {
            ++depth;
            continue;
        }
        if (c == ')') {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (depth > 0) continue;
        if (isBlank(c)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) {
            out += ' ';
            pendingBlank = false;
        }
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

enum class ColumnKind : int {
    Expression = 0, // no declared type: the stored value decides
    Integer = 1,
    Single = 2,
    Double = 3,
    Binary = 4,
    String = 5,
    Other = 6,
};

bool oneOf(std::string_view type, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), type) != names.end();
}

ColumnKind kindOf(std::string_view type) {
    if (type.empty()) return ColumnKind::Expression;
    if (oneOf(type, {"INTEGER",
                     "INT",
                     "SMALLINT",
                     "TINYINT",
                     "BIGINT",
                     "MEDIUMINT",
                     "INT2",
                     "INT4",
                     "INT8",
                     "UNSIGNED BIG INT",
                     "UNSIGNED BIGINT",
                     "UNSIGNED INT",
                     "UNSIGNED INTEGER",
                     "UNSIGNED SMALLINT",
                     "UNSIGNED TINYINT",
                     "COUNTER",
                     "AUTOINCREMENT",
                     "IDENTITY",
                     "LONG",
                     "SHORT",
                     "BYTE",
                     "INTEGER1",
                     "INTEGER2",
                     "INTEGER4"}))
        return ColumnKind::Integer;
    if (oneOf(type, {"SINGLE", "FLOAT", "FLOAT4", "IEEESINGLE"})) return ColumnKind::Single;
    if (oneOf(type, {"DOUBLE", "DOUBLE PRECISION", "REAL", "FLOAT8", "IEEEDOUBLE", "DECIMAL", "DEC",
                     "NUMERIC", "NUMBER"}))
        return ColumnKind::Double;
    if (oneOf(type, {"BLOB", "BINARY", "VARBINARY", "LONGBINARY", "IMAGE", "OLEOBJECT", "GENERAL", "BYTEA"}))
        return ColumnKind::Binary;
    if (oneOf(type, {"TEXT", "VARCHAR", "CHAR", "NCHAR", "NVARCHAR", "CHARACTER", "VARYING CHARACTER",
                     "NATIVE CHARACTER", "MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT", "CLOB", "STRING",
                     "ALPHANUMERIC", "CHARACTER VARYING"}))
        return ColumnKind::String;
    return ColumnKind::Other;
}

// Numbers are written and read with the C locale's point, whatever locale the program runs under (Qt
// sets the user's, whose decimal separator may be a comma). Switches the calling thread only.
class CNumberLocale {
  public:
    CNumberLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (c != static_cast<locale_t>(nullptr)) m_previous = uselocale(c);
    }
    ~CNumberLocale() {
        if (m_previous != static_cast<locale_t>(nullptr)) uselocale(m_previous);
    }
    CNumberLocale(const CNumberLocale&) = delete;
    CNumberLocale& operator=(const CNumberLocale&) = delete;

  private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

// printf's "%.<precision>f" in the C locale. std::to_chars gives the same digits without switching the
// locale, which cost more than the formatting itself when a page's thousands of fields are read.
Text fixedText(double value, int precision) {
    // Coordinates are whole numbers: their digits and the zeros, in a fraction of to_chars' time. Minus
    // zero keeps its sign through to_chars.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
        Text text = intToText(static_cast<long long>(value));
        if (precision > 0) {
            text += '.';
            text.append(static_cast<std::size_t>(precision), '0');
        }
        return text;
    }
    char buffer[512];
    const std::to_chars_result result =
        std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed, precision);
    if (result.ec == std::errc()) return Text(buffer, result.ptr);
    const CNumberLocale numbers;
    const int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
    if (n < 0) return {};
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*f", precision, value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// The whole text as a number, or nothing ("12abc" is not a number).
std::optional<double> parseNumber(const std::string& text) {
    const std::string_view t = trimmed(text);
    if (t.empty()) return std::nullopt;
    const std::string copy(t);
    const CNumberLocale numbers;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    return value;
}

bool fitsInt(long long value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

struct Connection::Handle {
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

Connection::Connection(std::chrono::milliseconds busyTimeout) : m_busyTimeout(busyTimeout) {}
Connection::~Connection() = default;

bool Connection::openKeyed(const std::filesystem::path& file, std::string_view key, std::string& why) {
    close();
    auto handle = std::make_unique<Handle>();
    // No SQLITE_OPEN_CREATE: a missing file is an error, never a new database. No URI names either. A
    // connection serves one thread at a time (it may be opened on a worker and handed over), so it goes
    // without a lock around every call, which reading a page's thousands of fields would take each time.
    if (sqlite3_open_v2(file.c_str(), &handle->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        why = sqlite3_errmsg(handle->db);
        return false;
    }
    sqlite3_busy_timeout(handle->db, static_cast<int>(m_busyTimeout.count()));
    sqlite3_extended_result_codes(handle->db, 1);
    if (!key.empty() && sqlite3_key(handle->db, key.data(), static_cast<int>(key.size())) != SQLITE_OK) {
        why = sqlite3_errmsg(handle->db);
        return false;
    }
    // A wrong or missing key, a damaged file or a lock held past the timeout all fail here.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle->db, "SELECT count(*) FROM sqlite_master", -1, &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        why = sqlite3_errmsg(handle->db);
        return false;
    }
    const Statement probe(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        why = sqlite3_errmsg(handle->db);
        return false;
    }
    m_handle = std::move(handle);
    return true;
}

bool Connection::open(const std::filesystem::path& file, std::string_view password) {
    close();
    const auto refused = [&file](std::string_view why) {
        logFailure(FailureArea::Database,
                   "cannot open the database " + file.string() + ": " + std::string(why));
        return false;
    };
    if (file.empty()) return refused("no file named");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return refused("no such file");
    // A file of no bytes would open as a new, empty database; the product never creates one.
    if (std::filesystem::file_size(file, error) == 0 || error) return refused("the file is empty");

    if (const std::unique_ptr<DerivedDatabaseKey> key = takePrefetchedDatabaseKey(file, password))
        if (openWithKey(file, *key)) return true;
    // The key is the password's bytes as given (GBK); the shipped password is plain ASCII.
    std::string why;
    if (!openKeyed(file, password, why)) return refused(why);
    return true;
}

bool Connection::openWithKey(const std::filesystem::path& file, const DerivedDatabaseKey& key) {
    close();
    // Another file put in its place since the key was derived: its key would be another.
    std::array<unsigned char, kDatabaseSaltBytes> salt{};
    if (!readDatabaseSalt(file, salt) || salt != key.salt) return false;
    // SQLCipher takes a key of its own length written as x'<hex>' as the key itself, without deriving.
    constexpr char kHex[] = "0123456789abcdef";
    std::string literal;
    literal.reserve(2 * key.key.size() + 3);
    literal += "x'";
    for (const unsigned char byte : key.key) {
        literal += kHex[byte >> 4];
        literal += kHex[byte & 0x0f];
    }
    literal += '\'';
    std::string why;
    const bool opened = openKeyed(file, literal, why);
    OPENSSL_cleanse(literal.data(), literal.size());
    return opened;
}

void Connection::close() {
    m_handle.reset();
}

bool Connection::isOpen() const {
    return m_handle != nullptr;
}

sqlite3* Connection::handle() const {
    return m_handle ? m_handle->db : nullptr;
}

bool Connection::execute(std::string_view statement, const SqlParams& params) {
    const Statement prepared = prepare(handle(), statement, params);
    if (!prepared) return false;
    for (;;) {
        const int rc = sqlite3_step(prepared.get());
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) {
            logStatementFailure(sqlite3_errmsg(handle()), gbkToUtf8(statement));
            return false;
        }
    }
}

bool openDatabase(Connection& connection, const std::filesystem::path& databaseFile,
                  std::string_view password) {
    return connection.open(databaseFile, password);
}

Text databasePassword() {
    return readIniValue(settingsFile(), utf8ToGbk("数据库"), utf8ToGbk("密码"));
}

bool RecordSet::open(std::string_view statement, const SqlParams& params) {
    close();
    const Statement prepared = prepare(m_connection ? m_connection->handle() : nullptr, statement, params);
    if (!prepared) return false;
    sqlite3_stmt* raw = prepared.get();
    const int columns = sqlite3_column_count(raw);
    std::vector<std::string> names;
    std::vector<int> kinds;
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(raw, i);
        // Compared without regard to case: lowered once here rather than on every read.
        names.push_back(lowerAscii(name != nullptr ? name : ""));
        kinds.push_back(static_cast<int>(kindOf(normalisedType(sqlite3_column_decltype(raw, i)))));
    }
    // Filled in place: unless its rows were taken, the block keeps its room from the last open, so rows
    // read again and again allocate little.
    std::size_t rows = 0;
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            logStatementFailure(sqlite3_errmsg(m_connection->handle()), gbkToUtf8(statement));
            close();
            return false;
        }
        m_rows.m_fields.resize(m_rows.m_fields.size() + static_cast<std::size_t>(columns));
        RecordRows::Field* row = m_rows.m_fields.data() + rows * static_cast<std::size_t>(columns);
        ++rows;
        for (int i = 0; i < columns; ++i) {
            RecordRows::Field& field = row[i];
            // Each column read takes the connection's lock: one read of the value, then its parts without
            // it. No other thread uses a connection while its statement steps.
            sqlite3_value* value = sqlite3_column_value(raw, i);
            field.storage = sqlite3_value_type(value);
            switch (field.storage) {
            case SQLITE_INTEGER:
                field.integer = sqlite3_value_int64(value);
                break;
            case SQLITE_FLOAT:
                field.real = sqlite3_value_double(value);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* data = field.storage == SQLITE_TEXT
                                       ? static_cast<const void*>(sqlite3_value_text(value))
                                       : sqlite3_value_blob(value);
                const int size = sqlite3_value_bytes(value);
                if (data != nullptr && size > 0)
                    field.text.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
                break;
            }
            default:
                field.storage = SQLITE_NULL;
                break;
            }
        }
    }
    m_columnNames = std::move(names);
    m_rows.m_columnKinds = std::move(kinds);
    m_rows.m_rowCount = rows;
    m_current = 0;
    m_open = true;
    return true;
}

void RecordSet::close() {
    m_open = false;
    m_columnNames.clear();
    m_columnLookups.clear();
    m_rows.m_columnKinds.clear();
    m_rows.m_fields.clear();
    m_rows.m_rowCount = 0;
    m_current = 0;
}

int RecordSet::recordCount() const {
    if (!m_open) return -1;
    return static_cast<int>(std::min<std::size_t>(m_rows.m_rowCount, std::numeric_limits<int>::max()));
}

bool RecordSet::atEnd() const {
    return !m_open || m_current >= m_rows.m_rowCount;
}

void RecordSet::moveFirst() {
    m_current = 0;
}

void RecordSet::moveNext() {
    if (m_open && m_current < m_rows.m_rowCount) ++m_current;
}

int RecordSet::columnIndex(std::string_view column) const {
    return atEnd() ? -1 : fieldPosition(column);
}

// By the declared type of the column and the class of the stored value:
//   NULL or empty                        ""
//   integer types                        decimal digits (the full 64-bit value)
//   SINGLE, FLOAT                        "%.4f"
//   DOUBLE, REAL, DECIMAL, NUMERIC       "%.8f" (345 -> "345.00000000")
//   BLOB, BINARY, LONGBINARY             "[BLOB]"
//   TEXT, VARCHAR, CHAR, MEMO, ...       the text converted to GBK
//   no declared type (an expression)     by the stored class: integer, "%.8f", text or "[BLOB]"
//   any other declared type              "UN_KNOW" (no column of the region or question table has one)
// A text in a number column that does not read as one is given as it stands.
Text RecordSet::readFieldText(std::string_view column) const {
    return readFieldTextAt(columnIndex(column));
}

// Field names are compared without regard to ASCII case, as the product's record sets do.
int RecordSet::fieldPosition(std::string_view column) const {
    if (!m_open) return -1;
    // Every row is read by the same few names: each is converted and looked up once per open.
    for (const auto& [name, index] : m_columnLookups) {
        if (name == column) return index;
    }
    const std::string wanted = lowerAscii(gbkToUtf8(column));
    int found = -1;
    for (std::size_t i = 0; i < m_columnNames.size(); ++i) {
        if (m_columnNames[i] == wanted) {
            found = static_cast<int>(i);
            break;
        }
    }
    m_columnLookups.emplace_back(Text(column), found);
    return found;
}

RecordRows RecordSet::takeRows() {
    RecordRows rows = m_open ? std::move(m_rows) : RecordRows();
    close();
    return rows;
}

Text RecordSet::readFieldTextAt(int position) const {
    return m_open ? m_rows.fieldText(m_current, position) : Text();
}

const RecordRows::Field* RecordRows::field(std::size_t row, int position) const {
    const std::size_t columns = m_columnKinds.size();
    if (position < 0 || static_cast<std::size_t>(position) >= columns || row >= m_rowCount) return nullptr;
    return &m_fields[row * columns + static_cast<std::size_t>(position)];
}

Text RecordRows::fieldText(std::size_t row, int position) const {
    const Field* found = field(row, position);
    if (found == nullptr) return {};
    const Field& field = *found;
    if (field.storage == SQLITE_NULL) return {};
    if ((field.storage == SQLITE_TEXT || field.storage == SQLITE_BLOB) && field.text.empty()) return {};
    auto kind = static_cast<ColumnKind>(m_columnKinds[static_cast<std::size_t>(position)]);

    if (field.storage == SQLITE_BLOB && kind != ColumnKind::Other) return "[BLOB]";
    if (kind == ColumnKind::Expression) {
        if (field.storage == SQLITE_INTEGER)
            kind = ColumnKind::Integer;
        else if (field.storage == SQLITE_FLOAT)
            kind = ColumnKind::Double;
        else
            kind = ColumnKind::String;
    }

    std::optional<double> number;
    if (field.storage == SQLITE_INTEGER)
        number = static_cast<double>(field.integer);
    else if (field.storage == SQLITE_FLOAT)
        number = field.real;

    switch (kind) {
    case ColumnKind::Integer:
        if (field.storage == SQLITE_INTEGER) return intToText(field.integer);
        if (field.storage == SQLITE_FLOAT) {
            if (std::trunc(field.real) == field.real && std::fabs(field.real) < 9.2e18)
                return intToText(static_cast<long long>(field.real));
            return fixedText(field.real, 8);
        }
        return utf8ToGbk(field.text);
    case ColumnKind::Single:
    case ColumnKind::Double: {
        if (!number) number = parseNumber(field.text);
        if (!number) return utf8ToGbk(field.text);
        if (kind == ColumnKind::Single) return fixedText(static_cast<double>(static_cast<float>(*number)), 4);
        return fixedText(*number, 8);
    }
    case ColumnKind::Binary:
        return "[BLOB]";
    case ColumnKind::String:
        if (field.storage == SQLITE_INTEGER) return intToText(field.integer);
        if (field.storage == SQLITE_FLOAT) return realToText(field.real);
        return utf8ToGbk(field.text);
    case ColumnKind::Expression:
    case ColumnKind::Other:
        break;
    }
    return "UN_KNOW";
}

// Integer column types only (and expression columns that hold an integer, as count(*) does). A value that
// is not a whole number within the int range is refused rather than cut.
bool RecordSet::readFieldInteger(std::string_view column, int& value) const {
    const int index = columnIndex(column);
    const RecordRows::Field* found = m_open ? m_rows.field(m_current, index) : nullptr;
    if (found == nullptr) return false;
    const RecordRows::Field& field = *found;
    const auto kind = static_cast<ColumnKind>(m_rows.m_columnKinds[static_cast<std::size_t>(index)]);
    if (kind == ColumnKind::Expression) {
        if (field.storage != SQLITE_INTEGER) return false;
    } else if (kind != ColumnKind::Integer) {
        return false;
    }
    switch (field.storage) {
    case SQLITE_NULL:
        value = 0;
        return true;
    case SQLITE_INTEGER:
        if (!fitsInt(field.integer)) return false;
        value = static_cast<int>(field.integer);
        return true;
    case SQLITE_FLOAT:
        if (std::trunc(field.real) != field.real || field.real < std::numeric_limits<int>::min() ||
            field.real > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(field.real);
        return true;
    case SQLITE_TEXT:
        if (field.text.empty()) {
            value = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace zorvel
