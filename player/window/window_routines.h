#pragma once
// The steps that the handlers of PlayerWindow share, each in one place: the sounds, the waits, the cover
// panel and the page seam, and the small hide routines. Every step works through the checked control names
// and the devices of the globals; a device that is absent makes its step do nothing.

#include "common/text.h"
#include "platform/window_thread.h"

#include <string_view>

namespace zorvel {

class Form;
class PlayerWindow;

// --- Sounds -----------------------------------------------------------------------------------------

// The page-turn sound, "\sound\翻书声.mp3" (a GBK content path). The drills' and the choice test's
// sounds are named by their rules.
const Text& pageTurnSound();

// Stops the MP3 playback (every sound file the player is playing); the media control is left alone.
void stopSoundPlayback(PlayerWindow& window);
// Stops the media control 媒体播放_单词测试 (a successful stop also rewinds it), then closes it.
void stopAndCloseMedia(PlayerWindow& window);
// Stopping the sounds, as many handlers begin: the MP3 playback, then the media control.
void stopSounds(PlayerWindow& window);
// Plays the MP3 file run dir + contentPath (GBK, beginning with a backslash: "\sound\ok.mp3") once and
// returns at once; the MP3 still playing stops first. A missing file plays nothing and reports nothing.
void playSound(PlayerWindow& window, std::string_view contentPath);
// Purges what the voice speaks and has queued; nothing without a voice.
void stopSpeech(PlayerWindow& window);

// --- Waits ------------------------------------------------------------------------------------------

// The window thread sleeps: nothing repaints, and input that arrives meanwhile is handled after the
// handler has returned.
void blockingWait(PlayerWindow& window, int milliseconds);
// Events go on being handled, nested inside the running handler, which goes on afterwards.
void processedWait(PlayerWindow& window, int milliseconds);

// --- The page -------------------------------------------------------------------------------------

// The cover panel 图片框_版权显示: moved to (48, 32), its size kept, and shown.
void showCoverPanel(PlayerWindow& window);
void hideCoverPanel(PlayerWindow& window);
// Shows 图片框_页缝, the seam between the two pages of a spread.
void showPageSeam(PlayerWindow& window);

// --- Hide routines --------------------------------------------------------------------------------

// Caption of 超级按钮_单元动画 := "单元动画"; hides 列表框_flash动画 (its items stay).
void resetAnimationList(PlayerWindow& window);
// Hides 选择夹_单元测试.
void hideUnitTestTabs(PlayerWindow& window);
// Hides 标签_看中找英题目.
void hideSeeChinesePrompt(PlayerWindow& window);
// The translations of the page shown hidden: caption "显示中文" on 超级按钮_中文翻译, every translation
// label hidden.
void hideTranslations(PlayerWindow& window);

// Left edge 2000 for each of the 38 in-page test controls, tops and sizes kept. Window thread.
void moveTestControlsOffScreen(PlayerWindow& window);

// The procedure of the short worker thread: the same moves, each carried out on the window thread
// through gate while the worker waits for it. Stops early, touching nothing, once the window is gone.
void runMoveTestControlsThread(WindowThreadGate::Handle gate, const Form* form);
// Starts that worker and goes on without waiting for it.
void startMoveTestControlsThread(PlayerWindow& window);

} // namespace zorvel
