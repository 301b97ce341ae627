/*
 * Reads and changes the rows of [Journal Settings] with SQL built as text, keeping nothing between
 * calls. Load alone checks that the database is open; Add, Update and Delete leave that check to
 * their caller.
 */
#include "JournalMemoDefaults.h"

#include "JournalTable.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "TextNumbers.h"

QList<JournalMemoDefault> CJournalMemoDefaults::Load() {
    QList<JournalMemoDefault> texts;
    // Also covers a missing application object, which the next line takes for granted.
    if (!CJournalTable::IsDatabaseOpen()) return texts;
    CRecordset recordset(AfxGetApp()->GetDatabase());
    recordset.Open(CRecordset::snapshot, QStringLiteral("select * from [Journal Settings]"),
                   CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext())
        texts.append({WideAtoi(recordset.GetFieldValue(QStringLiteral("JournalMemoID"))),
                      recordset.GetFieldValue(QStringLiteral("JournalMemoDefaultEntry"))});
    return texts;
}

int CJournalMemoDefaults::Add(const QString& text) {
    CLumevoApp& app = *AfxGetApp();
    app.GetDatabase()->ExecuteSQL(
        QStringLiteral("insert into [Journal Settings] ([JournalMemoDefaultEntry]) values ('%1')")
            .arg(CLumevoApp::MakeSqlText(text)));
    // The new id is read back as the highest [JournalMemoID], so this must follow the insert.
    return app.GetMaxValue(QStringLiteral("[Journal Settings]"), QStringLiteral("[JournalMemoID]"));
}

void CJournalMemoDefaults::Update(int id, const QString& text) {
    // Both values go into one arg call, so a "%2" typed in the memo text is not taken for the id's
    // place.
    AfxGetApp()->GetDatabase()->ExecuteSQL(
        QStringLiteral(
            "update [Journal Settings] set [JournalMemoDefaultEntry] = '%1' where [JournalMemoID]=%2")
            .arg(CLumevoApp::MakeSqlText(text), QString::number(id)));
}

void CJournalMemoDefaults::Delete(int id) {
    AfxGetApp()->GetDatabase()->ExecuteSQL(
        QStringLiteral("delete from [Journal Settings] where [JournalMemoID]=%1").arg(id));
}
