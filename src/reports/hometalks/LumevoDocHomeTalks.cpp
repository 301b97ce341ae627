#include "LumevoDoc.h"

#include "CongregationRecord.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "MeetingTimeCache.h"
#include "Recordset.h"
#include "ReportColumn.h"
#include "ReportDateText.h"
#include "ReportTextPool.h"
#include "ScheduleSetup.h"
#include "Services.h"
#include "StatementReader.h"
#include "TimeChanges.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLatin1Char>
#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <QTime>
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {
bool HomeTalksTentative(const QString& text) {
    return !text.isEmpty() && text != QLatin1String("0");
}

// Places the entries made for away talks on dates without a home talk among the home
// rows, each before the first row, home or made before it, of a later valid date, and
// an entry of an invalid date after every row there was when it was made. The home rows
// keep the order they were read in, whatever it is; a search over the running greatest
// date of the home rows finds each place without walking the rows.
class HomeTalksAwayDates {
public:
    explicit HomeTalksAwayDates(const std::vector<std::unique_ptr<CReportRow>>& homeRows) {
        m_greatest.reserve(homeRows.size());
        qint64 greatest = std::numeric_limits<qint64>::min();
        for (const std::unique_ptr<CReportRow>& row : homeRows) {
            const QDateTime& date = static_cast<const CHomeTalksRow*>(row.get())->Date;
            if (date.isValid()) greatest = std::max(greatest, date.date().toJulianDay());
            m_greatest.push_back(greatest);
        }
    }

    void add(std::unique_ptr<CHomeTalksRow> entry) {
        const auto before = qsizetype(m_greatest.size());
        Made made;
        made.seq = m_made.size();
        if (entry->Date.isValid()) {
            const qint64 day = entry->Date.date().toJulianDay();
            made.before = std::upper_bound(m_greatest.begin(), m_greatest.end(), day) - m_greatest.begin();
            // Among the entries before the same home row the dates ascend; an invalid
            // one stands after those there were when it was made.
            made.order = 2 * day;
            if (made.before == before) m_lastGreatest = std::max(m_lastGreatest, made.order);
        } else {
            made.before = before;
            made.order = m_lastGreatest + 1;
        }
        made.entry = std::move(entry);
        m_made.push_back(std::move(made));
    }

    void placeInto(std::vector<std::unique_ptr<CReportRow>>& rows) {
        if (m_made.empty()) return;
        std::sort(m_made.begin(), m_made.end(), [](const Made& a, const Made& b) {
            if (a.before != b.before) return a.before < b.before;
            if (a.order != b.order) return a.order < b.order;
            return a.seq < b.seq;
        });
        std::vector<std::unique_ptr<CReportRow>> placed;
        placed.reserve(rows.size() + m_made.size());
        auto next = m_made.begin();
        for (qsizetype i = 0; i <= qsizetype(rows.size()); ++i) {
            for (; next != m_made.end() && next->before == i; ++next)
                placed.push_back(std::move(next->entry));
            if (i < qsizetype(rows.size())) placed.push_back(std::move(rows[size_t(i)]));
        }
        rows = std::move(placed);
        m_made.clear();
    }
    void discard() { m_made.clear(); }

private:
    struct Made {
        qsizetype before = 0; // the home row it stands before; all of them for the end
        qint64 order = 0;
        size_t seq = 0;
        std::unique_ptr<CHomeTalksRow> entry;
    };
    std::vector<qint64> m_greatest;
    std::vector<Made> m_made;
    qint64 m_lastGreatest = std::numeric_limits<qint64>::min() / 4;
};

// The theme text of each talk number, written once per load: a talk recurs over the years.
class HomeThemeTexts {
public:
    HomeThemeTexts(const QHash<QString, QString>& themes, bool withNumber)
        : m_themes(themes), m_withNumber(withNumber) {}

    QString of(const QString& number) {
        auto written = m_byText.constFind(number);
        if (written == m_byText.cend()) {
            const auto theme = m_themes.constFind(number);
            QString text;
            if (theme == m_themes.cend())
                text = QStringLiteral("???");
            else if (m_withNumber && number != QLatin1String("9999"))
                text = QStringLiteral("%1 (%2)").arg(*theme, number);
            else
                text = *theme;
            written = m_byText.insert(number, text);
        }
        return *written;
    }
    // A stored number reads as its decimal text.
    QString of(qint64 number) {
        auto written = m_byNumber.constFind(number);
        if (written == m_byNumber.cend()) written = m_byNumber.insert(number, of(QString::number(number)));
        return *written;
    }

private:
    const QHash<QString, QString>& m_themes;
    const bool m_withNumber;
    QHash<QString, QString> m_byText;
    QHash<qint64, QString> m_byNumber;
};

// A date column's cell: in the stored form as its day and time, otherwise as its text.
struct HomeTalksDateCell {
    bool stored = false;
    QDate day;
    QTime time;
    QString text;

    void read(const QString& cellText) {
        stored = cellText.size() == 19 && CDatabase::ParseDateText(cellText, day, time);
        if (!stored) text = cellText;
    }
    QDateTime make() const { return stored ? QDateTime(day, time) : ReadReportDateText(text); }
};

// One away talk's cells as read, before it finds its date's entry.
struct HomeTalksAwayCells {
    HomeTalksDateCell date;
    QString brother;
    QString congregation;
    QString overrideTime;
    int number = 0; // as its text reads through toInt, 0 when it does not
    bool tentative = false;
};

int HomeTalksAwayNumber(const QString& text) {
    bool digits = false;
    const int number = text.toInt(&digits);
    return digits ? number : 0;
}

// The cells of a statement read straight from the engine, each as the record set gives
// its text; the common forms are read from their bytes without a text.
class StoredCells {
public:
    struct Column {
        int at = -1;
        int type = SqlType::Unknown; // declared
        bool date() const { return type == SqlType::DateTime; }
    };

    explicit StoredCells(CStatementReader& reader) : m_reader(reader) {}

    // False for a missing column.
    bool find(const char* name, Column& column) const {
        column.at = m_reader.ColumnIndex(QLatin1String(name));
        column.type = column.at >= 0 ? m_reader.DeclaredType(column.at) : SqlType::Unknown;
        return column.at >= 0;
    }
    CStatementReader::Type cell(const Column& column, QByteArrayView& bytes, qint64& integer) const {
        return m_reader.Cell(column.at, bytes, integer);
    }
    QString text(const Column& column) const { return m_reader.Text(column.at, column.type); }
    QString text(const Column& column, CReportTextPool& pool) const {
        QByteArrayView bytes;
        qint64 integer = 0;
        switch (m_reader.Cell(column.at, bytes, integer)) {
        case CStatementReader::Type::Null:
            return QString();
        case CStatementReader::Type::Text:
            if (!column.date() || bytes.size() != 10) return pool.text(bytes);
            break;
        default:
            break;
        }
        return text(column);
    }
    // As HomeTalksTentative reads the cell's text.
    bool flag(const Column& column) const {
        QByteArrayView bytes;
        qint64 integer = 0;
        switch (m_reader.Cell(column.at, bytes, integer)) {
        case CStatementReader::Type::Null:
            return false;
        case CStatementReader::Type::Integer:
            return integer != 0;
        case CStatementReader::Type::Text:
            return (column.date() && bytes.size() == 10) || (!bytes.isEmpty() && bytes != "0");
        default:
            return HomeTalksTentative(text(column));
        }
    }
    void date(const Column& column, HomeTalksDateCell& out) const {
        QByteArrayView bytes;
        qint64 integer = 0;
        if (m_reader.Cell(column.at, bytes, integer) == CStatementReader::Type::Text && bytes.size() == 19) {
            // The stored form is read from its bytes without a text.
            char16_t wide[19];
            bool ascii = true;
            for (qsizetype i = 0; i < 19; ++i) {
                ascii = ascii && uchar(bytes[i]) < 0x80;
                wide[i] = char16_t(uchar(bytes[i]));
            }
            if (ascii && CDatabase::ParseDateText(QStringView(wide, 19), out.day, out.time)) {
                out.stored = true;
                return;
            }
        }
        out.read(text(column));
    }

private:
    CStatementReader& m_reader;
};

using HomeTextField = QString CTalkEntryRecord::*;
// The duty columns a home row shows, with the fields they fill.
constexpr struct {
    const char* name;
    HomeTextField field;
} kHomeTextColumns[] = {
    {"Chairman", &CTalkEntryRecord::Chairman},       {"Reader", &CTalkEntryRecord::Reader},
    {"Speaker", &CTalkEntryRecord::Speaker},         {"Congregation", &CTalkEntryRecord::Congregation},
    {"Hospitality", &CTalkEntryRecord::Hospitality}, {"Conductor", &CTalkEntryRecord::Conductor},
    {"Interpreter", &CTalkEntryRecord::Interpreter}, {"Miscellaneous", &CTalkEntryRecord::Miscellaneous},
};
constexpr size_t kHomeTextCount = sizeof kHomeTextColumns / sizeof kHomeTextColumns[0];

// The home rows read straight from the engine; false, before any row is made, when a
// column is missing, which the record set's reading reports.
bool ReadStoredHomeRows(CDatabase* database, const QString& sql, const CScheduleSetup& setup,
                        HomeThemeTexts& themeTexts, const QDateTime& zero,
                        std::vector<std::unique_ptr<CHomeTalksRow>>& rows) {
    CStatementReader reader(database, sql);
    const StoredCells cells(reader);
    StoredCells::Column number, tentative, date;
    StoredCells::Column texts[kHomeTextCount];
    CReportTextPool pool;
    HomeTalksDateCell day;
    for (bool first = true; reader.Next(); first = false) {
        if (first) {
            if (!cells.find("Talk Number", number)) return false;
            for (size_t i = 0; i < kHomeTextCount; ++i)
                if (!cells.find(kHomeTextColumns[i].name, texts[i])) return false;
            if (!cells.find("Tentative", tentative) || !cells.find("Last Given", date)) return false;
        }
        QByteArrayView bytes;
        qint64 integer = 0;
        QString theme;
        if (number.type != SqlType::Bit &&
            cells.cell(number, bytes, integer) == CStatementReader::Type::Integer) {
            if (!setup.IncludeAwayTalks && integer == 9999) continue;
            theme = themeTexts.of(integer);
        } else {
            const QString text = cells.text(number);
            if (!setup.IncludeAwayTalks && text == QLatin1String("9999")) continue;
            theme = themeTexts.of(text);
        }
        auto entry = std::make_unique<CHomeTalksRow>(zero);
        entry->ThemeText = std::move(theme);
        for (size_t i = 0; i < kHomeTextCount; ++i)
            (*entry).*kHomeTextColumns[i].field = cells.text(texts[i], pool);
        entry->Tentative = cells.flag(tentative);
        cells.date(date, day);
        entry->Date = day.make();
        rows.push_back(std::move(entry));
    }
    return true;
}

void ReadHomeRows(CDatabase* database, const QString& sql, const CScheduleSetup& setup,
                  HomeThemeTexts& themeTexts, const QDateTime& zero,
                  std::vector<std::unique_ptr<CHomeTalksRow>>& rows) {
    CRecordset recordset(database);
    recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    const auto column = [&recordset](const char* name) { return ReportColumn(recordset, name); };
    const short numberColumn = column("Talk Number");
    short textColumns[kHomeTextCount];
    for (size_t i = 0; i < kHomeTextCount; ++i)
        textColumns[i] = column(kHomeTextColumns[i].name);
    const short tentativeColumn = column("Tentative"), dateColumn = column("Last Given");
    QString number;
    QString text;
    CReportTextPool texts(recordset);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        recordset.GetFieldValue(numberColumn, number);
        if (!setup.IncludeAwayTalks && number == QLatin1String("9999")) continue;
        auto entry = std::make_unique<CHomeTalksRow>(zero);
        entry->ThemeText = themeTexts.of(number);
        for (size_t i = 0; i < kHomeTextCount; ++i)
            (*entry).*kHomeTextColumns[i].field = texts.read(textColumns[i]);
        recordset.GetFieldValue(tentativeColumn, text);
        entry->Tentative = HomeTalksTentative(text);
        recordset.GetFieldValue(dateColumn, text);
        entry->Date = ReadReportDateText(text);
        rows.push_back(std::move(entry));
    }
}

