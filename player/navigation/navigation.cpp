/*
 * Page-turn handlers of the player window and their wiring to its buttons and page-number box.
 * Each handler runs a fixed sequence of window routines. It stops sound and media, plays the
 * page-turn sound and returns to point reading. It hides the test tabs, prompt and translations,
 * sets currentPage, then shows the page image and reloads its regions and animation list. The page
 * rules (nextPageTurn, previousPageTurn, goToPageTurn) decide the new page and whether the cover
 * panel shows or the regions reload; the handlers only apply that to the window and PlayerGlobals.
 */
#include "player/navigation/navigation.h"

#include "platform/control_events.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "player/navigation/page_display.h"
#include "player/navigation/page_rules.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QPushButton>

namespace zorvel {

using namespace player_controls;

namespace {

// How 后页, 前页 and 尾页 begin.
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
    beginPageTurn(window);
    showPageSeam(window);
    hideTestPromptAndTranslations(window);
    // currentPage is written before loadPageRegions and resetAnimationList run, since those take
    // no page argument.
    const PageTurn turn = nextPageTurn(g.currentPage);
    g.currentPage = turn.page;
    hideCoverPanel(window);
    showPage(window, g.currentPage);
    // regionsLoaded is false when the turn stays on the last page, so its regions are not read
    // again.
    if (turn.regionsLoaded) loadPageRegions(window);
    showPageSeam(window);
    resetAnimationList(window);
}

void onPrevPageButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    beginPageTurn(window);
    hideTestPromptAndTranslations(window);
    showPageSeam(window);
    const PageTurn turn = previousPageTurn(g.currentPage);
    g.currentPage = turn.page;
    // The cover panel shows only when the turn lands on the cover; any other page hides it.
    showCoverPanelIf(window, turn.coverShown);
    showPage(window, g.currentPage);
    loadPageRegions(window); // the cover has regions too
    resetAnimationList(window);
}

void onFirstPageButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    startMoveTestControlsThread(window); // not waited for
    stopAndCloseMedia(window);
    // Only the page, sound, mode and visible panels change here; loadPageRegions and
    // resetAnimationList are not called.
    g.currentPage = kCoverPage;
    playSound(window, pageTurnSound());
    g.currentMode = PlayerMode::PointReading;
    hideTestPromptAndTranslations(window);
    showPageSeam(window);
    showCoverPanel(window);
    showPage(window, g.currentPage);
}

void onLastPageButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    beginPageTurn(window);
    showPageSeam(window);
    hideUnitTestTabs(window); // the see-Chinese prompt is left as it is
    hideTranslations(window);
    g.currentPage = kLastPage;
    hideCoverPanel(window);
    showPage(window, g.currentPage);
    loadPageRegions(window);
    resetAnimationList(window);
}

void onGoToButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    stopSoundPlayback(window);
    stopAndCloseMedia(window);
    playSound(window, pageTurnSound());
    QWidget* edit = window.control(编辑框_到第几页);
    // goToPageTurn reads the box's caption; an empty optional means the text named no page.
    const std::optional<PageTurn> turn = goToPageTurn(caption(edit));
    if (!turn) {
        // By this point the sound and media are already stopped and the page-turn sound has
        // started, even though the jump is refused.
        showMessage(gbk("你要学习第几页呀？"));
        return;
    }
    hideUnitTestTabs(window);
    showPageSeam(window);
    g.currentPage = turn->page;
    showPage(window, g.currentPage);
    showCoverPanelIf(window, turn->coverShown); // hidden, also on the cover
    // The box is emptied only after a page was accepted, so refused text stays in it for
    // correcting.
    setCaption(edit, Text());
    g.currentMode = PlayerMode::PointReading;
    hideTestPromptAndTranslations(window);
    loadPageRegions(window);
    resetAnimationList(window);
}

void onPageNumberEditKeyPressed(PlayerWindow& window, int keyCode) {
    hideSeeChinesePrompt(window);
    stopSoundPlayback(window);
    // The prompt and sound are dealt with for every key before the Enter check.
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
        // The Qt key is turned into a virtual-key code so it can be compared with kEnterKeyCode.
        onPageNumberEditKeyPressed(*w, virtualKeyCode(key));
        return false; // typing still works
    });
}

} // namespace zorvel
