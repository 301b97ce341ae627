/*
 * Loads the talk schedule from the tables [Home Talks] and [Away Talks] into one record per day,
 * and keeps single days up to date after an edit. CRowReader turns the rows into records and
 * reuses values converted earlier in the same load. m_arrSchedule owns the records, while
 * m_mapSchedule finds them by day key through plain pointers, so the two must be changed together.
 * In mode 0 the home talks are loaded before the away talks, which are then attached to their
 * days. Database errors are caught in LoadSchedule alone; the methods for a single day let them
 * pass to the caller.
 */
#include "ScheduleData.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "JournalRecord.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TextNumbers.h"

#include <QVariant>

#include <algorithm>
#include <limits>

namespace {
constexpr int IdleMessageId = 57345;

// Any text but an empty one and "0" counts as set, so "-1" gives 1.
int ReadFlag(const QString& text) {
    return !text.isEmpty() && text != QStringLiteral("0") ? 1 : 0;
}

// Today itself is included. Both loaders use this clause, so the two tables are cut at the same
// day.
QString TodayOnwardsClause(const QString& column) {
    return QStringLiteral(" WHERE [%1] >= %2")
        .arg(column, CLumevoApp::FormatSqlDate(CServices::clock().today()));
}

// The database layer's own form, "yyyy-mm-dd hh:mm:ss", as the number its
// digits make, -1 for any other text.
qint64 StoredFormDigits(const QString& text) {
    // The length is tested first, which keeps the fixed positions read here and below within the
    // text.
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':' ||
        text[16] != u':')
        return -1;
    qint64 value = 0;
    // These are the 14 digit positions between the separators. "2024-03-09 19:30:00" becomes
    // 20240309193000, which fits a qint64 with room to spare.
    for (const int at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}
// A date and time by the digits of its stored form, without the general parser.
QDateTime ReadStoredForm(qint64 digits, const QString& text) {
    // Takes the number apart from the left: 20240309193000 / 10000000000 is 2024, / 100000000 is
    // 202403 and its last two digits give month 3, / 1000000 is 20240309 and gives day 9. The time
    // follows in the same way as 19, 30 and 0.
    const QDate date(int(digits / 10000000000), int(digits / 100000000 % 100), int(digits / 1000000 % 100));
    const QTime time(int(digits / 10000 % 100), int(digits / 100 % 100), int(digits % 100));
    // Digits in the right places can still make no date, such as month 13. The general parser then
    // decides.
    return date.isValid() && time.isValid() ? QDateTime(date, time) : ReadDateText(text);
}
// JournalDayKey's text, written without the general formatter for the years of four digits.
QString DayKey(const QDate& date) {
    const int year = date.year();
    // The digits below are right for four-digit years only; an invalid date or another year goes
    // to JournalDayKey, so both ways must give the same form of key.
    if (!date.isValid() || year < 1000 || year > 9999) return JournalDayKey(date);
    const int month = date.month();
    const int day = date.day();
    // For 2024-03-09 the year gives 2, 20 % 10 = 0, 202 % 10 = 2 and 4, and the month gives 0 and
    // 3, so short months and days keep their leading zero.
    const char16_t text[] = {char16_t(u'0' + year / 1000),
                             char16_t(u'0' + year / 100 % 10),
                             char16_t(u'0' + year / 10 % 10),
                             char16_t(u'0' + year % 10),
                             u'-',
                             char16_t(u'0' + month / 10),
                             char16_t(u'0' + month % 10),
                             u'-',
                             char16_t(u'0' + day / 10),
                             char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}
} // namespace

// Reads the rows of one record set into records. The columns are looked up once,
// and a value read before in the same load is not converted again: the
// schedule's dates repeat between its two tables, its override times and names
// throughout.
class CScheduleData::CRowReader {
public:
    // Keeps references to both arguments, so the record set and the value tables must outlive the
    // reader.
    CRowReader(const CRecordset& recordset, ReadValues& values) : m_recordset(recordset), m_values(values) {}

