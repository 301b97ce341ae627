#include "LumevoDoc.h"

#include "CongregationsSetup.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "Services.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace {
// The mark of a congregation never invited, after every real date.
const QDateTime CongregationsNeverInvited(QDate(9999, 12, 31), QTime(0, 0));

QDateTime CongregationsLastInvited(const CRecordset& recordset) {
    const QString text = recordset.GetFieldValue(QStringLiteral("Last Invited"));
    return text.isEmpty() ? CongregationsNeverInvited : ReadReportDateText(text);
}

// A talk number as a number in SQL; a text that is no number matches no talk.
QString CongregationsTalkNumberSql(const QString& talkNumber) {
    bool ok = false;
    const int number = talkNumber.trimmed().toInt(&ok);
    return ok ? QString::number(number) : QStringLiteral("NULL");
}

QString CongregationsQuoted(const QString& value) {
    return QLatin1Char('\'') + CLumevoApp::MakeSqlText(value) + QLatin1Char('\'');
}

void CongregationsShowError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
}

int CongregationsListLines(const QStringList& list, int extra) {
    return list.isEmpty() ? 0 : int(list.size()) / 15 + extra;
}
} // namespace

int CompareLastInvitedAscending(const CCongregationRecord& a, const CCongregationRecord& b) {
    if (!a.LastInvited.isValid() || !b.LastInvited.isValid()) return 0;
    if (a.LastInvited < b.LastInvited) return -1;
    return a.LastInvited > b.LastInvited ? 1 : 0;
}

int CompareLastInvitedDescending(const CCongregationRecord& a, const CCongregationRecord& b) {
    return CompareLastInvitedAscending(b, a);
}

void CLumevoDoc::LoadCongregationsList(CReportSetup* reportSetup) {
    ClearCongregationsListRows();
    SetLineCount(0);
    const auto* setup = dynamic_cast<const CCongregationsSetup*>(reportSetup);
    if (!setup || !App().GetDatabase()) return;
    const bool customTime = App().UseCustomTimeFormat();
    switch (setup->ReportMode) {
    case CCongregationsSetup::SimpleMode:
        LoadCongregationsSimple(*setup, customTime);
        break;
    case CCongregationsSetup::ByTalkNumberMode:
        LoadCongregationsByTalkNumber(*setup);
        break;
    case CCongregationsSetup::ByCongregationMode:
        LoadCongregationsByCongregation(*setup, customTime);
        break;
    default:
        break;
    }
}

