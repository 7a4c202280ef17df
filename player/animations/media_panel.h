#pragma once
// The media panel 图片框_单页播放: its buttons drive the media control 媒体播放_单词测试. 按钮_暂停播放
// has no handler; a click on it does nothing. With no file open both handlers change nothing.

namespace zorvel {

class PlayerWindow;

// 按钮_继续播放 clicked: the media control goes on from its current position, without waiting.
void onResumePlayButtonClicked(PlayerWindow& window);
// 按钮_停止播放 clicked: the media control stops (a successful stop rewinds it) and is closed.
void onStopPlayButtonClicked(PlayerWindow& window);

// Connects the two buttons.
void connectMediaPanel(PlayerWindow& window);

} // namespace zorvel
