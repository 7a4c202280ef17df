// Windows closed during a nested loop of the window thread: real waits with events, nested waits, the modal
// move and a message box. The window's closing steps run once, at its close; it is deleted only once the
// outermost nested loop has returned and the event loop runs; a window closed outside any nested loop goes
// as before. And the blocking sleep paints what has changed without handling anything else.

#include "test_gui_support.h"

#include "platform/message_box.h"
#include "platform/mouse_move.h"
#include "platform/waits.h"
#include "platform/window_lifetime.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zorvel;
using namespace zorvel::testing;

namespace {

// A top-level window as the programs make theirs: deleted when closed, its closing steps counted.
class GuardedWindow : public QWidget {
  public:
    explicit GuardedWindow(int* closings) : m_lifetime(this, [closings] { ++*closings; }) {
        setAttribute(Qt::WA_DeleteOnClose);
        resize(200, 120);
        m_marker = new QLabel(QStringLiteral("M"), this);
        m_marker->setGeometry(10, 10, 30, 20);
    }
    ~GuardedWindow() override { m_lifetime.runClosingSteps(); }
    QWidget* marker() const { return m_marker; }

  private:
    WindowLifetime m_lifetime;
    QWidget* m_marker = nullptr;
};

class WindowLifetimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guiApplication();
        m_window = new GuardedWindow(&m_closings);
        m_window->show();
    }
    void TearDown() override { delete m_window.data(); }

    // The event loop, back from every handler: what was given to deleteLater goes.
    static void eventLoopRuns() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void closeSoon() {
        QTimer::singleShot(0, m_window.data(), [this] { m_window->close(); });
    }

    int m_closings = 0;
    QPointer<GuardedWindow> m_window;
};

TEST_F(WindowLifetimeTest, closedDuringAWaitWithEvents_staysUntilTheWaitHasReturned_closingStepsOnce) {
    closeSoon();
    waitProcessingEvents(50);
    ASSERT_TRUE(m_window) << "deleted inside the wait";
    EXPECT_EQ(m_closings, 1) << "the closing steps run at the close";
    EXPECT_TRUE(windowClosing(*m_window));
    EXPECT_TRUE(windowClosing(*m_window->marker()));
    EXPECT_TRUE(m_window->isHidden());
    eventLoopRuns();
    EXPECT_FALSE(m_window);
    EXPECT_EQ(m_closings, 1);
}

TEST_F(WindowLifetimeTest, closedInANestedWait_staysUntilTheOutermostHasReturned) {
    bool aliveAfterInner = false;
    QTimer::singleShot(0, [&] {
        closeSoon();
        waitProcessingEvents(30);
        aliveAfterInner = !m_window.isNull();
    });
    waitProcessingEvents(100);
    EXPECT_TRUE(aliveAfterInner);
    ASSERT_TRUE(m_window);
    eventLoopRuns();
    EXPECT_FALSE(m_window);
    EXPECT_EQ(m_closings, 1);
}

TEST_F(WindowLifetimeTest, closedOutsideANestedLoop_goesWhenTheEventLoopRuns) {
    EXPECT_FALSE(nestedLoopRunning());
    EXPECT_FALSE(windowClosing(*m_window));
    m_window->close();
    EXPECT_EQ(m_closings, 1);
    EXPECT_TRUE(windowClosing(*m_window));
    eventLoopRuns();
    EXPECT_FALSE(m_window);
    EXPECT_EQ(m_closings, 1);
}

TEST_F(WindowLifetimeTest, deletedWithoutAClose_runsTheClosingStepsOnce) {
    delete m_window.data();
    EXPECT_EQ(m_closings, 1);
}

TEST_F(WindowLifetimeTest, closedWhileAMessageBoxShows_staysUntilTheBoxHasReturned) {
    bool shown = false;
    QTimer::singleShot(50, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                shown = true;
                m_window->close();
                QTimer::singleShot(20, box, [box] { box->accept(); });
            }
    });
    showMessage(Text("box"));
    EXPECT_TRUE(shown);
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(windowClosing(*m_window));
    eventLoopRuns();
    EXPECT_FALSE(m_window);
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

TEST_F(WindowLifetimeTest, closedDuringTheModalMove_endsTheMove_whichReportsItAndLeavesTheWindowThere) {
    const QPoint pressed = m_window->marker()->mapToGlobal(QPoint(5, 5));
    QTimer::singleShot(0, m_window->marker(), [&] {
        sendMouse(m_window->marker(), QEvent::MouseMove, pressed + QPoint(20, 20), Qt::NoButton,
                  Qt::LeftButton);
        m_window->close(); // the button stays down: only the close can end the move
    });
    EXPECT_FALSE(moveWithMouse(m_window->marker(), pressed));
    ASSERT_TRUE(m_window);
    EXPECT_EQ(m_window->marker()->pos(), QPoint(30, 30));
    eventLoopRuns();
    EXPECT_FALSE(m_window);
    EXPECT_EQ(m_closings, 1);
}

TEST_F(WindowLifetimeTest, moveEndedByTheRelease_reportsTheWindowGoingOn) {
    const QPoint pressed = m_window->marker()->mapToGlobal(QPoint(5, 5));
    QTimer::singleShot(0, m_window->marker(), [&] {
        sendMouse(m_window->marker(), QEvent::MouseButtonRelease, pressed + QPoint(4, 0), Qt::LeftButton,
                  Qt::NoButton);
    });
    EXPECT_TRUE(moveWithMouse(m_window->marker(), pressed));
    EXPECT_EQ(m_closings, 0);
}

// Counts the paints of one widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int m_paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++m_paints;
        return false;
    }
};

TEST_F(WindowLifetimeTest, blockingSleep_paintsWhatChangedFirst_andHandlesNothingElse) {
    ASSERT_TRUE(processEventsUntil([&] { return m_window->isVisible(); }));
    QCoreApplication::processEvents();
    auto* label = static_cast<QLabel*>(m_window->marker());
    PaintCounter paints(label);
    bool queuedRan = false;
    QTimer::singleShot(0, [&] { queuedRan = true; });
    label->setText(QStringLiteral("X"));
    blockingSleep(1);
    EXPECT_GE(paints.m_paints, 1) << "the change was not painted before the sleep";
    EXPECT_FALSE(queuedRan) << "the sleep handled a timer";
}

} // namespace
