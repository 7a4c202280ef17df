// Message boxes, balloon tips, timers, the two waits, window-thread calls, screen size and the browser.

#include "test_gui_support.h"

#include "platform/balloon_tip.h"
#include "platform/browser.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/form_timer.h"
#include "platform/qt_text.h"
#include "platform/shaped_window.h"
#include "platform/waits.h"
#include "platform/window_thread.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

using namespace zorvel;

namespace {

class GuiServices : public ::testing::Test {
  protected:
    // Only makes sure the shared application exists; each test makes its own widgets.
    void SetUp() override { zorvel::testing::guiApplication(); }
};

using zorvel::testing::processEventsUntil;

TEST_F(GuiServices, messageBox_defaultsTitleAndAnswersThroughThePresenter) {
    // While in scope the fake stands in for the dialog: it records each message it is given and
    // answers with m_answer.
    ScopedFakeMessages messages;
    EXPECT_EQ(showMessage(gbk("连接失败")), MessageAnswer::Ok);
    messages.m_answer = MessageAnswer::No;
    EXPECT_EQ(showMessage(gbk("继续吗？"), MessageButtons::YesNo, gbk("提示")), MessageAnswer::No);
    messages.m_answer = MessageAnswer::Yes;
    EXPECT_EQ(showMessage(gbk("继续吗？"), MessageButtons::YesNo), MessageAnswer::Yes);
    ASSERT_EQ(messages.m_shown.size(), 3u);
    // No title was passed for the first message, so the default title is used.
    EXPECT_EQ(messages.m_shown[0].title, gbk("信息："));
    EXPECT_EQ(messages.m_shown[1].title, gbk("提示"));
    EXPECT_EQ(messages.m_shown[2].buttons, MessageButtons::YesNo);
}

TEST_F(GuiServices, messageBox_realDialogIsApplicationModalWithoutOwner) {
    QMessageBox* seen = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QString title;
    // showMessage blocks in the dialog's own event loop; this zero-delay timer fires from that
    // loop, finds the visible box, records it and clicks No, which ends the dialog.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                seen = box;
                modality = box->windowModality();
                title = box->windowTitle();
                // Checked here because once showMessage returns the box may no longer exist.
                EXPECT_EQ(box->parentWidget(), nullptr);
                box->button(QMessageBox::No)->click();
            }
    });
    EXPECT_EQ(showMessage(gbk("继续吗？"), MessageButtons::YesNo), MessageAnswer::No);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(title, qtUtf8("信息："));
}

TEST_F(GuiServices, balloon_showsAtThePointAndTheNextReplacesIt) {
    BalloonTip tips;
    tips.showBalloon(QPoint(100, 120), qtUtf8("第一"));
    ASSERT_TRUE(tips.balloonVisible());
    EXPECT_EQ(tips.balloonWidget()->pos(), QPoint(100, 120));
    QWidget* widget = tips.balloonWidget();
    tips.showBalloon(QPoint(300, 40), qtUtf8("第二"));
    // The second balloon reuses the first one's widget and moves it, rather than adding a second
    // balloon.
    EXPECT_EQ(tips.balloonWidget(), widget); // one balloon, replaced
    EXPECT_EQ(tips.balloonText(), qtUtf8("第二"));
    EXPECT_EQ(widget->pos(), QPoint(300, 40));
}

// The programs' balloons hide after 5 s; the test gives a shorter delay, so as not to wait the 5 s.
TEST_F(GuiServices, balloon_hidesItselfOnceItsDelayHasPassed) {
    BalloonTip tips;
    // Delay in milliseconds, 5000 by default.
    EXPECT_EQ(tips.hideDelay(), 5000);
    constexpr int kDelay = 300;
    tips.setHideDelay(kDelay);
    const auto shown = std::chrono::steady_clock::now();
    tips.showBalloon(QPoint(10, 10), qtUtf8("提示"));
    EXPECT_TRUE(tips.balloonVisible());
    EXPECT_TRUE(processEventsUntil([&] { return !tips.balloonVisible(); }, 15));
    // Never before its delay; Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(std::chrono::steady_clock::now() - shown, std::chrono::milliseconds(kDelay * 95 / 100));
}

TEST_F(GuiServices, toolTip_showsWhileTheMouseIsOverTheControl) {
    BalloonTip tips;
    QWidget control;
    control.resize(50, 20);
    control.show();
    tips.attachToolTip(&control, qtUtf8("听音写单词，全面掌握单词"));
    EXPECT_EQ(tips.toolTipOf(&control), qtUtf8("听音写单词，全面掌握单词"));
    // sendEvent delivers the event at once, without a real mouse, so the tip's state can be
    // checked on the next line.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&control, &enter);
    EXPECT_TRUE(tips.toolTipVisible());
    EXPECT_EQ(tips.toolTipText(), qtUtf8("听音写单词，全面掌握单词"));
    // The tip sits at the control's bottom-left corner, (0, 20) in this 50 by 20 control, mapped
    // to screen coordinates.
    EXPECT_EQ(tips.toolTipWidget()->pos(), control.mapToGlobal(QPoint(0, control.height())));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&control, &leave);
    EXPECT_FALSE(tips.toolTipVisible());
    // Empty text detaches the tip from the control.
    tips.attachToolTip(&control, QString());
    EXPECT_TRUE(tips.toolTipOf(&control).isEmpty());
}

