#include "player/navigation/navigation.h"

#include "platform/control_events.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "player/navigation/page_rules.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/translations/translations.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QPushButton>

namespace zorvel {

using namespace player_controls;

namespace {

// Steps 1 to 5 of 后页, 前页 and 尾页.
void beginPageTurn(PlayerWindow& window) {
    stopSoundPlayback(window);
    stopAndCloseMedia(window);
    hideUnitTestTabs(window); // when it is shown
    playSound(window, pageTurnSound());
    window.globals().currentMode = PlayerMode::PointReading;
}

// What every page change but 尾页 hides: the choice test, the see-Chinese prompt, the translations.
void hideTestPromptAndTranslations(PlayerWindow& window) {
    hideUnitTestTabs(window);
    hideSeeChinesePrompt(window);
    hideTranslations(window);
}

void showCoverPanelIf(PlayerWindow& window, bool shown) {
    if (shown)
        showCoverPanel(window);
    else
        hideCoverPanel(window);
}

} // namespace

void onNextPageButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    beginPageTurn(window);                             // 1 to 5
    showPageSeam(window);                              // 6
    hideTestPromptAndTranslations(window);             // 7
    const PageTurn turn = nextPageTurn(g.currentPage); // 8, and the cap of 10
    g.currentPage = turn.page;
    hideCoverPanel(window);          // 9
    showPage(window, g.currentPage); // 10
    if (turn.regionsLoaded) loadPageRegions(window);
    showPageSeam(window);       // 11
    resetAnimationList(window); // 12
}

void onPrevPageButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    beginPageTurn(window);                                 // 1 to 5
    hideTestPromptAndTranslations(window);                 // 6
    showPageSeam(window);                                  // 7
    const PageTurn turn = previousPageTurn(g.currentPage); // 8
    g.currentPage = turn.page;
    showCoverPanelIf(window, turn.coverShown); // 9
    showPage(window, g.currentPage);           // 10
    loadPageRegions(window);                   // 11, also for the cover
    resetAnimationList(window);                // 12
}

void onFirstPageButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    startMoveTestControlsThread(window);      // 1, not waited for
    stopAndCloseMedia(window);                // 2
    g.currentPage = kCoverPage;               // 3
    playSound(window, pageTurnSound());       // 4
    g.currentMode = PlayerMode::PointReading; // 5
    hideTestPromptAndTranslations(window);    // 6
    showPageSeam(window);                     // 7
    showCoverPanel(window);                   // 8
    showPage(window, g.currentPage);          // 9
}

void onLastPageButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    beginPageTurn(window);    // 1 to 5
    showPageSeam(window);     // 6
    hideUnitTestTabs(window); // 7, the see-Chinese prompt left as it is
    hideTranslations(window);
    g.currentPage = kLastPage;       // 8
    hideCoverPanel(window);          // 9
    showPage(window, g.currentPage); // 10
    loadPageRegions(window);         // 11
    resetAnimationList(window);      // 12
}

void onGoToButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    stopSoundPlayback(window);          // 1
    stopAndCloseMedia(window);          // 2
    playSound(window, pageTurnSound()); // 3
    QWidget* edit = window.control(编辑框_到第几页);
    const std::optional<PageTurn> turn = goToPageTurn(caption(edit)); // 4
    if (!turn) {
        showMessage(gbk("你要学习第几页呀？"));
        return;
    }
    hideUnitTestTabs(window); // 5
    showPageSeam(window);
    g.currentPage = turn->page;                 // 6
    showPage(window, g.currentPage);            // 7
    showCoverPanelIf(window, turn->coverShown); // hidden, also on the cover
    setCaption(edit, Text());                   // 8
    g.currentMode = PlayerMode::PointReading;   // 9
    hideTestPromptAndTranslations(window);      // 10
    loadPageRegions(window);                    // 11
    resetAnimationList(window);                 // 12
}

void onPageNumberEditKeyPressed(PlayerWindow& window, int keyCode) {
    hideSeeChinesePrompt(window);
    stopSoundPlayback(window);
    if (keyCode == kEnterKeyCode) onGoToButtonClicked(window);
}

void connectNavigation(PlayerWindow& window) {
    PlayerWindow* w = &window;
    const Form& form = window.form();
    connectControl<QPushButton>(form, 超级按钮_后页, &QPushButton::clicked, w,
                                [w] { onNextPageButtonClicked(*w); });
    connectControl<QPushButton>(form, 超级按钮_前页, &QPushButton::clicked, w,
                                [w] { onPrevPageButtonClicked(*w); });
    connectControl<QPushButton>(form, 图形按钮_首页, &QPushButton::clicked, w,
                                [w] { onFirstPageButtonClicked(*w); });
    connectControl<QPushButton>(form, 图形按钮_尾页, &QPushButton::clicked, w,
                                [w] { onLastPageButtonClicked(*w); });
    connectControl<QPushButton>(form, 超级按钮_转到, &QPushButton::clicked, w,
                                [w] { onGoToButtonClicked(*w); });
    onKeyPressed(window.control(编辑框_到第几页), [w](int key, Qt::KeyboardModifiers) {
        onPageNumberEditKeyPressed(*w, virtualKeyCode(key));
        return false; // typing still works
    });
}

} // namespace zorvel
