// The statements of the tab-delimited congregations import, apart from its
// reading, which the fuzz target builds without the application.
#include "CongregationsTabImport.h"

#include "LumevoApp.h"
#include "TabDelimitedImport.h"

namespace {
constexpr int MemoCount = 5;

// Text values pass through here on their way into a statement. The date does not, as it is already
// a complete literal between "#" signs.
QString Quoted(const QString& value) {
    return QLatin1Char('\'') + CLumevoApp::MakeSqlText(value) + QLatin1Char('\'');
}
} // namespace

void CCongregationsTabImport::AddStatements(CTabDelimitedImport& import) const {
    // The map is sorted by its folded keys, so the groups come in that order and not in the order
    // of the file.
    for (const auto& [key, record] : m_congregations) {
        const QString& name = record->Congregation;
        QStringList statements;
        if (record->NewCongregation) {
            // One arg() call replaces all six markers at once, so a "%1" inside a name or note
            // stays plain text; chained calls would replace it. The remaining 11 values are
            // appended below and must follow the column list: five memos, the coordinator notes,
            // five coordinator memos.
            QString sql =
                QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Coordinator], [Notes], "
                               "[Local], [Last Invited], [Time], [CongMeetTimeChanges], [memo1], [memo2], "
                               "[memo3], [memo4], [memo5], [CoordinatorNotes], [CoordinatorMemo1], "
                               "[CoordinatorMemo2], [CoordinatorMemo3], [CoordinatorMemo4], "
                               "[CoordinatorMemo5]) VALUES (%1, %2, %3, 0, %4, %5, %6")
                    .arg(Quoted(name), Quoted(record->Coordinator), Quoted(record->Notes), m_dates.at(key),
                         Quoted(record->Time), Quoted(record->TimeChanges));
            // value(i) gives an empty string for a missing memo, which keeps the number of values
            // equal to the number of columns.
            for (int i = 0; i < MemoCount; ++i)
                sql += QStringLiteral(", ") + Quoted(record->Memos.value(i));
            sql += QStringLiteral(", ") + Quoted(record->CoordinatorNotes);
            for (int i = 0; i < MemoCount; ++i)
                sql += QStringLiteral(", ") + Quoted(record->CoordinatorMemos.value(i));
            statements << sql + QLatin1Char(')');
        }
        for (const auto& speaker : record->Speakers) {
            if (!speaker) continue;
            // The flag is written as -1 or 0, whatever non-zero number the record holds.
            QString sql = QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker], "
                                         "[MinisterialServant], [Notes], [memo1], [memo2], [memo3], [memo4], "
                                         "[memo5]) VALUES (%1, %2, %3, %4")
                              .arg(Quoted(name), Quoted(speaker->Speaker),
                                   speaker->MinisterialServant ? QStringLiteral("-1") : QStringLiteral("0"),
                                   Quoted(speaker->Notes));
            for (int i = 0; i < MemoCount; ++i)
                sql += QStringLiteral(", ") + Quoted(speaker->Memos.value(i));
            statements << sql + QLatin1Char(')');
            // The congregation and speaker names are repeated in each talk row, quoted just as in
            // the speaker's own row.
            for (qsizetype i = 0; i < speaker->Talks.size(); ++i)
                statements << QStringLiteral(
                                  "INSERT INTO [Congregation Speaker Talks] (congregation, speaker, "
                                  "talkno, Favourite) VALUES (%1, %2, %3, %4)")
                                  .arg(Quoted(name), Quoted(speaker->Speaker), Quoted(speaker->Talks[i]),
                                       Quoted(speaker->Favourites.value(i, QStringLiteral("0"))));
        }
        // A record with neither a row of its own nor speakers adds no group.
        if (!statements.isEmpty()) import.AddInsertGroup(statements);
    }
}
