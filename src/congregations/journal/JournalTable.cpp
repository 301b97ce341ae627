#include "JournalTable.h"

#include "Database.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "StatementReader.h"
#include "TextNumbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {
CLumevoApp& App() {
    return *AfxGetApp();
}

bool FlagOf(const QString& text) {
    return !text.isEmpty() && text != QStringLiteral("0");
}

int YesNo(bool flag) {
    return flag ? -1 : 0;
}

// Nearly every stored date is in the database layer's own form, read by position;
// anything else goes through the general reader.
QDateTime JournalDateText(const QString& text) {
    QDate date;
    QTime time;
    if (text.size() == 19 && CDatabase::ParseDateText(text, date, time)) return QDateTime(date, time);
    return ReadDateText(text);
}

// The columns of a [Journal] statement by position, found once per statement.
class JournalColumns {
public:
    JournalColumns(const CRecordset& recordset) : m_recordset(recordset) {
        for (size_t i = 0; i < Names.size(); ++i)
            m_index[i] = short(recordset.GetFieldIndexByName(QString::fromLatin1(Names[i])));
    }
    enum Column { Id, DateCreate, DateEdit, Congregation, Entry, Flag, DateCalendar, CalendarFlag };

    // The current row's field; a missing column fails as a read by name does.
    QString Value(Column column) const {
        const short index = m_index[column];
        return index >= 0 ? m_recordset.GetFieldValue(index)
                          : m_recordset.GetFieldValue(QString::fromLatin1(Names[column]));
    }
    // The field as its text reads through WideAtoi; a stored number is read without a text.
    int Number(Column column) const {
        const short index = m_index[column];
        if (index >= 0) {
            const QVariant value = m_recordset.GetFieldVariant(index);
            switch (value.typeId()) {
            case QMetaType::UnknownType:
                return 0;
            case QMetaType::LongLong:
                return int(std::clamp<qint64>(value.toLongLong(), std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
            case QMetaType::Bool:
                return value.toBool() ? 1 : 0;
            default:
                break;
            }
        }
        return WideAtoi(Value(column));
    }
    // The field as FlagOf reads its text; a stored number is read without a text.
    bool IsSet(Column column) const {
        const short index = m_index[column];
        if (index >= 0) {
            const QVariant value = m_recordset.GetFieldVariant(index);
            switch (value.typeId()) {
            case QMetaType::UnknownType:
                return false;
            case QMetaType::LongLong:
                return value.toLongLong() != 0;
            case QMetaType::Bool:
                return value.toBool();
            default:
                break;
            }
        }
        return FlagOf(Value(column));
    }
    // The field's stored text bytes; false when it is no text or the column is missing.
    bool Bytes(Column column, QByteArrayView& bytes) const {
        const short index = m_index[column];
        return index >= 0 && m_recordset.GetFieldUtf8(index, bytes);
    }

private:
    static constexpr std::array<const char*, 8> Names{
        "JournalID",    "JournalDateCreate", "JournalDateEdit",     "JournalCongregation",
        "JournalEntry", "JournalFlag",       "JournalDateCalendar", "JournalCalendarFlag"};
    const CRecordset& m_recordset;
    std::array<short, Names.size()> m_index{};
};

// A stored "yyyy-MM-dd hh:mm:ss" read by position: its fourteen digits as one number
// (-1 when the bytes are not of that form) and its parts.
struct StoredDate {
    explicit StoredDate(QByteArrayView bytes) {
        if (bytes.size() != 19 || bytes[4] != '-' || bytes[7] != '-' || bytes[10] != ' ' ||
            bytes[13] != ':' || bytes[16] != ':')
            return;
        int parts[6] = {};
        const struct {
            qsizetype at;
            int digits;
        } fields[] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
        qint64 digits = 0;
        for (int field = 0; field < 6; ++field) {
            for (qsizetype at = fields[field].at; at < fields[field].at + fields[field].digits; ++at) {
                const char c = bytes[at];
                if (c < '0' || c > '9') return;
                parts[field] = parts[field] * 10 + (c - '0');
                digits = digits * 10 + (c - '0');
            }
        }
        key = digits;
        year = parts[0];
        month = parts[1];
        day = parts[2];
        hour = parts[3];
        minute = parts[4];
        second = parts[5];
    }
    qint64 key = -1;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A stored date is made into a local date and time only where the page needs it at
// once, the last edit, which it shows and sorts on: making one goes through the C
// library's clock. The rows come in the order of their last edit, so an edit equal to
// the row before's is made once. Dates in the database layer's own form are read from
// the stored bytes; anything else goes through the text, once per distinct text.
class JournalDates {
public:
    QDateTime Read(const QString& text) {
        auto found = m_dates.constFind(text);
        if (found == m_dates.constEnd()) found = m_dates.insert(text, JournalDateText(text));
        return *found;
    }
    // The date made now.
    QDateTime Made(const JournalColumns& columns, JournalColumns::Column column) {
        return Read(columns, column, true);
    }
    // The date, left to be made when the record is asked for it.
    CJournalDateTime Later(const JournalColumns& columns, JournalColumns::Column column) {
        return Read(columns, column, false);
    }

private:
    CJournalDateTime Read(const JournalColumns& columns, JournalColumns::Column column, bool make) {
        QByteArrayView bytes;
        const StoredDate stored(columns.Bytes(column, bytes) ? bytes : QByteArrayView());
        if (stored.key < 0) return Read(columns.Value(column));
        if (make && stored.key == m_lastKey) return m_last;
        const QDate date(stored.year, stored.month, stored.day);
        // As the text would be read: an impossible date or time takes the general reader.
        if (!date.isValid() || !QTime::isValid(stored.hour, stored.minute, stored.second))
            return Read(columns.Value(column));
        const QTime time(stored.hour, stored.minute, stored.second);
        if (!make) return CJournalDateTime(date, time);
        m_lastKey = stored.key;
        m_last = QDateTime(date, time);
        return m_last;
    }

    QHash<QString, QDateTime> m_dates;
    qint64 m_lastKey = -1;
    QDateTime m_last;
};

// As CJournalTable::ReadRow, in the same order of reads.
void ReadRowAt(const JournalColumns& columns, JournalDates& dates, CJournalRecord& record) {
    using C = JournalColumns;
    record.m_nJournalID = columns.Number(C::Id);
    // The last edit is shown and sorted on; the others are asked for one record at a time.
    record.m_dtDateCreate = dates.Later(columns, C::DateCreate);
    record.m_dtDateEdit = dates.Made(columns, C::DateEdit);
    record.m_strCongregation = columns.Value(C::Congregation);
    record.m_strEntry = columns.Value(C::Entry);
    record.m_bFlag = columns.IsSet(C::Flag);
    QByteArrayView calendarBytes;
    if (columns.Bytes(C::DateCalendar, calendarBytes) && !calendarBytes.isEmpty()) {
        record.m_dtDateCalendar = dates.Later(columns, C::DateCalendar);
    } else {
        const QString calendar = columns.Value(C::DateCalendar);
        record.m_dtDateCalendar = calendar.isEmpty() ? CServices::clock().now() : dates.Read(calendar);
    }
    record.m_bCalendarFlag = columns.IsSet(C::CalendarFlag);
}

// A stored date of either of the database layer's own forms, "yyyy-MM-dd hh:mm:ss" or
// "yyyy-MM-dd" (midnight), as the record set and the general reader read it; false for
// anything else.
bool StoredDateOf(QByteArrayView bytes, QDate& date, QTime& time) {
    if (bytes.size() == 10) {
        if (bytes[4] != '-' || bytes[7] != '-') return false;
        int parts[3] = {};
        const struct {
            qsizetype at;
            int digits;
        } fields[] = {{0, 4}, {5, 2}, {8, 2}};
        for (int field = 0; field < 3; ++field) {
            for (qsizetype at = fields[field].at; at < fields[field].at + fields[field].digits; ++at) {
                const char c = bytes[at];
                if (c < '0' || c > '9') return false;
                parts[field] = parts[field] * 10 + (c - '0');
            }
        }
        date = QDate(parts[0], parts[1], parts[2]);
        time = QTime(0, 0);
        return date.isValid();
    }
    const StoredDate stored(bytes);
    if (stored.key < 0 || !QTime::isValid(stored.hour, stored.minute, stored.second)) return false;
    date = QDate(stored.year, stored.month, stored.day);
    time = QTime(stored.hour, stored.minute, stored.second);
    return date.isValid();
}

// Texts that repeat from row to row, such as a congregation's name, made once from
// their stored bytes and shared. Past a few thousand distinct texts no more are kept.
class SharedTexts {
public:
    QString Read(QByteArrayView bytes) {
        if (bytes.isEmpty()) return QString::fromUtf8(bytes);
        const auto found = m_texts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (found != m_texts.constEnd()) return *found;
        QString text = QString::fromUtf8(bytes);
        if (m_texts.size() < Kept) m_texts.insert(bytes.toByteArray(), text);
        return text;
    }

private:
    static constexpr qsizetype Kept = 4096;
    QHash<QByteArray, QString> m_texts;
};

// StoredDateOf, remembering the last bytes read: a row's dates are often one moment.
class LastStoredDate {
public:
    bool Read(QByteArrayView bytes, QDate& date, QTime& time) {
        if (m_size > 0 && bytes == QByteArrayView(m_bytes.data(), m_size)) {
            date = m_date;
            time = m_time;
            return true;
        }
        m_size = 0;
        if (!StoredDateOf(bytes, date, time)) return false;
        // Both stored forms fit the buffer; StoredDateOf reads no other length.
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
        m_size = bytes.size();
        m_date = date;
        m_time = time;
        return true;
    }

private:
    std::array<char, 19> m_bytes{};
    qsizetype m_size = 0;
    QDate m_date;
    QTime m_time;
};

// The rows as the record set's read below makes them, read straight from the engine in
// stored order and put in the order of their last edit here: the engine's sort keeps
// rows of one last edit in stored order, and so does this one. False, with the rows
// left half made, when a cell is of a form the record set's conversions must read.
bool ReadStoredRows(std::vector<std::unique_ptr<CJournalRecord>>& records) {
    using C = JournalColumns;
    CStatementReader reader(App().GetDatabase(), QStringLiteral("select * from [Journal]"));
    static constexpr std::array<const char*, 8> Names{
        "JournalID",    "JournalDateCreate", "JournalDateEdit",     "JournalCongregation",
        "JournalEntry", "JournalFlag",       "JournalDateCalendar", "JournalCalendarFlag"};
    std::array<int, Names.size()> at{};
    for (size_t i = 0; i < Names.size(); ++i) {
        at[i] = reader.ColumnIndex(QString::fromLatin1(Names[i]));
        if (at[i] < 0) return false;
    }
    using Type = CStatementReader::Type;
    SharedTexts congregations;
    SharedTexts entries;
    LastStoredDate lastDate;
    // Each cell's type and bytes are asked of the engine once.
    const auto text = [&reader, &at](C::Column column, SharedTexts& texts, QString& out) {
        switch (reader.TypeOf(at[column])) {
        case Type::Null:
            out = QString();
            return true;
        case Type::Text:
            out = texts.Read(reader.Bytes(at[column]));
            return true;
        default:
            return false;
        }
    };
    const auto flag = [&reader, &at](C::Column column, bool& out) {
        const Type type = reader.TypeOf(at[column]);
        out = type == Type::Integer && reader.Integer(at[column]) != 0;
        return type == Type::Integer || type == Type::Null;
    };
    const auto date = [&lastDate](QByteArrayView bytes, CJournalDateTime& out) {
        QDate day;
        QTime time;
        if (!lastDate.Read(bytes, day, time)) return false;
        out = CJournalDateTime(day, time);
        return true;
    };
    // Each row's last edit as the fourteen digits of its stored text, which order as its bytes do.
    std::vector<std::pair<qint64, size_t>> edits;
    while (reader.Next()) {
        auto record = std::make_unique<CJournalRecord>();
        const Type id = reader.TypeOf(at[C::Id]);
        if (id != Type::Integer && id != Type::Null) return false;
        record->m_nJournalID = int(std::clamp<qint64>(
            reader.Integer(at[C::Id]), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (reader.TypeOf(at[C::DateEdit]) != Type::Text || reader.TypeOf(at[C::DateCreate]) != Type::Text)
            return false;
        const QByteArrayView editBytes = reader.Bytes(at[C::DateEdit]);
        const StoredDate edit(editBytes);
        if (edit.key < 0 || !date(reader.Bytes(at[C::DateCreate]), record->m_dtDateCreate) ||
            !date(editBytes, record->m_dtDateEdit) ||
            !text(C::Congregation, congregations, record->m_strCongregation) ||
            !text(C::Entry, entries, record->m_strEntry) || !flag(C::Flag, record->m_bFlag) ||
            !flag(C::CalendarFlag, record->m_bCalendarFlag))
            return false;
        const Type calendar = reader.TypeOf(at[C::DateCalendar]);
        const QByteArrayView calendarBytes =
            calendar == Type::Text ? reader.Bytes(at[C::DateCalendar]) : QByteArrayView();
        if (calendar == Type::Null || (calendar == Type::Text && calendarBytes.isEmpty()))
            record->m_dtDateCalendar = CServices::clock().now();
        else if (calendar != Type::Text || !date(calendarBytes, record->m_dtDateCalendar))
            return false;
        edits.emplace_back(edit.key, records.size());
        records.push_back(std::move(record));
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The last edit too is left to be made: the grid writes its text from the stored day
    // and time where the local clock shows them, and makes it only to sort on it.
    std::vector<std::unique_ptr<CJournalRecord>> sorted;
    sorted.reserve(records.size());
    for (const auto& edit : edits)
        sorted.push_back(std::move(records[edit.second]));
    records = std::move(sorted);
    return true;
}
} // namespace

bool CJournalTable::IsDatabaseOpen() {
    CLumevoApp* app = AfxGetApp();
    const CDatabase* database = app ? app->GetDatabase() : nullptr;
    return database && database->IsOpen();
}

void CJournalTable::ReadRow(const CRecordset& recordset, CJournalRecord& record) {
    record.m_nJournalID = WideAtoi(recordset.GetFieldValue(QStringLiteral("JournalID")));
    record.m_dtDateCreate = JournalDateText(recordset.GetFieldValue(QStringLiteral("JournalDateCreate")));
    record.m_dtDateEdit = JournalDateText(recordset.GetFieldValue(QStringLiteral("JournalDateEdit")));
    record.m_strCongregation = recordset.GetFieldValue(QStringLiteral("JournalCongregation"));
    record.m_strEntry = recordset.GetFieldValue(QStringLiteral("JournalEntry"));
    record.m_bFlag = FlagOf(recordset.GetFieldValue(QStringLiteral("JournalFlag")));
    const QString calendar = recordset.GetFieldValue(QStringLiteral("JournalDateCalendar"));
    record.m_dtDateCalendar = calendar.isEmpty() ? CServices::clock().now() : JournalDateText(calendar);
    record.m_bCalendarFlag = FlagOf(recordset.GetFieldValue(QStringLiteral("JournalCalendarFlag")));
}

std::vector<std::unique_ptr<CJournalRecord>> CJournalTable::LoadAll() {
    std::vector<std::unique_ptr<CJournalRecord>> records;
    if (ReadStoredRows(records)) return records;
    records.clear();
    CRecordset recordset(App().GetDatabase());
    recordset.Open(CRecordset::snapshot, QStringLiteral("select * from [Journal] order by [JournalDateEdit]"),
                   CRecordset::readOnly);
    const JournalColumns columns(recordset);
    JournalDates dates;
    if (!recordset.IsStreaming()) records.reserve(size_t(recordset.GetRecordCount()));
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        auto record = std::make_unique<CJournalRecord>();
        ReadRowAt(columns, dates, *record);
        records.push_back(std::move(record));
    }
    return records;
}

void CJournalTable::Insert(CJournalRecord& record) {
    App().GetDatabase()->ExecuteSQL(
        QStringLiteral(
            "insert into [Journal] ([JournalDateCreate], [JournalDateEdit], [JournalCongregation], "
            "[JournalEntry], [JournalFlag], [JournalDateCalendar], [JournalCalendarFlag]) VALUES "
            "(%1, %2, '%3', '%4', %5, %6, %7)")
            .arg(CLumevoApp::FormatSqlDateTime(record.m_dtDateCreate),
                 CLumevoApp::FormatSqlDateTime(record.m_dtDateEdit),
                 CLumevoApp::MakeSqlText(record.m_strCongregation),
                 CLumevoApp::MakeSqlText(record.m_strEntry), QString::number(YesNo(record.m_bFlag)),
                 CLumevoApp::FormatSqlDateTime(record.m_dtDateCalendar),
                 QString::number(YesNo(record.m_bCalendarFlag))));
    record.m_nJournalID = App().GetMaxValue(QStringLiteral("[Journal]"), QStringLiteral("[JournalID]"));
}

void CJournalTable::Update(const CJournalRecord& record) {
    App().GetDatabase()->ExecuteSQL(
        QStringLiteral("update [Journal] set [JournalDateEdit]=%1, [JournalCongregation]='%2', "
                       "[JournalEntry]='%3', [JournalFlag]=%4,[JournalDateCalendar]=%5, "
                       "[JournalCalendarFlag]=%6 where [JournalID]=%7")
            .arg(CLumevoApp::FormatSqlDateTime(record.m_dtDateEdit),
                 CLumevoApp::MakeSqlText(record.m_strCongregation),
                 CLumevoApp::MakeSqlText(record.m_strEntry), QString::number(YesNo(record.m_bFlag)),
                 CLumevoApp::FormatSqlDateTime(record.m_dtDateCalendar),
                 QString::number(YesNo(record.m_bCalendarFlag)), QString::number(record.m_nJournalID)));
}

void CJournalTable::Delete(int journalId) {
    App().GetDatabase()->ExecuteSQL(
        QStringLiteral("delete from [Journal] where [JournalID]=%1").arg(journalId));
}

bool ReadJournalRecord(int nJournalID, CJournalRecord* pRecord) {
    CRecordset recordset(AfxGetApp()->GetDatabase());
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("select * from [Journal] where [JournalID]=%1").arg(nJournalID),
                   CRecordset::readOnly);
    if (recordset.IsEOF() || !pRecord) return false;
    CJournalTable::ReadRow(recordset, *pRecord);
    return true;
}
