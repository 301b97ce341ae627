#pragma once
#include <QObject>

class QTimer;

// A timer that every kick starts again, so that it fires only once the input
// has been quiet for its interval.
class CKickableTimer : public QObject {
    Q_OBJECT
public:
    explicit CKickableTimer(int interval, QObject* parent = nullptr);
    ~CKickableTimer() override;

    virtual void Kick();
    virtual void Stop();
    virtual bool IsRunning() const;
    int Interval() const { return m_interval; }

Q_SIGNALS:
    void Timeout();

private:
    int m_interval;
    QTimer* m_timer;
};
