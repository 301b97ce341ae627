/*
 * Writes a calendar with its events as iCalendar text and reads such text back. WriteICalendar
 * sends each line through AddProperty or AddText to AppendFolded; ReadICalendar lets SplitLines
 * undo the folding and then walks the lines with a stack of open components. Free text is escaped
 * on the way out and unescaped on the way in, while times and keywords travel as they are. The
 * reader skips properties it does not know, but gives nullopt for the whole calendar when the
 * nesting, a time or a trigger is wrong.
 */
#include "ICalendar.h"

#include <QStringList>

namespace {
// Serves both writing and reading. The quotes keep the T literal: 5 March 2024, 19:30 is
// 20240305T193000.
const QString DateTimeFormat = QStringLiteral("yyyyMMdd'T'HHmmss");
const QString DateFormat = QStringLiteral("yyyyMMdd");
// Counted in UTF-8 bytes, not characters, and without the line break.
constexpr int FoldOctets = 75;

// 200 ASCII bytes become lines of 75 bytes, a blank plus 74, and a blank plus 51.
void AppendFolded(QByteArray& out, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    qsizetype pos = 0;
    int limit = FoldOctets;
    // More than limit bytes are left inside the loop, so bytes[cut] exists. A UTF-8 character has
    // at most three continuation bytes, so cut stays beyond pos and each round makes progress.
    while (bytes.size() - pos > limit) {
        qsizetype cut = pos + limit;
        // Never inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
        while (cut > pos && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        limit = FoldOctets - 1; // the leading blank counts
    }
    out += bytes.mid(pos);
    out += "\r\n";
}

// Writes the value as given, so it suits keywords and times; text from the user belongs in
// AddText.
void AddProperty(QByteArray& out, const QString& name, const QString& value) {
    AppendFolded(out, name + QLatin1Char(':') + value);
}

// Without the escaping, a line break inside the text would end the property and start a new
// content line.
void AddText(QByteArray& out, const QString& name, const QString& value) {
    AddProperty(out, name, EscapeICalText(value));
}

// The name is in upper case and without its parameters; the value is still escaped.
struct ContentLine {
    QString name;
    QString value;
};

// Unfolds the lines; nullopt when one has no name or colon.
std::optional<QList<ContentLine>> SplitLines(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    QStringList physical = text.split(QLatin1Char('\n'));
    QStringList logical;
    for (QString line : physical) {
        // Lines are split at the line feed and a carriage return is dropped here, so both CR LF
        // and bare LF endings are read.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.isEmpty() && (line[0] == QLatin1Char(' ') || line[0] == QLatin1Char('\t'))) {
            // A continuation needs a line to continue, so the input may not begin with a blank or
            // tab.
            if (logical.isEmpty()) return std::nullopt;
            // Only the one folding character goes: "SUMMARY:Open" followed by "  day" gives
            // "SUMMARY:Open day".
            logical.last() += line.mid(1);
        } else {
            logical.push_back(line);
        }
    }
    QList<ContentLine> lines;
    for (const QString& line : logical) {
        // Also passes over the empty piece that split leaves after the last line break.
        if (line.isEmpty()) continue;
        // The value starts at the first colon outside a quoted parameter value.
        bool quoted = false;
        qsizetype colon = -1;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('"'))
                quoted = !quoted;
            else if (line[i] == QLatin1Char(':') && !quoted) {
                colon = i;
                break;
            }
        }
        // -1 means there is no colon, 0 that nothing stands before it.
        if (colon <= 0) return std::nullopt;
        const QString head = line.left(colon);
        // Parameters are dropped: "DTSTART;VALUE=DATE:20240305" has the name DTSTART.
        const QString name = head.section(QLatin1Char(';'), 0, 0).trimmed().toUpper();
        if (name.isEmpty()) return std::nullopt;
        lines.push_back({name, line.mid(colon + 1)});
    }
    return lines;
}

std::optional<QDateTime> ReadTime(const QString& value) {
    QString text = value;
    if (text.endsWith(QLatin1Char('Z'))) text.chop(1);
    QDateTime time = QDateTime::fromString(text, DateTimeFormat);
    if (!time.isValid()) {
        // A value with a date alone, as all-day events have, means midnight at the start of that
        // day.
        const QDate date = QDate::fromString(text, DateFormat);
        if (!date.isValid()) return std::nullopt;
        time = QDateTime(date, QTime(0, 0));
    }
    return time;
}

