/*
 * Builds and runs the statements of the page-region table for both programs. Statement texts and
 * column names are UTF-8 in the header and are converted to GBK once, then kept for later calls.
 * Page and ID texts are parsed into whole numbers before being bound as parameters. A text that
 * does not parse stops the call before any statement runs: the failure log gets the statement it
 * was meant for, and the call gives false. Rows come back column by column into a RegionRow.
 */
#include "common/region_table.h"

#include "common/failure_log.h"

#include <map>
#include <mutex>
#include <string>

namespace zorvel {

namespace rt = region_table;

// For {"a", "b"} the loop gives names "a, b" and marks "?, ?". The separator is added only once
// names is non-empty, so an empty list gives "() values ()".
std::string rt::insertStatement(std::initializer_list<const char*> columns) {
    std::string names;
    std::string marks;
    for (const char* column : columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += column;
        marks += "?";
    }
    return std::string("insert into ") + rt::kTable + " (" + names + ") values (" + marks + ")";
}

// Keyed by the UTF-8 text, not the pointer, so equal texts share one entry; entries are never
// removed. std::less<> lets find take a string_view without building a std::string.
const Text& regionTableText(const char* utf8) {
    static std::mutex mutex;
    static std::map<std::string, Text, std::less<>> converted;
    const std::lock_guard lock(mutex);
    auto it = converted.find(std::string_view(utf8));
    if (it == converted.end()) it = converted.emplace(utf8, utf8ToGbk(utf8)).first;
    return it->second; // map nodes never move, so the reference stays valid
}

// Only leading spaces and tabs are skipped. Trailing blanks, a point ("345.00") or a lone sign
// give false, and value is then left untouched.
bool parseWholeNumber(std::string_view text, long long& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long long result = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        // Stopping at 9e18, below the long long maximum, means result * 10 + digit never overflows
        // and negation is always exact. Longer numbers are refused.
        if (result > (9'000'000'000'000'000'000LL - (c - '0')) / 10) return false;
        result = result * 10 + (c - '0');
    }
    value = negative ? -result : result;
    return true;
}

namespace {

// A page or ID that is not a whole number would stand in the statement in place of one, and the database
// would refuse it: the failure log gets the line of a refused statement. statement: UTF-8.
bool refusedNumber(std::string_view what, std::string_view textGbk, const char* statement) {
    logFailure(FailureArea::Database, "statement failed: the " + std::string(what) + " \"" +
                                          gbkToUtf8(textGbk) + "\" is not a whole number: " + statement);
    return false;
}

const char* selectPageStatement(RegionOrder order) {
    return order == RegionOrder::ById ? rt::kSelectPageByIdStatement : rt::kSelectPageStatement;
}

} // namespace

bool openPageRegions(RecordSet& records, long long page, RegionOrder order) {
    return records.open(regionTableText(selectPageStatement(order)), {page});
}

// The set is closed before the refusal, keeping the header's rule that a refused page leaves it
// closed.
bool openPageRegions(RecordSet& records, std::string_view pageText, RegionOrder order) {
    long long page = 0;
    if (!parseWholeNumber(pageText, page)) {
        records.close();
        return refusedNumber("page", pageText, selectPageStatement(order));
    }
    return openPageRegions(records, page, order);
}

namespace {

// The column names in the GBK form the database layer takes, converted once: rows are read on every page
// the player shows.
struct GbkColumns {
    Text id = utf8ToGbk(rt::kId);
    Text unit = utf8ToGbk(rt::kUnit);
    Text page = utf8ToGbk(rt::kPage);
    Text serial = utf8ToGbk(rt::kSerial);
    Text english = utf8ToGbk(rt::kEnglish);
    Text chinese = utf8ToGbk(rt::kChinese);
    Text mp3 = utf8ToGbk(rt::kMp3);
    Text x1 = utf8ToGbk(rt::kX1);
    Text y1 = utf8ToGbk(rt::kY1);
    Text x2 = utf8ToGbk(rt::kX2);
    Text y2 = utf8ToGbk(rt::kY2);
    Text startTime = utf8ToGbk(rt::kStartTime);
    Text endTime = utf8ToGbk(rt::kEndTime);
};

} // namespace

// The static GbkColumns is built on the first call; the language makes that initialisation
// thread-safe. ID, 单元, X1 and Y1 are read twice, as integers and as text; a failed integer read
// gives 0 whatever the text holds.
RegionRow readRegionRow(const RecordSet& records) {
    static const GbkColumns c;
    // A column that does not read as an integer reads as 0.
    auto integer = [&](const Text& column) {
        int value = 0;
        return records.readFieldInteger(column, value) ? value : 0;
    };
    RegionRow row;
    row.ID = integer(c.id);
    row.unit = integer(c.unit);
    row.X1 = integer(c.x1);
    row.Y1 = integer(c.y1);
    row.idText = records.readFieldText(c.id);
    row.unitText = records.readFieldText(c.unit);
    row.page = records.readFieldText(c.page);
    row.serial = records.readFieldText(c.serial);
    row.english = records.readFieldText(c.english);
    row.chinese = records.readFieldText(c.chinese);
    row.mp3 = records.readFieldText(c.mp3);
    row.x1Text = records.readFieldText(c.x1);
    row.y1Text = records.readFieldText(c.y1);
    row.X2 = records.readFieldText(c.x2);
    row.Y2 = records.readFieldText(c.y2);
    row.startTime = records.readFieldText(c.startTime);
    row.endTime = records.readFieldText(c.endTime);
    return row;
}

namespace {

// The order of params must match the marks of both the insert and update statements: page,
// English, Chinese, X1, Y1, X2, Y2. The corners are widened to long long.
bool editParams(const RegionEdit& edit, const char* statement, SqlParams& params) {
    long long page = 0;
    if (!parseWholeNumber(edit.page, page)) return refusedNumber("page", edit.page, statement);
    params = {page,
              edit.english,
              edit.chinese,
              static_cast<long long>(edit.rect.X1),
              static_cast<long long>(edit.rect.Y1),
              static_cast<long long>(edit.rect.X2),
              static_cast<long long>(edit.rect.Y2)};
    return true;
}

} // namespace

// The && means the statement runs only when the page parsed.
bool insertRegion(Connection& connection, const RegionEdit& edit) {
    SqlParams params;
    return editParams(edit, rt::kInsertStatement, params) &&
           connection.execute(regionTableText(rt::kInsertStatement), params);
}

bool updateRegion(Connection& connection, long long id, const RegionEdit& edit) {
    SqlParams params;
    if (!editParams(edit, rt::kUpdateStatement, params)) return false;
    // The ID goes last because it fills the eighth mark, the one in the where clause.
    params.emplace_back(id);
    return connection.execute(regionTableText(rt::kUpdateStatement), params);
}

// For example, " 17" deletes row 17, while "17.0" is logged and gives false.
bool deleteRegion(Connection& connection, std::string_view idText) {
    long long id = 0;
    if (!parseWholeNumber(idText, id)) return refusedNumber("ID", idText, rt::kDeleteStatement);
    return connection.execute(regionTableText(rt::kDeleteStatement), {id});
}

} // namespace zorvel