    // The row's day key, valid until the next row is read.
    const QString& ReadHomeTalk(CTalkEntryRecord& entry) {
        // The numbers passed to Text, Date, Flag and Number below are positions in this list. A
        // name inserted in the middle shifts the ones after it.
        static const QString names[] = {QStringLiteral("Speaker"),
                                        QStringLiteral("Congregation"),
                                        QStringLiteral("Last Given"),
                                        QStringLiteral("OverrideTime"),
                                        QStringLiteral("Chairman"),
                                        QStringLiteral("Reader"),
                                        QStringLiteral("Hospitality"),
                                        QStringLiteral("Conductor"),
                                        QStringLiteral("Interpreter"),
                                        QStringLiteral("Miscellaneous"),
                                        QStringLiteral("Miscellaneous2"),
                                        QStringLiteral("Miscellaneous3"),
                                        QStringLiteral("Video Conference Host"),
                                        QStringLiteral("Video Conference CoHost"),
                                        QStringLiteral("Tentative"),
                                        QStringLiteral("Talk Number"),
                                        QStringLiteral("id")};
        Resolve(names);
        entry.Speaker = Text(0);
        entry.Congregation = Text(1);
        const ReadDay& day = Date(2);
        entry.Date = day.date;
        OverrideTime(3, entry.HasOverrideTime, entry.OverrideTime);
        entry.Chairman = Text(4);
        entry.Reader = Text(5);
        entry.Hospitality = Text(6);
        entry.Conductor = Text(7);
        entry.Interpreter = Text(8);
        entry.Miscellaneous = Text(9);
        entry.Miscellaneous2 = Text(10);
        entry.Miscellaneous3 = Text(11);
        entry.VideoConferenceHost = Text(12);
        entry.VideoConferenceCoHost = Text(13);
        entry.Tentative = Flag(14);
        entry.TalkNumber = Number(15);
        entry.Id = Number(16);
        return day.key;
    }
    const QString& ReadAwayTalk(CAwayTalkRecord& away) {
        static const QString names[] = {QStringLiteral("Talk Date"),   QStringLiteral("Congregation"),
                                        QStringLiteral("Talk Number"), QStringLiteral("Brother"),
                                        QStringLiteral("id"),          QStringLiteral("Tentative"),
                                        QStringLiteral("OverrideTime")};
        Resolve(names);
        const ReadDay& day = Date(0);
        away.Date = day.date;
        away.Congregation = Text(1);
        away.TalkNumber = Number(2);
        away.Brother = Text(3);
        away.Id = Number(4);
        away.Tentative = Flag(5);
        OverrideTime(6, away.HasOverrideTime, away.OverrideTime);
        return day.key;
    }

private:
    // Runs its lookup for the first row only. The names stay for the reader's whole life, so one
    // reader must not be used for both home and away talks.
    template <size_t N> void Resolve(const QString (&names)[N]) {
        if (!m_names.empty()) return;
        for (const QString& name : names) {
            m_names.push_back(name);
            m_indexes.push_back(m_recordset.GetFieldIndexByName(name));
        }
    }
    // A text equal to one read before shares its data: most often the
    // column's previous one, else any of the load.
    QString Text(size_t column) {
        // An unknown column throws as a read by name does; a null one stays null.
        const int index = m_indexes[column];
        if (index < 0) return m_recordset.GetFieldValue(m_names[column]);
        const QString& text = Buffered(column);
        if (text.isEmpty() && m_recordset.IsFieldNull(short(index))) return QString();
        if (m_previous.size() <= column) m_previous.resize(column + 1);
        QString& previous = m_previous[column];
        // The null test matters for an empty cell: Qt treats a null and an empty string as equal,
        // so without it a first empty text would come back as null.
        if (previous.isNull() || previous != text) {
            auto found = m_values.texts.constFind(text);
            // A copy of its own: the buffer stays free for the next read.
            if (found == m_values.texts.cend())
                found = m_values.texts.insert(QString(text.constData(), text.size()));
            previous = *found;
        }
        return previous;
    }
    // The column's number as its text reads: an integer cell without the text between.
    int Number(size_t column) {
        // Integers beyond the range of int are held at its ends: 3000000000 gives 2147483647. A
        // cell that is no integer is read from its text.
        qint64 value = 0;
        if (!Integer(column, value)) return WideAtoi(Buffered(column));
        return int(
            std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    int Flag(size_t column) {
        qint64 value = 0;
        if (!Integer(column, value)) return ReadFlag(Buffered(column));
        return value != 0 ? 1 : 0;
    }
    // False for an unknown column, a null cell or a cell of another type. The callers then fall
    // back to the text, where an unknown column is read by its name.
    bool Integer(size_t column, qint64& value) const {
        const int index = m_indexes[column];
        if (index < 0 || m_recordset.IsFieldNull(short(index))) return false;
        const QVariant cell = m_recordset.GetFieldVariant(short(index));
        if (cell.typeId() == QMetaType::LongLong)
            value = cell.toLongLong();
        else if (cell.typeId() == QMetaType::Bool)
            value = cell.toBool() ? 1 : 0;
        else
            return false;
        return true;
    }
    // The column's text in a buffer the next read overwrites: for values only
    // looked at, it saves making a string for each.
    const QString& Buffered(size_t column) {
        const int index = m_indexes[column];
        if (index >= 0)
            m_recordset.GetFieldValue(short(index), m_buffer);
        else
            m_buffer = m_recordset.GetFieldValue(m_names[column]);
        return m_buffer;
    }
    // An empty date column stands for no date. The day stays valid until the next date is read.
    const ReadDay& Date(size_t column) {
        const QString& text = Buffered(column);
        const qint64 digits = StoredFormDigits(text);
        // The rows come by date: an away talk's date is mostly the previous row's.
        if (digits >= 0 && digits == m_lastDigits) return *m_last;
        if (digits >= 0) {
            // The table belongs to the load, not to this reader, so a date converted for a home
            // talk is found again when the away talks are read.
            auto found = m_values.storedDates.find(digits);
            if (found == m_values.storedDates.end())
                found = m_values.storedDates.insert(digits, Day(ReadStoredForm(digits, text)));
            // Set after the insert, because a growing hash may move its values and leave an older
            // pointer invalid.
            m_lastDigits = digits;
            m_last = &found.value();
            return *m_last;
        }
        m_lastDigits = -1;
        auto found = m_values.otherDates.find(text);
        // Texts in another form are kept under the text itself. The empty one is filed with
        // NeverDate, so later rows without a date find it here.
        if (found == m_values.otherDates.end())
            found = m_values.otherDates.insert(
                text, Day(text.isEmpty() ? CTalkHistoryData::NeverDate() : ReadDateText(text)));
        return found.value();
    }
    static ReadDay Day(const QDateTime& date) { return {date, DayKey(date.date())}; }
    // An empty text sets the flag to 0 and leaves the time as it was. A text that cannot be read
    // as a time still sets the flag to 1, with an invalid time. A readable one is placed on the
    // date of ZeroRecordDate.
    void OverrideTime(size_t column, int& hasOverride, QDateTime& time) {
        const QString& text = Buffered(column);
        hasOverride = text.isEmpty() ? 0 : 1;
        if (text.isEmpty()) return;
        auto found = m_values.times.constFind(text);
        if (found == m_values.times.cend()) {
            const QTime read = ReadTimeText(text);
            found = m_values.times.insert(text, read.isValid() ? QDateTime(ZeroRecordDate().date(), read)
                                                               : QDateTime());
        }
        time = *found;
    }

    const CRecordset& m_recordset;
    ReadValues& m_values;
    std::vector<QString> m_names;
    std::vector<int> m_indexes;
    QString m_buffer;
    std::vector<QString> m_previous;
    // The date the previous row read; the table only grows in Date, which sets it anew.
    qint64 m_lastDigits = -1;
    const ReadDay* m_last = nullptr;
};

// Replaces the whole schedule, so pointers to earlier records are invalid after the call. On a
// database error it returns false with the message in error, and the records read up to then stay
// loaded.
bool CScheduleData::LoadSchedule(QString& error) {
    ClearSchedule();
    m_readValues = ReadValues();
    int count = 0;
    bool loaded = true;
    try {
        if (m_nEntryMode == 0) {
            // Home talks must come first: LoadAwayTalks inserts a placeholder for each date it
            // finds no day record for, and in the other order it would do so for dates that have a
            // home talk. The row count runs on from one table to the next.
            LoadHomeTalks(HomeAwayMessageId, count);
            LoadAwayTalks(HomeAwayMessageId, true, count);
        } else {
            LoadAwayTalks(AwayMessageId, false, count);
        }
    } catch (const CDBException& e) {
        error = e.m_strError;
        loaded = false;
    }
    // The converted values serve one load, so their tables are given up here, after an error too.
    m_readValues = ReadValues();
    // Counts the distinct day keys, so two records of the same date count once.
    m_nScheduleCount = int(m_mapSchedule.size());
    if (CLumevoApp* app = AfxGetApp()) app->SetProgress(IdleMessageId, -1);
    return loaded;
}

// Updates the status bar once at least StatusRowStep rows have been read since the last message,
// not for each row. The caller keeps nLastShown between the calls.
void CScheduleData::ShowProgress(int nMessageID, int nCount, int& nLastShown) const {
    if (nCount - nLastShown < StatusRowStep) return;
    nLastShown = nCount;
    if (CLumevoApp* app = AfxGetApp()) app->SetStatusBarMessage(nMessageID, nCount);
}

// Takes over the record: the list owns it and the map holds a plain pointer, which has to be taken
// before the move empties entry.
void CScheduleData::Store(std::unique_ptr<CTalkEntryRecord> entry, const QString& key) {
    // A later record of the same date takes the key; the earlier one stays listed.
    m_mapSchedule.insert(key, entry.get());
    m_arrSchedule.push_back(std::move(entry));
}

void CScheduleData::LoadHomeTalks(int nMessageID, int& nCount) {
    QString sql = QStringLiteral("SELECT * FROM [Home Talks]");
    if (m_bTodayOnwards) sql += TodayOnwardsClause(QStringLiteral("Last Given"));
    sql += QStringLiteral(" ORDER BY [Last Given]");
    CRecordset recordset(AfxGetApp()->GetDatabase());
    recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    // Each row is a day record, mostly of a date of its own: room for them all at once.
    const qsizetype rows = qsizetype(recordset.GetRecordCount());
    m_readValues.storedDates.reserve(m_readValues.storedDates.size() + rows);
    m_mapSchedule.reserve(m_mapSchedule.size() + rows);
    m_arrSchedule.reserve(m_arrSchedule.size() + size_t(rows));
    CRowReader reader(recordset, m_readValues);
    // Converted once for the records' initial dates.
    const QDateTime zero = ZeroRecordDate();
    int lastShown = nCount;
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        ShowProgress(nMessageID, ++nCount, lastShown);
        auto entry = std::make_unique<CTalkEntryRecord>(zero);
        // The key refers to a value in m_readValues and is used up before the next row is read,
        // which may move it.
        const QString& key = reader.ReadHomeTalk(*entry);
        Store(std::move(entry), key);
    }
}

// Attaches each away talk to the record of its day. The first row of a date without a record
// creates one, and later rows of that date find it by the key and join it. With
// bInsertPlaceholders the new day also gets a row in [Home Talks], so loading in mode 0 can write
// to the database.
void CScheduleData::LoadAwayTalks(int nMessageID, bool bInsertPlaceholders, int& nCount) {
    QString sql = QStringLiteral("SELECT * FROM [Away Talks]");
    if (m_bTodayOnwards) sql += TodayOnwardsClause(QStringLiteral("Talk Date"));
    sql += QStringLiteral(" ORDER BY [Talk Date]");
    CRecordset recordset(AfxGetApp()->GetDatabase());
    recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    CRowReader reader(recordset, m_readValues);
    // Converted once for the records' initial dates.
    const QDateTime zero = ZeroRecordDate();
    int lastShown = nCount;
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        ShowProgress(nMessageID, ++nCount, lastShown);
        auto away = std::make_unique<CAwayTalkRecord>(zero);
        const QString& key = reader.ReadAwayTalk(*away);
        if (CTalkEntryRecord* day = Lookup(key)) {
            day->AwayTalks.push_back(std::move(away));
            continue;
        }
        auto entry = std::make_unique<CTalkEntryRecord>(zero);
        // Copied before away is moved into the list, after which the pointer is empty.
        const QDateTime date = away->Date;
        entry->AwayTalks.push_back(std::move(away));
        if (bInsertPlaceholders) {
            InsertPlaceholderHomeTalk(*entry, date);
        } else {
            // The other fields keep the record's initial values: no row stands behind it.
            entry->Date = date;
        }
        Store(std::move(entry), key);
    }
}

// Gives a day that has away talks only a home row of its own, so that the record has an Id to
// stand on. The number 9999 is written out in the SQL while the record uses PlaceholderTalk, so
// the two have to be kept equal.
void CScheduleData::InsertPlaceholderHomeTalk(CTalkEntryRecord& entry, const QDateTime& date) {
    entry.Tentative = 0;
    entry.Date = date;
    entry.TalkNumber = PlaceholderTalk;
    const QString day = CLumevoApp::FormatSqlDate(date);
    CDatabase* database = AfxGetApp()->GetDatabase();
    database->ExecuteSQL(QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number],[Chairman], "
                                        "[Reader], [Speaker], [Congregation], [Hospitality], [Conductor]) "
                                        "VALUES (%1, 9999, ' ', ' ', ' ', ' ', ' ', ' ')")
                             .arg(day));
    CRecordset recordset(database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [id] FROM [Home Talks] WHERE [Last Given]=%1").arg(day),
                   CRecordset::readOnly);
    // The id is read back by date, as the insert does not return it. Should several rows have this
    // date, the last one read counts.
    for (; !recordset.IsEOF(); recordset.MoveNext())
        entry.Id = WideAtoi(recordset.GetFieldValue(QStringLiteral("id")));
    // The history is told as well, where there is one, so that it knows the placeholder's new
    // date.
    if (m_pTalkHistoryData) m_pTalkHistoryData->SetLastGiven(PlaceholderTalk, date);
}