void CLumevoDoc::LoadCongregationsSimple(const CCongregationsSetup& setup, bool customTime) {
    SetLineCount(0);
    // Without either sort flag (a stored sort of neither kind) the list goes by name.
    QString sql = QStringLiteral("SELECT * FROM Congregations ORDER BY ");
    sql += setup.SortByLastInvited && !setup.SortByCongregation ? QStringLiteral("[Last Invited]")
                                                                : QStringLiteral("Congregations");
    if (!setup.SortAscending) sql += QStringLiteral(" DESC");
    std::vector<std::unique_ptr<CCongregationListRow>> rows;
    try {
        CRecordset recordset(App().GetDatabase());
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            auto row = std::make_unique<CCongregationListRow>();
            row->Congregation = recordset.GetFieldValue(QStringLiteral("Congregations"));
            row->LastInvited = CongregationsLastInvited(recordset);
            row->Coordinator = recordset.GetFieldValue(QStringLiteral("Coordinator"));
            const QString time = recordset.GetFieldValue(QStringLiteral("Time"));
            if (setup.ShowBooked)
                row->Booked = GetLastGivenAfter(row->LastInvited, false, 0, row->Congregation) ? 1 : 0;
            row->Time = customTime ? App().FormatCustomTime(time) : time;
            rows.push_back(std::move(row));
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        CongregationsShowError(e);
    }
    if (setup.ShowBooked && setup.SortByLastInvited && !setup.SortByCongregation) {
        // The booked dates may have moved rows. A merge sort stays sound where invalid
        // dates make the comparison inconsistent.
        const auto compare = setup.SortAscending ? CompareLastInvitedAscending : CompareLastInvitedDescending;
        std::stable_sort(rows.begin(), rows.end(),
                         [compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
    }
    for (std::unique_ptr<CCongregationListRow>& row : rows) {
        AddRow(std::move(row));
        SetLineCount(GetLineCount() + 1);
    }
}

void CLumevoDoc::LoadCongregationsByTalkNumber(const CCongregationsSetup& setup) {
    SetLineCount(0);
    for (const QString& talkNumber : setup.Selection) {
        auto row = std::make_unique<CTalkSpeakersRecord>();
        row->TalkNumber = talkNumber;
        const QString number = CongregationsTalkNumberSql(talkNumber);
        try {
            CRecordset recordset(App().GetDatabase());
            recordset.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [Theme] FROM [Public Talk Titles] WHERE [Talk Number]=%1").arg(number),
                CRecordset::readOnly);
            row->Theme = recordset.GetFieldValue(QStringLiteral("Theme"));
        } catch (const CDBException& e) {
            row->Theme.clear();
            CongregationsShowError(e);
        }
        try {
            CRecordset recordset(App().GetDatabase());
            recordset.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [congregation], [speaker] FROM [Congregation Speaker Talks] "
                               "WHERE [talkno]=%1 ORDER BY [congregation]")
                    .arg(number),
                CRecordset::readOnly);
            while (!recordset.IsEOF()) {
                row->Congregations << recordset.GetFieldValue(QStringLiteral("congregation"));
                row->Speakers << recordset.GetFieldValue(QStringLiteral("speaker"));
                recordset.MoveNext();
            }
        } catch (const CDBException& e) {
            // The talk number's row is dropped, and with it its lines.
            CongregationsShowError(e);
            continue;
        }
        int lines = GetLineCount() == 0 ? 2 : GetLineCount() + 5;
        lines += row->Speakers.isEmpty() ? 1 : int(row->Speakers.size());
        SetLineCount(lines);
        AddRow(std::move(row));
    }
    if (setup.Selection.size() > 1) SetLineCount(GetLineCount() + 3);
}

