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
#include "TimeChanges.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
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
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        const auto column = [&recordset](const char* name) { return ReportColumn(recordset, name); };
        const short numberColumn = column("Talk Number"), chairmanColumn = column("Chairman"),
                    readerColumn = column("Reader"), speakerColumn = column("Speaker"),
                    congregationColumn = column("Congregation"), hospitalityColumn = column("Hospitality"),
                    conductorColumn = column("Conductor"), interpreterColumn = column("Interpreter"),
                    miscellaneousColumn = column("Miscellaneous"), tentativeColumn = column("Tentative"),
                    dateColumn = column("Last Given");
        QString number;
        QString text;
        QHash<QString, QString> themeTexts;
        CReportTextPool texts(recordset);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            recordset.GetFieldValue(numberColumn, number);
            if (!setup->IncludeAwayTalks && number == QLatin1String("9999")) continue;
            auto entry = std::make_unique<CHomeTalksRow>(zero);
            // A talk recurs over the years: its theme text is written once.
            auto themeText = themeTexts.constFind(number);
            if (themeText == themeTexts.cend()) {
                const auto theme = themes.constFind(number);
                QString written;
                if (theme == themes.cend())
                    written = QStringLiteral("???");
                else if (setup->IncludeHomeTalkNumber && number != QLatin1String("9999"))
                    written = QStringLiteral("%1 (%2)").arg(*theme, number);
                else
                    written = *theme;
                themeText = themeTexts.insert(number, written);
            }
            entry->ThemeText = *themeText;
            entry->Chairman = texts.read(chairmanColumn);
            entry->Reader = texts.read(readerColumn);
            entry->Speaker = texts.read(speakerColumn);
            entry->Congregation = texts.read(congregationColumn);
            entry->Hospitality = texts.read(hospitalityColumn);
            entry->Conductor = texts.read(conductorColumn);
            entry->Interpreter = texts.read(interpreterColumn);
            entry->Miscellaneous = texts.read(miscellaneousColumn);
            recordset.GetFieldValue(tentativeColumn, text);
            entry->Tentative = HomeTalksTentative(text);
            recordset.GetFieldValue(dateColumn, text);
            entry->Date = ReadReportDateText(text);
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
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        const auto column = [&recordset](const char* name) { return ReportColumn(recordset, name); };
        const short dateColumn = column("Talk Date"), brotherColumn = column("Brother"),
                    congregationColumn = column("Congregation"), overrideColumn = column("OverrideTime"),
                    numberColumn = column("Talk Number"), tentativeColumn = column("Tentative");
        QString text;
        QHash<int, QString> timeTexts;
        CReportTextPool texts(recordset);
        // One load is one moment: the clock is read once.
        const QDateTime now = CServices::clock().now();
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            recordset.GetFieldValue(dateColumn, text);
            // A date in the stored form finds its entry without being made a date and time.
            QDate day;
            QTime time;
            const bool stored = text.size() == 19 && CDatabase::ParseDateText(text, day, time);
            CHomeTalksRow* entry = stored ? byDate.value(day) : nullptr;
            if (!entry) {
                const QDateTime date = stored ? QDateTime(day, time) : ReadReportDateText(text);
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
            away->Brother = texts.read(brotherColumn);
            away->Congregation = texts.read(congregationColumn);
            away->Date = entry->Date;
            recordset.GetFieldValue(overrideColumn, text);
            if (!text.isEmpty()) {
                away->MeetingTimeText = text;
            } else {
                // Few times recur: each is written once.
                const QTime meets = meetingTimes.GetMeetingTime(away->Congregation, away->Date, false, now);
                const int timeKey = meets.isValid() ? meets.msecsSinceStartOfDay() : -1;
                auto written = timeTexts.constFind(timeKey);
                if (written == timeTexts.cend()) written = timeTexts.insert(timeKey, FormatTimeOfDay(meets));
                away->MeetingTimeText = *written;
            }
            if (customTime) away->MeetingTimeText = m_app.FormatCustomTime(away->MeetingTimeText);
            bool digits = false;
            recordset.GetFieldValue(numberColumn, text);
            away->TalkNumber = text.toInt(&digits);
            if (!digits) away->TalkNumber = 0;
            recordset.GetFieldValue(tentativeColumn, text);
            away->Tentative = HomeTalksTentative(text);
            entry->AwayTalks.push_back(std::move(away));
            if (entry->AwayTalks.size() > 1) SetLineCount(GetLineCount() + 1);
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    awayDates.placeInto(m_rows);
}

void CLumevoDoc::ClearHomeTalksRows() {
    // Each entry owns its away talks, so dropping the rows frees every one of them once.
    ClearRows();
}
