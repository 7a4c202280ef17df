#include "player/window/player_window.h"

#include "common/ini.h"
#include "common/paths.h"
#include "common/settings.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/screen.h"
#include "platform/shaped_window.h"
#include "platform/speech.h"
#include "player/animations/media_panel.h"
#include "player/animations/unit_animations.h"
#include "player/choice_test/choice_test.h"
#include "player/drills/drills.h"
#include "player/navigation/navigation.h"
#include "player/player_globals.h"
#include "player/reading/click_to_read.h"
#include "player/regions/page_regions.h"
#include "player/settings.h"
#include "player/translations/translations.h"
#include "player/voices/voice_settings.h"
#include "player/window/player_controls.h"
#include "player/window/player_form.h"
#include "player/window/window_routines.h"
#include "player/window_commands/window_commands.h"
#include "player/word_tab/word_tab.h"

#include <QPixmap>
#include <QSlider>

namespace zorvel {

using namespace player_controls;

namespace {

int sliderValue(const PlayerWindow& window, ControlName name) {
    const auto* slider = window.get<QSlider>(name);
    return slider ? slider->value() : 0;
}

} // namespace

PlayerWindow::PlayerWindow(PlayerGlobals& globals, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_globals(globals),
      m_balloonTip(QPixmap(QString::fromUtf8(kBalloonIcon))),
      m_lifetime(this, [this] { onPlayerWindowDestroying(*this); }) {
    setObjectName(QStringLiteral("PlayerWindow"));
    setWindowTitle(qtUtf8("Zorvel英语点读"));
    resize(kPlayerWindowWidth, kPlayerWindowHeight);
    m_recordSet.bind(m_connection);
    m_form = buildForm(this, playerWindowForm());
    connectVoiceSettings(*this);
    connectClickToRead(*this);
    connectTranslations(*this);
    connectUnitAnimations(*this);
    connectMediaPanel(*this);
    connectDrills(*this);
    connectChoiceTest(*this);
    connectWordTab(*this);
    connectNavigation(*this);
    connectWindowCommands(*this);
}

PlayerWindow::~PlayerWindow() {
    m_lifetime.runClosingSteps();
}

void PlayerWindow::onPlayerWindowCreated() {
    PlayerGlobals& g = m_globals;

    // 1. The shape; without the picture the window stays rectangular.
    shapeWindowFromFile(this, QString::fromUtf8(kPlayerWindowShape));
    // 2.
    g.currentMode = PlayerMode::PointReading;
    // 3.
    const ScreenSize screen = screenSize();
    g.originalScreenWidth = screen.width;
    g.originalScreenHeight = screen.height;
    // 4. Integer division cuts toward zero, also for screens narrower than the window.
    const int left = (g.originalScreenWidth - kPlayerWindowWidth) / 2;
    setGeometry(left, y(), kPlayerWindowWidth, height());
    g.savedWindowLeft = x();
    // 5.
    setGeometry(x(), 20, width(), kPlayerWindowHeight);
    // 6.
    hideSeeChinesePrompt(*this);
    hideUnitTestTabs(*this);
    // 7.
    g.currentPage = textToInt(readIniValue(settingsFile(), gbk("页码"), gbk("第几页")));
    // 8. The password is a setting; it is passed on and never shown.
    if (!openDatabase(m_connection, databaseFile(), databasePassword())) {
        showMessage(gbk("连接失败"));
        return;
    }
    // 9.
    if (g.currentPage >= 2) {
        showPage(*this, g.currentPage);
    } else {
        showCoverPanel(*this);
        preparePagesAround(*this, g.currentPage);
    }
    // 10.
    loadPageRegions(*this);
    // 11.
    g.random.seed(g.devices.waits->millisecondTick());
    // 12.
    m_balloonTip.attachToolTip(control(图形按钮_单词听写), qtUtf8("听音写单词，全面掌握单词"));
    m_balloonTip.attachToolTip(control(图形按钮_简单测试), qtUtf8("六个单元简单选择题练习"));
    m_balloonTip.attachToolTip(control(超级链接框_版权_4), qtUtf8(kShopTip));
    m_balloonTip.attachToolTip(control(图片框_微信公众号), qtUtf8(kWechatTip));
    // 13.
    moveTestControlsOffScreen(*this);
    // 14.
    setCaption(control(标签_原始), Text());
    // 15.
    fillVoiceList(*this);
    // 16.
    setTag(control(超级按钮_全屏), gbk(kWindowedTag));
    // 17. Values outside -10..10 and 0..100 are refused by the voice.
    setSpeechRate(*this, sliderValue(*this, 滑块条_语速) - 13);
    setSpeechVolume(*this, sliderValue(*this, 滑块条_音量));
}

PlayerWindow* openPlayerWindow(PlayerGlobals& globals) {
    auto* window = new PlayerWindow(globals);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->onPlayerWindowCreated();
    // Asked to end while its start-up waited (the connection failure's box), it has closed already.
    if (!windowClosing(*window)) window->show();
    return window;
}

} // namespace zorvel
