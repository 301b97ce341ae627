#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

class CDatabase;

// The columns of a congregation that the Congregations page edits in place.
struct CCongregationEdits {
    QDateTime LastInvited;
    QString Coordinator;
    QString Notes;
    QTime MeetingTime;
    bool Local = false;
    QString TimeChanges;
    QStringList Memos;
    QString LocationMap;
    QString CoordinatorNotes;
    QStringList CoordinatorMemos;
};

// Writes the page's edits of one [Congregations] row. Needs no window.
class CCongregationWriter {
public:
    // Updates row id; clearLocalId (0: none) is the row that stops being the
    // local congregation, cleared in the same transaction, so a failure leaves
    // both rows as they were. Throws CDBException.
    static void Write(CDatabase& database, int id, const CCongregationEdits& edits, int clearLocalId = 0);
    // "UPDATE [Congregations] SET [Local] = 0 WHERE id = ..."; throws CDBException.
    static void ClearLocal(CDatabase& database, int id);
    // The UPDATE statement of Write.
    static QString MakeUpdateSql(int id, const CCongregationEdits& edits);
};
