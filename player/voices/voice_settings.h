#pragma once
// The voice list, the voice-download page and the rate and volume sliders of PlayerWindow.

namespace zorvel {

class PlayerWindow;

// Empties 组合框_语音库列表 and, when there is a voice, lists the installed voices in the engine's order,
// making each the current item as it is appended and selecting a voice on every pass.
void fillVoiceList(PlayerWindow& window);
void onRefreshVoicesButtonClicked(PlayerWindow& window);
// The learner picked an item (setting the current item from code does not come here).
void onVoiceComboItemSelected(PlayerWindow& window);
// Rate := slider value - 10; focus to 编辑框_单词英文.
void onRateSliderChanged(PlayerWindow& window);
// Volume := slider value; focus to 编辑框_单词英文.
void onVolumeSliderChanged(PlayerWindow& window);
// The message box first, then the voice-download page in the default browser, then resetAnimationList.
void onDownloadVoicesButtonClicked(PlayerWindow& window);

// Connects the handlers above to their controls.
void connectVoiceSettings(PlayerWindow& window);

// Speech operations on the player's voice; each does nothing and gives false without a voice.
bool setSpeechRate(PlayerWindow& window, int rate);
bool setSpeechVolume(PlayerWindow& window, int volume);

} // namespace zorvel
