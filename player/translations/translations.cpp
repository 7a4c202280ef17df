/*
 * Toggles the page's Chinese translation labels from one button, whose caption serves as both the
 * state and the name of the next action. Each click first stops sound and hides the unit test
 * tabs. It then either refuses the page with a message, or flips the caption and shows or hides
 * the labels to match. Finally it resets the animation list.
 */
#include "player/translations/translations.h"

#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QPushButton>

namespace zorvel {

using namespace player_controls;

bool translationRefusedOnPage(int page) {
    return page == 0 || (page >= 54 && page <= 60);
}

void onTranslationButtonClicked(PlayerWindow& window) {
    stopSoundPlayback(window);
    hideUnitTestTabs(window);
    // The refusal comes after the sound has been stopped and the tabs hidden, so those two steps
    // happen on every click.
    if (translationRefusedOnPage(window.globals().currentPage)) {
        showMessage(gbk("搞错没有，这一页也要翻译吗？"));
        return;
    }
    QWidget* button = window.control(超级按钮_中文翻译);
    // The new caption decides the branch below. A caption of "显示中文" becomes "隐藏中文" and the labels
    // are shown; any other caption becomes "显示中文" and the labels are hidden.
    setCaption(button, sameText(caption(button), gbk("显示中文")) ? gbk("隐藏中文") : gbk("显示中文"));
    if (sameText(caption(button), gbk("隐藏中文")))
        showTranslations(window);
    else
        hideTranslations(window);
    resetAnimationList(window);
}

void showTranslations(PlayerWindow& window) {
    for (QWidget* label : window.globals().translationLabels) {
        if (!label) continue; // its window has gone
        // size() counts the caption's bytes, not its characters, so the width follows the byte
        // count. Only the width changes: left and top stay where the label already is.
        const std::size_t bytes = caption(label).size();
        if (bytes == 0) {
            label->hide();
        } else {
            const QRect now = controlRect(label);
            moveControl(label, now.left(), now.top(), translationLabelWidth(bytes));
            label->show();
        }
    }
    setCaption(window.control(超级按钮_中文翻译), gbk("隐藏中文"));
}

void connectTranslations(PlayerWindow& window) {
    PlayerWindow* w = &window;
    connectControl<QPushButton>(window.form(), 超级按钮_中文翻译, &QPushButton::clicked, w,
                                [w] { onTranslationButtonClicked(*w); });
}

} // namespace zorvel
