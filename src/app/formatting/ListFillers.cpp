/*
 * Fills combo boxes, and a list or map beside them, from read-only snapshot queries. Targets are
 * cleared before anything can fail, so entries of an earlier call do not survive an error. Each
 * row then adds its entry while the recordset is walked once; a null target is skipped. A database
 * error ends the walk with a message, and the rows added before it stay.
 */
#include "ListFillers.h"

#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"

#include <QComboBox>

void FillBrothersByFlag(CDatabase* database, const QString& dutyColumn, QComboBox* combo, QStringList* list,
                        bool noneFirstInCombo, bool noneFirstInList) {
    if (combo) combo->clear();
    if (list) list->clear();
    try {
        // The column name is spliced into the statement: only a real column of
        // [Brothers] may get there.
        const QString column =
            database ? database->FindColumn(QStringLiteral("Brothers"), dutyColumn) : QString();
        // An unknown column takes the same way out as a database error: the handler below shows
        // the message and the query is not run.
        if (database && column.isEmpty())
            throw CDBException(QStringLiteral("no such column: %1").arg(dutyColumn), QStringLiteral("42S22"));
        CRecordset brothers(database);
        brothers.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT * FROM [Brothers] WHERE [%1]=-1 ORDER BY [BrotherName]").arg(column),
            CRecordset::readOnly);
        while (!brothers.IsEOF()) {
            const QString name = brothers.GetFieldValue(QStringLiteral("BrotherName"));
            if (combo) combo->addItem(name);
            if (list) list->append(name);
            brothers.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        // Returning here also skips the "none" entry, so after an error the targets hold only
        // names already read.
        return;
    }
    // The "none" entry goes in at index 0 after the rows, which keeps it ahead of the sorted
    // names. Without an application object its text is empty.
    const CLumevoApp* app = AfxGetApp();
    const QString none = app ? app->LoadString(12003) : QString();
    if (combo && noneFirstInCombo) combo->insertItem(0, none);
    if (list && noneFirstInList) list->insert(0, none);
}

bool FillTalkCategoryList(CDatabase* database, QComboBox* combo, QMap<QString, QString>* map) {
    if (combo) combo->clear();
    if (map) map->clear();
    if (!database) return false;
    try {
        CRecordset categories(database);
        categories.Open(CRecordset::snapshot,
                        QStringLiteral("SELECT [Category], [Description] FROM [Public Talk Categories] "
                                       "ORDER BY [Description]"),
                        CRecordset::readOnly);
        while (!categories.IsEOF()) {
            const QString description = categories.GetFieldValue(QStringLiteral("Description"));
            if (combo) combo->addItem(description);
            // A description that occurs twice gives two combo box entries but one map entry, which
            // holds the code of the later row.
            if (map) map->insert(description, categories.GetFieldValue(QStringLiteral("Category")));
            categories.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        // False even when rows read before the error are already in the combo box.
        return false;
    }
    // Without a combo box the answer is false, even when the map was filled.
    return combo && combo->count() > 0;
}

bool FillCongregationSpeakerList(CDatabase* database, const QString& congregation, QComboBox* combo) {
    if (combo) combo->clear();
    if (!database || congregation.isEmpty()) return false;
    try {
        CRecordset speakers(database);
        // The name lands inside a quoted SQL literal, which a bare apostrophe would end early, so
        // keep passing it through MakeSqlText.
        speakers.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Speaker] FROM [Congregation Speakers] WHERE [Congregation]='%1' "
                           "ORDER BY [Speaker]")
                .arg(CLumevoApp::MakeSqlText(congregation)),
            CRecordset::readOnly);
        while (!speakers.IsEOF()) {
            if (combo) combo->addItem(speakers.GetFieldValue(QStringLiteral("Speaker")));
            speakers.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
    return combo && combo->count() > 0;
}
