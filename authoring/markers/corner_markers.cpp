/*
 * Keeps the four-line region frame in step with the two corner markers. A left press on a marker
 * records it in dragMode and moves it with the mouse. The drag timer's ticks call onDragTimerTick,
 * which redraws the lines from RegionRect, the gap between the markers, or instead writes a
 * warning into 标签5 when the markers have crossed. The follow check box and the reset button switch
 * the input panel between a compact layout under 标签_右下 and a wide strip, with applyPanelLayout
 * setting the panel's children for either layout.
 */
#include "authoring/markers/corner_markers.h"

#include "authoring/tool_globals.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_window.h"
#include "platform/control_events.h"
#include "platform/form.h"
#include "platform/mouse_move.h"
#include "platform/qt_text.h"

#include <QAbstractButton>
#include <QCheckBox>

#include <algorithm>

namespace zorvel {

namespace {

using namespace authoring_controls;

constexpr int kLineThickness = 2;
// The following panel: 304 to the left of 标签_右下; below its top by 2 after the check box.
constexpr int kPanelLeftOfMarker = 304;
constexpr int kPanelBelowMarkerAfterCheck = 2;
constexpr int kCompactPanelWidth = 392;
// The same place and size 外形框1 has in the form.
constexpr QRect kResetPanel(343, 259, 392, 59);
constexpr QRect kWidePanel(85, 610, 784, 63);
constexpr QPoint kResetTopLeftMarker(412, 192);
constexpr QPoint kResetBottomRightMarker(650, 257);

// What the two layouts change among the panel's children; every other value keeps its form value. The
// buttons' left is the edit width + 123 in both.
struct PanelLayout {
    int editWidth;
    int pageLabelLeft;
    int pageComboLeft;
    int buttonsLeft;
};
constexpr PanelLayout kCompactLayout{227, 269, 269, 350};
constexpr PanelLayout kWideLayout{613, 658, 658, 736};

// Changes only the edit widths and the lefts of the page label, page combo box and buttons; tops
// and heights stay as they are.
void applyPanelLayout(AuthoringWindow& window, const PanelLayout& layout) {
    for (ControlName edit : {编辑框_英文, 编辑框_中文}) {
        QWidget* box = window.control(edit);
        const QRect now = controlRect(box);
        moveControl(box, now.left(), now.top(), layout.editWidth);
    }
    setControlLeft(window.control(组合框_页码), layout.pageComboLeft);
    setControlLeft(window.control(标签_页码), layout.pageLabelLeft);
    setControlLeft(window.control(超级按钮_添加), layout.buttonsLeft);
    setControlLeft(window.control(超级按钮_修改), layout.buttonsLeft);
}

void showWarning(AuthoringWindow& window, const char* text) {
    // Only the caption is replaced; a later redraw here that succeeds does not clear it, so the
    // last warning stays visible.
    setCaption(window.control(标签5), gbk(text));
}

// A line whose length comes out below zero shows with no length.
void placeLine(QWidget* line, int left, int top, int width, int height) {
    // For example, a width of -5 is drawn as 0, so the line vanishes rather than getting a
    // negative size.
    moveControl(line, left, top, std::max(width, 0), std::max(height, 0));
}

void pressMarker(AuthoringWindow& window, DragMode mode, ControlName marker, const QPoint& pressedAt) {
    // dragMode is set before the move so that any tick during the drag redraws from this marker.
    window.globals().dragMode = mode;
    // The window may have begun to close during the move: it is then left alone.
    if (!moveWithMouse(window.control(marker), pressedAt)) return;
    window.dragTimer().setPeriod(kDragTimerPeriod);
}

} // namespace

RegionRect regionRectFromMarkers(const AuthoringWindow& window) {
    const QRect topLeft = controlRect(window.control(标签_左上));
    const QRect bottomRight = controlRect(window.control(标签_右下));
    // With the form's places, 标签_左上 at (410, 193) sized 37 x 33 gives (X1, Y1) = (447, 226), and
    // 标签_右下 at (650, 257) gives (X2, Y2) = (650, 257).
    return RegionRect{topLeft.left() + topLeft.width(), topLeft.top() + topLeft.height(), bottomRight.left(),
                      bottomRight.top()};
}

bool panelFollowsMarker(const AuthoringWindow& window) {
    const auto* box = window.get<QCheckBox>(选择框_输入框跟随);
    // A check box that cannot be found counts as unchecked.
    return box && box->isChecked();
}

void placePanelAtBottomRightMarker(AuthoringWindow& window, int dy) {
    const QRect marker = controlRect(window.control(标签_右下));
    // For example, with the marker at (650, 257) and dy 3 the panel goes to (346, 260); its width
    // and height are kept.
    moveControl(window.control(外形框1), marker.left() - kPanelLeftOfMarker, marker.top() + dy);
}

void updateFrameFromTopLeft(AuthoringWindow& window) {
    const RegionRect r = regionRectFromMarkers(window);
    // On integer places the tests against 1e-7 are plain comparisons; the vertical one comes first.
    if (r.Y1 > r.Y2) {
        showWarning(window, "太靠下了");
        return;
    }
    if (r.X1 > r.X2) {
        showWarning(window, "太靠右了");
        return;
    }
    // With the form's markers the frame is (447, 226)-(650, 257): the top and bottom lines are 203
    // wide, and the side lines are 31 high at x 447 and 650.
    placeLine(window.control(标签1), r.X1, r.Y1, r.X2 - r.X1, kLineThickness);
    placeLine(window.control(标签2), r.X1, r.Y2, r.X2 - r.X1, kLineThickness);
    placeLine(window.control(标签3), r.X1, r.Y1, kLineThickness, r.Y2 - r.Y1);
    placeLine(window.control(标签4), r.X2, r.Y1, kLineThickness, r.Y2 - r.Y1);
}

void updateFrameFromBottomRight(AuthoringWindow& window) {
    const RegionRect r = regionRectFromMarkers(window);
    // The same crossings as in the top-left case, tested in the same order, with vertical before
    // horizontal.
    if (r.Y2 < r.Y1) {
        showWarning(window, "太靠上了");
        return;
    }
    if (r.X2 < r.X1) {
        showWarning(window, "太靠左了");
        return;
    }
    // The frame keeps its top-left corner where the top line is, read again for each line.
    QWidget* top = window.control(标签1);
    auto topLine = [&] { return controlRect(top); };
    // The top line keeps its left and top and reaches X2: a left of 447 with X2 at 700 makes it
    // 253 wide.
    placeLine(top, topLine().left(), topLine().top(), r.X2 - topLine().left(), kLineThickness);
    QWidget* bottom = window.control(标签2);
    // The bottom line keeps its own left, moves down to Y2 and gets the same width as the top
    // line.
    placeLine(bottom, controlRect(bottom).left(), r.Y2, r.X2 - topLine().left(), kLineThickness);
    QWidget* left = window.control(标签3);
    placeLine(left, controlRect(left).left(), controlRect(left).top(), kLineThickness,
              r.Y2 - topLine().top());
    QWidget* right = window.control(标签4);
    placeLine(right, r.X2, controlRect(right).top(), kLineThickness, r.Y2 - topLine().top());
    // Reached only when no warning was shown, so a crossed drag leaves the panel where it was.
    if (panelFollowsMarker(window)) placePanelAtBottomRightMarker(window, kPanelBelowMarkerAfterDrag);
}

void onDragTimerTick(AuthoringWindow& window) {
    // Dispatches on the marker pressed last; a release does not reset dragMode, but it stops the
    // ticks.
    switch (window.globals().dragMode) {
    case DragMode::TopLeftMarker:
        updateFrameFromTopLeft(window);
        break;
    case DragMode::BottomRightMarker:
        updateFrameFromBottomRight(window);
        break;
    // Before the first press there is nothing to redraw.
    case DragMode::NoMarker:
        break;
    }
}

void onTopLeftMarkerMousePressed(AuthoringWindow& window, const QPoint& pressedAt) {
    pressMarker(window, DragMode::TopLeftMarker, 标签_左上, pressedAt);
}

void onBottomRightMarkerMousePressed(AuthoringWindow& window, const QPoint& pressedAt) {
    pressMarker(window, DragMode::BottomRightMarker, 标签_右下, pressedAt);
}

void onTopLeftMarkerMouseReleased(AuthoringWindow& window) {
    // A period of 0 stops the ticks; dragMode keeps the marker for the next drag.
    window.dragTimer().setPeriod(0);
}

void onBottomRightMarkerMouseReleased(AuthoringWindow& window) {
    window.dragTimer().setPeriod(0);
}

void onResetMarkersButtonClicked(AuthoringWindow& window) {
    // RegionRect becomes (449, 225)-(650, 257).
    QWidget* topLeft = window.control(标签_左上);
    // Only the markers and the panel move; the frame lines stay where they are until a drag or a
    // row selection redraws them.
    moveControl(topLeft, kResetTopLeftMarker.x(), kResetTopLeftMarker.y());
    moveControl(window.control(标签_右下), kResetBottomRightMarker.x(), kResetBottomRightMarker.y());
    moveControl(window.control(外形框1), kResetPanel.left(), kResetPanel.top(), kResetPanel.width(),
                kResetPanel.height());
    applyPanelLayout(window, kCompactLayout);
    // Setting the state raises no clicked event.
    if (auto* box = window.get<QCheckBox>(选择框_输入框跟随)) box->setChecked(true);
}

void onFollowCheckBoxClicked(AuthoringWindow& window) {
    QWidget* panel = window.control(外形框1);
    if (panelFollowsMarker(window)) {
        const QRect marker = controlRect(window.control(标签_右下));
        // For example, with the marker at (650, 257) the panel goes to (346, 259) and is 392 wide,
        // with its height kept.
        moveControl(panel, marker.left() - kPanelLeftOfMarker, marker.top() + kPanelBelowMarkerAfterCheck,
                    kCompactPanelWidth);
        applyPanelLayout(window, kCompactLayout);
    } else {
        // The wide strip is 784 wide, twice the compact width, and sits below the region at a
        // fixed place.
        moveControl(panel, kWidePanel.left(), kWidePanel.top(), kWidePanel.width(), kWidePanel.height());
        applyPanelLayout(window, kWideLayout);
    }
}

void connectCornerMarkers(AuthoringWindow& window) {
    AuthoringWindow* w = &window;
    // The timer calls back into this window on every tick while it runs.
    window.dragTimer().setTickHandler([w] { onDragTimerTick(*w); });
    // Only the left button drives a marker; presses and releases with other buttons are not taken.
    auto leftButton = [](const ControlMouseEvent& event) { return event.button == Qt::LeftButton; };
    onMousePressed(window.control(标签_左上), [w, leftButton](const ControlMouseEvent& event) {
        if (!leftButton(event)) return false;
        onTopLeftMarkerMousePressed(*w, event.globalPosition);
        return true;
    });
    onMousePressed(window.control(标签_右下), [w, leftButton](const ControlMouseEvent& event) {
        if (!leftButton(event)) return false;
        onBottomRightMarkerMousePressed(*w, event.globalPosition);
        return true;
    });
    onMouseReleased(window.control(标签_左上), [w, leftButton](const ControlMouseEvent& event) {
        if (!leftButton(event)) return false;
        onTopLeftMarkerMouseReleased(*w);
        return true;
    });
    onMouseReleased(window.control(标签_右下), [w, leftButton](const ControlMouseEvent& event) {
        if (!leftButton(event)) return false;
        onBottomRightMarkerMouseReleased(*w);
        return true;
    });
    connectControl<QAbstractButton>(window.form(), 超级按钮_定位框复位, &QAbstractButton::clicked, w,
                                    [w] { onResetMarkersButtonClicked(*w); });
    // clicked is emitted after the check state has toggled, so the handler reads the new state.
    connectControl<QAbstractButton>(window.form(), 选择框_输入框跟随, &QAbstractButton::clicked, w,
                                    [w] { onFollowCheckBoxClicked(*w); });
}

} // namespace zorvel
