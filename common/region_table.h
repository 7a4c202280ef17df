#pragma once
// Table 点读_听英点英_表, the page regions that the authoring tool writes and the player reads: its
// names, its statements and its row reader, in one place for both programs. Every value from outside
// travels as a bound parameter, never inside the statement text.

#include "common/database.h"
#include "common/records.h"
#include "common/text.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace zorvel {

namespace region_table {
// UTF-8, as the table is written. The database layer takes GBK: see regionTableText.
inline constexpr const char* kTable = "点读_听英点英_表";
inline constexpr const char* kId = "ID";
inline constexpr const char* kUnit = "单元";
inline constexpr const char* kPage = "课文页码";
inline constexpr const char* kSerial = "序号";
inline constexpr const char* kEnglish = "英文";
inline constexpr const char* kChinese = "中文";
inline constexpr const char* kMp3 = "mp3";
inline constexpr const char* kX1 = "X1";
inline constexpr const char* kY1 = "Y1";
inline constexpr const char* kX2 = "X2";
inline constexpr const char* kY2 = "Y2";
inline constexpr const char* kStartTime = "开始时间";
inline constexpr const char* kEndTime = "结束时间";

// The table's definition, for new databases (the demo content and test fixtures). X1 and Y1 are of an
// integer type because the integer read accepts nothing else; X2 and Y2 are numbers. 课文页码 holds whole
// pages: an integer column reads back as "12", the text that selects the page in the tool's page list.
inline constexpr const char* kCreateStatement =
    "CREATE TABLE 点读_听英点英_表 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 单元 INTEGER, 课文页码 INTEGER, "
    "序号 VARCHAR(50), 英文 VARCHAR(255), 中文 VARCHAR(255), mp3 VARCHAR(255), X1 INTEGER, Y1 INTEGER, "
    "X2 DOUBLE, Y2 DOUBLE, 开始时间 VARCHAR(50), 结束时间 VARCHAR(50))";

// The rows of one page (parameter: the page number). The player's list is in ID order; the tool's
// carries no order clause and lists the rows as the database returns them.
inline constexpr const char* kSelectPageByIdStatement =
    "select * from 点读_听英点英_表 where 课文页码=? order by ID asc";
inline constexpr const char* kSelectPageStatement = "select * from 点读_听英点英_表 where 课文页码=?";
// Parameters: page, English, Chinese, X1, Y1, X2, Y2 (and the ID for the update).
inline constexpr const char* kInsertStatement =
    "insert into 点读_听英点英_表(课文页码,英文,中文,X1,Y1,X2,Y2)values(?,?,?,?,?,?,?)";
inline constexpr const char* kUpdateStatement =
    "update 点读_听英点英_表 set 课文页码=?,英文=?,中文=?,X1=?,Y1=?,X2=?,Y2=? where id=?";
inline constexpr const char* kDeleteStatement = "delete from 点读_听英点英_表 where id=?";
// Every row of a page (parameter: the page number); for writers that lay out a page afresh, such as the
// demo content and test fixtures.
inline constexpr const char* kDeletePageStatement = "delete from 点读_听英点英_表 where 课文页码=?";

// "insert into 点读_听英点英_表 (a, b) values (?, ?)" for the given columns, names of this namespace,
// for writers of whole rows (the demo content, fixtures); UTF-8.
std::string insertStatement(std::initializer_list<const char*> columns);
} // namespace region_table

// A name or statement of the table in the GBK form the database layer takes; converted once.
const Text& regionTableText(const char* utf8);

enum class RegionOrder { ById = 1, AsStored = 2 };

// Opens records on the rows of a page. A page text that is not a whole decimal number (an empty one among
// them) leaves the record set closed and gives false, as a statement with that text in place of the
// number would be rejected.
[[nodiscard]] bool openPageRegions(RecordSet& records, long long page, RegionOrder order);
[[nodiscard]] bool openPageRegions(RecordSet& records, std::string_view pageText, RegionOrder order);

// The current row of a record set opened on the table.
RegionRow readRegionRow(const RecordSet& records);

// What the authoring tool stores: the page as selected (decimal text), the texts as they will be stored
// (GBK) and the corners in client pixels of the page picture box.
struct RegionEdit {
    Text page;
    Text english;
    Text chinese;
    RegionRect rect;
};

// Each gives false, storing nothing, when the page (or the ID text) is not a whole decimal number, an
// empty one among them, or the database refuses the statement.
[[nodiscard]] bool insertRegion(Connection& connection, const RegionEdit& edit);
[[nodiscard]] bool updateRegion(Connection& connection, long long id, const RegionEdit& edit);
[[nodiscard]] bool deleteRegion(Connection& connection, std::string_view idText);

// A text of optional blanks, an optional sign and decimal digits only, as a number; false otherwise.
bool parseWholeNumber(std::string_view text, long long& value);

} // namespace zorvel
