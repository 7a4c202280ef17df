#include "platform/list_controls.h"

#include "platform/qt_text.h"

#include <QComboBox>
#include <QHeaderView>
#include <QList>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace zorvel {

namespace {

// One delegate for the whole list instead of a brush in every cell: with thousands of lines the brushes
// were most of the cost of filling the list. It gives the cells what those brushes gave.
class BlackOnWhiteLines : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A column of width 0 is hidden: its cells would be set up and clipped to nothing, five of the
    // region list's thirteen on every line.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (option.rect.width() > 0) QStyledItemDelegate::paint(painter, option, index);
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QBrush(Qt::white);
        option->palette.setBrush(QPalette::Text, QBrush(Qt::black));
    }
};

// A line of texts shared with the other lines appended with it. Qt is handed a text only when it asks for
// one: a view shows a few dozen of a list's thousands of lines. A text set through setText afterwards
// takes the place of the shared one, and the line is no longer given new texts.
class SharedTextsLine : public QTreeWidgetItem {
  public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    SharedTextsLine(std::shared_ptr<const std::vector<Text>> texts, std::size_t first, std::size_t columns)
        : QTreeWidgetItem(kType), m_texts(std::move(texts)), m_first(first), m_columns(columns) {}

    // The line of the shared texts of another filling; the list must be told that the line changed.
    bool takeTexts(std::shared_ptr<const std::vector<Text>> texts, std::size_t first, std::size_t columns) {
        if (m_textSetOnItsOwn) return false;
        m_texts = std::move(texts);
        m_first = first;
        m_columns = columns;
        return true;
    }

    QVariant data(int column, int role) const override {
        QVariant set = QTreeWidgetItem::data(column, role);
        if (set.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || column < 0 ||
            static_cast<std::size_t>(column) >= m_columns)
            return set;
        const Text& text = (*m_texts)[m_first + static_cast<std::size_t>(column)];
        return text.empty() ? QVariant() : QVariant(toQString(text));
    }

    void setData(int column, int role, const QVariant& value) override {
        if (role == Qt::DisplayRole || role == Qt::EditRole) m_textSetOnItsOwn = true;
        QTreeWidgetItem::setData(column, role, value);
    }

  private:
    std::shared_ptr<const std::vector<Text>> m_texts;
    std::size_t m_first;
    std::size_t m_columns;
    bool m_textSetOnItsOwn = false;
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

void appendListLines(QTreeWidget* list, std::vector<Text> texts) {
    if (!list || list->columnCount() <= 0) return;
    const std::size_t columns = static_cast<std::size_t>(list->columnCount());
    const auto shared = std::make_shared<const std::vector<Text>>(std::move(texts));
    // The list takes them in one insertion.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(shared->size() / columns));
    for (std::size_t first = 0; first + columns <= shared->size(); first += columns)
        items.append(new SharedTextsLine(shared, first, columns));
    list->addTopLevelItems(items);
}

void replaceListLines(QTreeWidget* list, std::vector<Text> texts) {
    if (!list) return;
    const int lines = list->topLevelItemCount();
    const auto reusable = [list](int line) {
        const QTreeWidgetItem* item = list->topLevelItem(line);
        return item->type() == SharedTextsLine::kType && item->childCount() == 0;
    };
    if (list->columnCount() <= 0 || lines == 0) {
        clearList(list);
        appendListLines(list, std::move(texts));
        return;
    }
    const std::size_t columns = static_cast<std::size_t>(list->columnCount());
    const auto shared = std::make_shared<const std::vector<Text>>(std::move(texts));
    const int wanted = static_cast<int>(std::min<std::size_t>(shared->size() / columns, INT_MAX));
    const int kept = std::min(lines, wanted);
    for (int line = 0; line < kept; ++line) {
        auto* item = reusable(line) ? static_cast<SharedTextsLine*>(list->topLevelItem(line)) : nullptr;
        if (!item || !item->takeTexts(shared, static_cast<std::size_t>(line) * columns, columns)) {
            // A line of another kind, or one with a text of its own: filled afresh, as rarely happens.
            clearList(list);
            appendListLines(list, std::vector<Text>(*shared));
            return;
        }
    }
    const QSignalBlocker blocker(list);
    // What emptying the list does: the selection and the current line are cleared, and the view starts
    // afresh, laying the lines out again before its next paint.
    list->selectionModel()->clear();
    list->reset();
    QAbstractItemModel* model = list->model();
    // In one removal, from the end.
    if (lines > wanted) model->removeRows(wanted, lines - wanted);
    // The lines keep their items: one change of them all tells of their new texts.
    if (kept > 0)
        Q_EMIT model->dataChanged(model->index(0, 0), model->index(kept - 1, static_cast<int>(columns) - 1));
    if (wanted > lines) {
        QList<QTreeWidgetItem*> added;
        added.reserve(wanted - lines);
        for (int line = lines; line < wanted; ++line)
            added.append(new SharedTextsLine(shared, static_cast<std::size_t>(line) * columns, columns));
        list->addTopLevelItems(added);
    }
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
