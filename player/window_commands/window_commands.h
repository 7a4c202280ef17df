#pragma once
// The commands that act on PlayerWindow as a whole, and what happens whenever it is destroyed: leaving
// after a question, minimising, full screen and back, handing over to the authoring tool, and the
// closing steps (media control closed, screen restored, page remembered, page images deleted).
//
// Full screen keeps its state in 超级按钮_全屏 itself: the tag "1024*768全屏显示" (caption "全屏") is
// windowed, any other tag full screen (caption "恢复", tag "恢复显示分辨率").

namespace zorvel {

class PlayerWindow;

// The tag of 超级按钮_全屏 while windowed, as start-up sets it (UTF-8; compared as GBK).
inline constexpr const char* kWindowedTag = "1024*768全屏显示";

// 超级按钮_退出2 ("退出→"): asks, and on Yes destroys PlayerWindow; on No nothing happens.
void onExitButtonClicked(PlayerWindow& window);
// 超级按钮_版权_退出 ("退  出") of the cover panel: the same question and the same on Yes.
void onCoverExitButtonClicked(PlayerWindow& window);
// 图形按钮_最小化: the page-turn sound, then the window minimised.
void onMinimizeButtonClicked(PlayerWindow& window);
// 超级按钮_全屏: windowed -> 1024 x 768 (resolutionChanged := 1; the window stays where it is);
// full screen -> the start-up resolution, the window back at (savedWindowLeft, 0). The animation list
// is reset either way. A refused display change is not reported.
void onFullScreenButtonClicked(PlayerWindow& window);
// 超级按钮_制作点读软件 ("制作点读"): asks, and on Yes starts the authoring tool (whether it started is
// not looked at) and destroys PlayerWindow.
void onMakeReadingButtonClicked(PlayerWindow& window);

// Every destruction of PlayerWindow, in this order: close the media control, restore the start-up
// resolution when resolutionChanged is 1, write currentPage to the INI file, start the clean-up of
// book_pic (not waited for). Nothing is reported.
void onPlayerWindowDestroying(PlayerWindow& window);

// Closes PlayerWindow and has it deleted once control returns to the event loop; its destruction runs
// onPlayerWindowDestroying. Being the last window, it ends the program.
void destroyPlayerWindow(PlayerWindow& window);

// Connects the five buttons.
void connectWindowCommands(PlayerWindow& window);

} // namespace zorvel
