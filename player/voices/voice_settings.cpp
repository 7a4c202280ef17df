/*
 * Links the voice controls of PlayerWindow to the speech voice held in the window's globals. The
 * combo box lists the engine's voices and picks one, and the two flat sliders set rate and volume.
 * Every speech call first checks voiceAvailable, so without a voice the handlers change nothing in
 * the engine. The combo stores each name's bytes as item data, and a selection reads those bytes
 * back instead of the displayed text.
 */
#include "player/voices/voice_settings.h"

#include "platform/browser.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/speech.h"
#include "player/player_globals.h"
#include "player/settings.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>

namespace zorvel {

using namespace player_controls;

namespace {

// Item data keep the exact GBK bytes of each name, so that selecting by the item's text compares the
// engine's own bytes, whatever the round trip through UTF-16 would make of them.
Text itemText(const QComboBox* list, int index) {
    // Gives an empty Text for a missing list or an index out of range, such as -1 while the list
    // is empty.
    if (!list || index < 0 || index >= list->count()) return {};
    return list->itemData(index).toByteArray().toStdString();
}

bool selectVoice(PlayerWindow& window, const Text& name) {
    SpeechVoice* voice = window.globals().devices.speechVoice.get();
    // False either when there is no voice or when the engine's selectVoice refuses the name.
    return voiceAvailable(voice) && voice->selectVoice(name);
}

void focusWordEntry(PlayerWindow& window) {
    if (QWidget* entry = window.control(编辑框_单词英文)) entry->setFocus();
}

} // namespace

bool setSpeechRate(PlayerWindow& window, int rate) {
    SpeechVoice* voice = window.globals().devices.speechVoice.get();
    return voiceAvailable(voice) && voice->setRate(rate);
}

bool setSpeechVolume(PlayerWindow& window, int volume) {
    SpeechVoice* voice = window.globals().devices.speechVoice.get();
    return voiceAvailable(voice) && voice->setVolume(volume);
}

void fillVoiceList(PlayerWindow& window) {
    auto* list = window.get<QComboBox>(组合框_语音库列表);
    if (!list) return;
    // The list is emptied before the voice check, so without a voice it stays empty.
    list->clear();
    SpeechVoice* voice = window.globals().devices.speechVoice.get();
    if (!voiceAvailable(voice)) return;
    const std::vector<Text> names = voice->voiceNames();
    const Text julie = gbk("VW Julie");
    const Text anna = gbk("Microsoft Anna - English (United States)");
    for (const Text& name : names) {
        list->addItem(toQString(name), QByteArray::fromStdString(name));
        // The last name appended decides which voice is left selected. If it equals "VW Julie",
        // that voice is chosen by its stored bytes; otherwise "Microsoft Anna - English (United
        // States)" is requested by name.
        list->setCurrentIndex(list->count() - 1);
        if (sameText(name, julie))
            selectVoice(window, itemText(list, list->currentIndex()));
        else
            selectVoice(window, anna);
    }
}

void onRefreshVoicesButtonClicked(PlayerWindow& window) {
    fillVoiceList(window);
    resetAnimationList(window);
}

void onVoiceComboItemSelected(PlayerWindow& window) {
    const auto* list = window.get<QComboBox>(组合框_语音库列表);
    // Without the list, an empty name is passed, and the engine's selectVoice decides what that
    // does.
    selectVoice(window, list ? itemText(list, list->currentIndex()) : Text());
}

void onRateSliderChanged(PlayerWindow& window) {
    // In the form this slider runs 0 to 20 and starts at 10, so the rate runs -10 to 10. The
    // starting 10 gives rate 0, and a slider at 3 gives -7.
    if (const auto* slider = window.get<QSlider>(滑块条EX_语速)) setSpeechRate(window, slider->value() - 10);
    focusWordEntry(window);
}

void onVolumeSliderChanged(PlayerWindow& window) {
    if (const auto* slider = window.get<QSlider>(滑块条EX_音量)) setSpeechVolume(window, slider->value());
    focusWordEntry(window);
}

void onDownloadVoicesButtonClicked(PlayerWindow& window) {
    showMessage(gbk("下载并且安装语音库后，请刷新语音库。"));
    openUrl(kVoiceDownloadAddress); // the result is ignored: nothing is reported
    resetAnimationList(window);
}

void connectVoiceSettings(PlayerWindow& window) {
    PlayerWindow* w = &window;
    const Form& form = window.form();
    connectControl<QPushButton>(form, 超级按钮_刷新语音库, &QPushButton::clicked, w,
                                [w] { onRefreshVoicesButtonClicked(*w); });
    connectControl<QPushButton>(form, 超级按钮_下载语音库, &QPushButton::clicked, w,
                                [w] { onDownloadVoicesButtonClicked(*w); });
    // activated fires only when the learner picks an item, so the setCurrentIndex calls in
    // fillVoiceList select nothing through this handler. valueChanged fires on every step, so a
    // drag sets the rate or volume again at each step and refocuses the word entry each time.
    connectControl<QComboBox>(form, 组合框_语音库列表, &QComboBox::activated, w,
                              [w] { onVoiceComboItemSelected(*w); });
    connectControl<QSlider>(form, 滑块条EX_语速, &QSlider::valueChanged, w, [w] { onRateSliderChanged(*w); });
    connectControl<QSlider>(form, 滑块条EX_音量, &QSlider::valueChanged, w,
                            [w] { onVolumeSliderChanged(*w); });
}

} // namespace zorvel
