// A walk over PlayerWindow's form table against the real widgets.

#include "player_test_support.h"

#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/form.h"
#include "platform/qt_text.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_form.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace zorvel;
using namespace zorvel::player_controls;

namespace {

// Checks the player window's form table against the widgets PlayerWindow builds from it. It then
// checks what start-up, the off-screen move of the test controls and a few hide and reset routines
// do to those widgets. Form places are relative to the parent control, so formRectInWindow adds up
// the parents' places to compare them with where Qt puts a widget inside the window, whose size
// kVisibleArea gives. Each test builds its own PlayerWindow over the fixture's PlayerGlobals,
// after SetUp has made sure the application object exists.
const QRect kVisibleArea(0, 0, kPlayerWindowWidth, kPlayerWindowHeight);

// The place of a control in window coordinates, as the form gives it (parents' places added up).
QRect formRectInWindow(const ControlSpec& spec) {
    // Each recursion step adds the parent's window place. A control at (5, 5) in a parent at (10,
    // 0), whose own parent is at (100, 100), ends at (115, 105). When no spec carries the parent's
    // name, the form place is returned unchanged.
    QRect rect(spec.left, spec.top, spec.width, spec.height);
    const ControlSpec* parent = nullptr;
    // The scan does not stop at the first match, so with a shared name the later spec would be
    // taken; the first test checks that names are unique.
    for (const ControlSpec& candidate : playerWindowForm())
        if (candidate.name == spec.parent) parent = &candidate;
    return parent ? rect.translated(formRectInWindow(*parent).topLeft()) : rect;
}

class PlayerFormWalk : public ::testing::Test {
  protected:
    void SetUp() override { zorvel::testing::application(); }
    PlayerGlobals m_globals;
};

TEST_F(PlayerFormWalk, everyControlOfTheTable_isBuiltAtItsPlaceWithItsCaptionAndVisibility) {
    PlayerWindow window(m_globals);
    std::set<std::string> names;
    for (const ControlSpec& spec : playerWindowForm()) {
        SCOPED_TRACE(spec.name.utf8);
        // set::insert gives false in .second for a name already seen, which flags a duplicate
        // entry in the table.
        EXPECT_TRUE(names.insert(spec.name.utf8).second) << "name used twice";
        QWidget* widget = window.control(spec.name);
        // ASSERT returns from the whole test, since every later check in this iteration
        // dereferences the widget.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), qtUtf8(spec.name.view()));
        // controlRect is compared with the raw form rectangle, relative to the parent, not with
        // the window-coordinate place.
        EXPECT_EQ(controlRect(widget), QRect(spec.left, spec.top, spec.width, spec.height));
        EXPECT_EQ(widget->isHidden(), !spec.visible);
        // Only controls that are neither tab controls nor hyperlinks have their caption compared
        // with the table's GBK caption.
        if (spec.kind != ControlKind::TabControl && spec.kind != ControlKind::Hyperlink) {
            EXPECT_EQ(caption(widget), gbk(spec.caption));
        }
        if (!spec.parent.empty()) {
            QWidget* parent = window.control(spec.parent);
            // A control inside a tab control belongs to the page chosen by spec.look.tab, not to
            // the tab control widget itself.
            if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
                EXPECT_EQ(widget->parentWidget(), tabs->widget(spec.look.tab));
            } else {
                EXPECT_EQ(widget->parentWidget(), parent);
            }
        } else {
            EXPECT_EQ(widget->parentWidget(), &window);
        }
    }
    // Page area 9, strip 27, below 17 + 5 in the media panel, 38 in-page tests + 8 radio buttons,
    // the tab control and its 27 children.
    EXPECT_EQ(playerWindowForm().size(), 132u);
    // inPageTestControls is the list the off-screen move works on; later tests walk it.
    EXPECT_EQ(inPageTestControls().size(), 38u);
}

