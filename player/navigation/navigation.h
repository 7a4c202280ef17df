#pragma once
// The page handlers: 后页, 前页, 首页 (图形按钮_首页), 尾页 (图形按钮_尾页), 转到 and the key-pressed event
// of 编辑框_到第几页. Every page change plays the page-turn sound, returns to point reading (a running
// drill ends without its end sound), hides the choice test, the translations and (but for 尾页) the
// see-Chinese prompt, shows the seam and the new page's image; the page arithmetic is in page_rules.h.
// The handlers differ in small ways, each written out step by step in its function.

namespace zorvel {

class PlayerWindow;

// 超级按钮_后页: the next spread; on 72 it stays, its image set again and its regions not reloaded.
void onNextPageButtonClicked(PlayerWindow& window);
// 超级按钮_前页: the previous spread; down to the cover, with the cover panel and page 0's regions.
void onPrevPageButtonClicked(PlayerWindow& window);
// 图形按钮_首页: the cover with its panel. The test controls are moved aside on a worker thread; the
// sound playback is not stopped first, and the regions and the animation list of the page shown before
// stay.
void onFirstPageButtonClicked(PlayerWindow& window);
// 图形按钮_尾页: page 72. The see-Chinese prompt stays as it is.
void onLastPageButtonClicked(PlayerWindow& window);
// 超级按钮_转到: the page typed in 编辑框_到第几页 (see goToPageTurn); an empty box, 0 or letters are
// refused with "你要学习第几页呀？" after the page-turn sound, and nothing else changes.
void onGoToButtonClicked(PlayerWindow& window);
// Every key pressed in 编辑框_到第几页 (keyCode: its virtual-key code): hides the see-Chinese prompt and
// stops the sound playback; Enter (13) then runs onGoToButtonClicked. The key still reaches the box.
void onPageNumberEditKeyPressed(PlayerWindow& window, int keyCode);

// Connects the five buttons and the edit box's keys.
void connectNavigation(PlayerWindow& window);

} // namespace zorvel
