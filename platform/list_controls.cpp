#include "platform/list_controls.h"

#include "platform/qt_text.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidget>

namespace zorvel {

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
    auto* item = new QTreeWidgetItem(list);
    for (int column = 0; column < list->columnCount(); ++column) {
        item->setBackground(column, Qt::white);
        item->setForeground(column, Qt::black);
    }
    return list->indexOfTopLevelItem(item);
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
