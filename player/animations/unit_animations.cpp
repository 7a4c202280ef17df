#include "player/animations/unit_animations.h"

#include "common/animation_files.h"
#include "platform/flash_playback.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QByteArray>
#include <QListWidget>
#include <QPushButton>

namespace zorvel {

using namespace player_controls;

namespace {

const Text& closedCaption() {
    static const Text text = gbk("单元动画");
    return text;
}

// An item keeps the name's own GBK bytes beside the text it shows, so that the path handed on is the
// table's name byte for byte. Its row is exactly as wide as the list and one item height high, so that
// the view elides a long name instead of scrolling; the tool tip shows it whole.
void addName(QListWidget* list, const Text& name) {
    auto* item = new QListWidgetItem(toQString(name), list);
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    item->setToolTip(item->text());
    item->setSizeHint(QSize(1, kAnimationListItemHeight));
}

// The list is as high as its items, and a name wider than the list is elided in the middle: no scroll
// bar ever covers an item.
void setUpAnimationList(QListWidget* list) {
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setFrameShape(QFrame::NoFrame);
}

Text selectedName(const QListWidget* list) {
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : Text();
}

// The learner is told when the library cannot play at all, since nothing else would show it; the pick
// then goes on as after any call.
void tellWhyNothingPlays(const FlashCallResult& result) {
    switch (result.status) {
    case FlashCallStatus::Called:
        return;
    case FlashCallStatus::LibraryMissing:
        showMessage(gbk("无法播放动画：动画播放库 dlls\\playswf.so 不能加载。"));
        return;
    case FlashCallStatus::FunctionMissing:
        showMessage(gbk("无法播放动画：动画播放库 dlls\\playswf.so 中没有 DLL播放flash。"));
        return;
    }
}

} // namespace

void onAnimationsButtonClicked(PlayerWindow& window) {
    QWidget* button = window.control(超级按钮_单元动画);
    auto* list = window.get<QListWidget>(列表框_flash动画);
    if (!button || !list) return;
    // Emptied on every press, whether the list then opens or closes.
    list->clear();
    if (!sameText(caption(button), closedCaption())) {
        resetAnimationList(window);
        return;
    }
    setCaption(button, gbk("关闭列表"));
    // A page without a unit: closed again, without a word.
    const Text unit = unitTextOfPage(window.globals().currentPage);
    if (unit.empty()) {
        setCaption(button, closedCaption());
        list->hide();
        return;
    }
    const std::vector<Text> names = animationFilesOfUnit(unit);
    for (const Text& name : names)
        addName(list, name);
    // Left edge and width stay as the form gives them.
    const QRect before = controlRect(list);
    moveControl(list, before.left(), before.top(), before.width(),
                static_cast<int>(names.size()) * kAnimationListItemHeight);
    // The height the list really took, so that its lower edge meets the button's upper edge.
    const int height = controlRect(list).height();
    moveControl(list, before.left(), controlRect(button).top() - height);
    list->show();
}

void onAnimationListItemSelected(PlayerWindow& window) {
    FlashPlayback* flash = window.globals().devices.flash;
    // With no item selected the name is empty.
    const Text path = animationFilePath(selectedName(window.get<QListWidget>(列表框_flash动画)));
    // Blocks until the library returns.
    tellWhyNothingPlays(flash->play(path));
    // The items stay until the next press of the button.
    resetAnimationList(window);
    // Searched for once, at once; with no window (0) nothing moves and nothing is said.
    const WindowHandle player = flash->findWindowByTitle(kFlashPlayerTitle);
    const QPoint corner = window.pos();
    flash->moveWindowKeepSize(player, corner.y() + kAnimationWindowOffsetY,
                              corner.x() + kAnimationWindowOffsetX);
}

void connectUnitAnimations(PlayerWindow& window) {
    if (auto* list = window.get<QListWidget>(列表框_flash动画)) setUpAnimationList(list);
    PlayerWindow* w = &window;
    connectControl<QPushButton>(window.form(), 超级按钮_单元动画, &QPushButton::clicked, w,
                                [w] { onAnimationsButtonClicked(*w); });
    connectControl<QListWidget>(window.form(), 列表框_flash动画, &QListWidget::itemClicked, w,
                                [w] { onAnimationListItemSelected(*w); });
}

} // namespace zorvel
