/*
 * Turns the raw bytes of a folder listing into entries, one line at a time, and drops a line it
 * cannot read instead of failing the whole listing. Parse picks the MLSD or the LIST reader by its
 * flag; for LIST, the first visible character then chooses between the DOS and the Unix form. The
 * LIST readers work on offsets into the line rather than on split words, so a name keeps its inner
 * spaces. Both paths fill a local result and pass its name through IsPlainName before the caller's
 * entry is written.
 */
#include "FtpListParser.h"

#include <QTimeZone>

namespace {
struct Span {
    qsizetype start;
    qsizetype end; // one past the last character
};

// Records where each run of non-space characters starts and ends. With offsets a caller can take
// everything from one column to the end of the line: "a b.txt" is two spans but one name.
QList<Span> tokens(QStringView line) {
    QList<Span> spans;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        if (i >= line.size()) break;
        const qsizetype start = i;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        spans.push_back({start, i});
    }
    return spans;
}

// Accepts ASCII digits only, so a sign, a space or a digit of another script is refused before any
// conversion; empty text is refused too.
bool allDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Digits only and at most 18 of them, so the value always fits.
bool readListingNumber(QStringView text, qint64& value) {
    if (!allDigits(text) || text.size() > 18) return false;
    value = text.toLongLong();
    return true;
}

int monthOf(QStringView text) {
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (text.size() != 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (text.compare(QLatin1String(names[m]), Qt::CaseInsensitive) == 0) return m + 1;
    return 0;
}

// An impossible date such as 31 April gives an invalid time; the LIST readers still keep the
// entry.
QDateTime utc(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, QTimeZone::utc());
}

// "YYYYMMDDHHMMSS" with optional ".sss".
QDateTime mlsdTime(QStringView text) {
    const QStringView whole = text.left(14);
    if (whole.size() != 14 || !allDigits(whole)) return {};
    int msec = 0;
    if (text.size() > 14) {
        const QStringView fraction = text.mid(15);
        if (text[14] != QLatin1Char('.') || !allDigits(fraction)) return {};
        // The fraction is padded or cut to three digits: ".5" becomes "500", so 500 ms and not 5,
        // and ".1239" becomes "123".
        msec = fraction.left(3).toString().leftJustified(3, QLatin1Char('0')).toInt();
    }
    return utc(QDate(whole.mid(0, 4).toInt(), whole.mid(4, 2).toInt(), whole.mid(6, 2).toInt()),
               QTime(whole.mid(8, 2).toInt(), whole.mid(10, 2).toInt(), whole.mid(12, 2).toInt(), msec));
}

// "HH:MM" in 24-hour form, or with "AM"/"PM" after it when twelveHour.
QTime clockTime(QStringView text, bool twelveHour) {
    int offset = 0;
    if (twelveHour) {
        if (text.size() < 3) return {};
        const QStringView half = text.right(2);
        if (half.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0)
            offset = 0;
        else if (half.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
            offset = 12;
        else
            return {};
        text.chop(2);
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Asks for one or two hour digits and exactly two minute digits: in "9:30" the colon is at 1
    // and 4 - 1 = 3.
    if (colon < 1 || colon > 2 || text.size() - colon != 3) return {};
    const QStringView hours = text.left(colon);
    const QStringView minutes = text.mid(colon + 1);
    if (!allDigits(hours) || !allDigits(minutes)) return {};
    int hour = hours.toInt();
    if (twelveHour) {
        if (hour < 1 || hour > 12) return {};
        // Hour 12 counts as 0 before the offset is added: 12:05AM gives 0:05, 12:05PM gives 12:05
        // and 1:30PM gives 13:30.
        hour = hour % 12 + offset;
    }
    return QTime(hour, minutes.toInt());
}

// Scans for a month name with a number before it and a day and a year or clock time after it. The
// loop bound i + 3 keeps at least one token for the name.
bool parseUnix(QStringView line, const QList<Span>& spans, const QDateTime& nowUtc, FtpDirEntry& entry) {
    const QStringView mode = line.mid(spans[0].start, spans[0].end - spans[0].start);
    if (mode.size() < 10 || !QStringLiteral("-dlbcps").contains(mode[0])) return false;
    auto token = [&](qsizetype i) { return line.mid(spans[i].start, spans[i].end - spans[i].start); };
    // Owner and group columns vary between servers: find the date by its shape.
    for (qsizetype i = 2; i + 3 < spans.size(); ++i) {
        const int month = monthOf(token(i));
        qint64 size = 0;
        // The number before the month is the size. In "-rw-r--r-- 1 ftp ftp 1024 Mar 09 10:00
        // a.txt" the match is at i = 5, with 1024 at 4; an owner called "may" fails here when the
        // column before it is no number.
        if (!month || !readListingNumber(token(i - 1), size)) continue;
        const QStringView dayText = token(i + 1);
        const QStringView last = token(i + 2);
        if (!allDigits(dayText) || dayText.size() > 2) continue;
        const int day = dayText.toInt();
        QDateTime modified;
        // "9:30" has four characters as well, but its colon fails the digit test and sends it to
        // the clock branch.
        if (last.size() == 4 && allDigits(last)) {
            modified = utc(QDate(last.toInt(), month, day), QTime(0, 0));
        } else {
            const QTime time = clockTime(last, false);
            if (!time.isValid()) continue;
            // Such lines are for the last half year: a date ahead of now is last year's.
            const int year = nowUtc.isValid() ? nowUtc.date().year() : QDate::currentDate().year();
            modified = utc(QDate(year, month, day), time);
            // With now at 5 January 2024, "Dec 30 10:00" first reads as December 2024 and is moved
            // to 2023. The extra day tolerates a server clock ahead of UTC. An invalid date also
            // tries the year before, which rescues 29 February read in the year after a leap year.
            if (!modified.isValid() || (nowUtc.isValid() && modified > nowUtc.addDays(1)))
                modified = utc(QDate(year - 1, month, day), time);
        }
        // Exactly one separator is skipped, so further leading spaces stay part of the name.
        QStringView name = line.mid(spans[i + 2].end + 1);
        if (mode[0] == QLatin1Char('l')) {
            const qsizetype arrow = name.indexOf(QLatin1String(" -> "));
            if (arrow >= 0) name = name.left(arrow);
        }
        entry.name = name.toString();
        entry.isDirectory = mode[0] == QLatin1Char('d');
        entry.modified = modified;
        entry.size = entry.isDirectory ? -1 : size;
        return true;
    }
    return false;
}

// "03-09-24  10:00AM       <DIR>          name" or with four-digit years.
bool parseDos(QStringView line, const QList<Span>& spans, FtpDirEntry& entry) {
    if (spans.size() < 4) return false;
    auto token = [&](qsizetype i) { return line.mid(spans[i].start, spans[i].end - spans[i].start); };
    const QStringView dateText = token(0);
    const QList<QStringView> parts = dateText.split(QLatin1Char('-'));
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 ||
        (parts[2].size() != 2 && parts[2].size() != 4))
        return false;
    for (QStringView part : parts)
        if (!allDigits(part)) return false;
    int year = parts[2].toInt();
    // Two-digit years below 70 belong to this century: 24 gives 2024, 69 gives 2069 and 70 gives
    // 1970.
    if (parts[2].size() == 2) year += year < 70 ? 2000 : 1900;
    const QStringView timeText = token(1);
    const bool twelveHour = timeText.endsWith(QLatin1String("M"), Qt::CaseInsensitive);
    const QTime time = clockTime(timeText, twelveHour);
    if (!time.isValid()) return false;
    const QStringView kind = token(2);
    const bool directory = kind.compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
    qint64 size = -1;
    if (!directory && !readListingNumber(kind, size)) return false;
    entry.name = line.mid(spans[3].start).toString();
    entry.isDirectory = directory;
    // The month comes first: "03-09-24" is 9 March 2024.
    entry.modified = utc(QDate(year, parts[0].toInt(), parts[1].toInt()), time);
    entry.size = size;
    return true;
}
} // namespace

