#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// The local time zone for one test case, the one before put back afterwards.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone)
        : m_before(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneGuard() {
        if (m_wasSet)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    QByteArray m_before;
    bool m_wasSet;
};