TEST_F(PlayerFormWalk, formValuesThatHandlersRead_areAsTheFormGivesThem) {
    PlayerWindow window(m_globals);
    // The lambda returns minimum, maximum and current value as one tuple, so each slider is
    // checked with a single comparison.
    const auto range = [&](ControlName name) {
        auto* slider = window.get<QSlider>(name);
        return std::tuple{slider->minimum(), slider->maximum(), slider->value()};
    };
    EXPECT_EQ(range(滑块条EX_语速), std::tuple(0, 20, 10));
    EXPECT_EQ(range(滑块条EX_音量), std::tuple(0, 100, 50));
    EXPECT_EQ(range(滑块条_语速), std::tuple(1, 20, 10));
    EXPECT_EQ(range(滑块条_音量), std::tuple(0, 100, 50));
    EXPECT_EQ(range(滑块条1), std::tuple(0, 1000, 0));
    auto* tabs = window.get<QTabWidget>(选择夹_单元测试);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), qtUtf8("单词"));
    EXPECT_EQ(tabs->tabText(1), qtUtf8("选择"));
    EXPECT_EQ(caption(window.control(按钮_单词测试_判断)), gbk("确定\r\n(试试回车键)"));
    EXPECT_EQ(caption(window.control(超级按钮_版权_退出)), gbk("退  出"));
    // The page box carries its form picture until the first page image is set.
    EXPECT_TRUE(hasPicture(window.control(图片框_底图)));
    EXPECT_TRUE(hasPicture(window.control(图形按钮_首页)));
    // A period of 0 means no ticks: the form leaves these three timers stopped.
    EXPECT_EQ(window.testTimer().period(), 0);
    EXPECT_EQ(window.seeChineseTimer().period(), 0);
    EXPECT_EQ(window.listenTimer().period(), 0);
}

