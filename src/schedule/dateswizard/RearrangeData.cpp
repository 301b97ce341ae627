/*
 * Reads the upcoming home and away talks from the database into records that the wizard's pages
 * share. Load makes one pass over each table, and ReadRearrangeRow handles the columns both have
 * in common. The vectors own the records, while the two hashes hold bare pointers to them for
 * lookup by date key. Any pointer handed out is therefore valid only until the next Free or Load.
 */
#include "RearrangeData.h"

#include "CongregationRecord.h"
#include "DBException.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "TextNumbers.h"

#include <QLocale>

namespace {
// An empty column reads as a single blank, as the wizard's lines show it.
QString RearrangeFieldText(const CRecordset& recordset, const QString& column) {
    const QString text = recordset.GetFieldValue(column);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// A yes/no column that was never written counts as no, as the schedule reads it.
int RearrangeFlag(const QString& text) {
    // An empty text and "0" give 0; "1" and "-1" both give 1.
    return !text.isEmpty() && text != QStringLiteral("0") ? 1 : 0;
}

// The two tables name their date and speaker columns differently, so the caller passes those
// names; the other columns are read under the same name from both.
std::unique_ptr<CRearrangeRecord> ReadRearrangeRow(const CRecordset& recordset, int kind,
                                                   const QString& dateColumn, const QString& speakerColumn,
                                                   const TalkThemeMap& themes) {
    auto record = std::make_unique<CRearrangeRecord>();
    record->Kind = kind;
    record->Congregation = RearrangeFieldText(recordset, QStringLiteral("Congregation"));
    record->Speaker = RearrangeFieldText(recordset, speakerColumn);
    record->TalkNumber = WideAtoi(recordset.GetFieldValue(QStringLiteral("Talk Number")));
    const auto theme = themes.value(quint16(record->TalkNumber));
    record->Theme = theme ? *theme : QStringLiteral("???");
    record->Date = ReadDateText(recordset.GetFieldValue(dateColumn));
    record->Tentative = RearrangeFlag(recordset.GetFieldValue(QStringLiteral("Tentative")));
    record->Id = WideAtoi(recordset.GetFieldValue(QStringLiteral("id")));
    // Trailing blanks are cut first, so a column of blanks counts as no override. HasOverrideTime
    // tells the cases apart, since OverrideTime is filled either way; its date part is just a
    // carrier for the time.
    QString time = recordset.GetFieldValue(QStringLiteral("OverrideTime"));
    while (!time.isEmpty() && time.back().isSpace())
        time.chop(1);
    record->HasOverrideTime = time.isEmpty() ? 0 : 1;
    record->OverrideTime =
        time.isEmpty() ? ZeroRecordDate() : QDateTime(ZeroRecordDate().date(), ReadTimeText(time));
    return record;
}
} // namespace

// Lookups must build their key here too, as the maps compare the text. Taking a QDate leaves out
// any time of day, so talks at different hours of one day share a key.
QString CRearrangeData::DateKey(const QDate& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

void CRearrangeData::Free() {
    // The hashes go first, as they point into the vectors cleared after them.
    m_homeByKey.clear();
    m_awayByKey.clear();
    m_homeTalks.clear();
    m_awayDays.clear();
}

void CRearrangeData::Load(CDatabase& database, const QDate& today, const TalkThemeMap& themes,
                          QStringList& errors) {
    Free();
    const QString from = CLumevoApp::FormatSqlDate(today);
    try {
        CRecordset recordset(&database);
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT * FROM [Home Talks] WHERE [Last Given] >= %1 ORDER BY [Last Given]")
                .arg(from),
            CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            auto record = ReadRearrangeRow(recordset, CRearrangeRecord::HomeTalk,
                                           QStringLiteral("Last Given"), QStringLiteral("Speaker"), themes);
            // Ties each duty field of this record to its column, so a new duty needs one more pair
            // here.
            const std::pair<QString*, const char*> duties[] = {
                {&record->Chairman, "Chairman"},
                {&record->Reader, "Reader"},
                {&record->Hospitality, "Hospitality"},
                {&record->Conductor, "Conductor"},
                {&record->Interpreter, "Interpreter"},
                {&record->Miscellaneous, "Miscellaneous"},
                {&record->Miscellaneous2, "Miscellaneous2"},
                {&record->Miscellaneous3, "Miscellaneous3"},
                {&record->VideoConferenceHost, "Video Conference Host"},
                {&record->VideoConferenceCoHost, "Video Conference CoHost"}};
            for (const auto& [field, column] : duties)
                *field = RearrangeFieldText(recordset, QString::fromLatin1(column));
            // The pointer is taken before the move empties record; the object itself stays at its
            // address. A second talk on the same date replaces the first in the hash, yet both
            // remain in m_homeTalks.
            m_homeByKey.insert(DateKey(record->Date.date()), record.get());
            m_homeTalks.push_back(std::move(record));
        }
    } catch (const CDBException& e) {
        errors.append(e.m_strError);
    }
    // A separate try block, so the away talks are read even when the home talks failed.
    try {
        CRecordset recordset(&database);
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT * FROM [Away Talks] WHERE [Talk Date] >= %1 ORDER BY [Talk Date]")
                .arg(from),
            CRecordset::readOnly);
        QString previous;
        RearrangeDay* day = nullptr;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            const QString dateText = recordset.GetFieldValue(QStringLiteral("Talk Date"));
            auto record = ReadRearrangeRow(recordset, CRearrangeRecord::AwayTalk, QStringLiteral("Talk Date"),
                                           QStringLiteral("Brother"), themes);
            // Works because the query sorts by date, which puts equal dates next to each other:
            // rows dated A, A, B give one day of two talks and one of a single talk.
            if (!day || dateText != previous) {
                // The day is allocated on its own, so day and the pointers in m_awayByKey stay
                // valid when m_awayDays grows.
                m_awayDays.push_back(std::make_unique<RearrangeDay>());
                day = m_awayDays.back().get();
                m_awayByKey.insert(DateKey(record->Date.date()), day);
            }
            previous = dateText;
            day->push_back(std::move(record));
        }
    } catch (const CDBException& e) {
        errors.append(e.m_strError);
    }
}
