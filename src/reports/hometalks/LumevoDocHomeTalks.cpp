#include "LumevoDoc.h"

#include "DBException.h"
#include "LumevoApp.h"
#include "MeetingTimeCache.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "ScheduleSetup.h"
#include "Services.h"
#include "TimeChanges.h"

#include <QHash>
#include <QLocale>
#include <memory>

namespace {
// All invalid dates share one key.
QString HomeTalksDateKey(const QDateTime& date) {
    return date.isValid() ? QLocale::system().toString(date.date(), QLocale::ShortFormat) : QString();
}

bool HomeTalksTentative(const QString& text) {
    return !text.isEmpty() && text != QLatin1String("0");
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
            themes.insert(recordset.GetFieldValue(QStringLiteral("Talk Number")),
                          recordset.GetFieldValue(QStringLiteral("Theme")));
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }

    CMeetingTimeCache meetingTimes;
    meetingTimes.Load();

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

    // The entry of each date; a later entry of a date takes the date's away talks.
    QHash<QString, CHomeTalksRow*> byDate;
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            const QString number = recordset.GetFieldValue(QStringLiteral("Talk Number"));
            if (!setup->IncludeAwayTalks && number == QLatin1String("9999")) {
                recordset.MoveNext();
                continue;
            }
            auto entry = std::make_unique<CHomeTalksRow>();
            const auto theme = themes.constFind(number);
            if (theme == themes.cend())
                entry->ThemeText = QStringLiteral("???");
            else if (setup->IncludeHomeTalkNumber && number != QLatin1String("9999"))
                entry->ThemeText = QStringLiteral("%1 (%2)").arg(*theme, number);
            else
                entry->ThemeText = *theme;
            entry->Chairman = recordset.GetFieldValue(QStringLiteral("Chairman"));
            entry->Reader = recordset.GetFieldValue(QStringLiteral("Reader"));
            entry->Speaker = recordset.GetFieldValue(QStringLiteral("Speaker"));
            entry->Congregation = recordset.GetFieldValue(QStringLiteral("Congregation"));
            entry->Hospitality = recordset.GetFieldValue(QStringLiteral("Hospitality"));
            entry->Conductor = recordset.GetFieldValue(QStringLiteral("Conductor"));
            entry->Interpreter = recordset.GetFieldValue(QStringLiteral("Interpreter"));
            entry->Miscellaneous = recordset.GetFieldValue(QStringLiteral("Miscellaneous"));
            entry->Tentative = HomeTalksTentative(recordset.GetFieldValue(QStringLiteral("Tentative")));
            entry->Date = ReadReportDateText(recordset.GetFieldValue(QStringLiteral("Last Given")));
            byDate.insert(HomeTalksDateKey(entry->Date), entry.get());
            AddRow(std::move(entry));
            SetLineCount(GetLineCount() + 1);
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }

    if (!setup->IncludeAwayTalks) return;
    sql.replace(QStringLiteral("[Home Talks]"), QStringLiteral("[Away Talks]"));
    sql.replace(QStringLiteral("[Last Given]"), QStringLiteral("[Talk Date]"));
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            const QDateTime date = ReadReportDateText(recordset.GetFieldValue(QStringLiteral("Talk Date")));
            const QString key = HomeTalksDateKey(date);
            CHomeTalksRow* entry = byDate.value(key);
            if (!entry) {
                auto made = std::make_unique<CHomeTalksRow>();
                made->Date = date;
                entry = made.get();
                // Rows of an invalid date, and a new invalid date, take no part in the ordering.
                size_t at = m_rows.size();
                if (date.isValid()) {
                    for (size_t i = 0; i < m_rows.size(); ++i) {
                        const auto* row = static_cast<const CHomeTalksRow*>(m_rows[i].get());
                        if (row->Date.isValid() && row->Date.date() > date.date()) {
                            at = i;
                            break;
                        }
                    }
                }
                m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), std::move(made));
                byDate.insert(key, entry);
                SetLineCount(GetLineCount() + 1);
            }
            auto away = std::make_unique<CAwayTalkRecord>();
            away->Brother = recordset.GetFieldValue(QStringLiteral("Brother"));
            away->Congregation = recordset.GetFieldValue(QStringLiteral("Congregation"));
            away->Date = entry->Date;
            const QString overrideTime = recordset.GetFieldValue(QStringLiteral("OverrideTime"));
            away->MeetingTimeText =
                !overrideTime.isEmpty()
                    ? overrideTime
                    : FormatTimeOfDay(meetingTimes.GetMeetingTime(away->Congregation, away->Date, false));
            if (customTime) away->MeetingTimeText = m_app.FormatCustomTime(away->MeetingTimeText);
            bool digits = false;
            away->TalkNumber = recordset.GetFieldValue(QStringLiteral("Talk Number")).toInt(&digits);
            if (!digits) away->TalkNumber = 0;
            away->Tentative = HomeTalksTentative(recordset.GetFieldValue(QStringLiteral("Tentative")));
            entry->AwayTalks.push_back(std::move(away));
            if (entry->AwayTalks.size() > 1) SetLineCount(GetLineCount() + 1);
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CLumevoDoc::ClearHomeTalksRows() {
    // Each entry owns its away talks, so dropping the rows frees every one of them once.
    ClearRows();
}
