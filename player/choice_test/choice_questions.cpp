/*
 * Reads one unit's choice questions from the open database into a table of GBK text rows.
 */
#include "player/choice_test/choice_questions.h"

#include <array>

namespace zorvel {

TextTable readChoiceQuestions(RecordSet& records, std::string_view unit) {
    // The statement and the column names are converted to GBK once, on the first call.
    static const Text statement = utf8ToGbk(choice_table::kSelectUnitStatement);
    static const std::array<Text, kChoiceQuestionFieldCount> columns = [] {
        std::array<Text, kChoiceQuestionFieldCount> gbkColumns;
        for (std::size_t i = 0; i < kChoiceQuestionFieldCount; ++i)
            gbkColumns[i] = utf8ToGbk(choice_table::kColumns[i]);
        return gbkColumns;
    }();
    TextTable rows;
    if (records.open(statement, {Text(unit)})) {
        for (records.moveFirst(); !records.atEnd(); records.moveNext()) {
            TextRow row;
            row.reserve(kChoiceQuestionFieldCount);
            // Columns are read in ChoiceQuestionField order, so each field's index in the row
            // matches the enum.
            for (const Text& column : columns)
                row.push_back(records.readFieldText(column));
            rows.push_back(std::move(row));
        }
    }
    // Closed even after a failed open, which leaves the rows empty.
    records.close();
    return rows;
}

} // namespace zorvel