// The width the label of a tip's text asks for: all of the typed characters when they are shown as typed,
// far less when markup in them is read as rich text.
bool showsAsTyped(const QWidget* tipWidget, const QString& typed) {
    for (const QLabel* label : tipWidget->findChildren<QLabel*>())
        if (label->text() == typed)
            return label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(typed);
    return false;
}

TEST_F(GuiServices, balloonAndToolTip_showMarkupAsTyped) {
    const QString typed = qtUtf8("<b>早上好</b>&lt;老师&gt;");
    BalloonTip tips;
    tips.showBalloon(QPoint(10, 10), typed, false);
    EXPECT_EQ(tips.balloonText(), typed);
    EXPECT_TRUE(showsAsTyped(tips.balloonWidget(), typed));

    QWidget control;
    control.show();
    tips.attachToolTip(&control, typed);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&control, &enter);
    ASSERT_TRUE(tips.toolTipVisible());
    EXPECT_TRUE(showsAsTyped(tips.toolTipWidget(), typed));
}

TEST_F(GuiServices, toolTipLeavingOrHiding_leavesTheHintBalloonShowing) {
    BalloonTip tips;
    QWidget control;
    control.resize(50, 20);
    control.show();
    tips.attachToolTip(&control, qtUtf8("六个单元简单选择题练习"));
    tips.showBalloon(QPoint(100, 100), qtUtf8("苹果"), false);
    // Each pass shows the tool tip again and then takes it away by one of the two events.
    for (const QEvent::Type away : {QEvent::Leave, QEvent::Hide}) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&control, &enter);
        EXPECT_TRUE(tips.toolTipVisible());
        QEvent event(away);
        QCoreApplication::sendEvent(&control, &event);
        EXPECT_FALSE(tips.toolTipVisible());
        // Streams the event type into the failure message, so a failure tells which pass failed.
        EXPECT_TRUE(tips.balloonVisible()) << away;
        EXPECT_EQ(tips.balloonText(), qtUtf8("苹果"));
    }
}

TEST_F(GuiServices, formTimer_periodZeroStopsIt) {
    FormTimer timer(10);
    int ticks = 0;
    timer.setTickHandler([&] {
        // The handler stops its own timer on the third tick.
        if (++ticks == 3) timer.setPeriod(0);
    });
    EXPECT_TRUE(processEventsUntil([&] { return ticks >= 3; }));
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.period(), 0);
    // Events keep running for another 100 ms; the count staying at 3 shows that no tick came after
    // the stop.
    waitProcessingEvents(100);
    EXPECT_EQ(ticks, 3);
    // A negative period is stored as 0.
    timer.setPeriod(-5);
    EXPECT_EQ(timer.period(), 0);
}

TEST_F(GuiServices, waits_onlyTheEventProcessingWaitRunsQueuedWork) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // blockingSleep runs no events, so the zero-delay timer stays queued until the
    // waitProcessingEvents call after it.
    blockingSleep(50);
    EXPECT_FALSE(ran); // input and events queue up during a blocking wait
    waitProcessingEvents(50);
    EXPECT_TRUE(ran);
}

