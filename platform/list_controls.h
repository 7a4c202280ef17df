#pragma once
// Drop-down lists and report-style list views of the forms. Texts are GBK; lines, columns and items
// count from 0. The lines of a list view are black on white whatever its background colour, which shows
// only below the last line.

#include "common/text.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class QComboBox;
class QTreeWidget;

namespace zorvel {

// The text of the current item; empty when no item is selected.
Text currentItemText(const QComboBox* combo);
// Selects the first item, in list order, whose text begins with text, letters compared without regard to
// case. When none does, or text is empty, the selection stays as it was. Raises no item-picked event
// (QComboBox::activated). False when nothing was selected.
bool selectItemBeginningWith(QComboBox* combo, const Text& text);

struct ListColumn {
    const char* title = ""; // UTF-8
    int width = 0;          // pixels; 0 hides the column
};
// Replaces the header of a list view; every column is left-aligned.
void setListColumns(QTreeWidget* list, std::span<const ListColumn> columns);

int listLineCount(const QTreeWidget* list);
// Appends an empty line and gives its number.
int appendListLine(QTreeWidget* list);
// Appends texts.size() / columns lines at once, as many appendListLine and setListText would: texts holds
// the texts of each line in turn, one per column, columns being the list's column count; an empty text
// leaves its cell empty. A last incomplete line is not appended.
void appendListLines(QTreeWidget* list, std::vector<Text> texts);
// The texts of a list's lines, asked for as the list shows them (on the window thread): a view shows a few
// dozen of a list's thousands of lines.
class ListTexts {
  public:
    virtual ~ListTexts() = default;
    virtual std::size_t lineCount() const = 0;
    // Empty for a cell left empty, and for a line or column beyond the texts.
    virtual Text text(std::size_t line, std::size_t column) const = 0;
};
// Replaces every line with the lines of texts, as clearList and then appendListLines would leave the list:
// no selection event, no line selected or current, and the scroll position kept where the new lines allow.
// The lines already there are kept and given their new texts, and only the difference in number is added
// or removed.
void replaceListLines(QTreeWidget* list, std::shared_ptr<const ListTexts> texts);
// The same with texts as appendListLines takes them.
void replaceListLines(QTreeWidget* list, std::vector<Text> texts);
// Paints the lines of list black on white; the form sets it on every list view it builds.
void paintListLinesBlackOnWhite(QTreeWidget* list);
void setListText(QTreeWidget* list, int line, int column, const Text& text);
// Empty for a line or column that does not exist.
Text listText(const QTreeWidget* list, int line, int column);
// The selected line, -1 when none is.
int selectedListLine(const QTreeWidget* list);
// Removes one line, raising no selection event; afterwards no line is selected and the others keep
// their order. A line that does not exist is ignored.
void removeListLine(QTreeWidget* list, int line);
// Removes every line, raising no selection event.
void clearList(QTreeWidget* list);

} // namespace zorvel
