#include "platform/list_controls.h"

#include "platform/qt_text.h"

#include <QComboBox>
#include <QHeaderView>
#include <QList>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace zorvel {

namespace {

// One delegate for the whole list instead of a brush in every cell: with thousands of lines the brushes
// were most of the cost of filling the list. It gives the cells what those brushes gave.
class BlackOnWhiteLines : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QBrush(Qt::white);
        option->palette.setBrush(QPalette::Text, QBrush(Qt::black));
    }
};

} // namespace

Text currentItemText(const QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0) return {};
    return fromQString(combo->currentText());
}

bool selectItemBeginningWith(QComboBox* combo, const Text& text) {
    if (!combo || text.empty()) return false;
    const QString prefix = toQString(text);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void setListColumns(QTreeWidget* list, std::span<const ListColumn> columns) {
    if (!list) return;
    QStringList titles;
    for (const ListColumn& column : columns)
        titles.append(QString::fromUtf8(column.title));
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(titles);
    QHeaderView* header = list->header();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (std::size_t i = 0; i < columns.size(); ++i)
        header->resizeSection(static_cast<int>(i), columns[i].width);
}

int listLineCount(const QTreeWidget* list) {
    return list ? list->topLevelItemCount() : 0;
}

int appendListLine(QTreeWidget* list) {
    if (!list) return -1;
    list->addTopLevelItem(new QTreeWidgetItem());
    return list->topLevelItemCount() - 1;
}

void appendListLines(QTreeWidget* list, std::span<const Text> texts) {
    if (!list || list->columnCount() <= 0) return;
    const std::size_t columns = static_cast<std::size_t>(list->columnCount());
    // Filled before the list holds them, so that no cell raises a change of its own; the list takes them
    // in one insertion.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(texts.size() / columns));
    for (std::size_t first = 0; first + columns <= texts.size(); first += columns) {
        auto* item = new QTreeWidgetItem();
        for (std::size_t column = 0; column < columns; ++column) {
            const Text& text = texts[first + column];
            if (!text.empty()) item->setText(static_cast<int>(column), toQString(text));
        }
        items.append(item);
    }
    list->addTopLevelItems(items);
}

void paintListLinesBlackOnWhite(QTreeWidget* list) {
    if (list) list->setItemDelegate(new BlackOnWhiteLines(list));
}

void setListText(QTreeWidget* list, int line, int column, const Text& text) {
    if (!list || column < 0 || column >= list->columnCount()) return;
    if (QTreeWidgetItem* item = list->topLevelItem(line)) item->setText(column, toQString(text));
}

Text listText(const QTreeWidget* list, int line, int column) {
    if (!list || column < 0 || column >= list->columnCount()) return {};
    const QTreeWidgetItem* item = list->topLevelItem(line);
    return item ? fromQString(item->text(column)) : Text();
}

int selectedListLine(const QTreeWidget* list) {
    if (!list) return -1;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

void removeListLine(QTreeWidget* list, int line) {
    if (!list || line < 0 || line >= list->topLevelItemCount()) return;
    const QSignalBlocker blocker(list);
    delete list->takeTopLevelItem(line);
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

void clearList(QTreeWidget* list) {
    if (!list) return;
    const QSignalBlocker blocker(list);
    list->clear();
}

} // namespace zorvel
