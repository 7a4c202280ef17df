#pragma once
// PlayerWindow: the player's main window, built from its form. The components without a window of
// their own (database connection, record set, balloon tips, timers) are members.

#include "common/database.h"
#include "platform/balloon_tip.h"
#include "platform/form.h"
#include "platform/form_timer.h"
#include "platform/window_lifetime.h"
#include "platform/window_thread.h"
#include "player/window/page_pictures.h"

#include <QWidget>

#include <functional>
#include <string_view>

namespace zorvel {

struct PlayerGlobals;

class PlayerWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerWindow)
  public:
    // Builds the form; the window stays at its form size until its created event runs. Its handlers are
    // connected by the program's wiring (player/app.h).
    explicit PlayerWindow(PlayerGlobals& globals, QWidget* parent = nullptr);
    // The closing steps run once, when the window closes or, for a window deleted without being
    // closed, here. A window closed while one of its handlers waits in a nested loop is deleted only after
    // that handler has returned (window_lifetime.h).
    ~PlayerWindow() override;

    // What closing the window does; none until the wiring sets it.
    void setClosingSteps(std::function<void(PlayerWindow&)> steps) { m_closingSteps = std::move(steps); }

    PlayerGlobals& globals() const { return m_globals; }
    const Form& form() const { return m_form; }
    Form& form() { return m_form; }
    // The checked lookups (see Form), by the names of player/window/player_controls.h.
    QWidget* control(ControlName name) const { return m_form.control(name); }
    template <class T> T* get(ControlName name) const { return m_form.get<T>(name); }
    // Unchecked, by a UTF-8 name made at run time; null when there is none.
    QWidget* find(std::string_view name) const { return m_form.find(name); }

    Connection& databaseConnection() { return m_connection; }  // 数据库连接1
    RecordSet& recordSet() { return m_recordSet; }             // 记录集1
    BalloonTip& balloonTip() { return m_balloonTip; }          // 气球提示框1
    FormTimer& testTimer() { return m_testTimer; }             // 时钟_测试
    FormTimer& seeChineseTimer() { return m_seeChineseTimer; } // 时钟_看中找英
    FormTimer& listenTimer() { return m_listenTimer; }         // 时钟_听音找词
    WindowThreadGate::Handle windowThread() const { return m_windowThread.handle(); }
    // The spreads around the page shown, made ready off the window thread.
    PagePictures& pagePictures() { return m_pagePictures; }

  private:
    PlayerGlobals& m_globals;
    std::function<void(PlayerWindow&)> m_closingSteps;
    Connection m_connection;
    RecordSet m_recordSet;
    BalloonTip m_balloonTip;
    FormTimer m_testTimer;
    FormTimer m_seeChineseTimer;
    FormTimer m_listenTimer;
    PagePictures m_pagePictures;
    Form m_form;
    WindowLifetime m_lifetime;
    // Declared last: closes first, before anything a worker's queued move could touch goes away.
    WindowThreadGate m_windowThread{this};
};

} // namespace zorvel
