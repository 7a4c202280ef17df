#pragma once
// The two corner markers on the page picture, the four-line region frame between them, the warning label
// and the input panel. Places are client pixels of 图片框_底图 (the units of RegionRect); the panel's
// children are placed in the panel.

#include "authoring/window/authoring_form.h"
#include "common/records.h"

class QPoint;

namespace zorvel {

class AuthoringWindow;

// The following panel lies this far below 标签_右下's top after a drag or a row selection (2 after the
// check box).
inline constexpr int kPanelBelowMarkerAfterDrag = 3;

// RegionRect from the marker places at this moment: (X1, Y1) is the bottom-right corner of 标签_左上,
// (X2, Y2) the top-left corner of 标签_右下. Nothing is cached.
RegionRect regionRectFromMarkers(const AuthoringWindow& window);

// Markers crossed downward (Y1 > Y2): "太靠下了"; else crossed rightward (X1 > X2): "太靠右了"; else the
// whole frame is drawn from RegionRect. Never moves the input panel.
void updateFrameFromTopLeft(AuthoringWindow& window);
// Markers crossed upward: "太靠上了"; else leftward: "太靠左了"; else the frame is stretched from where its
// top line is to 标签_右下, and the input panel follows 标签_右下 (+3) when following is on.
void updateFrameFromBottomRight(AuthoringWindow& window);

// 时钟_左上右下: redraws from the marker pressed last; nothing before the first press.
void onDragTimerTick(AuthoringWindow& window);
// A left press on a marker: dragMode names it, the marker moves with the mouse until the button is released
// (the timer's ticks redraw meanwhile), then the timer period is set to 20 ms. pressedAt: screen pixels.
void onTopLeftMarkerMousePressed(AuthoringWindow& window, const QPoint& pressedAt);
void onBottomRightMarkerMousePressed(AuthoringWindow& window, const QPoint& pressedAt);
// A left release that reaches a marker (a drag takes its own): stops the timer.
void onTopLeftMarkerMouseReleased(AuthoringWindow& window);
void onBottomRightMarkerMouseReleased(AuthoringWindow& window);

// 超级按钮_定位框复位: markers, panel and its compact layout back to fixed places; following on. No redraw.
void onResetMarkersButtonClicked(AuthoringWindow& window);
// 选择框_输入框跟随, after its state toggled: checked puts the panel under 标签_右下 (+2) in the compact
// layout, unchecked makes it the wide strip at the bottom of the page picture.
void onFollowCheckBoxClicked(AuthoringWindow& window);

// The panel's place while it follows 标签_右下: left 304 to the marker's left, top the marker's top + dy;
// its size kept.
void placePanelAtBottomRightMarker(AuthoringWindow& window, int dy);
// Whether 选择框_输入框跟随 is checked.
bool panelFollowsMarker(const AuthoringWindow& window);

void connectCornerMarkers(AuthoringWindow& window);

} // namespace zorvel
