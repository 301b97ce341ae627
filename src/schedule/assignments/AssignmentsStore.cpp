/*
 * Moves the assignments between the database and CAssignmentRows. Load turns each home talk of the
 * range into a date row, appends rows for the second and later brothers away on that date, and
 * notes in m_homeRows which rows carry duties. Save walks m_homeRows and finds each record by the
 * id Load put into the row, so it relies on rows filled by Load. Both turn a CDBException into a
 * false result with its text in error.
 */
#include "AssignmentsStore.h"

#include "AccessSqlTranslator.h"
#include "DBException.h"
#include "DatabaseTransaction.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <array>
#include <optional>

namespace {
// A home talk with this number gets a row without a lock box, speaker or duties. It is not entered
// in m_homeRows, so Save leaves its record alone.
constexpr int PlaceholderTalk = 9999;

// The duty columns in the order the home row's record is read.
constexpr std::array<int, CAssignmentRows::DutyCount> ReadOrder = {
    CAssignmentRows::Conductor, CAssignmentRows::Interpreter, CAssignmentRows::Hospitality,
    CAssignmentRows::Chairman,  CAssignmentRows::Reader,      CAssignmentRows::Miscellaneous,
    CAssignmentRows::Host,      CAssignmentRows::CoHost};

// The brothers away on each date of the home rows, read at once; a date's
// brothers stay in name order.
QHash<QString, QStringList> ReadAwayBrothers(CDatabase& database, const QDate& first, const QDate& last) {
    // Keyed by the date text as the recordset returns it, so a lookup has to use a key from
    // StoredDateKey and not a date formatted for display.
    QHash<QString, QStringList> brothers;
    // Without a valid first date there is no span to ask for, and the empty hash gives an empty
    // list for any date.
    if (!first.isValid()) return brothers;
    CRecordset away(&database);
    away.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT [Talk Date], Brother FROM [Away Talks] WHERE [Talk Date] BETWEEN %1 AND %2 "
                       "ORDER BY Brother")
            .arg(CLumevoApp::FormatSqlDate(first), CLumevoApp::FormatSqlDate(last)),
        CRecordset::readOnly);
    for (; !away.IsEOF(); away.MoveNext())
        brothers[away.GetFieldValue(short(0))] << away.GetFieldValue(short(1));
    return brothers;
}

// The stored text of a date the engine takes as equal to the date's literal.
QString StoredDateKey(const QDate& date) {
    // The parts are written as year, month and day, 9 March 2024 as "2024 03 09", so day and month
    // cannot be swapped by the system's locale.
    return CAccessSqlTranslator::ParseDateLiteral(date.toString(QStringLiteral("yyyy MM dd")));
}

// The first brother shares the date's own row and the others get new rows. With dateRow 4 and
// three brothers, rows 4, 5 and 6 are filled and awayCount becomes 3. AddRow appends at the end,
// so dateRow has to be the last row at the time of the call.
void FillAwayTalks(const QStringList& brothers, int dateRow, CAssignmentRows& rows) {
    qint64 count = 0;
    for (const QString& name : brothers) {
        const QString brother = rows.NameOrNone(name);
        const int row = count == 0 ? dateRow : rows.AddRow();
        rows.SetText(row, CAssignmentRows::AwaySpeakerColumn, brother);
        ++count;
    }
    // The row is looked up again here, because AddRow may have moved the rows in memory.
    rows.Row(dateRow).awayCount = count;
    if (count == 0) rows.SetText(dateRow, CAssignmentRows::AwaySpeakerColumn, rows.None());
}
} // namespace

// The list follows the order of CAssignmentRows::Duty. An index outside it gives an empty string,
// not an error.
QString CAssignmentsStore::DutyTableColumn(int duty) {
    static const QStringList columns = {QStringLiteral("Interpreter"),
                                        QStringLiteral("Chairman"),
                                        QStringLiteral("Reader"),
                                        QStringLiteral("Conductor"),
                                        QStringLiteral("Hospitality"),
                                        QStringLiteral("Miscellaneous"),
                                        QStringLiteral("Video Conference Host"),
                                        QStringLiteral("Video Conference CoHost")};
    return columns.value(duty);
}

// The column that flags a brother as available for a duty, in the same order as the duties. These
// names do not follow from DutyTableColumn: Conductor, for example, belongs to BrotherConductorWT.
QString CAssignmentsStore::DutyFlagColumn(int duty) {
    static const QStringList columns = {
        QStringLiteral("BrotherInterpreter"), QStringLiteral("BrotherChairman"),
        QStringLiteral("BrotherReader"),      QStringLiteral("BrotherConductorWT"),
        QStringLiteral("BrotherHospitality"), QStringLiteral("BrotherMiscellaneous"),
        QStringLiteral("BrotherHost"),        QStringLiteral("BrotherCoHost")};
    return columns.value(duty);
}

