#pragma once
// The Chinese translations of the page shown: the button 超级按钮_中文翻译 ("显示中文" while hidden,
// "隐藏中文" while shown) and the translation labels that loadPageRegions puts under the regions. Hiding
// them is a step every page change shares (hideTranslations, player/window/window_routines.h).

namespace zorvel {

class PlayerWindow;

// The cover and pages 54 to 60 have nothing to translate: the button refuses them with a message.
bool translationRefusedOnPage(int page);

// 超级按钮_中文翻译 clicked.
void onTranslationButtonClicked(PlayerWindow& window);
// Shows every label with a caption at width trunc(bytes x 6.2), hides the empty ones; caption "隐藏中文".
void showTranslations(PlayerWindow& window);

// Connects the button.
void connectTranslations(PlayerWindow& window);

} // namespace zorvel