// Reads one day from the tables and files it under key. Nothing is stored until both reads are
// done, so an exception leaves the schedule as it was. The returned pointer belongs to the
// schedule and is valid until RemoveDay or ClearSchedule destroys the record.
CTalkEntryRecord* CScheduleData::LoadDay(const QDate& date, const QString& key) {
    auto entry = std::make_unique<CTalkEntryRecord>();
    ReadValues values;
    if (m_nEntryMode == 0) {
        CRecordset recordset(AfxGetApp()->GetDatabase());
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT * FROM [Home Talks] WHERE [Last Given]=%1")
                           .arg(CLumevoApp::FormatSqlDate(date)),
                       CRecordset::readOnly);
        if (!recordset.IsEOF()) {
            CRowReader reader(recordset, values);
            reader.ReadHomeTalk(*entry);
        }
    } else {
        // The other fields keep the record's initial values, as the loader leaves them.
        entry->Date = QDateTime(date, QTime(0, 0));
    }
    ReadAwayTalksOfDay(*entry, date);
    // Taken before the move, since entry is empty once Store has the record.
    CTalkEntryRecord* filed = entry.get();
    Store(std::move(entry), key);
    ++m_nScheduleCount;
    return filed;
}

// The old talks are dropped first, because the read appends and would otherwise list them twice.
// The day record itself stays, and so do pointers to it.
void CScheduleData::ReloadAwayTalks(CTalkEntryRecord& entry, const QDate& date) {
    entry.AwayTalks.clear();
    ReadAwayTalksOfDay(entry, date);
}