// Every control whose place in window coordinates starts at or beyond the visible edges shows nothing
// inside the window; the cover panel stays out of view on a page other than the cover.
TEST_F(PlayerFormWalk, afterStartUp_outOfViewControlsShowNothingInsideTheWindow) {
    // Remembering page 40 makes start-up leave the cover page, so the cover panel is among the
    // controls expected out of view.
    zorvel::testing::TemporaryRunDirectory run;
    run.setRememberedPage("40");
    ScopedFakeMessages messages;
    ScopedFakeScreenSize screen({1280, 1024});
    PlayerWindow window(m_globals);
    onPlayerWindowCreated(window);
    window.show();
    QCoreApplication::processEvents();
    // Any message box would mean start-up stopped early, and the checks below would then test an
    // unfinished window.
    ASSERT_TRUE(messages.m_shown.empty());

    int outOfView = 0;
    for (const ControlSpec& spec : playerWindowForm()) {
        SCOPED_TRACE(spec.name.utf8);
        QWidget* widget = window.control(spec.name);
        // formPlace is where the table puts the control and now is where the widget really is
        // after start-up, both in window coordinates.
        const QRect formPlace = formRectInWindow(spec);
        const QRect now(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        // Only the form place decides which controls count as out of view; a control the form
        // places in view is not checked for where start-up moved it.
        if (formPlace.top() >= kPlayerWindowHeight || formPlace.left() >= kPlayerWindowWidth) {
            ++outOfView;
            // The widget may still overlap the window area as long as it is not visible.
            EXPECT_FALSE(now.intersects(kVisibleArea) && widget->isVisible());
            EXPECT_TRUE(widget->visibleRegion().isEmpty());
        } else if (spec.visible && (spec.parent.empty())) {
            EXPECT_TRUE(widget->isVisible());
        }
    }
    // The lower bound makes sure the loop really met the test controls and the controls below the
    // window, rather than passing over an empty set.
    EXPECT_GE(outOfView, 38 + 17);
    // The tab control is hidden and far to the right.
    EXPECT_FALSE(window.control(编辑框_单词英文)->isVisible());
}

TEST_F(PlayerFormWalk, moveTestControlsOffScreen_twiceAndOnTwoThreads_leavesEveryControlAt2000) {
    PlayerWindow window(m_globals);
    // The second call on the window thread must leave the same places as the first.
    moveTestControlsOffScreen(window);
    moveTestControlsOffScreen(window);

    // The main thread keeps handling events until both workers report done, because their work
    // goes through the window thread; joining first would block that thread.
    std::atomic<int> finished = 0;
    std::thread first([&] {
        runMoveTestControlsThread(window.windowThread(), &window.form());
        ++finished;
    });
    std::thread second([&] {
        runMoveTestControlsThread(window.windowThread(), &window.form());
        ++finished;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (finished < 2 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    first.join();
    second.join();

    for (const ControlName name : inPageTestControls()) {
        SCOPED_TRACE(name.utf8);
        const ControlSpec* spec = window.form().spec(name.view());
        // Only the left changes, to 2000; top, width and height stay as the form gives them.
        EXPECT_EQ(controlRect(window.control(name)), QRect(2000, spec->top, spec->width, spec->height));
    }
    // The radio buttons moved with their shape boxes.
    EXPECT_EQ(controlRect(window.control(单选框_测试_8个_8)), QRect(2, 19, 14, 17));
}

TEST_F(PlayerFormWalk, moveThread_afterTheWindowIsGone_endsWithoutTouchingAnything) {
    auto window = std::make_unique<PlayerWindow>(m_globals);
    // The gate handle is taken while the window lives and outlives it; through it the worker must
    // find that the window is gone.
    const WindowThreadGate::Handle gate = window->windowThread();
    // The window is destroyed before the worker starts, so the gate already sees it gone.
    window.reset();
    // The worker is given a live form in place of the gone window's: a control moved there would show
    // that its work ran.
    PlayerGlobals otherGlobals;
    PlayerWindow other(otherGlobals);
    std::atomic<bool> finished = false;
    std::thread worker([&] {
        runMoveTestControlsThread(gate, &other.form());
        finished = true;
    });
    // Events are handled meanwhile, so that work queued for the window thread would run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!finished && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Failing here means the worker kept waiting for a destroyed window until the deadline.
    EXPECT_TRUE(finished) << "the worker waits on a window that no longer exists";
    worker.join();

    for (const ControlName name : inPageTestControls()) {
        SCOPED_TRACE(name.utf8);
        const ControlSpec* spec = other.form().spec(name.view());
        // Every test control of the other window keeps its form place, left included, so none of
        // the worker's moves reached it.
        EXPECT_EQ(controlRect(other.control(name)), QRect(spec->left, spec->top, spec->width, spec->height));
    }
}

TEST_F(PlayerFormWalk, resetAnimationList_restoresCaptionAndHidesListKeepingItems) {
    PlayerWindow window(m_globals);
    // The list gets one item and is shown so the reset has something to hide and an item to keep.
    auto* list = window.get<QListWidget>(列表框_flash动画);
    list->addItem(QStringLiteral("unit1.swf"));
    list->show();
    // The button is given a different caption so that its restoration can be seen.
    setCaption(window.control(超级按钮_单元动画), gbk("关闭动画"));
    resetAnimationList(window);
    EXPECT_EQ(caption(window.control(超级按钮_单元动画)), gbk("单元动画"));
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(list->count(), 1);
    resetAnimationList(window); // already hidden: only the caption, again
    EXPECT_EQ(caption(window.control(超级按钮_单元动画)), gbk("单元动画"));
    EXPECT_TRUE(list->isHidden());
}

TEST_F(PlayerFormWalk, hideRoutines_hideTheirControls) {
    PlayerWindow window(m_globals);
    // Both controls are shown first so the hide routines have visible state to change.
    window.control(选择夹_单元测试)->show();
    window.control(标签_看中找英题目)->show();
    hideUnitTestTabs(window);
    hideSeeChinesePrompt(window);
    EXPECT_TRUE(window.control(选择夹_单元测试)->isHidden());
    EXPECT_TRUE(window.control(标签_看中找英题目)->isHidden());
}

} // namespace