void CLumevoDoc::LoadCongregationsByCongregation(const CCongregationsSetup& setup, bool customTime) {
    SetLineCount(0);
    QDateTime cutOff;
    if (setup.CheckDates) cutOff = GetDateMonthsBack(setup.NumMonths);
    // The latest dates are read afresh by each load.
    struct LatestDatesScope {
        std::optional<QHash<QString, QHash<qint64, QString>>>& cache;
        explicit LatestDatesScope(std::optional<QHash<QString, QHash<qint64, QString>>>& latest)
            : cache(latest) {
            cache.emplace();
        }
        ~LatestDatesScope() { cache.reset(); }
        LatestDatesScope(const LatestDatesScope&) = delete;
        LatestDatesScope& operator=(const LatestDatesScope&) = delete;
    } latestDates(m_latestTalkDates);
    for (const QString& name : setup.Selection) {
        auto owned = std::make_unique<CCongregationListRow>();
        CCongregationListRow* row = owned.get();
        try {
            CRecordset recordset(App().GetDatabase());
            recordset.Open(CRecordset::snapshot,
                           QStringLiteral("SELECT * FROM Congregations WHERE Congregations=%1")
                               .arg(CongregationsQuoted(name)),
                           CRecordset::readOnly);
            row->Congregation = recordset.GetFieldValue(QStringLiteral("Congregations"));
            row->Coordinator = recordset.GetFieldValue(QStringLiteral("Coordinator"));
            row->LastInvited = CongregationsLastInvited(recordset);
            const QString time = recordset.GetFieldValue(QStringLiteral("Time"));
            row->Time = customTime ? App().FormatCustomTime(time) : time;
            row->Notes = recordset.GetFieldValue(QStringLiteral("Notes"));
        } catch (const CDBException& e) {
            CongregationsShowError(e);
            continue;
        }
        if (setup.ShowBooked)
            row->Booked = GetLastGivenAfter(row->LastInvited, false, 0, row->Congregation) ? 1 : 0;
        AddRow(std::move(owned));
        SetLineCount(GetLineCount() == 0 ? 7 : GetLineCount() + 10);
        try {
            CRecordset speakers(App().GetDatabase());
            speakers.Open(CRecordset::snapshot,
                          QStringLiteral("SELECT * FROM [Congregation Speakers] WHERE [Congregation]=%1 "
                                         "ORDER BY Speaker")
                              .arg(CongregationsQuoted(row->Congregation)),
                          CRecordset::readOnly);
            while (!speakers.IsEOF()) {
                auto speaker = std::make_unique<CCongregationSpeakerRecord>();
                speaker->Speaker = speakers.GetFieldValue(QStringLiteral("Speaker"));
                speaker->Notes = speakers.GetFieldValue(QStringLiteral("Notes"));
                SetLineCount(GetLineCount() + 2);
                if (setup.CheckDates) {
                    LoadSpeakerLastHomeTalk(*speaker, row->Congregation, cutOff);
                    SetLineCount(GetLineCount() + 1);
                }
                LoadSpeakerTalks(*speaker, row->Congregation, setup.CheckDates, cutOff);
                SetLineCount(GetLineCount() + CongregationsListLines(speaker->Favourites, 1) +
                             CongregationsListLines(speaker->Talks, 1) +
                             CongregationsListLines(speaker->OldTalks, 2) + 1);
                row->Speakers.push_back(std::move(speaker));
                speakers.MoveNext();
            }
        } catch (const CDBException& e) {
            CongregationsShowError(e);
        }
        // A congregation without speakers says so on a line of its own.
        if (row->Speakers.empty()) SetLineCount(GetLineCount() + 1);
    }
    // The blank line and the separator after the last congregation.
    if (setup.Selection.size() > 1) SetLineCount(GetLineCount() + 2);
}

void CLumevoDoc::LoadSpeakerTalks(CCongregationSpeakerRecord& speaker, const QString& congregation,
                                  bool checkDates, const QDateTime& cutOff) {
    // A failure keeps the talks read before it.
    try {
        CRecordset talks(App().GetDatabase());
        talks.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Congregation Speaker Talks] WHERE [speaker]=%1 AND "
                                  "[congregation]=%2 ORDER BY [talkno]")
                       .arg(CongregationsQuoted(speaker.Speaker), CongregationsQuoted(congregation)),
                   CRecordset::readOnly);
        while (!talks.IsEOF()) {
            const QString talkNumber = talks.GetFieldValue(QStringLiteral("talkno"));
            if (talks.GetFieldValue(QStringLiteral("Favourite")) == QLatin1String("1"))
                speaker.Favourites << talkNumber;
            bool old = false;
            if (checkDates) {
                bool notSince = true;
                if (LookUpLatestTalkDate(talkNumber, cutOff, QStringLiteral("Home Talks"),
                                         QStringLiteral("Last Given"), notSince) ||
                    LookUpLatestTalkDate(talkNumber, cutOff, QStringLiteral("Public Talk Titles"),
                                         QStringLiteral("Last Heared"), notSince))
                    old = notSince;
            }
            (old ? speaker.OldTalks : speaker.Talks) << talkNumber;
            talks.MoveNext();
        }
    } catch (const CDBException& e) {
        CongregationsShowError(e);
    }
}

QDateTime CLumevoDoc::GetDateMonthsBack(int months) {
    const QDate today = CServices::clock().now().toUTC().date();
    int year = today.year() - months / 12;
    int month = today.month() - months % 12;
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    const QDate first(year, month, 1);
    if (!first.isValid()) return QDateTime();
    return QDateTime(QDate(year, month, std::min(today.day(), first.daysInMonth())), QTime(0, 0));
}

