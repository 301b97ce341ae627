/*
 * Runs the SQL that looks up, adds, renames and deletes congregations. Other tables refer to a
 * congregation by its name and not by its id, so Rename and Delete have to visit those tables as
 * well as [Congregations]. The three changing methods share one pattern: open a
 * CDatabaseTransaction, execute the statements, commit last, so an exception on the way never
 * reaches the commit. Names go through sqlText before they are put between quotes in a statement.
 */
#include "CongregationTableEdits.h"

#include "CongregationLoader.h"
#include "CongregationWriter.h"
#include "DatabaseTransaction.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "NewCongregationValues.h"
#include "Recordset.h"

namespace {
QString sqlText(const QString& value) {
    return CLumevoApp::MakeSqlText(value);
}
} // namespace

bool CCongregationTableEdits::NameExists(CDatabase& database, const QString& name) {
    CRecordset recordset(&database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [Congregations] FROM [Congregations] WHERE [Congregations]='%1'")
                       .arg(sqlText(name)),
                   CRecordset::readOnly);
    // A freshly opened recordset stands on its first row, so being at the end already means that
    // no row matched.
    return !recordset.IsEOF();
}

void CCongregationTableEdits::Insert(CDatabase& database, const CNewCongregationValues& values,
                                     int clearLocalId) {
    CDatabaseTransaction transaction(database);
    // The old local row is cleared inside the transaction, so a failed insert does not leave the
    // table without its local congregation.
    if (clearLocalId != 0) CCongregationWriter::ClearLocal(database, clearLocalId);
    database.ExecuteSQL(values.BuildInsertSql());
    transaction.Commit();
}

// Looks the row up by name and uses the first match only. Speakers stays empty, and Booked and
// NewCongregation keep their default of 0, because nothing here fills them.
std::unique_ptr<CCongregationRecord>
CCongregationTableEdits::ReadCongregation(CDatabase& database, const QString& name, const QDateTime& now) {
    CRecordset recordset(&database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT * FROM [Congregations] WHERE [Congregations]='%1'").arg(sqlText(name)),
        CRecordset::readOnly);
    if (recordset.IsEOF()) return nullptr;

    auto record = std::make_unique<CCongregationRecord>();
    const auto field = [&recordset](const char* column) {
        return recordset.GetFieldValue(QString::fromLatin1(column));
    };
    // CCongregationWriter stores a set flag as -1. IsSet accepts any text except empty and "0", so
    // the record gets a plain 1 either way.
    record->Local = CCongregationLoader::IsSet(field("Local")) ? 1 : 0;
    record->Congregation = field("Congregations");
    record->Coordinator = field("Coordinator");
    record->Notes = field("Notes");
    record->Time = field("Time");
    const QDateTime lastInvited = ReadDateText(field("Last Invited"));
    record->LastInvited = lastInvited.isValid() ? lastInvited : now;
    record->TimeChanges = field("CongMeetTimeChanges");
    record->Memos.clear();
    // Columns memo1 to memo5 land at indexes 0 to 4, the order in which CCongregationWriter writes
    // them back.
    for (int n = 1; n <= 5; ++n)
        record->Memos << recordset.GetFieldValue(QStringLiteral("memo%1").arg(n));
    record->CoordinatorNotes = field("CoordinatorNotes");
    record->CoordinatorMemos.clear();
    for (int n = 1; n <= 5; ++n)
        record->CoordinatorMemos << recordset.GetFieldValue(QStringLiteral("CoordinatorMemo%1").arg(n));
    record->Id = field("id").toInt();
    record->Link = field("Congregation Link");
    record->LocationMap = field("Location Map");
    return record;
}

void CCongregationTableEdits::Rename(CDatabase& database, int id, const QString& oldName,
                                     const QString& newName) {
    const QString newText = sqlText(newName);
    const QString oldText = sqlText(oldName);
    CDatabaseTransaction transaction(database);
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the new name is
    // not taken for the id's place.
    database.ExecuteSQL(QStringLiteral("UPDATE [Congregations] SET [Congregations]='%1' WHERE id=%2")
                            .arg(newText, QString::number(id)));
    // The columns that hold the congregation's name as a reference. A further table that stores
    // the name needs an entry here, or its rows keep the old name after a rename.
    const struct {
        const char* table;
        const char* column;
    } references[] = {{"Congregation Speakers", "Congregation"},
                      {"Congregation Speaker Talks", "Congregation"},
                      {"Home Talks", "Congregation"},
                      {"Away Talks", "Congregation"},
                      {"Journal", "JournalCongregation"}};
    for (const auto& r : references) {
        const QString table = QString::fromLatin1(r.table);
        const QString column = QString::fromLatin1(r.column);
        // Rows are found by the old name, so oldName must be the name these tables hold. "%2"
        // stands twice because the column is both set and compared.
        database.ExecuteSQL(
            QStringLiteral("UPDATE [%1] SET [%2]='%3' WHERE [%2]='%4'").arg(table, column, newText, oldText));
    }
    transaction.Commit();
}

void CCongregationTableEdits::Delete(CDatabase& database, const CCongregationRecord& record) {
    const QString name = sqlText(record.Congregation);
    CDatabaseTransaction transaction(database);
    // The congregation's own row goes by id; the statements on speakers, talks and journal go by
    // name.
    database.ExecuteSQL(QStringLiteral("DELETE FROM Congregations WHERE id=%1").arg(record.Id));
    database.ExecuteSQL(
        QStringLiteral("DELETE FROM [Congregation Speakers] WHERE [Congregation]='%1'").arg(name));
    database.ExecuteSQL(
        QStringLiteral("DELETE FROM [Congregation Speaker Talks] WHERE [Congregation]='%1'").arg(name));
    // Availability rows carry only a speaker id, so the record must come with its speakers loaded
    // for their dates to be deleted.
    for (const auto& speaker : record.Speakers) {
        if (!speaker) continue;
        database.ExecuteSQL(
            QStringLiteral("DELETE FROM [Speaker Availability] WHERE [speakerid]=%1").arg(speaker->Id));
    }
    database.ExecuteSQL(QStringLiteral("DELETE FROM [Journal] WHERE [JournalCongregation]='%1'").arg(name));
    transaction.Commit();
}
