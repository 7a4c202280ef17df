// List views, drop-down selection by a text's beginning, scroll bars, read-only text boxes, style sheets,
// the form timer's period rule and the move of a control with the mouse.

#include "test_gui_support.h"

#include "platform/form.h"
#include "platform/form_timer.h"
#include "platform/list_controls.h"
#include "platform/mouse_move.h"
#include "platform/qt_text.h"
#include "platform/waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zorvel;

namespace {

// Names shared by the table and the tests. kMarker is placed inside kPanel, so its rectangle in
// the mouse tests is relative to the panel.
constexpr ControlName kList{"超级列表框1"};
constexpr ControlName kBar{"横向滚动条1"};
constexpr ControlName kColumnBar{"纵向滚动条1"};
constexpr ControlName kNote{"编辑框1"};
constexpr ControlName kCombo{"组合框_页码"};
constexpr ControlName kCheck{"选择框_跟随"};
constexpr ControlName kPanel{"外形框1"};
constexpr ControlName kMarker{"标签_左上"};

const ControlSpec kTable[] = {
    {ControlKind::ListView, kList, kClientArea, 10, 10, 300, 100, "", true, {.background = 0x8080FF}},
    {ControlKind::HorizontalScrollBar,
     kBar,
     kClientArea,
     10,
     120,
     200,
     18,
     "",
     true,
     {.minimum = 1, .maximum = 100, .value = 1}},
    {ControlKind::VerticalScrollBar,
     kColumnBar,
     kClientArea,
     220,
     120,
     16,
     200,
     "",
     true,
     {.minimum = 1, .maximum = 100, .value = 1}},
    {ControlKind::TextBox,
     kNote,
     kClientArea,
     10,
     330,
     200,
     60,
     "说明：\r\n第二行",
     true,
     {.style = "QPlainTextEdit { font-weight: bold; }"}},
    {ControlKind::DropDownList, kCombo, kClientArea, 10, 400, 80, 24, "", true, {}},
    {ControlKind::CheckBox, kCheck, kClientArea, 100, 400, 80, 24, "跟随", true, {.value = 1}},
    {ControlKind::ShapeBox, kPanel, kClientArea, 300, 300, 200, 150, "", true, {}},
    {ControlKind::Label, kMarker, kPanel, 20, 30, 37, 33, "左上", true, {}},
};

class FormControls : public ::testing::Test {
  protected:
    void SetUp() override {
        m_window.resize(600, 500);
        m_form = buildForm(&m_window, kTable);
        m_window.show();
    }
    // Members are initialised in declaration order, so the application exists before m_window, the
    // first widget, is constructed.
    QApplication& m_app = zorvel::testing::guiApplication();
    QWidget m_window;
    Form m_form;
};

TEST_F(FormControls, newKinds_areBuiltWithTheirSettings) {
    auto* list = m_form.get<QTreeWidget>(kList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(128, 128, 255));
    auto* bar = m_form.get<QScrollBar>(kBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(m_form.get<QScrollBar>(kColumnBar)->orientation(), Qt::Vertical);
    // The page step is checked as 10 for a bar whose range is 1 to 100.
    EXPECT_EQ(bar->pageStep(), 10);
    EXPECT_EQ(bar->value(), 1);
    auto* note = m_form.get<QPlainTextEdit>(kNote);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isReadOnly());
    // The shown text has a plain line break where the caption has "\r\n", yet caption() gives back
    // the GBK text with "\r\n" as it was set.
    EXPECT_EQ(note->toPlainText(), qtUtf8("说明：\n第二行"));
    EXPECT_EQ(caption(note), gbk("说明：\r\n第二行"));
    EXPECT_TRUE(note->styleSheet().contains(QStringLiteral("bold")));
    setCaption(note, gbk("新"));
    EXPECT_EQ(note->toPlainText(), qtUtf8("新"));
    EXPECT_TRUE(m_form.get<QCheckBox>(kCheck)->isChecked());
}

TEST_F(FormControls, listView_linesColumnsAndQuietRemoval) {
    auto* list = m_form.get<QTreeWidget>(kList);
    const ListColumn columns[] = {{"ID", 40}, {"隐藏", 0}, {"英文", 120}};
    setListColumns(list, columns);
    // A column of width 0 stays in the header with size 0. It keeps its index, so text still goes
    // to column 2 for "英文".
    EXPECT_EQ(list->header()->sectionSize(1), 0);
    EXPECT_EQ(list->headerItem()->text(2), qtUtf8("英文"));
    for (const char* id : {"1", "2", "3"}) {
        const int line = appendListLine(list);
        setListText(list, line, 0, id);
        setListText(list, line, 2, gbk("它’s"));
    }
    EXPECT_EQ(listLineCount(list), 3);
    EXPECT_EQ(listText(list, 1, 2), gbk("它’s"));
    // A line or column out of range reads as an empty text rather than failing.
    EXPECT_EQ(listText(list, 7, 0), "");
    EXPECT_EQ(listText(list, 0, 9), "");
    EXPECT_EQ(selectedListLine(list), -1);

    QSignalSpy selections(list, &QTreeWidget::itemSelectionChanged);
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(selectedListLine(list), 1);
    EXPECT_EQ(selections.count(), 1);
    removeListLine(list, 1);
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(selectedListLine(list), -1);
    EXPECT_EQ(listText(list, 0, 0), "1");
    EXPECT_EQ(listText(list, 1, 0), "3");
    removeListLine(list, -1); // none selected: nothing removed
    EXPECT_EQ(listLineCount(list), 2);
    clearList(list);
    EXPECT_EQ(listLineCount(list), 0);
    EXPECT_EQ(selections.count(), 1);
}

// Lines appended at once read as lines appended one by one, and every line is black on white while the
// area below the last one keeps the list's background.
TEST_F(FormControls, listView_linesAppendedAtOnce_sameTextsAndLook) {
    auto* list = m_form.get<QTreeWidget>(kList);
    const ListColumn columns[] = {{"ID", 40}, {"隐藏", 0}, {"英文", 120}};
    setListColumns(list, columns);
    appendListLine(list);
    const std::vector<Text> texts{"7", "", gbk("它’s"), "8", "x", "", "9", "incomplete"};
    QSignalSpy insertions(list->model(), &QAbstractItemModel::rowsInserted);
    // The texts are taken three at a time, one for each column. The 8 texts make the lines (7, "",
    // 它’s) and (8, x, ""). The leftover "9" and "incomplete" are dropped. Together with the empty
    // line appended first, that gives 3 lines, inserted with a single rowsInserted.
    appendListLines(list, texts);
    EXPECT_EQ(insertions.count(), 1);
    ASSERT_EQ(listLineCount(list), 3); // the incomplete third line is left out
    EXPECT_EQ(listText(list, 0, 0), "");
    EXPECT_EQ(listText(list, 1, 0), "7");
    EXPECT_EQ(listText(list, 1, 1), "");
    EXPECT_EQ(listText(list, 1, 2), gbk("它’s"));
    EXPECT_EQ(listText(list, 2, 1), "x");
    // A null list and an empty set of texts are both accepted and change nothing.
    appendListLines(nullptr, texts);
    appendListLines(list, {});
    EXPECT_EQ(listLineCount(list), 3);

    QCoreApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const QRect line = list->visualItemRect(list->topLevelItem(1));
    ASSERT_TRUE(line.isValid());
    // Right of the text of the third column, and below the last line.
    EXPECT_EQ(QColor(image.pixel(line.right() - 2, line.center().y())), QColor(Qt::white));
    const QRect last = list->visualItemRect(list->topLevelItem(2));
    ASSERT_LT(last.bottom() + 4, image.height());
    EXPECT_EQ(QColor(image.pixel(5, last.bottom() + 4)), QColor(128, 128, 255));
    int darkest = 255;
    for (int x = line.left(); x < line.left() + 30; ++x)
        for (int y = line.top(); y <= line.bottom(); ++y)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_LT(darkest, 80); // the "7", antialiased
}

// Replacing the lines leaves the list as emptying and filling it afresh would: the same texts, the same
// picture and scroll position, nothing selected or current, and no selection event; whether there were
// fewer lines before, as many or more, and also after one of them had a text set on its own.
TEST_F(FormControls, listView_linesReplaced_sameAsFilledAfresh) {
    auto* list = m_form.get<QTreeWidget>(kList);
    const ListColumn columns[] = {{"ID", 40}, {"隐藏", 0}, {"英文", 120}};
    setListColumns(list, columns);
    const auto lines = [](int count, const char* tag) {
        // Each line has its number, "h" on odd lines and "" on even ones, and the tag with the
        // index before a GBK text. So lines(2, "a") gives 1, "", a0它’s, 2, h, a1它’s.
        std::vector<Text> texts;
        for (int i = 0; i < count; ++i) {
            texts.push_back(std::to_string(i + 1));
            texts.push_back(i % 2 ? "h" : "");
            texts.push_back(tag + std::to_string(i) + gbk("它’s"));
        }
        return texts;
    };
    // The scroll bar shows or hides after the lines are laid out, and the lines are laid out again in the
    // narrower or wider view: a few rounds of the posted events and zero timers.
    const auto settle = [] {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    };
    struct Case {
        int before;
        int after;
        bool textSetOnItsOwn;
    };
    // The cases cover growing from empty, equal counts, shrinking, growing, emptying, and equal
    // counts after one cell was set on its own.
    for (const Case c : {Case{0, 5, false}, Case{30, 30, false}, Case{30, 5, false}, Case{5, 30, false},
                         Case{30, 0, false}, Case{30, 30, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.before << " -> " << c.after << (c.textSetOnItsOwn ? ", set" : ""));
        // Scrolled to the last line, which is selected, and painted.
        const auto fillBefore = [&] {
            clearList(list);
            appendListLines(list, lines(c.before, "old "));
            if (c.textSetOnItsOwn) setListText(list, 2, 2, "set");
            if (c.before > 0) list->setCurrentItem(list->topLevelItem(c.before - 1));
            list->scrollToBottom();
            settle();
            // Grabbing forces a paint, so the state before the change includes painted items, as
            // it would on screen.
            static_cast<void>(list->viewport()->grab());
        };
        fillBefore();
        clearList(list);
        appendListLines(list, lines(c.after, "new "));
        settle();
        // The reference is taken by clearing and appending from the same starting state. The
        // scroll value and picture after replaceListLines must match it exactly.
        const int scrolledAfresh = list->verticalScrollBar()->value();
        const QImage afresh = list->viewport()->grab().toImage();

        fillBefore();
        QSignalSpy selections(list, &QTreeWidget::itemSelectionChanged);
        replaceListLines(list, lines(c.after, "new "));
        settle();
        EXPECT_EQ(selections.count(), 0);
        EXPECT_EQ(selectedListLine(list), -1);
        EXPECT_EQ(list->currentItem(), nullptr);
        ASSERT_EQ(listLineCount(list), c.after);
        const std::vector<Text> expected = lines(c.after, "new ");
        for (int line = 0; line < c.after; ++line)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(listText(list, line, column),
                          expected[static_cast<std::size_t>(line * 3 + column)]);
        EXPECT_EQ(list->verticalScrollBar()->value(), scrolledAfresh);
        EXPECT_TRUE(list->viewport()->grab().toImage() == afresh);
    }
    // A null list is accepted here too.
    replaceListLines(nullptr, lines(1, ""));
}

TEST_F(FormControls, dropDown_selectsTheFirstItemBeginningWithTheText_withoutRegardToCase_raisingNoPick) {
    auto* combo = m_form.get<QComboBox>(kCombo);
    // The items include "2" before "20", mixed case, and a non-ASCII capital, so the prefix match
    // is checked for order and for case beyond ASCII.
    for (const char* item : {"2", "20", "Apple", "apricot", "Ωmega"})
        combo->addItem(qtUtf8(item));
    combo->setCurrentIndex(-1);
    QSignalSpy picks(combo, &QComboBox::activated);
    EXPECT_EQ(currentItemText(combo), "");
    struct Case {
        const char* text;
        int index;
    };
    // "2" picks index 0, the first item beginning with it, not "20". "ωm" matches "Ωmega" without
    // regard to case. "", "x" and "200" match nothing shown as selected and leave index 4 from the
    // step before.
    for (const Case& c : {Case{"2", 0}, Case{"20", 1}, Case{"AP", 2}, Case{"apr", 3}, Case{"ωm", 4},
                          Case{"", 4}, Case{"x", 4}, Case{"200", 4}}) {
        SCOPED_TRACE(c.text);
        selectItemBeginningWith(combo, gbk(c.text));
        EXPECT_EQ(combo->currentIndex(), c.index);
    }
    EXPECT_EQ(currentItemText(combo), gbk("Ωmega"));
    // The selection is made by code, so activated, which stands for a pick by the user, is never
    // raised.
    EXPECT_EQ(picks.count(), 0);
}

TEST(FormTimerPeriod, writingThePeriodItAlreadyHas_doesNotRestartIt) {
    zorvel::testing::guiApplication();
    FormTimer timer(60);
    int ticks = 0;
    timer.setTickHandler([&] { ++ticks; });
    // Written again every 20 ms: a restart would put the tick off for ever.
    QTimer rewrite;
    // The rewrite every 20 ms is shorter than the 60 ms period, so reaching two ticks shows that
    // writing the same period does not restart it.
    QObject::connect(&rewrite, &QTimer::timeout, [&] { timer.setPeriod(60); });
    rewrite.start(20);
    EXPECT_TRUE(zorvel::testing::processEventsUntil([&] { return ticks >= 2; }));
    timer.setPeriod(0);
    EXPECT_FALSE(timer.isRunning());
    // Setting 0 a second time on a stopped timer keeps it stopped.
    timer.setPeriod(0);
    EXPECT_FALSE(timer.isRunning());
}

class MouseMove : public FormControls {
  protected:
    QWidget* marker() { return m_form.control(kMarker); }
    static void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        // The event's local position is derived from the global point for the target. sendEvent
        // delivers it at once, inside whatever loop is running.
        QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
};

TEST_F(MouseMove, followsThePointerKeepingTheGrabPoint_untilTheReleaseWhichItTakes) {
    const QPoint pressed = marker()->mapToGlobal(QPoint(5, 6));
    int releasesSeen = 0;
    bool ranInside = false;
    // moveWithMouse returns only once the move ends, so the events are sent from a zero timer that
    // fires inside it.
    QTimer::singleShot(0, [&] {
        ranInside = true;
        send(marker(), QEvent::MouseMove, pressed + QPoint(40, -10), Qt::NoButton, Qt::LeftButton);
        // The marker starts at (20, 30) in the panel and the grab point is kept, so moving the
        // pointer by (40, -10) puts it at (60, 20). The release at (50, 10) then gives (70, 40).
        EXPECT_EQ(controlRect(marker()).topLeft(), QPoint(60, 20));
        send(marker(), QEvent::MouseButtonRelease, pressed + QPoint(50, 10), Qt::LeftButton, Qt::NoButton);
    });
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonRelease) ++*count;
            return false;
        }
    } counter;
    counter.count = &releasesSeen;
    marker()->installEventFilter(&counter);
    moveWithMouse(marker(), pressed);
    EXPECT_TRUE(ranInside);
    EXPECT_EQ(controlRect(marker()).topLeft(), QPoint(70, 40));
    // The counter sees no release, which shows the move took the release rather than passing it on
    // to the control's other filters.
    EXPECT_EQ(releasesSeen, 0);
}

TEST_F(MouseMove, escapePutsTheControlBack_aMoveWithTheButtonUpEndsIt) {
    const QPoint pressed = marker()->mapToGlobal(QPoint(5, 5));
    QTimer::singleShot(0, [&] {
        send(marker(), QEvent::MouseMove, pressed + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(marker(), &escape);
    });
    moveWithMouse(marker(), pressed);
    // After Escape the marker is back at (20, 30), its place before the press, despite the move of
    // (30, 30).
    EXPECT_EQ(controlRect(marker()).topLeft(), QPoint(20, 30));

    QTimer::singleShot(
        0, [&] { send(marker(), QEvent::MouseMove, pressed + QPoint(9, 9), Qt::NoButton, Qt::NoButton); });
    moveWithMouse(marker(), pressed);
    EXPECT_EQ(controlRect(marker()).topLeft(), QPoint(20, 30));
}

} // namespace
