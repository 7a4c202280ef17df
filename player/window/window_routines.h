#pragma once
// Small routines of PlayerWindow that several features share.

#include "platform/window_thread.h"

namespace zorvel {

class Form;
class PlayerWindow;

// Caption of 超级按钮_单元动画 := "单元动画"; hides 列表框_flash动画 (its items stay).
void resetAnimationList(PlayerWindow& window);
// Hides 选择夹_单元测试.
void hideUnitTestTabs(PlayerWindow& window);
// Hides 标签_看中找英题目.
void hideSeeChinesePrompt(PlayerWindow& window);

// Left edge 2000 for each of the 38 in-page test controls, tops and sizes kept. Window thread.
void moveTestControlsOffScreen(PlayerWindow& window);

// The procedure of the short worker thread: the same moves, each carried out on the window thread
// through gate while the worker waits for it. Stops early, touching nothing, once the window is gone.
void runMoveTestControlsThread(WindowThreadGate::Handle gate, const Form* form);
// Starts that worker and goes on without waiting for it.
void startMoveTestControlsThread(PlayerWindow& window);

} // namespace zorvel
