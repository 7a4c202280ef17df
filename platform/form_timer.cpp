/*
 * Wraps a precise QTimer that the FormTimer owns: each timeout calls the tick handler if one is
 * set, and setPeriod starts, restarts or stops the timer.
 */
#include "platform/form_timer.h"

#include <QTimer>

namespace zorvel {

FormTimer::FormTimer(int period, QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_onTick) m_onTick();
    });
    setPeriod(period);
}

FormTimer::~FormTimer() = default;

void FormTimer::setPeriod(int milliseconds) {
    const int period = milliseconds > 0 ? milliseconds : 0;
    // A period equal to the current one returns early only if the timer is stopped at 0 or already
    // running, so a stopped timer with a positive period is still started.
    if (period == m_period && (period == 0 || m_timer->isActive())) return; // not restarted
    m_period = period;
    if (m_period == 0)
        m_timer->stop();
    else
        m_timer->start(m_period);
}

bool FormTimer::isRunning() const {
    return m_timer->isActive();
}

} // namespace zorvel