TEST_F(GuiServices, windowThreadGate_runsWorkOnTheWindowThreadWhileTheWorkerWaits) {
    QObject context;
    WindowThreadGate gate(&context);
    std::atomic<bool> done = false;
    std::thread::id ranOn;
    bool result = false;
    std::thread worker([&] {
        // run blocks the worker until the work has run on the window thread, which needs the main
        // thread to keep processing events below.
        result = gate.handle().run([&] { ranOn = std::this_thread::get_id(); });
        done = true;
    });
    EXPECT_TRUE(processEventsUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // On the window thread itself the work runs at once.
    bool inline_ = false;
    // Called on the window thread, run does the work at once, with no events processed.
    EXPECT_TRUE(gate.handle().run([&] { inline_ = true; }));
    EXPECT_TRUE(inline_);
}

// Watches a context for the first call queued on it. When the call reaches the window thread, before it
// runs, `arrived` runs; then the call runs, or with `drop` it is destroyed unrun, as Qt destroys the queued
// calls of a context that goes.
class QueuedCallArrival : public QObject {
    Q_DISABLE_COPY_MOVE(QueuedCallArrival)
  public:
    QueuedCallArrival(QObject* context, std::function<void()> arrived, bool drop)
        : m_arrived(std::move(arrived)), m_drop(drop) {
        // The filter sees every event sent or posted to the context, including the queued call.
        context->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // Only the first queued call is handled; every other event passes through.
        if (event->type() != QEvent::MetaCall || m_seen) return false;
        m_seen = true;
        m_arrived();
        // Returning true eats the event, so the queued call never runs.
        return m_drop;
    }
    // Left public so the test can check that a call really arrived.
    bool m_seen = false;

  private:
    std::function<void()> m_arrived;
    bool m_drop = false;
};

TEST_F(GuiServices, windowThreadGate_closedBeforeTheCallRuns_wakesTheWorkerWithoutRunningIt) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "the queued call is destroyed unrun" : "the queued call runs after the close");
        auto context = std::make_unique<QObject>();
        // Held by a unique_ptr so the arrival callback can destroy the gate while the worker
        // waits.
        auto gate = std::make_unique<WindowThreadGate>(context.get());
        const WindowThreadGate::Handle handle = gate->handle();
        // The gate closes when the worker's call arrives: the worker has queued it and waits for it then,
        // however late its thread started.
        QueuedCallArrival arrival(
            context.get(), [&] { gate.reset(); }, dropped);
        std::atomic<bool> ran = false;
        // -1 means run has not returned yet; 1 and 0 stand for its result.
        std::atomic<int> result = -1;
        std::thread worker([&] { result = handle.run([&] { ran = true; }) ? 1 : 0; });
        EXPECT_TRUE(processEventsUntil([&] { return result.load() >= 0; }));
        worker.join();
        EXPECT_TRUE(arrival.m_seen);
        // In both cases the worker is woken with false and its work never runs.
        EXPECT_EQ(result.load(), 0);
        EXPECT_FALSE(ran.load());
        // Once the gate is gone, run returns false at once, on this thread too.
        EXPECT_FALSE(handle.run([] {}));
    }
}

TEST_F(GuiServices, screenSize_fakeOverridesAndRestores) {
    const ScreenSize real = screenSize();
    {
        // The fake replaces the real size only inside this block; set changes it, and leaving the
        // block restores the real size.
        ScopedFakeScreenSize fake({1365, 768});
        EXPECT_EQ(screenSize().width, 1365);
        fake.set({800, 600});
        EXPECT_EQ(screenSize().height, 600);
    }
    EXPECT_EQ(screenSize().width, real.width);
}

TEST_F(GuiServices, openUrl_goesToTheInstalledOpenerWithTheAddressWhole) {
    std::string seen;
    // setUrlOpener returns the opener it replaces, so the test can put it back.
    const UrlOpener previous = setUrlOpener([&](const std::string& url) {
        seen = url;
        return true;
    });
    EXPECT_TRUE(openUrl("https://example.org/a b;$(rm -rf x)"));
    setUrlOpener(previous);
    // The opener gets the string unchanged, spaces and shell characters included.
    EXPECT_EQ(seen, "https://example.org/a b;$(rm -rf x)");
    EXPECT_FALSE(openUrl(""));
}

TEST_F(GuiServices, openUrl_anythingButAWebAddress_startsNothing) {
    int calls = 0;
    const UrlOpener previous = setUrlOpener([&](const std::string&) {
        ++calls;
        return true;
    });
    // An option of xdg-open, paths and other schemes: each would reach something other than a browser.
    for (const char* address : {"--help", "-h https://example.org", "/usr/bin/xterm", "file:///etc/passwd",
                                "javascript:alert(1)", "applications.desktop", "https://", "http:relative"})
        EXPECT_FALSE(openUrl(address)) << address;
    // None of these reached the opener.
    EXPECT_EQ(calls, 0);
    // An upper-case scheme and, on the next line, a non-ASCII path are both accepted; only these
    // two reach the opener.
    EXPECT_TRUE(openUrl("HTTPS://github.com/espeak-ng/espeak-ng/releases"));
    EXPECT_TRUE(openUrl("http://example.org/页面?q=1"));
    EXPECT_EQ(calls, 2);
    setUrlOpener(previous);
}

TEST_F(GuiServices, shapeMask_dropsWhitePixelsOnly) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 5; x < 15; ++x)
        image.setPixel(x, 4, qRgb(254, 255, 255)); // nearly white is kept
    const QRegion region(maskFromImage(image));
    EXPECT_TRUE(region.contains(QPoint(5, 4)));
    // (4, 4) is pure white, so it lies outside the region.
    EXPECT_FALSE(region.contains(QPoint(4, 4)));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    // An image with no pixels gives a null bitmap.
    EXPECT_TRUE(maskFromImage(QImage()).isNull());

    QWidget window;
    EXPECT_FALSE(shapeWindowFromFile(&window, QStringLiteral("/nonexistent/背景.gif")));
    // A file that cannot be read leaves the window without a mask.
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_TRUE(shapeWindowFromImage(&window, image));
    // The window's mask is the region maskFromImage gives for the same image.
    EXPECT_EQ(window.mask(), region);
}

} // namespace
