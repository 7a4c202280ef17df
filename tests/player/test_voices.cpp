// The voice list, the download button and the rate and volume sliders with a fake voice catalogue.

#include "player_test_support.h"

#include "platform/browser.h"
#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/speech_fake.h"
#include "platform/form.h"
#include "platform/qt_text.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/settings.h"
#include "player/voices/voice_settings.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

using namespace zorvel;
using namespace zorvel::player_controls;

namespace {

// Voice names as GBK bytes. Julie and Anna are the two names that fillVoiceList picks by.
const Text kJulie = gbk("VW Julie");
const Text kAnna = gbk("Microsoft Anna - English (United States)");
const Text kChinese = gbk("Chinese (Mandarin, latin as English)");
const Text kEnglish = gbk("English (America)");
const Text kFrench = gbk("French (France)");

class VoiceSettings : public ::testing::Test {
  protected:
    // Makes sure an application object exists before any widget is made.
    void SetUp() override { zorvel::testing::application(); }

    // A window whose voice has the given catalogue; the voice chosen at creation is the first Chinese one.
    void makeWindow(std::vector<Text> voices) {
        // The fake is installed before the window is made, because the window picks its voice when
        // it is created.
        m_globals.devices.speechVoice = std::make_unique<FakeSpeechVoice>(std::move(voices));
        m_window = makePlayerWindow(m_globals);
    }
    // Valid only after makeWindow has installed a FakeSpeechVoice.
    FakeSpeechVoice& voice() { return static_cast<FakeSpeechVoice&>(*m_globals.devices.speechVoice); }
    QComboBox* list() { return m_window->get<QComboBox>(组合框_语音库列表); }
    std::vector<Text> listed() {
        std::vector<Text> names;
        for (int i = 0; i < list()->count(); ++i)
            names.push_back(fromQString(list()->itemText(i)));
        return names;
    }

    ScopedFakeMessages m_messages;
    PlayerGlobals m_globals;
    std::unique_ptr<PlayerWindow> m_window;
};

struct FillCase {
    std::vector<Text> installed;
    int shownIndex;
    Text voiceInUse;
};

TEST_F(VoiceSettings, fillVoiceList_listsEveryVoiceShowsTheLastAndPicksByTheKnownNames) {
    const FillCase cases[] = {
        // Julie not last, Anna not installed: Julie's pass selected her, and the failed selection of Anna
        // on the last pass leaves her.
        {{kChinese, kJulie, kEnglish}, 2, kJulie},
        // Neither known name: the voice chosen before stays.
        {{kChinese, kEnglish, kFrench}, 2, kChinese},
        // Julie not last, Anna installed: Anna.
        {{kChinese, kJulie, kAnna, kEnglish}, 3, kAnna},
        // Julie last: Julie.
        {{kChinese, kJulie}, 1, kJulie},
        // Anna alone: Anna.
        {{kAnna}, 0, kAnna},
    };
    for (const FillCase& c : cases) {
        // The trace shows only the catalogue size, which is the same for the first two cases.
        SCOPED_TRACE(::testing::PrintToString(c.installed.size()));
        makeWindow(c.installed);
        fillVoiceList(*m_window);
        EXPECT_EQ(listed(), c.installed);
        // In every case the list ends on its last entry, whatever voice is in use.
        EXPECT_EQ(list()->currentIndex(), c.shownIndex);
        EXPECT_EQ(voice().currentVoice(), c.voiceInUse);
        // One select call for each listed voice, even when the selection fails.
        EXPECT_EQ(voice().m_selectCalls.size(), c.installed.size()); // a selection on every pass
    }
}

TEST_F(VoiceSettings, fillVoiceList_withoutVoice_leavesListEmpty) {
    // No speech voice is installed here, so the window has none.
    m_window = makePlayerWindow(m_globals);
    list()->addItem(QStringLiteral("stale"));
    fillVoiceList(*m_window);
    // The stale item is removed, and with nothing added the combo box has no current index.
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(list()->currentIndex(), -1);
}

TEST_F(VoiceSettings, fillVoiceList_keepsNamesThatAreNotValidGbkByteForByte) {
    // The explicit length 8 keeps both raw bytes after "Voice ". The test checks that they survive
    // the combo box and reach the voice unchanged.
    const Text odd = std::string("Voice \x81\x20", 8);
    makeWindow({kEnglish, odd, kJulie});
    fillVoiceList(*m_window);
    list()->setCurrentIndex(1);
    // Emitting activated stands in for a user pick; setCurrentIndex alone does not select a voice,
    // as the next test shows.
    emit list()->activated(1);
    EXPECT_EQ(voice().currentVoice(), odd);
}

TEST_F(VoiceSettings, pickInTheList_selectsThatVoice_andCodeSettingTheItemDoesNot) {
    makeWindow({kChinese, kEnglish, kFrench});
    fillVoiceList(*m_window);
    const std::size_t calls = voice().m_selectCalls.size();
    list()->setCurrentIndex(1); // from code: no pick
    EXPECT_EQ(voice().m_selectCalls.size(), calls);

    emit list()->activated(1);
    EXPECT_EQ(voice().currentVoice(), kEnglish);
}

TEST_F(VoiceSettings, refreshAfterAPick_overridesThePickAndResetsTheAnimationList) {
    makeWindow({kChinese, kJulie});
    fillVoiceList(*m_window);
    // A pick of the first voice, so that the refresh must visibly override it.
    list()->setCurrentIndex(0);
    emit list()->activated(0);
    ASSERT_EQ(voice().currentVoice(), kChinese);
    m_window->get<QListWidget>(列表框_flash动画)->show();
    // Puts the animation list in its open state, so that the refresh can be seen resetting it.
    setCaption(m_window->control(超级按钮_单元动画), gbk("关闭动画"));

    m_window->get<QPushButton>(超级按钮_刷新语音库)->click();
    // The refresh fills the list again, and the known-name rule picks Julie, who is last here, at
    // index 1, over the voice picked before.
    EXPECT_EQ(voice().currentVoice(), kJulie);
    EXPECT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->currentIndex(), 1);
    EXPECT_TRUE(m_window->control(列表框_flash动画)->isHidden());
    EXPECT_EQ(caption(m_window->control(超级按钮_单元动画)), gbk("单元动画"));
}

