/*
 * Builds and runs the SQL for [Public Talk Categories], with each call opening its own record set
 * or executing one statement. ImportStatement is the exception and only returns its text. Codes
 * and descriptions go through quoted, and ids are inserted as plain numbers.
 */
#include "CategoriesTable.h"

#include "LumevoApp.h"
#include "Recordset.h"

namespace {
QString quoted(const QString& value) {
    // The surrounding quotes are added here, so the statements below use bare placeholders.
    return QLatin1Char('\'') + CLumevoApp::MakeSqlText(value) + QLatin1Char('\'');
}
} // namespace

QList<CCategoryRow> CCategoriesTable::Load(CDatabase& database) {
    QList<CCategoryRow> rows;
    CRecordset rs(&database);
    rs.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Public Talk Categories]"),
            CRecordset::readOnly);
    for (; !rs.IsEOF(); rs.MoveNext())
        rows.push_back({rs.GetFieldValue(QStringLiteral("id")).toInt(),
                        rs.GetFieldValue(QStringLiteral("Category")),
                        rs.GetFieldValue(QStringLiteral("Description"))});
    return rows;
}

void CCategoriesTable::Insert(CDatabase& database, const QString& code, const QString& description) {
    database.ExecuteSQL(
        QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES (%1, %2)")
            .arg(quoted(code), quoted(description)));
}

bool CCategoriesTable::FindRow(CDatabase& database, const QString& code, const QString& description,
                               int& id) {
    CRecordset rs(&database);
    rs.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT * FROM [Public Talk Categories] WHERE [Category] = %1 AND [Description] = %2")
            .arg(quoted(code), quoted(description)),
        CRecordset::readOnly);
    // When no row matches, id is left as the caller set it.
    if (rs.IsEOF()) return false;
    id = rs.GetFieldValue(QStringLiteral("id")).toInt();
    return true;
}

bool CCategoriesTable::IsInUse(CDatabase& database, const QString& code) {
    CRecordset rs(&database);
    rs.Open(CRecordset::snapshot,
            QStringLiteral("SELECT Category FROM [Public Talk Titles] WHERE Category = %1").arg(quoted(code)),
            CRecordset::readOnly);
    // One matching title is enough, so no rows are counted or read.
    return !rs.IsEOF();
}

void CCategoriesTable::Delete(CDatabase& database, int id) {
    database.ExecuteSQL(QStringLiteral("DELETE FROM [Public Talk Categories] WHERE id = %1").arg(id));
}

QString CCategoriesTable::ImportStatement(const QString& code, const QString& description) {
    return QStringLiteral("INSERT INTO [Public Talk Categories] ([Description], [Category]) VALUES (%1, %2)")
        .arg(quoted(description), quoted(code));
}

void CCategoriesTable::RestoreNotSpecified(CLumevoApp& app) {
    CRecordset rs(app.GetDatabase());
    rs.Open(CRecordset::snapshot,
            QStringLiteral("SELECT * FROM [Public Talk Categories] WHERE [Category]='NS'"),
            CRecordset::readOnly);
    if (!rs.IsEOF()) return;
    QString error;
    // The failure arrives as a return value and a text, and is turned into the exception the other
    // calls of this class use.
    if (!app.AddNotSpecifiedCategory(error)) throw CDBException(error, QString());
}