void CScheduleData::ReadAwayTalksOfDay(CTalkEntryRecord& entry, const QDate& date) {
    // A table of its own, which ends with this call: m_readValues is kept for whole loads and
    // emptied after them.
    ReadValues values;
    CRecordset recordset(AfxGetApp()->GetDatabase());
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Away Talks] WHERE [Talk Date] = %1")
                       .arg(CLumevoApp::FormatSqlDate(date)),
                   CRecordset::readOnly);
    CRowReader reader(recordset, values);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        auto away = std::make_unique<CAwayTalkRecord>();
        reader.ReadAwayTalk(*away);
        // The talk takes the day record's date in place of the one read from its row, so both
        // carry the same value.
        away->Date = entry.Date;
        entry.AwayTalks.push_back(std::move(away));
    }
}

// Destroys the record, so the caller must give up its own pointers to it beforehand.
void CScheduleData::RemoveDay(const CTalkEntryRecord* entry, const QString& key) {
    if (!entry) return;
    // The key is removed only while it leads to this very record. If a later record of the same
    // date has taken the key, removing the earlier one leaves the later one to be found.
    if (m_mapSchedule.value(key) == entry) m_mapSchedule.remove(key);
    const auto found = std::find_if(m_arrSchedule.begin(), m_arrSchedule.end(),
                                    [entry](const auto& listed) { return listed.get() == entry; });
    if (found != m_arrSchedule.end()) m_arrSchedule.erase(found);
    --m_nScheduleCount;
}

void CScheduleData::ClearSchedule() {
    // The map goes first, as its pointers would refer to destroyed records once the list is
    // cleared.
    m_mapSchedule.clear();
    m_arrSchedule.clear();
}
