#pragma once
#include "CongregationRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// The values of the congregation entry dialog, and the SQL forms the new
// [Congregations] row is written with. Both memo lists always hold five texts.
struct CNewCongregationValues {
    static constexpr int MemoCount = 5;

    QString Congregation;
    int Local = 0;
    QString Coordinator;
    // Invalid when a record's time text could not be read.
    QTime MeetingTime{10, 0};
    QString TimeChanges;
    QDateTime LastInvited = ZeroRecordDate();
    QString Notes;
    QStringList Memos = QStringList(MemoCount);
    QString CoordinatorNotes;
    QStringList CoordinatorMemos = QStringList(MemoCount);

    // Memo 1 to 5 for index 0 to 4; empty for any other index.
    QString GetMemo(int index) const { return Memos.value(index); }
    QString GetCoordinatorMemo(int index) const { return CoordinatorMemos.value(index); }
    QString GetLocalSql() const;
    QString GetLastInvitedSql() const;
    QString GetMeetingTimeText() const;

    // What the memo editor shows of a congregation; the time changes stay as they are.
    void LoadFromRecord(const CCongregationRecord& record);

    // The INSERT of a new [Congregations] row with these values.
    QString BuildInsertSql() const;
};
