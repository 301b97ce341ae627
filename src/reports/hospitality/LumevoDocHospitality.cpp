/*
 * Builds the rows of the hospitality report from the talks table, and writes or reads the same
 * rows through an archive. Loading and reading both replace the rows the document holds and set
 * the line count that sizes the grid. The query adds rows as they arrive, so a database error can
 * leave a partial list, while the archive path gathers everything in local variables and changes
 * the document at the end. Storing and reading must handle the fields in the same order, as
 * nothing in the stream names them.
 */
#include "LumevoDoc.h"

#include "Archive.h"
#include "DBException.h"
#include "HospitalitySetup.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "Services.h"
#include "TalkThemes.h"

#include <limits>

namespace {
// Files before this version hold no hospitality text in their rows.
constexpr int HospitalityFirstVersion = 102;

// Only builds the exception; the caller throws it. The argument completes the sentence, so "has no
// setup" gives "The Hospitality List in the file has no setup."
CArchiveException HospitalityDamaged(const QString& what) {
    return CArchiveException(CArchiveException::badFormat,
                             QStringLiteral("The Hospitality List in the file %1.").arg(what));
}

// An empty text or a single blank becomes "None"; two blanks would pass unchanged. The hospitality
// column does not go through here, so an empty note stays empty.
QString HospitalityNameOrNone(const QString& text) {
    return text.isEmpty() || text == QLatin1String(" ") ? QStringLiteral("None") : text;
}
} // namespace

void CLumevoDoc::LoadHospitalityList(CReportSetup* reportSetup) {
    ClearHospitalityRows();
    SetLineCount(0);
    auto* setup = dynamic_cast<CHospitalitySetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    // With a setup of another type or no database the report stays empty, because the rows and the
    // count were reset above.
    if (!setup || !database) return;
    QString sql;
    if (setup->DisplayAll) {
        sql = QStringLiteral("SELECT [Last Given], Speaker, Congregation, Hospitality, [Talk Number] FROM "
                             "[Home Talks] ORDER BY [Last Given]");
    } else {
        // BETWEEN includes both end dates, so equal From and To dates list a single day.
        const QDate from(setup->FromYear, setup->FromMonth, setup->FromDay);
        const QDate to(setup->ToYear, setup->ToMonth, setup->ToDay);
        sql = QStringLiteral(
                  "SELECT [Last Given], Speaker, Congregation, Hospitality, [Talk Number] FROM [Home "
                  "Talks] WHERE [Last Given] BETWEEN %1 AND %2 ORDER BY [Last Given]")
                  .arg(CLumevoApp::FormatSqlDate(from), CLumevoApp::FormatSqlDate(to));
    }
    try {
        CRecordset recordset(database);
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        // The statement names its columns in this order.
        const short dateColumn = 0, speakerColumn = 1, congregationColumn = 2, hospitalityColumn = 3,
                    numberColumn = 4;
        QString text;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            // A date that only carries away talks has no visiting speaker to host.
            recordset.GetFieldValue(numberColumn, text);
            if (CTalkThemes::ReadLeadingInteger(text) == CTalkThemes::AwayTalksOnly) continue;
            recordset.GetFieldValue(dateColumn, text);
            auto row = std::make_unique<CHospitalityRecord>(ReadReportDateText(text));
            row->Speaker = HospitalityNameOrNone(recordset.GetFieldValue(speakerColumn));
            row->Congregation = HospitalityNameOrNone(recordset.GetFieldValue(congregationColumn));
            row->Hospitality = recordset.GetFieldValue(hospitalityColumn);
            AddRow(std::move(row));
            // The count goes up with each row, so lines and rows still agree if the next read
            // throws.
            SetLineCount(GetLineCount() + 1);
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CLumevoDoc::ClearHospitalityRows() {
    ClearRows();
}

void CLumevoDoc::SerializeHospitalityList(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_reportName);
        ar.WriteDword(quint32(m_lineCount));
        const auto* setup = dynamic_cast<const CHospitalitySetup*>(m_setup.get());
        ar.WriteDword(setup ? 1 : 0);
        if (setup) {
            for (const int part : {setup->FromDay, setup->FromMonth, setup->FromYear, setup->ToDay,
                                   setup->ToMonth, setup->ToYear})
                ar.WriteInt32(part);
            ar.WriteDword(setup->DisplayAll ? 1 : 0);
        }
        // Counts slots, including those that hold another row type. Such a slot is written as a
        // lone 0, which the reader passes over, so a count of 3 with one such slot gives 2 rows
        // back.
        ar.WriteDword(quint32(m_rows.size()));
        for (const std::unique_ptr<CReportRow>& entry : m_rows) {
            const auto* row = dynamic_cast<const CHospitalityRecord*>(entry.get());
            ar.WriteDword(row ? 1 : 0);
            if (!row) continue;
            ar.WriteDate(row->LastGiven);
            ar.WriteString(row->Speaker);
            ar.WriteString(row->Congregation);
            ar.WriteString(row->Hospitality);
        }
        return;
    }
    // Read whole before the document takes any of it; every count is checked against the
    // bytes that are left, as each line and each row takes at least one.
    const QString name = ar.ReadString();
    const quint32 lines = ar.ReadDword();
    ar.RequireItems(lines);
    if (ar.ReadDword() == 0) throw HospitalityDamaged(QStringLiteral("has no setup"));
    auto setup = std::make_unique<CHospitalitySetup>();
    for (int* part : {&setup->FromDay, &setup->FromMonth, &setup->FromYear, &setup->ToDay, &setup->ToMonth,
                      &setup->ToYear})
        *part = ar.ReadInt32();
    setup->DisplayAll = ar.ReadDword() != 0;
    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    std::vector<std::unique_ptr<CHospitalityRecord>> rows;
    for (quint32 i = 0; i < count; ++i) {
        // An empty slot makes no row.
        if (ar.ReadDword() == 0) continue;
        auto row = std::make_unique<CHospitalityRecord>();
        row->LastGiven = ar.ReadDate().ToDateTime();
        row->Speaker = ar.ReadString();
        row->Congregation = ar.ReadString();
        // A file of version 101 has no such string here, and reading one would take the bytes of
        // the next row.
        if (GetVersion() >= HospitalityFirstVersion) row->Hospitality = ar.ReadString();
        rows.push_back(std::move(row));
    }
    // One grid line per row.
    if (lines > rows.size()) throw HospitalityDamaged(QStringLiteral("has more lines than rows"));
    // All reads and checks are done by now, so an exception above leaves the old rows, name and
    // setup in place.
    ClearHospitalityRows();
    m_reportName = name;
    // The stored count is unsigned, so it is capped at the largest int before the cast.
    m_lineCount = int(std::min<quint32>(lines, quint32(std::numeric_limits<int>::max())));
    m_setup = std::move(setup);
    for (std::unique_ptr<CHospitalityRecord>& row : rows)
        AddRow(std::move(row));
}
