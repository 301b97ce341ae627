/*
 * Lets code ask for the current time through an interface, so that a settable moment can take the
 * place of the system's local time.
 */
#pragma once
#include <QDateTime>

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime now() const = 0;
    // Derived from now(), so a new clock overrides only that.
    QDate today() const { return now().date(); }
};

class SystemClock : public IClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until the test moves it.
class FixedClock : public IClock {
public:
    explicit FixedClock(QDateTime when) : m_now(std::move(when)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& when) { m_now = when; }

private:
    QDateTime m_now;
};