// "-PT15M", "-PT1H30M", "-P1D", "-P1DT2H": minutes before the start.
std::optional<int> ReadTrigger(const QString& value) {
    // "-P1DT2H" adds 1440 for the day and 120 for the hours, which gives 1560.
    QString text = value;
    bool before = false;
    if (text.startsWith(QLatin1Char('-'))) {
        before = true;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1Char('+'))) {
        text.remove(0, 1);
    }
    if (!text.startsWith(QLatin1Char('P'))) return std::nullopt;
    qint64 minutes = 0;
    // -1 means no digits are waiting for a unit, which keeps a missing number apart from a written
    // 0.
    qint64 number = -1;
    bool inTime = false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            number = (number < 0 ? 0 : number) * 10 + c.digitValue();
            // The cap keeps number and its product with the minutes of a week well inside 64 bits.
            if (number > 1000000) return std::nullopt;
            continue;
        }
        if (c == QLatin1Char('T')) {
            // Digits directly before the T have no unit.
            if (number >= 0) return std::nullopt;
            inTime = true;
            continue;
        }
        if (number < 0) return std::nullopt;
        // Weeks and days count only before the T, hours, minutes and seconds only after it. So
        // "PT5M" is five minutes, while "P5M" is refused.
        if (c == QLatin1Char('W') && !inTime)
            minutes += number * 7 * 24 * 60;
        else if (c == QLatin1Char('D') && !inTime)
            minutes += number * 24 * 60;
        else if (c == QLatin1Char('H') && inTime)
            minutes += number * 60;
        else if (c == QLatin1Char('M') && inTime)
            minutes += number;
        else if (c == QLatin1Char('S') && inTime)
            minutes += number / 60;
        else
            return std::nullopt;
        number = -1;
    }
    // Refuses digits left without a unit, as in "PT15", and sums that do not fit the int returned.
    if (number >= 0 || minutes > INT32_MAX) return std::nullopt;
    // The result can only express minutes before the start, so a trigger without a minus sign
    // becomes 0, the start itself.
    return before ? int(minutes) : 0;
}
} // namespace

// One pass over the characters, so the backslashes it adds are not escaped again. "a;b" becomes
// "a\;b".
QString EscapeICalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char(';'))
            out += QStringLiteral("\\;");
        else if (c == QLatin1Char(','))
            out += QStringLiteral("\\,");
        else if (c == QLatin1Char('\r')) {
            // A CR LF pair is one line break and must give one \n; a CR or LF alone gives one as
            // well.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

// Each escape is consumed as a pair from left to right. Replacing "\n" throughout the text instead
// would misread an escaped backslash followed by the letter n.
QString UnescapeICalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has no partner and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        // Any other escaped character stands for itself, which covers the backslash, semicolon and
        // comma.
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out += QLatin1Char('\n');
        else
            out += next;
    }
    return out;
}

// Each event needs a valid start: an invalid one gives an empty DTSTART, for which ReadICalendar
// refuses the whole calendar.
QByteArray WriteICalendar(const CICalCalendar& calendar) {
    QByteArray out;
    AddProperty(out, QStringLiteral("BEGIN"), QStringLiteral("VCALENDAR"));
    AddProperty(out, QStringLiteral("VERSION"), QStringLiteral("2.0"));
    AddProperty(out, QStringLiteral("PRODID"), QStringLiteral("-//Lumevo//Tessary calendar//EN"));
    AddText(out, QStringLiteral("X-WR-CALNAME"), calendar.name);
    AddText(out, QStringLiteral("X-WR-RELCALID"), calendar.id);
    // Taken once, so all events of one export carry the same stamp. It is in UTC, hence the Z,
    // which the start and end times do not get.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(DateTimeFormat) + QLatin1Char('Z');
    for (const CICalEvent& event : calendar.events) {
        AddProperty(out, QStringLiteral("BEGIN"), QStringLiteral("VEVENT"));
        AddText(out, QStringLiteral("UID"), event.uid);
        AddProperty(out, QStringLiteral("DTSTAMP"), stamp);
        AddProperty(out, QStringLiteral("DTSTART"), event.start.toString(DateTimeFormat));
        // An empty DTEND would make the reader refuse the calendar, so an event without an end
        // gets no such line.
        if (event.end.isValid())
            AddProperty(out, QStringLiteral("DTEND"), event.end.toString(DateTimeFormat));
        AddText(out, QStringLiteral("SUMMARY"), event.summary);
        if (!event.description.isEmpty()) AddText(out, QStringLiteral("DESCRIPTION"), event.description);
        if (!event.location.isEmpty()) AddText(out, QStringLiteral("LOCATION"), event.location);
        AddProperty(out, QStringLiteral("CLASS"),
                    event.isPrivate ? QStringLiteral("PRIVATE") : QStringLiteral("PUBLIC"));
        AddText(out, QStringLiteral("X-TESSARY-EVENT-TYPE"), event.eventType);
        AddProperty(out, QStringLiteral("X-TESSARY-KIND"),
                    event.homeTalk ? QStringLiteral("HOME") : QStringLiteral("AWAY"));
        AddText(out, QStringLiteral("X-TESSARY-CONGREGATION"), event.congregation);
        // A negative number means no reminder, while 0 is a reminder at the start. 90 is written
        // as -PT90M and read back as 90.
        if (event.reminderMinutes >= 0) {
            AddProperty(out, QStringLiteral("BEGIN"), QStringLiteral("VALARM"));
            AddProperty(out, QStringLiteral("ACTION"), QStringLiteral("DISPLAY"));
            // The reader takes nothing but TRIGGER from an alarm, so this text does not replace
            // the event's own description.
            AddText(out, QStringLiteral("DESCRIPTION"), event.summary);
            AddProperty(out, QStringLiteral("TRIGGER"), QStringLiteral("-PT%1M").arg(event.reminderMinutes));
            AddProperty(out, QStringLiteral("END"), QStringLiteral("VALARM"));
        }
        AddProperty(out, QStringLiteral("END"), QStringLiteral("VEVENT"));
    }
    AddProperty(out, QStringLiteral("END"), QStringLiteral("VCALENDAR"));
    return out;
}

