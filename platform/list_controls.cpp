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

// The texts of appendListLines: texts.size() / columns lines, the last incomplete one left out.
class TextTable : public ListTexts {
  public:
    TextTable(std::vector<Text> texts, std::size_t columns) : m_texts(std::move(texts)), m_columns(columns) {}
    std::size_t lineCount() const override { return m_columns == 0 ? 0 : m_texts.size() / m_columns; }
    Text text(std::size_t line, std::size_t column) const override {
        if (column >= m_columns || line >= lineCount()) return {};
        return m_texts[line * m_columns + column];
    }

  private:
    std::vector<Text> m_texts;
    std::size_t m_columns;
};

// A line of texts shared with the other lines filled with it; Qt is handed a text only when it asks for
// one. A text set through setText afterwards takes the place of the shared one, and the line is no longer
// given new texts.
class SharedTextsLine : public QTreeWidgetItem {
  public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    SharedTextsLine(std::shared_ptr<const ListTexts> texts, std::size_t line)
        : QTreeWidgetItem(kType), m_texts(std::move(texts)), m_line(line) {}

    // The line of the texts of another filling; the list must be told that the line changed.
    bool takeTexts(std::shared_ptr<const ListTexts> texts, std::size_t line) {
        if (m_textSetOnItsOwn) return false;
        m_texts = std::move(texts);
        m_line = line;
        return true;
    }

    QVariant data(int column, int role) const override {
        QVariant set = QTreeWidgetItem::data(column, role);
        if (set.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || column < 0) return set;
        const Text text = m_texts->text(m_line, static_cast<std::size_t>(column));
        return text.empty() ? QVariant() : QVariant(toQString(text));
    }

    void setData(int column, int role, const QVariant& value) override {
        if (role == Qt::DisplayRole || role == Qt::EditRole) m_textSetOnItsOwn = true;
        QTreeWidgetItem::setData(column, role, value);
    }

  private:
    std::shared_ptr<const ListTexts> m_texts;
    std::size_t m_line;
    bool m_textSetOnItsOwn = false;
};

void appendLines(QTreeWidget* list, const std::shared_ptr<const ListTexts>& texts, std::size_t from) {
    const std::size_t count = texts->lineCount();
    if (from >= count) return;
    // The list takes them in one insertion.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(count - from));
    for (std::size_t line = from; line < count; ++line)
        items.append(new SharedTextsLine(texts, line));
    list->addTopLevelItems(items);
}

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
    appendLines(
        list,
        std::make_shared<const TextTable>(std::move(texts), static_cast<std::size_t>(list->columnCount())),
        0);
}

void replaceListLines(QTreeWidget* list, std::vector<Text> texts) {
    if (!list) return;
    replaceListLines(list, std::make_shared<const TextTable>(
                               std::move(texts), static_cast<std::size_t>(std::max(list->columnCount(), 0))));
}

void replaceListLines(QTreeWidget* list, std::shared_ptr<const ListTexts> texts) {
    if (!list) return;
    const int lines = list->topLevelItemCount();
    const int columns = list->columnCount();
    if (columns <= 0 || lines == 0 || !texts) {
        clearList(list);
        if (columns > 0 && texts) appendLines(list, texts, 0);
        return;
    }
    const int wanted = static_cast<int>(std::min<std::size_t>(texts->lineCount(), INT_MAX));
    const int kept = std::min(lines, wanted);
    for (int line = 0; line < kept; ++line) {
        QTreeWidgetItem* item = list->topLevelItem(line);
        if (item->type() != SharedTextsLine::kType || item->childCount() != 0 ||
            !static_cast<SharedTextsLine*>(item)->takeTexts(texts, static_cast<std::size_t>(line))) {
            // A line of another kind, or one with a text of its own: filled afresh, as rarely happens.
            clearList(list);
            appendLines(list, texts, 0);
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
    if (kept > 0) Q_EMIT model->dataChanged(model->index(0, 0), model->index(kept - 1, columns - 1));
    appendLines(list, texts, static_cast<std::size_t>(lines));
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
