/*
 * Wraps a single-shot QTimer and passes its timeout on as Timeout().
 */
#include "KickableTimer.h"

#include <QTimer>

CKickableTimer::CKickableTimer(int interval, QObject* parent)
    : QObject(parent), m_interval(interval), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, &CKickableTimer::Timeout);
}

CKickableTimer::~CKickableTimer() {
    m_timer->stop();
}

void CKickableTimer::Kick() {
    // Starting a running QTimer begins its interval anew: with 100 ms, kicks at 0 and 80 fire
    // once, at 180.
    m_timer->start();
}

void CKickableTimer::Stop() {
    m_timer->stop();
}

bool CKickableTimer::IsRunning() const {
    return m_timer->isActive();
}
