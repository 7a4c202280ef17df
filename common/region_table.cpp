#include "common/region_table.h"

#include <map>
#include <mutex>
#include <string>

namespace zorvel {

namespace rt = region_table;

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

const Text& regionTableText(const char* utf8) {
    static std::mutex mutex;
    static std::map<std::string, Text, std::less<>> converted;
    const std::lock_guard lock(mutex);
    auto it = converted.find(std::string_view(utf8));
    if (it == converted.end()) it = converted.emplace(utf8, utf8ToGbk(utf8)).first;
    return it->second; // map nodes never move, so the reference stays valid
}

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
        if (result > (9'000'000'000'000'000'000LL - (c - '0')) / 10) return false;
        result = result * 10 + (c - '0');
    }
    value = negative ? -result : result;
    return true;
}

bool openPageRegions(RecordSet& records, long long page, RegionOrder order) {
    const char* statement =
        order == RegionOrder::ById ? rt::kSelectPageByIdStatement : rt::kSelectPageStatement;
    return records.open(regionTableText(statement), {page});
}

bool openPageRegions(RecordSet& records, std::string_view pageText, RegionOrder order) {
    long long page = 0;
    if (!parseWholeNumber(pageText, page)) {
        records.close();
        return false;
    }
    return openPageRegions(records, page, order);
}

RegionRow readRegionRow(const RecordSet& records) {
    auto text = [&](const char* column) { return records.readFieldText(regionTableText(column)); };
    auto integer = [&](const char* column) {
        int value = 0;
        records.readFieldInteger(regionTableText(column), value);
        return value;
    };
    RegionRow row;
    row.ID = integer(rt::kId);
    row.unit = integer(rt::kUnit);
    row.X1 = integer(rt::kX1);
    row.Y1 = integer(rt::kY1);
    row.idText = text(rt::kId);
    row.unitText = text(rt::kUnit);
    row.page = text(rt::kPage);
    row.serial = text(rt::kSerial);
    row.english = text(rt::kEnglish);
    row.chinese = text(rt::kChinese);
    row.mp3 = text(rt::kMp3);
    row.x1Text = text(rt::kX1);
    row.y1Text = text(rt::kY1);
    row.X2 = text(rt::kX2);
    row.Y2 = text(rt::kY2);
    row.startTime = text(rt::kStartTime);
    row.endTime = text(rt::kEndTime);
    return row;
}

namespace {

bool editParams(const RegionEdit& edit, SqlParams& params) {
    long long page = 0;
    if (!parseWholeNumber(edit.page, page)) return false;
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

bool insertRegion(Connection& connection, const RegionEdit& edit) {
    SqlParams params;
    return editParams(edit, params) && connection.execute(regionTableText(rt::kInsertStatement), params);
}

bool updateRegion(Connection& connection, long long id, const RegionEdit& edit) {
    SqlParams params;
    if (!editParams(edit, params)) return false;
    params.emplace_back(id);
    return connection.execute(regionTableText(rt::kUpdateStatement), params);
}

bool deleteRegion(Connection& connection, std::string_view idText) {
    long long id = 0;
    return parseWholeNumber(idText, id) && connection.execute(regionTableText(rt::kDeleteStatement), {id});
}

} // namespace zorvel
