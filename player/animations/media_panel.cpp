/*
 * Handles the media panel's two buttons: resume plays the media control on from its current
 * position, and stop goes through stopAndCloseMedia. connectMediaPanel ties each button's clicked
 * signal to its handler, with PlayerWindow passed as the receiver.
 */
#include "player/animations/media_panel.h"

#include "platform/form.h"
#include "platform/sound.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QPushButton>

namespace zorvel {

using namespace player_controls;

// Does nothing when the globals hold no media control.
void onResumePlayButtonClicked(PlayerWindow& window) {
    // The result is ignored: with nothing open there is nothing to go on with.
    if (MediaControl* media = window.globals().devices.media) media->mediaPlayFromCurrent();
}

void onStopPlayButtonClicked(PlayerWindow& window) {
    stopAndCloseMedia(window);
}

void connectMediaPanel(PlayerWindow& window) {
    PlayerWindow* w = &window;
    connectControl<QPushButton>(window.form(), 按钮_继续播放, &QPushButton::clicked, w,
                                [w] { onResumePlayButtonClicked(*w); });
    connectControl<QPushButton>(window.form(), 按钮_停止播放, &QPushButton::clicked, w,
                                [w] { onStopPlayButtonClicked(*w); });
}

} // namespace zorvel
