#include "player/window/window_routines.h"

#include "platform/form.h"
#include "platform/qt_text.h"
#include "player/window/player_form.h"
#include "player/window/player_window.h"

#include <thread>

namespace zorvel {

namespace {
constexpr int kTestControlsLeft = 2000;

void hideControl(PlayerWindow& window, std::string_view name) {
    if (QWidget* widget = window.control(name)) widget->hide();
}
} // namespace

void resetAnimationList(PlayerWindow& window) {
    setCaption(window.control("超级按钮_单元动画"), gbk("单元动画"));
    hideControl(window, "列表框_flash动画");
}

void hideUnitTestTabs(PlayerWindow& window) {
    hideControl(window, "选择夹_单元测试");
}

void hideSeeChinesePrompt(PlayerWindow& window) {
    hideControl(window, "标签_看中找英题目");
}

void moveTestControlsOffScreen(PlayerWindow& window) {
    for (const char* name : inPageTestControls())
        setControlLeft(window.control(name), kTestControlsLeft);
}

void runMoveTestControlsThread(WindowThreadGate::Handle gate, const Form* form) {
    for (const char* name : inPageTestControls()) {
        // The lookup happens on the window thread too: the form's map is only read there.
        const bool done = gate.run([form, name] { setControlLeft(form->control(name), kTestControlsLeft); });
        if (!done) return;
    }
}

void startMoveTestControlsThread(PlayerWindow& window) {
    std::thread(runMoveTestControlsThread, window.windowThread(), &window.form()).detach();
}

} // namespace zorvel