bool CFtpListParser::IsPlainName(QStringView name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

bool CFtpListParser::ParseMlsdLine(QStringView line, FtpDirEntry& entry) {
    // The first space ends the facts, so the name may itself hold spaces, semicolons and equals
    // signs.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    if (space < 0) return false;
    FtpDirEntry result;
    result.name = line.mid(space + 1).toString();
    bool typed = false;
    for (QStringView fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = fact.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        const QStringView key = fact.left(equals);
        const QStringView value = fact.mid(equals + 1);
        if (key.compare(QLatin1String("type"), Qt::CaseInsensitive) == 0) {
            // The listed folder itself and its parent are no entries of it.
            if (value.compare(QLatin1String("cdir"), Qt::CaseInsensitive) == 0 ||
                value.compare(QLatin1String("pdir"), Qt::CaseInsensitive) == 0)
                return false;
            result.isDirectory = value.compare(QLatin1String("dir"), Qt::CaseInsensitive) == 0;
            typed = true;
        } else if (key.compare(QLatin1String("modify"), Qt::CaseInsensitive) == 0) {
            result.modified = mlsdTime(value);
        } else if (key.compare(QLatin1String("size"), Qt::CaseInsensitive) == 0) {
            qint64 size = 0;
            if (readListingNumber(value, size)) result.size = size;
        }
    }
    if (!typed || !IsPlainName(result.name)) return false;
    // Done after the loop because facts come in any order and a size may follow the type.
    if (result.isDirectory) result.size = -1;
    entry = result;
    return true;
}

bool CFtpListParser::ParseListLine(QStringView line, const QDateTime& nowUtc, FtpDirEntry& entry) {
    const QList<Span> spans = tokens(line);
    // Blank lines and a "total 12" heading end here; the test must also precede the use of
    // spans[0].
    if (spans.size() < 4) return false;
    FtpDirEntry result;
    const bool ok = line[spans[0].start].isDigit() ? parseDos(line, spans, result)
                                                   : parseUnix(line, spans, nowUtc, result);
    if (!ok || !IsPlainName(result.name)) return false;
    entry = result;
    return true;
}

QList<FtpDirEntry> CFtpListParser::Parse(const QByteArray& data, bool mlsd, const QDateTime& nowUtc) {
    QList<FtpDirEntry> entries;
    // The text stays in a named variable because the views split from it point into its
    // characters.
    const QString text = QString::fromUtf8(data);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // A carriage return left in place would end up in the name, and IsPlainName would then
        // drop the entry.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        FtpDirEntry entry;
        if (mlsd ? ParseMlsdLine(line, entry) : ParseListLine(line, nowUtc, entry)) entries.push_back(entry);
    }
    return entries;
}
