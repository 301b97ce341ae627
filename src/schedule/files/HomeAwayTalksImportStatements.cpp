// The database side of the home and away talks import, apart from its reading,
// which the fuzz target builds without the application.
#include "HomeAwayTalksImport.h"

#include "Database.h"
#include "HomeAwayTalksFile.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "TabDelimitedImport.h"

namespace {
// Gives a complete text literal, so an empty field becomes '' and not NULL.
QString Quoted(const QString& value) {
    return QLatin1Char('\'') + CLumevoApp::MakeSqlText(value) + QLatin1Char('\'');
}

// A row without a talk number keeps its [Talk Number] empty, as it was made.
QString TalkNumberValue(int talkNumber) {
    // The result goes into the statement unquoted: 0 becomes NULL and 45 stays 45.
    return talkNumber == CHomeAwayTalksFile::NoTalkNumber ? QStringLiteral("NULL")
                                                          : QString::number(talkNumber);
}
} // namespace

// The numbers are kept as the text the recordset gives, because KnownTalk compares them with the
// file's field as text. The set is added to and not cleared, so entries already in it remain.
void CHomeAwayTalksImport::LoadTalkNumbers(CDatabase& database, QSet<QString>& numbers) {
    CRecordset recordset(&database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT [Talk Number], Theme FROM [Public Talk Titles] ORDER BY [Talk Number]"),
        CRecordset::readOnly);
    for (; !recordset.IsEOF(); recordset.MoveNext())
        numbers.insert(recordset.GetFieldValue(short(0)));
}

// The map is walked in date order, and a day's home row is added before its away talks. A day from
// a home line with two away talks gives three statements; a record that only carries two away
// talks gives two, as the tables already hold its home row.
void CHomeAwayTalksImport::AddStatements(CTabDelimitedImport& import) const {
    for (const auto& [date, entry] : m_entries) {
        const QString day = CLumevoApp::FormatSqlDate(date);
        if (entry->InsertHomeRow) {
            // The values must stay in the order of the column list below, which differs from the
            // field order of the file: there the talk number comes first and the date eleventh.
            // The final 0 is Tentative, for which the file has no field.
            const QStringList values{day,
                                     TalkNumberValue(entry->TalkNumber),
                                     Quoted(entry->Congregation),
                                     Quoted(entry->Chairman),
                                     Quoted(entry->Interpreter),
                                     Quoted(entry->Reader),
                                     Quoted(entry->Conductor),
                                     Quoted(entry->Hospitality),
                                     Quoted(entry->Speaker),
                                     Quoted(entry->Miscellaneous),
                                     Quoted(entry->Miscellaneous2),
                                     Quoted(entry->Miscellaneous3),
                                     Quoted(entry->VideoConferenceHost),
                                     Quoted(entry->VideoConferenceCoHost),
                                     QStringLiteral("0")};
            import.AddInsert(
                QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], Congregation, "
                               "Chairman, Interpreter, Reader, Conductor, Hospitality, Speaker, "
                               "Miscellaneous, Miscellaneous2, Miscellaneous3, [Video Conference "
                               "Host], [Video Conference CoHost], Tentative) VALUES (") +
                values.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        // The statement is joined from pieces, so a "%1" in a name is kept as text. Here too
        // Tentative is written as 0, and the brother and congregation change places compared with
        // the file.
        for (const auto& away : entry->AwayTalks)
            import.AddInsert(
                QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], Congregation, "
                               "Brother, Tentative) VALUES (") +
                QStringList{CLumevoApp::FormatSqlDate(away->Date), TalkNumberValue(away->TalkNumber),
                            Quoted(away->Congregation), Quoted(away->Brother), QStringLiteral("0")}
                    .join(QStringLiteral(", ")) +
                QLatin1Char(')'));
    }
}
