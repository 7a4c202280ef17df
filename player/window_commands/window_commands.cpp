/*
 * Implements the window-wide commands and the destruction steps of PlayerWindow. Exit and
 * hand-over each ask a Yes/No question first and end in destroyPlayerWindow. Its deferred deletion
 * then runs onPlayerWindowDestroying. Full screen toggles on the button's tag and records in
 * resolutionChanged that the start-up resolution must be restored at destruction. Display changes
 * go through the globals' display device and are skipped when it is absent.
 */
#include "player/window_commands/window_commands.h"

#include "common/ini.h"
#include "common/paths.h"
#include "common/settings.h"
#include "platform/display_mode.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/programs.h"
#include "platform/qt_text.h"
#include "platform/sound.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QPushButton>

namespace zorvel {

using namespace player_controls;

namespace {

constexpr int kFullScreenWidth = 1024;
constexpr int kFullScreenHeight = 768;

const char* const kExitQuestion = "确定要退出吗？\r\n\r\n如果被360等卫士软件拦截，请放行。";
const char* const kHandOverQuestion =
    "确定要退出吗？\r\n\r\n如果被360等卫士软件拦截，请放行。\r\n\r\n即将启动制作点读的软件。";
const char* const kQuestionTitle = "退出提示";

// True only for a Yes answer; any other answer means the window stays.
bool askToLeave(const char* question) {
    return showMessage(gbk(question), MessageButtons::YesNo, gbk(kQuestionTitle)) == MessageAnswer::Yes;
}

// At 32 bits per pixel and 75 Hz, on the output that shows the window. The result is not looked at.
void changeDisplay(PlayerWindow& window, int width, int height) {
    DisplayMode* display = window.globals().devices.display.get();
    if (!display) return;
    display->setTargetWindow(static_cast<unsigned long>(window.winId()));
    display->change({.width = width, .height = height, .bitsPerPixel = 32, .refreshHz = 75});
}

void restoreStartupResolution(PlayerWindow& window) {
    const PlayerGlobals& g = window.globals();
    changeDisplay(window, g.originalScreenWidth, g.originalScreenHeight);
}

} // namespace

void onExitButtonClicked(PlayerWindow& window) {
    if (askToLeave(kExitQuestion)) destroyPlayerWindow(window);
}

void onCoverExitButtonClicked(PlayerWindow& window) {
    onExitButtonClicked(window);
}

void onMinimizeButtonClicked(PlayerWindow& window) {
    playSound(window, pageTurnSound());
    window.showMinimized();
}

void onFullScreenButtonClicked(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    QWidget* button = window.control(超级按钮_全屏);
    // The tag is the whole state: a match with the windowed tag goes full screen, and any other
    // tag restores. Example: the start-up tag "1024*768全屏显示" switches to 1024 x 768 and stores
    // "恢复显示分辨率", so the next click takes the restore branch.
    if (sameText(tag(button), gbk(kWindowedTag))) {
        setTag(button, gbk("恢复显示分辨率"));
        setCaption(button, gbk("恢复"));
        changeDisplay(window, kFullScreenWidth, kFullScreenHeight);
        // Set whatever the display change did, so destruction restores the start-up resolution
        // even after a refused change.
        g.resolutionChanged = 1;
    } else {
        // resolutionChanged is left at 1 here, so destruction sets the start-up resolution once
        // more.
        restoreStartupResolution(window);
        setTag(button, gbk(kWindowedTag));
        setCaption(button, gbk("全屏"));
        // Only the left edge comes back, from savedWindowLeft; the top goes to 0 and the size is
        // kept.
        window.setGeometry(g.savedWindowLeft, 0, window.width(), window.height());
    }
    resetAnimationList(window);
}

void onMakeReadingButtonClicked(PlayerWindow& window) {
    if (!askToLeave(kHandOverQuestion)) return;
    if (ProgramStarter* programs = window.globals().devices.programs)
        programs->startProgram(contentPath(kAuthoringToolProgram));
    // Runs whether or not a program starter exists, so the hand-over can end in just a close.
    destroyPlayerWindow(window);
}

void onPlayerWindowDestroying(PlayerWindow& window) {
    PlayerGlobals& g = window.globals();
    if (MediaControl* media = g.devices.media) media->mediaClose();
    // Restores only when a full-screen switch happened during this run.
    if (g.resolutionChanged == 1) restoreStartupResolution(window);
    writeIniValue(settingsFile(), gbk("页码"), gbk("第几页"), intToText(g.currentPage));
    if (ProgramStarter* programs = g.devices.programs) programs->startCleanupProcess(runDirectory());
}

void destroyPlayerWindow(PlayerWindow& window) {
    // Set before close, so an accepted close leads to deletion and so to the destructor's closing
    // steps.
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.close();
}

void connectWindowCommands(PlayerWindow& window) {
    PlayerWindow* w = &window;
    const Form& form = window.form();
    connectControl<QPushButton>(form, 超级按钮_退出2, &QPushButton::clicked, w,
                                [w] { onExitButtonClicked(*w); });
    connectControl<QPushButton>(form, 超级按钮_版权_退出, &QPushButton::clicked, w,
                                [w] { onCoverExitButtonClicked(*w); });
    connectControl<QPushButton>(form, 图形按钮_最小化, &QPushButton::clicked, w,
                                [w] { onMinimizeButtonClicked(*w); });
    connectControl<QPushButton>(form, 超级按钮_全屏, &QPushButton::clicked, w,
                                [w] { onFullScreenButtonClicked(*w); });
    connectControl<QPushButton>(form, 超级按钮_制作点读软件, &QPushButton::clicked, w,
                                [w] { onMakeReadingButtonClicked(*w); });
}

} // namespace zorvel