// The away talks read straight from the engine, each handed on as it is read; false, before
// any is, when a column is missing.
template <typename Take> bool ReadStoredAwayTalks(CDatabase* database, const QString& sql, const Take& take) {
    CStatementReader reader(database, sql);
    const StoredCells cells(reader);
    StoredCells::Column date, brother, congregation, overrideTime, number, tentative;
    CReportTextPool pool;
    HomeTalksAwayCells talk;
    for (bool first = true; reader.Next(); first = false) {
        if (first &&
            (!cells.find("Talk Date", date) || !cells.find("Brother", brother) ||
             !cells.find("Congregation", congregation) || !cells.find("OverrideTime", overrideTime) ||
             !cells.find("Talk Number", number) || !cells.find("Tentative", tentative)))
            return false;
        cells.date(date, talk.date);
        talk.brother = cells.text(brother, pool);
        talk.congregation = cells.text(congregation, pool);
        talk.overrideTime = cells.text(overrideTime, pool);
        QByteArrayView bytes;
        qint64 integer = 0;
        // A stored number is taken as it is where its digits would read as an int.
        if (number.type != SqlType::Bit &&
            cells.cell(number, bytes, integer) == CStatementReader::Type::Integer)
            talk.number =
                integer >= std::numeric_limits<int>::min() && integer <= std::numeric_limits<int>::max()
                    ? int(integer)
                    : 0;
        else
            talk.number = HomeTalksAwayNumber(cells.text(number));
        talk.tentative = cells.flag(tentative);
        take(talk);
    }
    return true;
}

