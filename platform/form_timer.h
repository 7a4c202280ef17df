#pragma once
// A form timer: its period in milliseconds; period 0 stops it. The tick runs on the window thread.

#include <QObject>

#include <functional>

class QTimer;

namespace zorvel {

class FormTimer : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormTimer)
  public:
    explicit FormTimer(int period = 0, QObject* parent = nullptr);
    ~FormTimer() override;

    // 0 stops the timer; a positive period (re)starts it; a negative one is treated as 0. Writing the period
    // the running timer already has does nothing: the next tick keeps its time.
    void setPeriod(int milliseconds);
    int period() const { return m_period; }
    bool isRunning() const;

    void setTickHandler(std::function<void()> handler) { m_onTick = std::move(handler); }

  private:
    QTimer* m_timer = nullptr;
    int m_period = 0;
    std::function<void()> m_onTick;
};

} // namespace zorvel
