#include "LocalTimeZone.h"

#include <QByteArray>
#include <QFile>
#include <ctime>

void PinLocalTimeZone() {
    if (!qEnvironmentVariableIsEmpty("TZ") || !QFile::exists(QStringLiteral("/etc/localtime"))) return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}