bool CLumevoDoc::LookUpLatestTalkDate(const QString& talkNumber, const QDateTime& cutOff,
                                      const QString& table, const QString& column, bool& notSince) {
    notSince = true;
    if (m_latestTalkDates) {
        auto latestOfTable = m_latestTalkDates->find(table);
        if (latestOfTable == m_latestTalkDates->end()) {
            try {
                QHash<qint64, QString> latest;
                CRecordset recordset(App().GetDatabase());
                recordset.Open(CRecordset::snapshot,
                               QStringLiteral("SELECT [Talk Number], [%1] FROM [%2] ORDER BY [%1] DESC")
                                   .arg(column, table),
                               CRecordset::readOnly);
                for (; !recordset.IsEOF(); recordset.MoveNext()) {
                    // Only whole numbers match a talk number; the first row of each is its latest.
                    bool number = false;
                    const qint64 talk = recordset.GetFieldValue(short(0)).toLongLong(&number);
                    if (number && !latest.contains(talk))
                        latest.insert(talk, recordset.GetFieldValue(short(1)));
                }
                latestOfTable = m_latestTalkDates->insert(table, latest);
            } catch (const CDBException&) {
                // Looked up talk by talk below, which reports the failure.
            }
        }
        if (latestOfTable != m_latestTalkDates->end()) {
            bool number = false;
            const int talk = talkNumber.trimmed().toInt(&number);
            const auto found = number ? latestOfTable->constFind(talk) : latestOfTable->cend();
            if (found == latestOfTable->cend()) return false;
            const QDateTime latest = found->isEmpty() ? QDateTime() : ReadReportDateText(*found);
            if (latest.isValid() && latest > cutOff) notSince = false;
            return true;
        }
    }
    try {
        CRecordset recordset(App().GetDatabase());
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [%1] FROM [%2] WHERE [Talk Number]=%3 ORDER BY [%1] DESC")
                           .arg(column, table, CongregationsTalkNumberSql(talkNumber)),
                       CRecordset::readOnly);
        if (recordset.IsEOF()) return false;
        const QString text = recordset.GetFieldValue(column);
        const QDateTime latest = text.isEmpty() ? QDateTime() : ReadReportDateText(text);
        if (latest.isValid() && latest > cutOff) notSince = false;
        return true;
    } catch (const CDBException& e) {
        CongregationsShowError(e);
        return false;
    }
}

void CLumevoDoc::LoadSpeakerLastHomeTalk(CCongregationSpeakerRecord& speaker, const QString& congregation,
                                         const QDateTime& cutOff) {
    speaker.NotHeard = 1;
    speaker.LastTalkNumber.clear();
    try {
        CRecordset recordset(App().GetDatabase());
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT TOP 1 * FROM [Home Talks] WHERE [Congregation]=%1 AND [Speaker]=%2 "
                           "ORDER BY [Last Given] DESC")
                .arg(CongregationsQuoted(congregation), CongregationsQuoted(speaker.Speaker)),
            CRecordset::readOnly);
        if (recordset.IsEOF()) return;
        const QDateTime given = ReadReportDateText(recordset.GetFieldValue(QStringLiteral("Last Given")));
        if (!given.isValid()) return;
        speaker.LastGiven = given;
        speaker.LastTalkNumber = recordset.GetFieldValue(QStringLiteral("Talk Number"));
        if (given > cutOff) speaker.NotHeard = 0;
    } catch (const CDBException& e) {
        CongregationsShowError(e);
    }
}

void CLumevoDoc::ClearCongregationsListRows() {
    // Each row is destroyed as what it was made as: a congregation with the speakers it
    // owns, or a talk number's speakers.
    ClearRows();
}