TEST_F(VoiceSettings, sliders_setRateValueMinusTenAndVolumeValue) {
    makeWindow({kEnglish});
    auto* rate = m_window->get<QSlider>(滑块条EX_语速);
    auto* volume = m_window->get<QSlider>(滑块条EX_音量);
    // The rate is the slider value minus 10, so 0 to 20 maps to -10 to 10. The volume is passed on
    // unchanged.
    for (const auto& [value, expected] : {std::pair{0, -10}, std::pair{20, 10}, std::pair{10, 0}}) {
        rate->setValue(value);
        EXPECT_EQ(voice().rate(), expected) << value;
    }
    for (const int value : {0, 100, 50}) {
        volume->setValue(value);
        EXPECT_EQ(voice().volume(), value);
    }
}

TEST_F(VoiceSettings, sliders_withoutVoice_changeNothingAndShowNothing) {
    m_window = makePlayerWindow(m_globals);
    m_window->get<QSlider>(滑块条EX_语速)->setValue(3);
    m_window->get<QSlider>(滑块条EX_音量)->setValue(7);
    // With no voice, setting the rate reports false, and neither slider shows a message.
    EXPECT_FALSE(setSpeechRate(*m_window, 0));
    EXPECT_TRUE(m_messages.m_shown.empty());
}

TEST_F(VoiceSettings, downloadButton_showsTheMessageFirstThenOpensThePageByArgument) {
    makeWindow({kEnglish});
    std::vector<std::string> opened;
    // The opener records the address and returns false. The check below also shows that a failed
    // open is not reported.
    const UrlOpener previous = setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return false; // a page that cannot be opened is not reported
    });
    // Starts at 99 so that a message that is never shown cannot pass the check. The hook records
    // how many pages had been opened at the moment the message showed.
    std::size_t openedWhileMessageShowed = 99;
    m_messages.m_onShow = [&](const MessageRequest&) { openedWhileMessageShowed = opened.size(); };
    setCaption(m_window->control(超级按钮_单元动画), gbk("关闭动画"));

    m_window->get<QPushButton>(超级按钮_下载语音库)->click();
    // Restored before the assertions, since a failing ASSERT returns early and would leave the
    // fake opener in place for later tests.
    setUrlOpener(previous);

    ASSERT_EQ(m_messages.m_shown.size(), 1u);
    EXPECT_EQ(m_messages.m_shown[0].text, gbk("下载并且安装语音库后，请刷新语音库。"));
    EXPECT_EQ(m_messages.m_shown[0].title, gbk("信息："));
    EXPECT_EQ(m_messages.m_shown[0].buttons, MessageButtons::Ok);
    // No page is opened before the message; the single open follows it.
    EXPECT_EQ(openedWhileMessageShowed, 0u);
    EXPECT_EQ(opened, std::vector<std::string>{kVoiceDownloadAddress});
    EXPECT_EQ(caption(m_window->control(超级按钮_单元动画)), gbk("单元动画"));
}

} // namespace
