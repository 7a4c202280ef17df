/*
 * Builds, starts and shows the player window. makePlayerWindow creates PlayerWindow over the
 * shared PlayerGlobals, sets its closing steps and lets each feature connect its handlers.
 * onPlayerWindowCreated then sizes and places the window, restores the remembered page and opens
 * the database; only when the database opens does it go on to the page or cover, the regions, tool
 * tips, voices and speech settings. openPlayerWindow runs both, hands the window to Qt's
 * delete-on-close and shows it unless it is already closing.
 */
#include "player/app.h"

#include "common/ini.h"
#include "common/paths.h"
#include "common/settings.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/screen.h"
#include "platform/shaped_window.h"
#include "platform/speech.h"
#include "platform/window_lifetime.h"
#include "player/animations/media_panel.h"
#include "player/animations/unit_animations.h"
#include "player/choice_test/choice_test.h"
#include "player/drills/drills.h"
#include "player/navigation/navigation.h"
#include "player/navigation/page_display.h"
#include "player/player_globals.h"
#include "player/reading/click_to_read.h"
#include "player/regions/page_regions.h"
#include "player/settings.h"
#include "player/translations/translations.h"
#include "player/voices/voice_settings.h"
#include "player/window/player_controls.h"
#include "player/window/player_form.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"
#include "player/window_commands/window_commands.h"
#include "player/word_tab/word_tab.h"

#include <QSlider>

namespace zorvel {

using namespace player_controls;

namespace {

// A slider missing from the form reads as 0; for 滑块条_语速 that gives rate -13, which the voice
// refuses.
int sliderValue(const PlayerWindow& window, ControlName name) {
    const auto* slider = window.get<QSlider>(name);
    return slider ? slider->value() : 0;
}

} // namespace

// The window comes back unshown; onPlayerWindowCreated must run before it is shown.
std::unique_ptr<PlayerWindow> makePlayerWindow(PlayerGlobals& globals) {
    auto window = std::make_unique<PlayerWindow>(globals);
    PlayerWindow& w = *window;
    w.setClosingSteps(onPlayerWindowDestroying);
    connectVoiceSettings(w);
    connectClickToRead(w);
    connectTranslations(w);
    connectUnitAnimations(w);
    connectMediaPanel(w);
    connectDrills(w);
    connectChoiceTest(w);
    connectWordTab(w);
    connectNavigation(w);
    connectWindowCommands(w);
    return window;
}

void onPlayerWindowCreated(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();

    // Without its shape picture the window stays rectangular.
    shapeWindowFromFile(&window, QString::fromUtf8(kPlayerWindowShape));
    g.currentMode = PlayerMode::PointReading;
    const ScreenSize screen = screenSize();
    g.originalScreenWidth = screen.width;
    g.originalScreenHeight = screen.height;
    // Integer division cuts toward zero, also for screens narrower than the window.
    const int left = (g.originalScreenWidth - kPlayerWindowWidth) / 2;
    window.setGeometry(left, window.y(), kPlayerWindowWidth, window.height());
    // The left is remembered before the window moves to its top: full screen returns to it.
    g.savedWindowLeft = window.x();
    // Only now is the height set and the top fixed at 20; x keeps the centred left.
    window.setGeometry(window.x(), 20, window.width(), kPlayerWindowHeight);
    hideSeeChinesePrompt(window);
    hideUnitTestTabs(window);
    g.currentPage = textToInt(readIniValue(settingsFile(), gbk("页码"), gbk("第几页")));
    // The password is a setting; it is passed on and never shown.
    if (!openDatabase(window.databaseConnection(), databaseFile(), databasePassword())) {
        showMessage(gbk("连接失败"));
        // On failure the window keeps its size and place but gets no page, regions, tool tips or
        // speech settings.
        return;
    }
    // Page 2 and up is shown at once; a page number below 2 opens on the cover, with the pages
    // around that number prepared.
    if (g.currentPage >= 2) {
        showPage(window, g.currentPage);
    } else {
        showCoverPanel(window);
        preparePagesAround(window, g.currentPage);
    }
    loadPageRegions(window);
    // Seeded from the millisecond tick, so drawn orders, such as the choice test's, differ from
    // one start to the next.
    g.random.seed(g.devices.waits->millisecondTick());
    window.balloonTip().attachToolTip(window.control(图形按钮_单词听写), qtUtf8("听音写单词，全面掌握单词"));
    window.balloonTip().attachToolTip(window.control(图形按钮_简单测试), qtUtf8("六个单元简单选择题练习"));
    window.balloonTip().attachToolTip(window.control(超级链接框_版权_4), qtUtf8(kShopTip));
    window.balloonTip().attachToolTip(window.control(图片框_微信公众号), qtUtf8(kWechatTip));
    moveTestControlsOffScreen(window);
    setCaption(window.control(标签_原始), Text());
    fillVoiceList(window);
    setTag(window.control(超级按钮_全屏), gbk(kWindowedTag));
    // Values outside -10..10 and 0..100 are refused by the voice.
    setSpeechRate(window, sliderValue(window, 滑块条_语速) - 13);
    setSpeechVolume(window, sliderValue(window, 滑块条_音量));
}

PlayerWindow* openPlayerWindow(PlayerGlobals& globals) {
    // Ownership leaves the unique_ptr here; from the next line on, WA_DeleteOnClose frees the
    // window.
    PlayerWindow* window = makePlayerWindow(globals).release();
    window->setAttribute(Qt::WA_DeleteOnClose);
    onPlayerWindowCreated(*window);
    // Asked to end while its start-up waited (the connection failure's box), it has closed already.
    if (!windowClosing(*window)) window->show();
    // The pointer is returned even for a window that is closing, and it must not be used once the
    // window has been deleted.
    return window;
}

} // namespace zorvel