bool CAssignmentsStore::Load(CDatabase& database, const QDate& start, const QDate& end, CAssignmentRows& rows,
                             QString& error) {
    rows.Clear();
    try {
        CRecordset home(&database);
        home.Open(CRecordset::snapshot,
                  QStringLiteral("SELECT * FROM [Home Talks] WHERE [Last Given] BETWEEN %1 AND %2 ORDER BY "
                                 "[Last Given]")
                      .arg(CLumevoApp::FormatSqlDate(start), CLumevoApp::FormatSqlDate(end)),
                  CRecordset::readOnly);
        // The away talks of every home date come from one statement over the dates' span.
        QDate first;
        QDate last;
        // A first pass finds only the earliest and latest readable date, so the away talks need a
        // single query. Dates that cannot be read are passed over here but still get a row below.
        for (; !home.IsEOF(); home.MoveNext()) {
            const QDateTime date = ReadDateText(home.GetFieldValue(QStringLiteral("Last Given")));
            if (!date.isValid()) continue;
            if (!first.isValid() || date.date() < first) first = date.date();
            if (!last.isValid() || date.date() > last) last = date.date();
        }
        // Read when the first dated row wants it, so a failed read keeps the rows before it.
        std::optional<QHash<QString, QStringList>> awayBrothers;
        // The first pass left the recordset at its end, so it is rewound for the second; an empty
        // one has no record to go to.
        if (home.GetRecordCount() > 0) home.MoveFirst();
        for (; !home.IsEOF(); home.MoveNext()) {
            const int row = rows.AddRow();
            // This reference holds only until the next AddRow. FillAwayTalks may add rows, so it
            // is called last and entry is not used after it.
            CAssignmentRow& entry = rows.Row(row);
            const QString dateText = home.GetFieldValue(QStringLiteral("Last Given"));
            const QDateTime date = ReadDateText(dateText);
            // A date that cannot be read is shown as stored, so its row can still be recognised.
            rows.SetText(row, CAssignmentRows::DateColumn,
                         date.isValid() ? QLocale::system().toString(date.date(), QLocale::ShortFormat)
                                        : dateText);
            entry.dateRow = true;
            entry.image = CAssignmentRows::OpenBox;
            entry.id = home.GetFieldValue(QStringLiteral("id")).toLongLong();
            if (home.GetFieldValue(QStringLiteral("Talk Number")) == QString::number(PlaceholderTalk)) {
                entry.image = CAssignmentRows::NoBox;
            } else {
                rows.m_homeRows.push_back(row);
                const QString speaker = rows.NameOrNone(home.GetFieldValue(QStringLiteral("Speaker")));
                rows.SetText(row, CAssignmentRows::HomeSpeakerColumn, speaker);
                // Rows without a speaker get no entry, so a lookup by row number tells whether
                // there is a congregation to compare.
                if (speaker != rows.None())
                    rows.m_speakerCongregation.insert(row,
                                                      home.GetFieldValue(QStringLiteral("Congregation")));
                for (int duty : ReadOrder)
                    rows.SetText(row, CAssignmentRows::DutyColumn(duty),
                                 rows.NameOrNone(home.GetFieldValue(DutyTableColumn(duty))));
            }
            if (date.isValid()) {
                if (!awayBrothers) awayBrothers = ReadAwayBrothers(database, first, last);
                FillAwayTalks(awayBrothers->value(StoredDateKey(date.date())), row, rows);
            } else {
                rows.SetText(row, CAssignmentRows::AwaySpeakerColumn, rows.None());
            }
        }
    } catch (const CDBException& e) {
        error = e.m_strError;
        return false;
    }
    return true;
}

// Writes the duties of all home rows, locked or not, in one transaction. Commit is reached only
// when every update has run, since an exception skips it.
bool CAssignmentsStore::Save(CDatabase& database, const CAssignmentRows& rows, QString& error) {
    // The statement's order of the duties.
    static constexpr std::array<int, CAssignmentRows::DutyCount> SaveOrder = {
        CAssignmentRows::Chairman,    CAssignmentRows::Reader,      CAssignmentRows::Conductor,
        CAssignmentRows::Hospitality, CAssignmentRows::Interpreter, CAssignmentRows::Miscellaneous,
        CAssignmentRows::Host,        CAssignmentRows::CoHost};
    try {
        CDatabaseTransaction transaction(database);
        for (int row : rows.m_homeRows) {
            QStringList values;
            for (int duty : SaveOrder) {
                QString name = rows.Text(row, CAssignmentRows::DutyColumn(duty));
                // The none text is only for display and is stored as a single blank, which
                // NameOrNone turns back into the none text at the next Load.
                if (name == rows.None()) name = QStringLiteral(" ");
                values << CLumevoApp::MakeSqlText(name);
            }
            // The placeholders follow SaveOrder, so values[0] is the Chairman and values[7] the
            // CoHost; changing one order means changing the other. All nine texts go into a single
            // arg call, which replaces them in one pass, so a "%1" inside a name is not taken for
            // a placeholder.
            database.ExecuteSQL(
                QStringLiteral("UPDATE [Home Talks] SET Chairman='%1', Reader='%2', Conductor='%3', "
                               "Hospitality='%4', Interpreter='%5', Miscellaneous='%6', [Video Conference "
                               "Host]='%7', [Video Conference CoHost]='%8' WHERE id=%9")
                    .arg(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                         values[7], QString::number(rows.Row(row).id)));
        }
        transaction.Commit();
    } catch (const CDBException& e) {
        error = e.m_strError;
        return false;
    }
    return true;
}
