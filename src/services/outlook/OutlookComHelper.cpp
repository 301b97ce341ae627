/*
 * Keeps contacts in a vCard file and talk appointments in an iCalendar file, both in one folder.
 * Each operation asks IsReady, reads the whole file, adds or drops blocks of raw bytes and
 * replaces the file in one step; nothing is cached between calls. Blocks that stay are written
 * back as they were read, so entries of other programs keep details this code does not understand.
 * A category marks the entries written here, and the purges find them by it alone. A file that
 * cannot be read or recognised raises COutlookException before anything is written.
 */
#include "OutlookComHelper.h"

#include "ICalendar.h"
#include "Services.h"
#include "VCard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUuid>
#include <algorithm>
#include <optional>
#include <utility>

namespace {
constexpr double ComponentVersion = 16.0;
constexpr int FieldCount = 6;

// Where a value goes, by its field code.
enum FieldCode {
    // The order counts. AddContact subtracts BusinessPhone from a phone code and Street from an
    // address code to get an array index, so each of the two groups must stay together: PostCode
    // is 7, Street is 4, index 3.
    NotSent = 0,
    BusinessPhone,
    HomePhone,
    MobilePhone,
    Street,
    City,
    State,
    PostCode,
    Email,
    Notes
};

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    // A missing file reads like an empty one, but an existing file that cannot be opened throws.
    // Taken for empty, it would be overwritten by the next write and its entries lost.
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly))
        throw COutlookException(
            QStringLiteral("The file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(path)));
    return file.readAll();
}

// The whole file replaced at once; the names and numbers in it are for its owner only.
void WriteWhole(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place on commit, so the old file
    // survives any failure before that.
    QSaveFile file(path);
    const QString failed =
        QStringLiteral("The file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(path));
    if (!file.open(QIODevice::WriteOnly)) throw COutlookException(failed);
    // Set before the first byte is written, so the temporary file is closed to others while it
    // fills.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit()) throw COutlookException(failed);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString NoFile(const QString& path, const char* kind) {
    return QStringLiteral("The file \"%1\" is not a %2 file and was left as it was.")
        .arg(QDir::toNativeSeparators(path), QLatin1String(kind));
}

// Blanks around a category and its case do not matter: " TALK " matches "Talk".
bool HasCategory(const QStringList& categories, const QString& category) {
    for (const QString& value : categories)
        if (value.trimmed().compare(category, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QList<CVCard> ReadContacts(const QString& path) {
    const QByteArray bytes = ReadWhole(path);
    const auto cards = ReadVCards(bytes);
    if (!cards) throw COutlookException(NoFile(path, "vCard"));
    return *cards;
}

// Joins the bytes each card was read from instead of writing the cards anew.
QByteArray JoinCards(const QList<CVCard>& cards) {
    QByteArray out;
    for (const CVCard& card : cards)
        out += card.raw;
    return out;
}

// An iCalendar file cut into its calendar's own lines and its components, each
// with the bytes it was read from.
struct CCalendarBlocks {
    // Takes the calendar's BEGIN line and its own properties, also those found between components.
    // After a rewrite such properties stand before the components.
    QByteArray head;
    QList<QByteArray> components;
    QByteArray tail;
};

// Logical lines (continuations joined) with their raw bytes.
QList<std::pair<QString, QByteArray>> LogicalLines(const QByteArray& bytes) {
    QList<std::pair<QString, QByteArray>> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // A line includes its line feed; the last one may have none and then runs to the end of
        // the bytes.
        end = end < 0 ? bytes.size() : end + 1;
        QByteArray raw = bytes.mid(start, end - start);
        start = end;
        QByteArray content = raw;
        while (content.endsWith('\n') || content.endsWith('\r'))
            content.chop(1);
        if (!lines.isEmpty() && (raw.startsWith(' ') || raw.startsWith('\t'))) {
            // Only the one blank or tab that marks the continuation is dropped; further blanks
            // belong to the value.
            lines.last().first += QString::fromUtf8(content.mid(1));
            lines.last().second += raw;
        } else {
            lines.append({QString::fromUtf8(content), raw});
        }
    }
    return lines;
}

std::optional<CCalendarBlocks> SplitCalendar(const QByteArray& bytes) {
    if (!ReadICalendar(bytes)) return std::nullopt;
    CCalendarBlocks blocks;
    // Depth 0 is outside the calendar, 1 inside it, 2 or more inside a component. An event with an
    // alarm goes 1, 2, 3, 2, 1, and its lines all land in one block because a new block starts
    // only at depth 1.
    int depth = 0;
    bool ended = false;
    for (const auto& [text, raw] : LogicalLines(bytes)) {
        const QString upper = text.trimmed().toUpper();
        const bool begins = upper.startsWith(QLatin1String("BEGIN:"));
        const bool ends = upper.startsWith(QLatin1String("END:"));
        // Whatever follows the first calendar's end, even a second calendar, is carried along
        // unchanged and not searched.
        if (ended) {
            blocks.tail += raw;
        } else if (depth == 1 && !begins && !ends) {
            blocks.head += raw;
        } else if (depth == 0) {
            if (begins) depth = 1;
            blocks.head += raw;
        } else if (depth == 1 && ends) {
            depth = 0;
            ended = true;
            blocks.tail += raw;
        } else {
            // At depth 1 only a BEGIN line can get this far, since the branches above took the
            // rest. So there is always a last block to append to.
            if (depth == 1) blocks.components.append(QByteArray());
            blocks.components.last() += raw;
            depth += begins ? 1 : (ends ? -1 : 0);
            if (depth == 1 && !blocks.components.last().endsWith('\n')) blocks.components.last() += "\r\n";
        }
    }
    // A calendar without its END line is refused, because a new event would have no certain place
    // to go.
    if (!ended) return std::nullopt;
    return blocks;
}

CCalendarBlocks ReadCalendar(const QString& path) {
    const QByteArray bytes = ReadWhole(path);
    // A missing, empty or blank file gives the frame of a new calendar. It reaches the disk only
    // when an appointment is added, as a purge finds nothing in it to remove.
    if (bytes.trimmed().isEmpty()) {
        CCalendarBlocks blocks;
        blocks.head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumevo//Tessary appointments//EN\r\n";
        blocks.tail = "END:VCALENDAR\r\n";
        return blocks;
    }
    auto blocks = SplitCalendar(bytes);
    if (!blocks) throw COutlookException(NoFile(path, "calendar"));
    return *blocks;
}

QByteArray JoinCalendar(const CCalendarBlocks& blocks) {
    QByteArray out = blocks.head;
    for (const QByteArray& component : blocks.components)
        out += component;
    return out + blocks.tail;
}

// Our own appointment: an event of the talk category. Its start, when it has one.
std::optional<QDateTime> OwnAppointmentStart(const QByteArray& component) {
    const auto lines = LogicalLines(component);
    if (lines.isEmpty() ||
        lines.first().first.trimmed().compare(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive))
        return std::nullopt;
    int depth = 0;
    bool own = false;
    for (const auto& [text, raw] : lines) {
        const QString upper = text.toUpper();
        if (upper.startsWith(QLatin1String("BEGIN:"))) ++depth;
        if (upper.startsWith(QLatin1String("END:"))) --depth;
        // Depth 1 is the event itself, so a category inside a nested alarm does not count. Testing
        // only the beginning lets lines with parameters before the colon through.
        if (depth != 1 || !upper.startsWith(QLatin1String("CATEGORIES"))) continue;
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        // A card is borrowed to hold the value, so that ListValue splits it as it does the
        // categories of contacts.
        CVCard holder;
        holder.lines.append({QStringLiteral("CATEGORIES"), QString(), text.mid(colon + 1)});
        if (HasCategory(holder.ListValue(QStringLiteral("CATEGORIES")), COutlookComHelper::TalkCategory()))
            own = true;
    }
    if (!own) return std::nullopt;
    // The component gets a calendar frame of its own, since ReadICalendar is given whole
    // calendars.
    const auto calendar = ReadICalendar("BEGIN:VCALENDAR\r\n" + component + "END:VCALENDAR\r\n");
    if (!calendar || calendar->events.isEmpty()) return QDateTime();
    return calendar->events.first().start;
}

// The name as given and as family name and given names, for N.
QString StructuredName(const QString& name) {
    const QString simplified = name.simplified();
    const qsizetype blank = simplified.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) return EscapeVCardText(simplified) + QStringLiteral(";;;;");
    return EscapeVCardText(simplified.mid(blank + 1)) + QLatin1Char(';') +
           EscapeVCardText(simplified.left(blank)) + QStringLiteral(";;;");
}
} // namespace

COutlookComHelper::COutlookComHelper(QString folder) : m_folder(std::move(folder)) {}

QString COutlookComHelper::ContactsPath() const {
    return QDir(m_folder).filePath(ContactsFileName());
}

QString COutlookComHelper::CalendarPath() const {
    return QDir(m_folder).filePath(CalendarFileName());
}

// Creating a file is the real test of whether the folder can be written to. The probe is removed
// again when it goes out of scope, so each call briefly touches the disk.
bool COutlookComHelper::IsReady() {
    if (m_closed || m_folder.isEmpty() || !QFileInfo(m_folder).isDir()) return false;
    QTemporaryFile probe(QDir(m_folder).filePath(QStringLiteral("outlook-XXXXXX.tmp")));
    return probe.open();
}

double COutlookComHelper::GetOutlookVersion() {
    return IsReady() ? ComponentVersion : 0.0;
}

// Returns 0 both when the helper is not ready and when no card has the category.
long COutlookComHelper::PurgeContacts() {
    if (!IsReady()) return 0;
    const QList<CVCard> cards = ReadContacts(ContactsPath());
    QList<CVCard> kept;
    long purged = 0;
    for (const CVCard& card : cards) {
        if (HasCategory(card.ListValue(QStringLiteral("CATEGORIES")), ContactCategory()))
            ++purged;
        else
            kept << card;
    }
    // With nothing purged the file is not rewritten at all.
    if (purged > 0) WriteWhole(ContactsPath(), JoinCards(kept));
    return purged;
}

bool COutlookComHelper::AddContact(const QString& name, const QString& congregation, const QString& notes,
                                   const QString& talks, const QStringList& values,
                                   const QList<int>& fieldCodes, bool coordinator) {
    if (!IsReady()) return false;
    // Read before the new card is built, so a file of another kind stops the call by its
    // exception.
    const QList<CVCard> cards = ReadContacts(ContactsPath());

    QStringList tel[3];
    // Four empty parts from the start: the index below is then valid, and a missing part still
    // keeps its place in ADR.
    QStringList address(4);
    QStringList emails;
    QStringList noteParts;
    if (!talks.isEmpty()) noteParts << QStringLiteral("Talks: %1").arg(talks);
    if (!notes.trimmed().isEmpty()) noteParts << notes;
    // Stops at the shortest of the two lists and the six fields, so a value without a code is not
    // sent.
    for (int i = 0; i < FieldCount && i < values.size() && i < fieldCodes.size(); ++i) {
        const QString value = values[i].trimmed();
        if (value.isEmpty()) continue;
        switch (fieldCodes[i]) {
        case BusinessPhone:
        case HomePhone:
        case MobilePhone:
            tel[fieldCodes[i] - BusinessPhone] << value;
            break;
        case Street:
        case City:
        case State:
        case PostCode: {
            QString& part = address[fieldCodes[i] - Street];
            // Two values for the same part share it in the order given: "12" and then "Main Road"
            // give "12 Main Road".
            part = part.isEmpty() ? value : part + QLatin1Char(' ') + value;
            break;
        }
        case Email:
            emails << value;
            break;
        // The comparison applies to the sixth value alone, index 5; the others sent to the notes
        // are added even when they repeat them.
        case Notes:
            // The notes are sent already; the same text twice says nothing more.
            if (i != FieldCount - 1 || value != notes.trimmed()) noteParts << value;
            break;
        default:
            break;
        }
    }

    QByteArray card;
    AppendFoldedLine(card, QStringLiteral("BEGIN:VCARD"));
    AppendFoldedLine(card, QStringLiteral("VERSION:3.0"));
    AppendFoldedLine(card, QStringLiteral("PRODID:-//Lumevo//Tessary contacts//EN"));
    // A new identifier each time, and no search for an existing card: adding the same person twice
    // gives two cards.
    AppendFoldedLine(card, QStringLiteral("UID:") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    AppendFoldedLine(card, QStringLiteral("FN:") + EscapeVCardText(name.simplified()));
    AppendFoldedLine(card, QStringLiteral("N:") + StructuredName(name));
    AppendFoldedLine(card, QStringLiteral("ORG:") + EscapeVCardText(congregation));
    static const char* const telTypes[3] = {"WORK,VOICE", "HOME,VOICE", "CELL,VOICE"};
    for (int t = 0; t < 3; ++t)
        for (const QString& number : tel[t])
            AppendFoldedLine(card, QStringLiteral("TEL;TYPE=%1:").arg(QLatin1String(telTypes[t])) +
                                       EscapeVCardText(number));
    // ADR has seven fields. The two empty ones in front are the post office box and the extended
    // address, the last semicolon leaves the country empty: ";;Main Road 12;Town;;1234;" has no
    // state.
    if (!address.join(QString()).isEmpty()) {
        QStringList escaped;
        for (const QString& part : address)
            escaped << EscapeVCardText(part);
        AppendFoldedLine(card, QStringLiteral("ADR;TYPE=WORK:;;") + escaped.join(QLatin1Char(';')) +
                                   QLatin1Char(';'));
    }
    for (const QString& email : emails)
        AppendFoldedLine(card, QStringLiteral("EMAIL;TYPE=INTERNET:") + EscapeVCardText(email));
    if (!noteParts.isEmpty())
        AppendFoldedLine(card, QStringLiteral("NOTE:") + EscapeVCardText(noteParts.join(QLatin1Char('\n'))));
    // The comma is added unescaped because it separates two categories. The contact category is
    // written in either case, as PurgeContacts looks for nothing else.
    AppendFoldedLine(card, QStringLiteral("CATEGORIES:") + ContactCategory() +
                               (coordinator ? QLatin1Char(',') + CoordinatorCategory() : QString()));
    AppendFoldedLine(card, QStringLiteral("END:VCARD"));

    WriteWhole(ContactsPath(), JoinCards(cards) + card);
    return true;
}

void COutlookComHelper::Close() {
    if (!IsReady()) return;
    // IsReady tests this first, so later calls give up before they touch a file. A helper that is
    // not ready at this moment is not marked as closed.
    m_closed = true;
}

long COutlookComHelper::PurgeAppointments(bool all) {
    if (!IsReady()) return 0;
    CCalendarBlocks blocks = ReadCalendar(CalendarPath());
    const QDate today = CServices::clock().today();
    QList<QByteArray> kept;
    long purged = 0;
    for (const QByteArray& component : blocks.components) {
        const auto start = OwnAppointmentStart(component);
        // Without "all", our appointments from today on go and past ones stay. One from earlier
        // today goes too, as only dates are compared, and so does one without a valid start.
        if (start && (all || !start->isValid() || start->date() >= today))
            ++purged;
        else
            kept << component;
    }
    if (purged > 0) {
        blocks.components = kept;
        WriteWhole(CalendarPath(), JoinCalendar(blocks));
    }
    return purged;
}

void COutlookComHelper::AddAppointment(const QString& subject, const QString& location, const QString& body,
                                       const QDateTime& start, bool reminder, int reminderMinutes,
                                       bool isPrivate) {
    if (!IsReady()) return;
    CCalendarBlocks blocks = ReadCalendar(CalendarPath());
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss");
    QByteArray event;
    AppendFoldedLine(event, QStringLiteral("BEGIN:VEVENT"));
    AppendFoldedLine(event, QStringLiteral("UID:") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The stamp is in UTC and says so with its Z. The start below has none, which iCalendar reads
    // as local time: a talk at 9:30 stays at 9:30.
    AppendFoldedLine(event, QStringLiteral("DTSTAMP:") + QDateTime::currentDateTimeUtc().toString(format) +
                                QLatin1Char('Z'));
    AppendFoldedLine(event, QStringLiteral("DTSTART:") + start.toString(format));
    AppendFoldedLine(event, QStringLiteral("SUMMARY:") + EscapeVCardText(subject));
    if (!location.isEmpty()) AppendFoldedLine(event, QStringLiteral("LOCATION:") + EscapeVCardText(location));
    if (!body.isEmpty()) AppendFoldedLine(event, QStringLiteral("DESCRIPTION:") + EscapeVCardText(body));
    AppendFoldedLine(event, QStringLiteral("CLASS:") +
                                (isPrivate ? QStringLiteral("PRIVATE") : QStringLiteral("PUBLIC")));
    // Must stay in step with OwnAppointmentStart, which knows our events by this category; without
    // it no purge would find the event.
    AppendFoldedLine(event, QStringLiteral("CATEGORIES:") + EscapeVCardText(TalkCategory()));
    if (reminder) {
        AppendFoldedLine(event, QStringLiteral("BEGIN:VALARM"));
        AppendFoldedLine(event, QStringLiteral("ACTION:DISPLAY"));
        AppendFoldedLine(event, QStringLiteral("DESCRIPTION:") + EscapeVCardText(subject));
        // A negative number would make a malformed duration, so it becomes 0: 15 gives -PT15M, -5
        // gives -PT0M, an alarm at the start itself.
        AppendFoldedLine(event, QStringLiteral("TRIGGER:-PT%1M").arg(std::max(0, reminderMinutes)));
        AppendFoldedLine(event, QStringLiteral("END:VALARM"));
    }
    AppendFoldedLine(event, QStringLiteral("END:VEVENT"));
    // Goes behind the existing components and thus before the tail, which holds the calendar's END
    // line.
    blocks.components << event;
    WriteWhole(CalendarPath(), JoinCalendar(blocks));
}