std::optional<CICalCalendar> ReadICalendar(const QByteArray& bytes) {
    const auto lines = SplitLines(bytes);
    if (!lines || lines->isEmpty()) return std::nullopt;
    // With this settled the bottom entry of open is VCALENDAR, which the checks on its size below
    // rely on.
    if (lines->first().name != QLatin1String("BEGIN") ||
        lines->first().value.trimmed().toUpper() != QLatin1String("VCALENDAR"))
        return std::nullopt;
    CICalCalendar calendar;
    QStringList open;
    CICalEvent event;
    bool ended = false;
    for (const ContentLine& line : *lines) {
        // Blank lines at the end do no harm, since SplitLines has already dropped them.
        if (ended) return std::nullopt; // text after the calendar
        if (line.name == QLatin1String("BEGIN")) {
            const QString component = line.value.trimmed().toUpper();
            // Limits the nesting: at most 17 components can be open at once.
            if (component.isEmpty() || open.size() > 16) return std::nullopt;
            if (component == QLatin1String("VEVENT")) {
                // Events may stand only directly in the calendar. There is one event variable, and
                // a nested BEGIN would wipe the outer event.
                if (open.size() != 1) return std::nullopt;
                event = CICalEvent();
            }
            open.push_back(component);
            continue;
        }
        if (line.name == QLatin1String("END")) {
            // An END must name the innermost open component, so overlapping components are
            // refused.
            if (open.isEmpty() || open.last() != line.value.trimmed().toUpper()) return std::nullopt;
            if (open.last() == QLatin1String("VEVENT")) {
                // The event joins the calendar only at its END, when all its properties are in; a
                // start is the one thing it must have.
                if (!event.start.isValid()) return std::nullopt;
                calendar.events.push_back(event);
            }
            open.pop_back();
            ended = open.isEmpty();
            continue;
        }
        if (open.isEmpty()) return std::nullopt;
        const QString& component = open.last();
        // Only the calendar itself is open, so these are its own properties.
        if (open.size() == 1) {
            if (line.name == QLatin1String("X-WR-CALNAME"))
                calendar.name = UnescapeICalText(line.value);
            else if (line.name == QLatin1String("X-WR-RELCALID"))
                calendar.id = UnescapeICalText(line.value);
        } else if (component == QLatin1String("VEVENT")) {
            // A repeated property overwrites the earlier one. For CLASS everything but PUBLIC
            // counts as private, so CONFIDENTIAL does too.
            if (line.name == QLatin1String("UID"))
                event.uid = UnescapeICalText(line.value);
            else if (line.name == QLatin1String("SUMMARY"))
                event.summary = UnescapeICalText(line.value);
            else if (line.name == QLatin1String("DESCRIPTION"))
                event.description = UnescapeICalText(line.value);
            else if (line.name == QLatin1String("LOCATION"))
                event.location = UnescapeICalText(line.value);
            else if (line.name == QLatin1String("CLASS"))
                event.isPrivate = line.value.trimmed().toUpper() != QLatin1String("PUBLIC");
            else if (line.name == QLatin1String("X-TESSARY-EVENT-TYPE"))
                event.eventType = UnescapeICalText(line.value);
            else if (line.name == QLatin1String("X-TESSARY-KIND"))
                event.homeTalk = line.value.trimmed().toUpper() == QLatin1String("HOME");
            else if (line.name == QLatin1String("X-TESSARY-CONGREGATION"))
                event.congregation = UnescapeICalText(line.value);
            else if (line.name == QLatin1String("DTSTART") || line.name == QLatin1String("DTEND")) {
                const auto time = ReadTime(line.value.trimmed());
                if (!time) return std::nullopt;
                (line.name == QLatin1String("DTSTART") ? event.start : event.end) = *time;
            }
        } else if (component == QLatin1String("VALARM") && open.size() == 3 &&
                   open[1] == QLatin1String("VEVENT")) {
            // With several alarms in one event the last TRIGGER read wins.
            if (line.name == QLatin1String("TRIGGER")) {
                const auto minutes = ReadTrigger(line.value.trimmed());
                if (!minutes) return std::nullopt;
                event.reminderMinutes = *minutes;
            }
        }
    }
    // Input cut off before END:VCALENDAR is refused even when complete events were read from it.
    if (!ended) return std::nullopt;
    return calendar;
}