template <typename Take> void ReadAwayTalks(CDatabase* database, const QString& sql, const Take& take) {
    CRecordset recordset(database);
    recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
    const auto column = [&recordset](const char* name) { return ReportColumn(recordset, name); };
    const short dateColumn = column("Talk Date"), brotherColumn = column("Brother"),
                congregationColumn = column("Congregation"), overrideColumn = column("OverrideTime"),
                numberColumn = column("Talk Number"), tentativeColumn = column("Tentative");
    QString text;
    CReportTextPool texts(recordset);
    HomeTalksAwayCells talk;
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        recordset.GetFieldValue(dateColumn, text);
        talk.date.read(text);
        talk.brother = texts.read(brotherColumn);
        talk.congregation = texts.read(congregationColumn);
        recordset.GetFieldValue(overrideColumn, talk.overrideTime);
        recordset.GetFieldValue(numberColumn, text);
        talk.number = HomeTalksAwayNumber(text);
        recordset.GetFieldValue(tentativeColumn, text);
        talk.tentative = HomeTalksTentative(text);
        take(talk);
    }
}
} // namespace

void CLumevoDoc::LoadHomeTalks(CReportSetup* reportSetup) {
    const bool customTime = m_app.UseCustomTimeFormat();
    ClearHomeTalksRows();
    SetLineCount(0);
    auto* setup = dynamic_cast<CScheduleSetup*>(reportSetup);
    CDatabase* database = m_app.GetDatabase();
    if (!setup || !database) return;

    QHash<QString, QString> themes;
    try {
        CRecordset recordset(database);
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Talk Number], Theme FROM [Public Talk Titles] ORDER BY [Talk Number]"),
            CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            themes.insert(recordset.GetFieldValue(short(0)), recordset.GetFieldValue(short(1)));
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }

    CMeetingTimeCache meetingTimes;
    // Away talks are timed without their override times, which their own column gives.
    meetingTimes.Load(false);

    QString sql;
    if (setup->DisplayAll) {
        sql = QStringLiteral("SELECT * FROM [Home Talks] ORDER BY [Last Given]");
    } else {
        const QDate from(setup->FromYear, setup->FromMonth, setup->FromDay);
        const QDate to(setup->ToYear, setup->ToMonth, setup->ToDay);
        sql = QStringLiteral(
                  "SELECT * FROM [Home Talks] WHERE [Last Given] BETWEEN %1 AND %2 ORDER BY [Last Given]")
                  .arg(CLumevoApp::FormatSqlDate(from), CLumevoApp::FormatSqlDate(to));
    }

    // The entry of each date; a later entry of a date takes the date's away talks. All
    // invalid dates share one key.
    QHash<QDate, CHomeTalksRow*> byDate;
    // Every row starts from the same zero dates, made once.
    const QDateTime zero = ZeroRecordDate();
    HomeThemeTexts themeTexts(themes, setup->IncludeHomeTalkNumber);
    try {
        // Rows are read straight from the engine unless a column is missing, which the
        // record set's reading reports.
        std::vector<std::unique_ptr<CHomeTalksRow>> rows;
        if (!ReadStoredHomeRows(database, sql, *setup, themeTexts, zero, rows))
            ReadHomeRows(database, sql, *setup, themeTexts, zero, rows);
        byDate.reserve(qsizetype(rows.size()));
        m_rows.reserve(m_rows.size() + rows.size());
        for (std::unique_ptr<CHomeTalksRow>& entry : rows) {
            byDate.insert(entry->Date.date(), entry.get());
            AddRow(std::move(entry));
            SetLineCount(GetLineCount() + 1);
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }

    if (!setup->IncludeAwayTalks) return;
    // Rows of an invalid date, and a new invalid date, take no part in the ordering.
    HomeTalksAwayDates awayDates(m_rows);
    sql.replace(QStringLiteral("[Home Talks]"), QStringLiteral("[Away Talks]"));
    sql.replace(QStringLiteral("[Last Given]"), QStringLiteral("[Talk Date]"));
    // A read that fails part way adds none of its talks, as when it fails at once.
    const int linesBefore = GetLineCount();
    std::vector<CHomeTalksRow*> talksAdded;
    try {
        QHash<int, QString> timeTexts;
        // One load is one moment: the clock is read once.
        const QDateTime now = CServices::clock().now();
        const auto take = [&](HomeTalksAwayCells& talk) {
            // A date in the stored form finds its entry without being made a date and time.
            CHomeTalksRow* entry = talk.date.stored ? byDate.value(talk.date.day) : nullptr;
            if (!entry) {
                const QDateTime date = talk.date.make();
                const QDate key = date.date();
                entry = byDate.value(key);
                if (!entry) {
                    auto made = std::make_unique<CHomeTalksRow>(zero);
                    made->Date = date;
                    entry = made.get();
                    awayDates.add(std::move(made));
                    byDate.insert(key, entry);
                    SetLineCount(GetLineCount() + 1);
                }
            }
            auto away = std::make_unique<CAwayTalkRecord>(zero);
            away->Brother = std::move(talk.brother);
            away->Congregation = std::move(talk.congregation);
            away->Date = entry->Date;
            if (!talk.overrideTime.isEmpty()) {
                away->MeetingTimeText = std::move(talk.overrideTime);
            } else {
                // Few times recur: each is written once.
                const QTime meets = meetingTimes.GetMeetingTime(away->Congregation, away->Date, false, now);
                const int timeKey = meets.isValid() ? meets.msecsSinceStartOfDay() : -1;
                auto written = timeTexts.constFind(timeKey);
                if (written == timeTexts.cend()) written = timeTexts.insert(timeKey, FormatTimeOfDay(meets));
                away->MeetingTimeText = *written;
            }
            if (customTime) away->MeetingTimeText = m_app.FormatCustomTime(away->MeetingTimeText);
            away->TalkNumber = talk.number;
            away->Tentative = talk.tentative;
            entry->AwayTalks.push_back(std::move(away));
            talksAdded.push_back(entry);
            if (entry->AwayTalks.size() > 1) SetLineCount(GetLineCount() + 1);
        };
        // Talks are read straight from the engine unless a column is missing, which the
        // record set's reading reports.
        if (!ReadStoredAwayTalks(database, sql, take)) ReadAwayTalks(database, sql, take);
    } catch (const CDBException& e) {
        for (auto added = talksAdded.rbegin(); added != talksAdded.rend(); ++added)
            (*added)->AwayTalks.pop_back();
        awayDates.discard();
        SetLineCount(linesBefore);
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    awayDates.placeInto(m_rows);
}

void CLumevoDoc::ClearHomeTalksRows() {
    // Each entry owns its away talks, so dropping the rows frees every one of them once.
    ClearRows();
}
