#pragma once
// Table 选择题表, the unit choice questions that come with the database; the player only reads it.
// A question is held as a ChoiceQuestion row of six GBK texts (NULL reads as the empty text).

#include "common/database.h"
#include "common/text.h"
#include "player/player_globals.h" // TextRow, TextTable

#include <cstddef>
#include <string_view>

namespace zorvel {

// The six texts of a ChoiceQuestion row, in this order (0-based indices into a TextRow).
enum ChoiceQuestionField : std::size_t {
    kQuestionId = 0,
    kQuestionText = 1, // 题目; a full-width "（" marks where the pressed letter shows
    kOptionA = 2,      // 选项A, beginning with its letter
    kOptionB = 3,
    kOptionC = 4,     // empty for a question with two options
    kRightOption = 5, // 正确选项: the right letter
    kChoiceQuestionFieldCount = 6,
};

namespace choice_table {
// UTF-8. The unit travels as a bound text parameter.
inline constexpr const char* kSelectUnitStatement = "select * from 选择题表 where 单元=? order by ID asc";
inline constexpr const char* kColumns[kChoiceQuestionFieldCount] = {"ID",    "题目",  "选项A",
                                                                    "选项B", "选项C", "正确选项"};
} // namespace choice_table

// The questions of a unit in ascending ID order, read through records (which is closed afterwards).
// A query that fails, for instance on a database that did not open, gives no rows.
TextTable readChoiceQuestions(RecordSet& records, std::string_view unit);

} // namespace zorvel
