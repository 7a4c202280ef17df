#pragma once
// HelpWindow: the usage note and the help picture, scrolled by two scroll bars. Opened modally from
// 图形按钮_关于 or the item 关于 of the pop-up menu 帮助, which a right press on the page picture opens.

#include "platform/form.h"

#include <QDialog>

class QPoint;

namespace zorvel {

class AuthoringWindow;

inline constexpr int kHelpWindowWidth = 1000;
inline constexpr int kHelpWindowHeight = 700;

class HelpWindow : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWindow)
  public:
    // Built from its form, centred on the screen, without a parent window; the created event has not run.
    HelpWindow();
    ~HelpWindow() override;

    const Form& form() const { return m_form; }
    QWidget* control(ControlName name) const { return m_form.control(name); }
    template <class T> T* get(ControlName name) const { return m_form.get<T>(name); }

  private:
    Form m_form;
};

std::span<const ControlSpec> helpWindowForm();

// The scroll maxima from the viewport's size (1000 - 951 and 774 - 530), then 图片框1 at 1000 x 774.
void onHelpWindowCreated(HelpWindow& window);
// Left (top) of 图片框1 := minus the position of 横向滚动条1 (纵向滚动条1).
void onHelpHorizontalScrollChanged(HelpWindow& window);
void onHelpVerticalScrollChanged(HelpWindow& window);

// Creates HelpWindow afresh, runs its created event and shows it modally: returns when it is closed.
void openHelpWindow();

// A right press on 图片框_底图: pops up 帮助 at the pointer + (3, 3). pointer: screen pixels.
void onPagePictureRightMousePressed(AuthoringWindow& window, const QPoint& pointer);
void onAboutButtonClicked(AuthoringWindow& window);
void onAboutMenuSelected(AuthoringWindow& window);

void connectHelp(AuthoringWindow& window);

} // namespace zorvel
