#pragma once
// SplashWindow: the player's first window. A picture shaped by its own non-white pixels that grows from
// the middle of the screen by 28 pixels every 70 ms while the page archive unpacks in the background,
// then waits 1500 ms while events go on, opens PlayerWindow and closes.

#include "platform/form.h"
#include "platform/form_timer.h"
#include "platform/window_lifetime.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace zorvel {

namespace splash_controls {
ZORVEL_CONTROL(透明标签_载入中);
} // namespace splash_controls

struct PlayerGlobals;

struct SplashHooks {
    // Starts the one background unpacking of the page archive; called on the first tick only.
    std::function<void()> startUnpack;
    // The wait with event processing before PlayerWindow opens (the globals' waits when empty).
    std::function<void(int milliseconds)> wait;
    // Opens PlayerWindow (openPlayerWindow when empty).
    std::function<void()> openPlayerWindow;
};

class SplashWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashWindow)
  public:
    static constexpr int kPictureWidth = 630;
    static constexpr int kPictureHeight = 388;
    static constexpr int kGrowth = 28;
    static constexpr int kTickMilliseconds = 70;
    static constexpr int kPauseMilliseconds = 1500;

    // 时钟1 runs from here on, until the tick that opens PlayerWindow or until the splash closes.
    SplashWindow(PlayerGlobals& globals, SplashHooks hooks, QWidget* parent = nullptr);
    ~SplashWindow() override;

    // The created event: the shape of the splash picture, width 1, left at half the screen width.
    void onSplashWindowCreated();
    // The tick of 时钟1.
    void onSplashTimerTick();

    FormTimer& timer() { return m_timer; } // 时钟1
    const Form& form() const { return m_form; }
    int tickCount() const { return m_ticks; }
    bool closeScheduled() const { return m_closeScheduled; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PlayerGlobals& m_globals;
    SplashHooks m_hooks;
    // Started before the picture is read: the splash's ticks run from its creation.
    FormTimer m_timer;
    QPixmap m_picture;
    Form m_form;
    WindowLifetime m_lifetime;
    bool m_unpackStarted = false;
    bool m_closeScheduled = false;
    int m_ticks = 0;
};

// Creates SplashWindow, runs its created event and shows it; it deletes itself when it closes.
SplashWindow* openSplashWindow(PlayerGlobals& globals, SplashHooks hooks);

} // namespace zorvel
