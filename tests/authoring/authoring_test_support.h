#pragma once
// Shared by the authoring tool's tests: AuthoringWindow started on a content copy (the run directory of the
// player's tests), mouse drags of the corner markers through the real move loop, counted timer ticks, and
// reads of the region table as it is stored.

#include "tests/player/player_test_support.h"

#include "authoring/app.h"
#include "authoring/markers/corner_markers.h"
#include "authoring/tool_globals.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_window.h"
#include "common/database.h"
#include "common/ini.h"
#include "common/region_table.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/form.h"
#include "platform/list_controls.h"
#include "platform/qt_text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zorvel::testing {

using namespace authoring_controls;

// One row of the region table as stored, every column through the text read (GBK).
struct StoredRow {
    Text id;
    Text page;
    Text english;
    Text chinese;
    Text x1;
    Text y1;
    Text x2;
    Text y2;
};

class AuthoringWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { application(); }
    void TearDown() override { destroyWindow(); }

    // A new AuthoringWindow over the run directory, its handlers connected, its created event run
    // (unpacking archive), shown.
    AuthoringWindow& startWindow(std::span<const unsigned char> archive = {}) {
        m_window = openAuthoringWindow(m_globals, archive);
        // Every tick is counted, so that a test can wait for ticks instead of for time.
        m_window->dragTimer().setTickHandler([this] {
            ++m_ticks;
            onDragTimerTick(*m_window);
        });
        return *m_window;
    }
    void destroyWindow() { delete m_window.data(); }
    // Lets a window that closed itself go (its deletion was posted).
    void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    AuthoringWindow& window() { return *m_window; }
    QWidget* control(ControlName name) { return m_window->control(name); }
    QRect place(ControlName name) { return controlRect(control(name)); }
    QComboBox* pages() { return m_window->get<QComboBox>(组合框_页码); }
    QTreeWidget* list() { return m_window->get<QTreeWidget>(超级列表框1); }
    Text warning() { return caption(control(标签5)); }

    void setRememberedPage(const char* value) {
        writeIniValue(m_run.iniFile(), gbk("DIY页码"), gbk("第几页"), value);
    }
    Text rememberedPage() const { return readIniValue(m_run.iniFile(), gbk("DIY页码"), gbk("第几页")); }

    // The user picks a page item: the item becomes current, then the item-selected event.
    void pickPage(const char* page) {
        const int index = pages()->findText(QString::fromUtf8(page));
        ASSERT_GE(index, 0) << page;
        pages()->setCurrentIndex(index);
        emit pages()->activated(index);
    }
    // The user selects a line of the list (the selection event follows).
    void selectLine(int line) {
        ASSERT_LT(line, list()->topLevelItemCount());
        list()->setCurrentItem(list()->topLevelItem(line));
    }
    void typeTexts(const char* english, const char* chinese) {
        setCaption(control(编辑框_英文), gbk(english));
        setCaption(control(编辑框_中文), gbk(chinese));
    }

    static void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    // Screen point of a client pixel of the page picture.
    QPoint pagePoint(const QPoint& client) {
        QWidget* page = control(图片框_底图);
        return page->mapToGlobal(page->contentsRect().topLeft() + client);
    }
    // Presses a marker with the left button, moves the pointer so that the marker's top-left lands on target
    // (client pixels of the page picture) and releases it there. during runs inside the move, once the
    // marker stands at target and before the release.
    void dragMarker(ControlName name, const QPoint& target, const std::function<void()>& during = {}) {
        QWidget* marker = control(name);
        const QPoint grab(12, 9);
        const QPoint pressed = marker->mapToGlobal(grab);
        const QPoint released = pagePoint(target) + grab;
        QTimer::singleShot(0, marker, [marker, released, during] {
            sendMouse(marker, QEvent::MouseMove, released, Qt::NoButton, Qt::LeftButton);
            if (during) during();
            sendMouse(marker, QEvent::MouseButtonRelease, released, Qt::LeftButton, Qt::NoButton);
        });
        sendMouse(marker, QEvent::MouseButtonPress, pressed, Qt::LeftButton, Qt::LeftButton);
    }
    // Keeps handling events until the drag timer has ticked count more times.
    bool waitTicks(int count) {
        const int until = m_ticks + count;
        return processEventsUntil([&] { return m_ticks >= until; });
    }

    // The table's rows of one page, in ID order.
    std::vector<StoredRow> storedRows(int page) {
        RecordSet records;
        records.bind(m_window->databaseConnection());
        std::vector<StoredRow> rows;
        if (!openPageRegions(records, page, RegionOrder::ById)) return rows;
        for (; !records.atEnd(); records.moveNext()) {
            const RegionRow row = readRegionRow(records);
            rows.push_back(
                {row.idText, row.page, row.english, row.chinese, row.x1Text, row.y1Text, row.X2, row.Y2});
        }
        return rows;
    }
    int tableRowCount() {
        RecordSet records;
        records.bind(m_window->databaseConnection());
        if (!records.open(gbk("select count(*) as n from 点读_听英点英_表"))) return -1;
        return textToInt(records.readFieldText("n"));
    }
    void clearPage(int page) {
        ASSERT_TRUE(m_window->databaseConnection().execute(
            gbk("delete from 点读_听英点英_表 where 课文页码=?"), {static_cast<long long>(page)}));
    }
    void insertRow(int page, const char* english, const char* chinese, RegionRect rect) {
        ASSERT_TRUE(insertRegion(m_window->databaseConnection(),
                                 RegionEdit{intToText(page), gbk(english), gbk(chinese), rect}));
    }

    TemporaryRunDirectory m_run;
    ScopedFakeMessages m_messages;
    ScopedFakeScreenSize m_screen{{1280, 1024}};
    ToolGlobals m_globals;
    QPointer<AuthoringWindow> m_window; // deleted before the globals it uses
    int m_ticks = 0;
};

} // namespace zorvel::testing
