// The help window: opened modally from the about button or the page picture's pop-up menu, its usage note,
// its picture and the two scroll bars that move the picture.

#include "authoring_test_support.h"

#include "authoring/help/help_window.h"
#include "platform/picture_box.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>

using namespace zorvel;
using namespace zorvel::testing;

namespace {

class HelpWindowTest : public AuthoringWindowTest {
  protected:
    // Runs check inside the modal help window once it shows, then closes it; returns when the opening
    // handler has returned.
    void whileHelpShows(const std::function<void()>& open, const std::function<void(HelpWindow&)>& check) {
        bool seen = false;
        // A zero-delay timer fires only once events are processed, so while open() blocks in the
        // help window's modal loop it runs inside that loop with the help window already shown;
        // closing the window ends the loop and lets open() return.
        QTimer::singleShot(0, [&] {
            HelpWindow* help = nullptr;
            // The help window has no parent (checked below), so it is looked for among the
            // top-level widgets, and the last visible one found is taken.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<HelpWindow*>(top); shown && shown->isVisible()) help = shown;
            if (!help) return; // the opening returned already: seen stays false
            seen = true;
            EXPECT_EQ(QApplication::activeModalWidget(), help);
            check(*help);
            help->close();
        });
        open();
        EXPECT_TRUE(seen);
    }
    QScrollBar* bar(HelpWindow& help, ControlName name) { return help.get<QScrollBar>(name); }
};

TEST_F(HelpWindowTest, aboutButton_opensItModally_withItsNotePictureAndScrollRanges) {
    startWindow();
    whileHelpShows([&] { qobject_cast<QAbstractButton*>(control(图形按钮_关于))->click(); },
                   [&](HelpWindow& help) {
                       EXPECT_EQ(help.size(), QSize(1000, 700));
                       EXPECT_EQ(help.windowTitle(), qtUtf8("关于及简明使用说明"));
                       EXPECT_TRUE(help.isModal());
                       EXPECT_EQ(help.parentWidget(), nullptr);
                       EXPECT_TRUE(
                           caption(help.control(编辑框1)).starts_with(gbk("使用说明：\r\n    本课件")));
                       auto* picture = help.get<PictureBox>(图片框1);
                       ASSERT_NE(picture, nullptr);
                       EXPECT_EQ(picture->picture().size(), QSize(1004, 774));
                       EXPECT_FALSE(picture->stretch());
                       // The picture box is 1000 by 774 inside a viewport of 951 by 530, so the
                       // scroll ranges checked below end at 1000 − 951 = 49 and 774 − 530 = 244,
                       // each starting at 1.
                       EXPECT_EQ(controlRect(picture), QRect(0, 0, 1000, 774));
                       EXPECT_EQ(controlRect(help.control(图片框_外面)), QRect(13, 120, 951, 530));
                       for (ControlName name : {横向滚动条1, 纵向滚动条1}) {
                           EXPECT_EQ(bar(help, name)->minimum(), 1);
                           EXPECT_EQ(bar(help, name)->value(), 1);
                           EXPECT_EQ(bar(help, name)->pageStep(), 10);
                           EXPECT_EQ(bar(help, name)->singleStep(), 1);
                       }
                       EXPECT_EQ(bar(help, 横向滚动条1)->maximum(), 49);
                       EXPECT_EQ(bar(help, 纵向滚动条1)->maximum(), 244);
                   });
}

TEST_F(HelpWindowTest, scrolling_movesThePictureToMinusThePosition_neverBackToZero_openingAgainStartsAfresh) {
    startWindow();
    auto scroll = [&](HelpWindow& help) {
        QWidget* picture = help.control(图片框1);
        // The picture's left edge sits at minus the bar's value: one single step from 1 to 2 puts
        // it at −2.
        bar(help, 横向滚动条1)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(controlRect(picture).topLeft(), QPoint(-2, 0));
        bar(help, 横向滚动条1)->triggerAction(QAbstractSlider::SliderToMaximum);
        // At the maximum of 49, the picture's right edge is at −49 + 1000 = 951, the viewport's
        // right edge.
        EXPECT_EQ(controlRect(picture).left(), -49);
        EXPECT_EQ(controlRect(picture).right() + 1, 951); // the viewport's right edge
        // A page step of 10 from 1 gives 11, so the top goes to −11.
        bar(help, 纵向滚动条1)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(controlRect(picture).top(), -11);
        // The bar clamps 1000 to its maximum of 244, and −244 + 774 = 530 puts the bottom at the
        // viewport's lower edge.
        bar(help, 纵向滚动条1)->setValue(1000);
        EXPECT_EQ(controlRect(picture).top(), -244);
        EXPECT_EQ(controlRect(picture).bottom() + 1, 530);
        // The bar clamps 0 to its minimum of 1, so the left edge goes to −1 and never back to 0;
        // scrolling never changes the picture's size.
        bar(help, 横向滚动条1)->setValue(0);
        EXPECT_EQ(controlRect(picture).left(), -1);
        EXPECT_EQ(controlRect(picture).size(), QSize(1000, 774));
    };
    whileHelpShows([&] { window().aboutAction().trigger(); }, scroll);
    // The second opening starts afresh: the picture stands at 0,0 although its bar reads 1, so the
    // bar's starting value is not applied to the picture.
    whileHelpShows([&] { window().aboutAction().trigger(); },
                   [&](HelpWindow& help) {
                       EXPECT_EQ(controlRect(help.control(图片框1)).topLeft(), QPoint(0, 0));
                       EXPECT_EQ(bar(help, 横向滚动条1)->value(), 1);
                   });
}

TEST_F(HelpWindowTest, rightPressOnThePagePicture_popsUpTheHelpMenu_exitItemClosesWithoutAQuestion) {
    startWindow();
    QWidget* page = control(图片框_底图);
    const QPoint at = page->mapToGlobal(QPoint(100, 500));
    // A right press pops up the help menu 3 pixels right of and below the pointer.
    sendMouse(page, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(window().helpMenu().isVisible());
    EXPECT_EQ(window().helpMenu().pos(), at + QPoint(3, 3));
    window().helpMenu().hide();
    // A left press opens nothing.
    sendMouse(page, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(window().helpMenu().isVisible());

    // The exit button asks first, but the menu's exit item closes with no message box; the window
    // is deleted once posted deletions run, which nulls the QPointer.
    window().exitAction().trigger();
    flushDeletions();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_TRUE(m_messages.m_shown.empty());
}

} // namespace
