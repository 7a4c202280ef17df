// The 显示中文 / 隐藏中文 button: refused pages, the two states and the label widths.

#include "region_test_support.h"

#include "player/translations/translations.h"
#include "player/window/player_controls.h"
#include "player/window/window_routines.h"

#include <QPushButton>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

// Four regions on the shared test page, one for each kind of Chinese text (one byte, four bytes,
// ten bytes and empty). Each test starts with that page shown and the button already looked up.
class Translations : public RegionWindowTest {
  protected:
    void SetUp() override {
        RegionWindowTest::SetUp();
        insertRegion({.english = "one byte", .chinese = "a", .x1 = 100, .y1 = 100, .x2 = 200, .y2 = 130});
        insertRegion(
            {.english = "four bytes", .chinese = "你好", .x1 = 100, .y1 = 200, .x2 = 200, .y2 = 230});
        insertRegion(
            {.english = "ten bytes", .chinese = "五个汉字们", .x1 = 100, .y1 = 300, .x2 = 200, .y2 = 330});
        insertRegion({.english = "no Chinese", .chinese = "", .x1 = 100, .y1 = 400, .x2 = 200, .y2 = 430});
        showPage(kRegionTestPage);
        // A label is made for every region, including the one with empty Chinese, so indices 0 to
        // 3 follow the insertion order above.
        ASSERT_EQ(m_globals.translationLabels.size(), 4u);
        m_button = m_window->get<QPushButton>(超级按钮_中文翻译);
        ASSERT_NE(m_button, nullptr);
    }

    // Counts the labels that are not hidden; 0 means every translation is off.
    int shownLabels() const {
        int shown = 0;
        for (const QWidget* label : m_globals.translationLabels)
            shown += label->isHidden() ? 0 : 1;
        return shown;
    }

    QPushButton* m_button = nullptr;
};

// Only the pages listed here are checked on either side of the rule.
TEST(TranslationPages, coverAnd54To60AreRefused_everyOtherPageIsAccepted) {
    for (int page : {0, 54, 56, 58, 60})
        EXPECT_TRUE(translationRefusedOnPage(page)) << page;
    for (int page : {2, 52, 53, 61, 62, 70, 72})
        EXPECT_FALSE(translationRefusedOnPage(page)) << page;
}

TEST_F(Translations, refusedPages_showTheMessageAndChangeNothing) {
    QWidget* tabs = m_window->control(选择夹_单元测试);
    for (int page : {0, 54, 56, 58, 60}) {
        SCOPED_TRACE(page);
        // Cleared on each round so that the size check sees only this page's message.
        m_messages.m_shown.clear();
        m_globals.currentPage = page;
        // The tab control is shown before the click, if the form has one, so that the check below
        // proves a refused click still hides it.
        if (tabs) tabs->show();
        m_button->click();
        ASSERT_EQ(m_messages.m_shown.size(), 1u);
        EXPECT_EQ(m_messages.m_shown[0].text, gbk("搞错没有，这一页也要翻译吗？"));
        EXPECT_EQ(m_messages.m_shown[0].title, gbk("信息："));
        EXPECT_EQ(m_messages.m_shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(caption(m_button), gbk("显示中文"));
        EXPECT_EQ(shownLabels(), 0);
        if (tabs) {
            EXPECT_TRUE(tabs->isHidden());
        }
    }
}

TEST_F(Translations, twoClicksOnAcceptedPages_showThenHideWithWidthsOfTheBytes) {
    for (int page : {52, 62, 2, 72}) {
        SCOPED_TRACE(page);
        m_globals.currentPage = page;
        m_button->click();
        EXPECT_EQ(caption(m_button), gbk("隐藏中文"));
        const auto& labels = m_globals.translationLabels;
        // The widths grow with the byte count of the Chinese text (1, 4 and 10 bytes), not with
        // its number of characters.
        EXPECT_EQ(controlRect(labels[0]).width(), 6);
        EXPECT_EQ(controlRect(labels[1]).width(), 24);
        EXPECT_EQ(controlRect(labels[2]).width(), 62);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(labels[static_cast<std::size_t>(i)]->isHidden()) << i;
        EXPECT_TRUE(labels[3]->isHidden()); // an empty Chinese stays hidden
        // The label sits below its region: its top is on y2 = 230 and its left is 8 pixels left of
        // x1 = 100.
        EXPECT_EQ(controlRect(labels[1]).topLeft(), QPoint(92, 230));

        m_button->click();
        EXPECT_EQ(caption(m_button), gbk("显示中文"));
        EXPECT_EQ(shownLabels(), 0);
    }
    // No accepted page may show a message on either click.
    EXPECT_TRUE(m_messages.m_shown.empty());
}

TEST_F(Translations, shownThenRegionsLoadedAgainAndHidden_newLabelsAreHiddenAndCaptionReset) {
    m_globals.currentPage = kRegionTestPage;
    m_button->click();
    ASSERT_EQ(shownLabels(), 3);
    // Reloading the page after hiding builds new labels. They must start hidden, and the caption
    // must read 显示中文 again.
    hideTranslations(*m_window);
    showPage(kRegionTestPage);
    EXPECT_EQ(caption(m_button), gbk("显示中文"));
    EXPECT_EQ(shownLabels(), 0);
}

TEST_F(Translations, pageWithoutRegions_onlyFlipsTheCaption) {
    // With no regions there are no labels, yet the button still toggles its caption both ways.
    showPage(kEmptyTestPage);
    m_button->click();
    EXPECT_EQ(caption(m_button), gbk("隐藏中文"));
    m_button->click();
    EXPECT_EQ(caption(m_button), gbk("显示中文"));
}

} // namespace
