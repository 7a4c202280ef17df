/*
 * Carries out the shared handler steps. Each step looks up a control by its checked name, or a
 * device in the globals, and skips itself when that lookup gives null. The sound, speech and wait
 * routines forward to the devices, and the page routines show, hide, move or recaption controls.
 * Moving the test controls off screen comes in two forms: a direct one, and a worker-thread one
 * that hands each move back to the window thread through the gate.
 */
#include "player/window/window_routines.h"

#include "common/paths.h"
#include "platform/form.h"
#include "platform/qt_text.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_form.h"
#include "player/window/player_window.h"

#include <thread>

namespace zorvel {

using namespace player_controls;

namespace {
// A left edge beyond the window's 1024-pixel width, so the moved controls leave the view while
// their tops and sizes stay.
constexpr int kTestControlsLeft = 2000;
constexpr int kCoverLeft = 48;
constexpr int kCoverTop = 32;

// A control whose lookup gives null is skipped instead of hidden.
void hideControl(PlayerWindow& window, ControlName name) {
    if (QWidget* widget = window.control(name)) widget->hide();
}
} // namespace

const Text& pageTurnSound() {
    static const Text path = gbk("\\sound\\翻书声.mp3");
    return path;
}

void stopSoundPlayback(PlayerWindow& window) {
    if (SoundPlayer* sound = window.globals().devices.sound) sound->stopMp3();
}

void stopAndCloseMedia(PlayerWindow& window) {
    if (MediaControl* media = window.globals().devices.media) {
        media->mediaStop();
        media->mediaClose();
    }
}

void stopSounds(PlayerWindow& window) {
    stopSoundPlayback(window);
    stopAndCloseMedia(window);
}

void playSound(PlayerWindow& window, std::string_view contentPath) {
    if (SoundPlayer* sound = window.globals().devices.sound) sound->playMp3(zorvel::contentPath(contentPath));
}

void stopSpeech(PlayerWindow& window) {
    SpeechVoice* voice = window.globals().devices.speechVoice.get();
    if (voiceAvailable(voice)) voice->stop();
}

void blockingWait(PlayerWindow& window, int milliseconds) {
    window.globals().devices.waits->blockingSleep(milliseconds);
}

void processedWait(PlayerWindow& window, int milliseconds) {
    window.globals().devices.waits->waitProcessingEvents(milliseconds);
}

void showCoverPanel(PlayerWindow& window) {
    if (QWidget* cover = window.control(图片框_版权显示)) {
        moveControl(cover, kCoverLeft, kCoverTop);
        cover->show();
    }
}

void hideCoverPanel(PlayerWindow& window) {
    hideControl(window, 图片框_版权显示);
}

void showPageSeam(PlayerWindow& window) {
    if (QWidget* seam = window.control(图片框_页缝)) seam->show();
}

void resetAnimationList(PlayerWindow& window) {
    setCaption(window.control(超级按钮_单元动画), gbk("单元动画"));
    hideControl(window, 列表框_flash动画);
}

void hideUnitTestTabs(PlayerWindow& window) {
    hideControl(window, 选择夹_单元测试);
}

void hideSeeChinesePrompt(PlayerWindow& window) {
    hideControl(window, 标签_看中找英题目);
}

void hideTranslations(PlayerWindow& window) {
    setCaption(window.control(超级按钮_中文翻译), gbk("显示中文"));
    for (QWidget* label : window.globals().translationLabels)
        if (label) label->hide();
}

void moveTestControlsOffScreen(PlayerWindow& window) {
    for (const ControlName name : inPageTestControls())
        setControlLeft(window.control(name), kTestControlsLeft);
}

void runMoveTestControlsThread(WindowThreadGate::Handle gate, const Form* form) {
    for (const ControlName name : inPageTestControls()) {
        // The lookup happens on the window thread too: the form's map is only read there.
        const bool done = gate.run([form, name] { setControlLeft(form->control(name), kTestControlsLeft); });
        // run gives false once the gate has closed with the window, and the worker then leaves the
        // remaining controls where they are.
        if (!done) return;
    }
}

void startMoveTestControlsThread(PlayerWindow& window) {
    // The gate handle and the form's address go to the detached thread. The form is dereferenced
    // only inside gate.run, on the window thread, and the gate stops such runs once the window
    // closes.
    std::thread(runMoveTestControlsThread, window.windowThread(), &window.form()).detach();
}

} // namespace zorvel
