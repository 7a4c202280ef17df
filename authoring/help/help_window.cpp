/*
 * Builds the help dialog from a fixed form table: a usage note, a viewport picture box holding the
 * larger help picture, and two scroll bars whose positions shift the picture inside the viewport.
 * openHelpWindow makes a fresh dialog, lets onHelpWindowCreated set the bar maxima and enlarge the
 * picture, then runs it modally until it is closed. connectHelp binds the about button, the about
 * menu action and right presses on AuthoringWindow's page picture, which pop up the help menu.
 */
#include "authoring/help/help_window.h"

#include "authoring/settings.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_window.h"
#include "platform/control_events.h"
#include "platform/qt_text.h"
#include "platform/screen.h"
#include "platform/window_lifetime.h"

#include <QAbstractButton>
#include <QMenu>
#include <QScrollBar>

#include <span>

namespace zorvel {

namespace {

using K = ControlKind;
using namespace authoring_controls;

// The size given to 图片框1 at creation; the help picture (1004 x 774) is drawn unscaled from its top-left.
constexpr int kPictureBoxWidth = 1000;
constexpr int kPictureBoxHeight = 774;

// A bold font 16 pixels high (character cell), that is a 14-pixel em.
constexpr const char* kUsageNoteStyle =
    "QPlainTextEdit { color: rgb(255, 255, 0); background-color: rgb(0, 128, 0);"
    " font-size: 14px; font-weight: bold; }";

constexpr const char* kUsageNote =
    "使用说明：\r\n"
    "    "
    "本课件提供英语点读用的课文图片，点读用的英文及中文的内容可以由使用者自行输入，点读的位置也可以通过拖动"
    "“左上”、“右下”两个方块来框选，制作完成后，就可以在主程序中调用。如果是家长来制作，可以很好地对英语教材有"
    "一个"
    "大致的了解，非常有利于与孩子一起学习，随时跟进了解他的英语学习的情况。\r\n"
    "\r\n"
    "    更多学习软件的介绍，请访问 Zorvel点读小店 的网页。";

// clang-format off
const ControlSpec kForm[] = {
    {K::TextBox, 编辑框1, kClientArea, 40, 12, 912, 104, kUsageNote, true, {.style = kUsageNoteStyle}},
    {K::PictureBox, 图片框_外面, kClientArea, 13, 120, 951, 530, "", true, {}},
    {K::PictureBox, 图片框1, 图片框_外面, 0, 0, 960, 528, "", true, {.picture = kHelpPicture, .stretch = false}},
    {K::HorizontalScrollBar, 横向滚动条1, kClientArea, 12, 650, 954, 18, "", true, {.minimum = 1, .maximum = 100, .value = 1}},
    {K::VerticalScrollBar, 纵向滚动条1, kClientArea, 964, 115, 16, 535, "", true, {.minimum = 1, .maximum = 100, .value = 1}},
};
// clang-format on

int scrollPosition(const HelpWindow& window, ControlName bar) {
    // A bar that cannot be found reads as position 0, which puts the picture's edge at the
    // viewport's edge.
    const auto* scroll = window.get<QScrollBar>(bar);
    return scroll ? scroll->value() : 0;
}

} // namespace

std::span<const ControlSpec> helpWindowForm() {
    return kForm;
}

HelpWindow::HelpWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(qtUtf8("关于及简明使用说明"));
    // The dialog lives on the stack in openHelpWindow, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(kHelpWindowWidth, kHelpWindowHeight);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(colours);
    setAutoFillBackground(true);
    const ScreenSize screen = screenSize();
    // Centred on the screen: on a 1920 x 1080 screen the top-left corner goes to ((1920 - 1000) /
    // 2, (1080 - 700) / 2) = (460, 190).
    move((screen.width - kHelpWindowWidth) / 2, (screen.height - kHelpWindowHeight) / 2);
    m_form = buildForm(this, kForm);

    HelpWindow* w = this;
    // The lambdas hold this dialog's address; connecting with this as the context ends the
    // connections along with the dialog.
    connectControl<QScrollBar>(m_form, 横向滚动条1, &QScrollBar::valueChanged, this,
                               [w](int) { onHelpHorizontalScrollChanged(*w); });
    connectControl<QScrollBar>(m_form, 纵向滚动条1, &QScrollBar::valueChanged, this,
                               [w](int) { onHelpVerticalScrollChanged(*w); });
}

HelpWindow::~HelpWindow() = default;

void onHelpWindowCreated(HelpWindow& window) {
    const QRect viewport = controlRect(window.control(图片框_外面));
    // Setting a maximum above the position raises no position-changed event.
    if (auto* bar = window.get<QScrollBar>(横向滚动条1)) bar->setMaximum(kPictureBoxWidth - viewport.width());
    if (auto* bar = window.get<QScrollBar>(纵向滚动条1))
        bar->setMaximum(kPictureBoxHeight - viewport.height());
    QWidget* picture = window.control(图片框1);
    const QRect now = controlRect(picture);
    // The picture grows from its form size of 960 x 528 to 1000 x 774 and keeps its current place.
    moveControl(picture, now.left(), now.top(), kPictureBoxWidth, kPictureBoxHeight);
}

void onHelpHorizontalScrollChanged(HelpWindow& window) {
    QWidget* picture = window.control(图片框1);
    // For example, a horizontal position of 49 puts the picture's left edge at -49, so the
    // 951-wide viewport shows picture columns 49 to 999; the top is kept.
    moveControl(picture, -scrollPosition(window, 横向滚动条1), controlRect(picture).top());
}

void onHelpVerticalScrollChanged(HelpWindow& window) {
    QWidget* picture = window.control(图片框1);
    // Mirrors the horizontal case: only the top changes, and the left edge is left as it is.
    moveControl(picture, controlRect(picture).left(), -scrollPosition(window, 纵向滚动条1));
}

void openHelpWindow() {
    // Created afresh at every opening: the positions and the picture's place start from the form.
    HelpWindow window;
    onHelpWindowCreated(window);
    window.setWindowModality(Qt::ApplicationModal);
    const NestedLoopScope nested;
    // exec returns once the dialog is closed, and the dialog is then destroyed at the end of this
    // scope.
    window.exec();
}

void onPagePictureRightMousePressed(AuthoringWindow& window, const QPoint& pointer) {
    // The menu appears beside the pointer, shifted by kPopupMenuOffset.
    window.helpMenu().popup(pointer + kPopupMenuOffset);
}

void onAboutButtonClicked(AuthoringWindow& window) {
    (void)window;
    openHelpWindow();
}

void onAboutMenuSelected(AuthoringWindow& window) {
    (void)window;
    openHelpWindow();
}

void connectHelp(AuthoringWindow& window) {
    AuthoringWindow* w = &window;
    connectControl<QAbstractButton>(window.form(), 图形按钮_关于, &QAbstractButton::clicked, w,
                                    [w] { onAboutButtonClicked(*w); });
    QObject::connect(&window.aboutAction(), &QAction::triggered, w, [w] { onAboutMenuSelected(*w); });
    // Opens on the press, not on the release; the page picture's left button is not used.
    onMousePressed(window.control(图片框_底图), [w](const ControlMouseEvent& event) {
        // Presses with any other button are not taken; returning true marks the right press as
        // handled here.
        if (event.button != Qt::RightButton) return false;
        onPagePictureRightMousePressed(*w, event.globalPosition);
        return true;
    });
}

} // namespace zorvel
