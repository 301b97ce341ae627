#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// Date and time texts as the database holds them. Dates come back from the
// database layer as "yyyy-mm-dd hh:mm:ss"; meeting times are stored in the
// 12-hour form FormatTimeOfDay writes ("10 AM", "7:30 PM"), which must read the
// same under any interface language. Anything else is read as the user typed
// it: the user's locale first, then the ISO forms.

// An invalid value when the text is empty or cannot be read.
QDateTime ReadDateText(const QString& text, const QLocale& userLocale = QLocale::system());

// A time of day; an invalid value when the text is empty or cannot be read.
QTime ReadTimeText(const QString& text, const QLocale& userLocale = QLocale::system());
