// The corner markers and the region frame: drags through the real move loop, the drag timer's redraws,
// the crossing warnings, the input panel's places and layouts, the reset and the follow check box.

#include "authoring_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

#include "platform/waits.h"

using namespace zorvel;
using namespace zorvel::testing;

namespace {

struct Frame {
    QRect top, bottom, left, right;
};

// Where updateFrameFromTopLeft draws the frame of a rectangle.
Frame frameOf(int x1, int y1, int x2, int y2) {
    return {{x1, y1, x2 - x1, 2}, {x1, y2, x2 - x1, 2}, {x1, y1, 2, y2 - y1}, {x2, y1, 2, y2 - y1}};
}
// This is the frame as the form lays it out, before any redraw; its left line stands at 446, 2
// pixels left of the top line, so it equals no frameOf result and shows whether a tick redrew it.
const Frame kFormFrame{{448, 224, 200, 2}, {448, 256, 200, 2}, {446, 224, 2, 34}, {648, 224, 2, 34}};
// This is the input panel's form place, 59 high; it is also where it stays whenever a warning
// keeps the frame from being redrawn.
const QRect kFormPanel(343, 259, 392, 59);

class CornerMarkers : public AuthoringWindowTest {
  protected:
    void SetUp() override {
        AuthoringWindowTest::SetUp();
        startWindow();
    }
    Frame frame() { return {place(标签1), place(标签2), place(标签3), place(标签4)}; }
    void expectFrame(const Frame& expected) {
        EXPECT_EQ(place(标签1), expected.top);
        EXPECT_EQ(place(标签2), expected.bottom);
        EXPECT_EQ(place(标签3), expected.left);
        EXPECT_EQ(place(标签4), expected.right);
    }
    void expectCompactLayout() {
        EXPECT_EQ(place(编辑框_英文), QRect(36, 6, 227, 23));
        EXPECT_EQ(place(编辑框_中文), QRect(36, 30, 227, 23));
        EXPECT_EQ(place(组合框_页码), QRect(269, 31, 70, 29));
        EXPECT_EQ(place(标签_页码), QRect(269, 11, 30, 15));
        EXPECT_EQ(place(超级按钮_添加), QRect(350, 5, 35, 20));
        EXPECT_EQ(place(超级按钮_修改), QRect(350, 32, 35, 20));
    }
    void clickFollow() { qobject_cast<QAbstractButton*>(control(选择框_输入框跟随))->click(); }
};

// The first corner is the top-left marker's bottom-right corner (marker 37 by 33, so the form
// places it at 410,193). The second corner is the bottom-right marker's top-left. With no marker
// pressed, ticks leave the frame where the form put it.
TEST_F(CornerMarkers,
       atStart_rectangleFromTheMarkers_frameAtItsFormPlaces_noWarning_timerTickingWithoutEffect) {
    const RegionRect r = regionRectFromMarkers(window());
    EXPECT_EQ(QRect(QPoint(r.X1, r.Y1), QPoint(r.X2, r.Y2)), QRect(QPoint(447, 226), QPoint(650, 257)));
    EXPECT_EQ(m_globals.dragMode, DragMode::NoMarker);
    ASSERT_TRUE(waitTicks(3));
    expectFrame(kFormFrame);
    EXPECT_EQ(place(外形框1), kFormPanel);
    EXPECT_TRUE(warning().empty());
}

struct DragCase {
    const char* name;
    bool bottomRight;    // which marker is dragged
    QPoint to;           // its new top-left
    const char* warning; // UTF-8, "" for none
    bool frameRedrawn;   // false: the frame stays at its form places
    Frame frame;         // when redrawn
    QRect panel;
};

class MarkerDrag : public CornerMarkers, public ::testing::WithParamInterface<DragCase> {};

TEST_P(MarkerDrag, drag_thenTicks_drawTheFrameOrWarn) {
    const DragCase& c = GetParam();
    // dragMarker returns only after the move loop has ended, so the marker already stands at its
    // target, and the marker pressed sets the drag mode.
    dragMarker(c.bottomRight ? 标签_右下 : 标签_左上, c.to);
    EXPECT_EQ(place(c.bottomRight ? 标签_右下 : 标签_左上).topLeft(), c.to);
    EXPECT_EQ(m_globals.dragMode, c.bottomRight ? DragMode::BottomRightMarker : DragMode::TopLeftMarker);
    EXPECT_TRUE(window().dragTimer().isRunning());
    // Two ticks give the timer the chance to redraw the frame or set the warning from the new
    // corners.
    ASSERT_TRUE(waitTicks(2));
    EXPECT_EQ(warning(), gbk(c.warning));
    expectFrame(c.frameRedrawn ? c.frame : kFormFrame);
    // When the panel follows, its left is the bottom-right marker's x minus 304 and its top that
    // marker's y plus 3: 700,300 gives 396,303.
    EXPECT_EQ(place(外形框1), c.panel);
}

// The top-left marker at 500,100 gives a first corner of 537,133 against 650,257. At 410,224 it
// gives a y of 257, equal to the bottom: lines with height 0 and no warning. At 410,230 it gives
// 263, below 257, so 太靠下了 shows. When both ways cross, only the vertical warning shows. Whenever a
// warning shows, the frame keeps its form places.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkerDrag,
    ::testing::Values(
        DragCase{"topLeftApart", false, {500, 100}, "", true, frameOf(537, 133, 650, 257), kFormPanel},
        DragCase{"topLeftTouching", false, {410, 224}, "", true, frameOf(447, 257, 650, 257), kFormPanel},
        DragCase{"topLeftBelow", false, {410, 230}, "太靠下了", false, {}, kFormPanel},
        DragCase{"topLeftRight", false, {620, 193}, "太靠右了", false, {}, kFormPanel},
        DragCase{"topLeftBothWays", false, {700, 300}, "太靠下了", false, {}, kFormPanel},
        // The frame stretches from where its top line is; the panel follows at +3.
        DragCase{"bottomRightApart",
                 true,
                 {700, 300},
                 "",
                 true,
                 {{448, 224, 252, 2}, {448, 300, 252, 2}, {446, 224, 2, 76}, {700, 224, 2, 76}},
                 {396, 303, 392, 59}},
        DragCase{"bottomRightAbove", true, {700, 200}, "太靠上了", false, {}, kFormPanel},
        DragCase{"bottomRightLeft", true, {420, 300}, "太靠左了", false, {}, kFormPanel},
        DragCase{"bottomRightBothWays", true, {300, 100}, "太靠上了", false, {}, kFormPanel}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(CornerMarkers, duringTheDrag_ticksRedrawTheFrame_andTheReleaseIsTakenByTheMove) {
    bool redrawnWhileMoving = false;
    // during runs inside the move loop before the release, so seeing the top line at frameOf(537,
    // 133, 650, 257) there shows that ticks redraw while the button is still down.
    dragMarker(标签_左上, {500, 100}, [&] {
        redrawnWhileMoving =
            processEventsUntil([&] { return place(标签1) == frameOf(537, 133, 650, 257).top; });
    });
    EXPECT_TRUE(redrawnWhileMoving);
    // The released handler would have stopped the timer.
    EXPECT_TRUE(window().dragTimer().isRunning());
}

TEST_F(CornerMarkers, aWarningStaysAfterTheMarkersSeparateAgain) {
    dragMarker(标签_左上, {410, 230});
    ASSERT_TRUE(waitTicks(2));
    EXPECT_EQ(warning(), gbk("太靠下了"));
    // This later drag is valid and redraws the frame from 337,183, yet the earlier warning text
    // stays as it was.
    dragMarker(标签_左上, {300, 150});
    ASSERT_TRUE(waitTicks(2));
    expectFrame(frameOf(337, 183, 650, 257));
    EXPECT_EQ(warning(), gbk("太靠下了"));
}

TEST_F(CornerMarkers, releasedEventOnAMarker_stopsTheTimer_theNextDragRedrawsOnlyWhenItEnds) {
    const QPoint at = control(标签_右下)->mapToGlobal(QPoint(5, 5));
    // This release is sent straight to the marker, outside any move loop, so its released handler
    // runs and stops the timer.
    sendMouse(control(标签_右下), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window().dragTimer().isRunning());

    bool movedWhileDragging = true;
    // With the timer stopped, no redraw happens during 100 ms of the move, yet the timer is
    // running once the drag returns, and a single tick then draws the frame.
    dragMarker(标签_左上, {500, 100}, [&] {
        waitProcessingEvents(100);
        movedWhileDragging = place(标签1) != kFormFrame.top;
    });
    EXPECT_FALSE(movedWhileDragging);
    EXPECT_TRUE(window().dragTimer().isRunning());
    ASSERT_TRUE(waitTicks(1));
    expectFrame(frameOf(537, 133, 650, 257));
}

TEST_F(CornerMarkers, followCheckBox_uncheckedWideStrip_checkedAtPlusTwo_nextDragAtPlusThree) {
    // Unchecking lays the panel out as a wide strip with edit boxes 613 wide, and the bottom-right
    // drag below leaves it in place.
    clickFollow();
    EXPECT_FALSE(panelFollowsMarker(window()));
    EXPECT_EQ(place(外形框1), QRect(85, 610, 784, 63));
    EXPECT_EQ(place(编辑框_英文), QRect(36, 6, 613, 23));
    EXPECT_EQ(place(编辑框_中文), QRect(36, 30, 613, 23));
    EXPECT_EQ(place(组合框_页码).left(), 658);
    EXPECT_EQ(place(标签_页码).left(), 658);
    EXPECT_EQ(place(超级按钮_添加).left(), 736);
    EXPECT_EQ(place(超级按钮_修改).left(), 736);
    // Dragging the bottom-right marker leaves the wide strip where it is.
    dragMarker(标签_右下, {700, 300});
    ASSERT_TRUE(waitTicks(2));
    EXPECT_EQ(place(外形框1), QRect(85, 610, 784, 63));

    // Checking again puts the compact panel at the marker's x − 304 and y + 2, here 396,302. A
    // tick after a drag uses y + 3: the marker at 600,400 gives 296,403.
    clickFollow();
    // Compact again, but still 63 high: only the reset gives back 59.
    EXPECT_EQ(place(外形框1), QRect(396, 302, 392, 63));
    expectCompactLayout();
    dragMarker(标签_右下, {600, 400});
    ASSERT_TRUE(waitTicks(2));
    EXPECT_EQ(place(外形框1), QRect(296, 403, 392, 63));
}

TEST_F(CornerMarkers, draggingTheTopLeftMarker_neverMovesThePanel) {
    dragMarker(标签_右下, {700, 300});
    ASSERT_TRUE(waitTicks(2));
    const QRect panel = place(外形框1);
    // The panel follows only the bottom-right marker, so this top-left drag leaves it where the
    // previous drag put it.
    dragMarker(标签_左上, {100, 100});
    ASSERT_TRUE(waitTicks(2));
    EXPECT_EQ(place(外形框1), panel);
}

TEST_F(CornerMarkers, reset_putsMarkersAndPanelBack_withoutRedrawing_nextTickFromTheMarkerPressedLast) {
    // No ticks are awaited after this drag, and the bottom-right marker stays the one pressed
    // last, so dragMode is still BottomRightMarker after the reset.
    dragMarker(标签_右下, {700, 300});
    clickFollow();
    clickFollow(); // following again, panel 63 high
    // Ticks are held off with period 0, so the frame unchanged after the 60 ms wait shows that the
    // reset itself redraws nothing.
    window().dragTimer().setPeriod(0);
    const Frame before = frame();

    qobject_cast<QAbstractButton*>(control(超级按钮_定位框复位))->click();
    // The reset's first corner is 412 + 37 = 449 and 192 + 33 = 225.
    EXPECT_EQ(place(标签_左上), QRect(412, 192, 37, 33));
    EXPECT_EQ(place(标签_右下), QRect(650, 257, 37, 33));
    const RegionRect r = regionRectFromMarkers(window());
    EXPECT_EQ(QRect(QPoint(r.X1, r.Y1), QPoint(r.X2, r.Y2)), QRect(QPoint(449, 225), QPoint(650, 257)));
    EXPECT_EQ(place(外形框1), kFormPanel);
    expectCompactLayout();
    EXPECT_TRUE(panelFollowsMarker(window()));
    EXPECT_EQ(m_globals.dragMode, DragMode::BottomRightMarker);
    waitProcessingEvents(60);
    EXPECT_EQ(frame().top, before.top);

    window().dragTimer().setPeriod(20);
    ASSERT_TRUE(waitTicks(1));
    EXPECT_EQ(place(外形框1), QRect(346, 260, 392, 59));
    // Resized from where the top line was.
    EXPECT_EQ(place(标签1), QRect(448, 224, 202, 2));
    EXPECT_EQ(place(标签4), QRect(650, 224, 2, 33));
}

TEST_F(CornerMarkers, resetWhileUnchecked_checksTheBoxWithoutItsClickedEvent) {
    clickFollow();
    // After this reset the box is checked and the panel is at its 59-high form place with the
    // compact layout, not at a marker-relative place worked out from the marker.
    qobject_cast<QAbstractButton*>(control(超级按钮_定位框复位))->click();
    EXPECT_TRUE(panelFollowsMarker(window()));
    EXPECT_EQ(place(外形框1), kFormPanel);
    expectCompactLayout();
}

TEST_F(CornerMarkers, frameFromBottomRight_withTheTopLineRightOfTheMarker_showsLinesWithNoLength) {
    // The top line lies right of and below the place the bottom-right marker is moved to by hand.
    moveControl(control(标签1), 600, 300, 50, 2);
    moveControl(control(标签_左上), 100, 100);
    moveControl(control(标签_右下), 500, 250);
    updateFrameFromBottomRight(window());
    EXPECT_TRUE(warning().empty());
    EXPECT_EQ(place(标签1), QRect(600, 300, 0, 2));
    EXPECT_EQ(place(标签3).height(), 0);
}

} // namespace

namespace {

// Through the platform's own mouse events (the window system's road, with its implicit grab), not events
// sent straight to the marker: after the drag the next click reaches the control under the pointer.
TEST_F(CornerMarkers, dragThroughTheWindowSystem_thenAClickElsewhere_reachesItsControl) {
    QWidget* marker = control(标签_左上);
    QWidget* page = control(图片框_底图);
    // Pressed 10,10 inside the marker and released 10,10 past the page's client point 300,150, the
    // marker's top-left lands at 300,150.
    const QPoint target = page->contentsRect().topLeft() + QPoint(300, 150) + QPoint(10, 10);
    QTimer::singleShot(0, page, [page, target] {
        QTest::mouseMove(page, target);
        QTest::mouseRelease(page, Qt::LeftButton, {}, target);
    });
    // QTest's press starts the marker's move loop, and the zero-delay timer moves and releases
    // inside it on the page, as the window system would deliver them.
    QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(place(标签_左上).topLeft(), QPoint(300, 150));
    EXPECT_TRUE(window().dragTimer().isRunning());

    int resets = 0;
    QObject::connect(qobject_cast<QAbstractButton*>(control(超级按钮_定位框复位)), &QAbstractButton::clicked,
                     [&] { ++resets; });
    // The separately connected counter shows that the click reaches the reset button exactly once,
    // and the marker goes back to its reset place.
    QTest::mouseClick(control(超级按钮_定位框复位), Qt::LeftButton);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(place(标签_左上).topLeft(), QPoint(412, 192));
}

} // namespace
