/*
 * Carries out the changes to [Public Talk Titles] and the tables that refer to a talk by its
 * number, and answers a few look-ups. The public methods that reach the database get it from
 * OpenDatabase and catch CDBException themselves, showing the text and returning false, so callers
 * need not report it again. Where several tables change together, the statements share one
 * transaction and Commit comes last.
 */
#include "TalkTitleTable.h"

#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "StringTable.h"
#include "TalkTitleRecord.h"
#include "TextNumbers.h"

namespace {
CDatabase* Database() {
    CLumevoApp* app = AfxGetApp();
    return app ? app->GetDatabase() : nullptr;
}

// Access stores a true Yes/No value as -1. The code that reads these columns back takes whatever
// is neither empty nor "0" as set.
QString Flag(bool set) {
    return set ? QStringLiteral("-1") : QStringLiteral("0");
}

// Returns false so that a catch block can report and answer in one statement.
bool ShowError(const CDBException& e) {
    CServices::message(e.m_strError, MsgIcon::Error);
    return false;
}

// Throws instead of returning null, so a closed database takes the same path through the callers'
// catch blocks as a failed statement. 08003 is the SQLSTATE for a connection that does not exist.
CDatabase& OpenDatabase() {
    CDatabase* database = Database();
    if (!database || !database->IsOpen())
        throw CDBException(QStringLiteral("The database is not open."), QStringLiteral("08003"));
    return *database;
}
} // namespace

// Turning the text into an int and back leaves nothing but a plain number, which is why the
// statements below can use it without quotes.
int CTalkTitleTable::ReadTalkNumber(const QString& text) {
    return WideAtoi(text);
}

// Texts are put in with one multi-argument arg() each, so a "%1" inside a theme is
// never taken for a place holder.
bool CTalkTitleTable::AddTalkTitle(int talkNumber, const QString& theme, const QString& category,
                                   int timesHeard, const QDateTime& lastHeard, const QDateTime& outlineDate,
                                   bool digitalMedia, bool exclude, const QDateTime& excludeFrom,
                                   const QString& notes) {
    try {
        // Nine values fill the place holders; the notes are joined on after arg() has run. No
        // check is made here for a talk that already has the number; TalkNumberExists answers
        // that.
        OpenDatabase().ExecuteSQL(
            QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category], "
                           "[Times Heared], [Last Heared], [Outline Date], [Digital Media], Exclude, "
                           "[Exclude From], [Notes]) VALUES ('%1', '%2', '%3', %4, %5, %6, %7, %8, %9, ")
                .arg(QString::number(talkNumber), CLumevoApp::MakeSqlText(theme),
                     CLumevoApp::MakeSqlText(category), QString::number(timesHeard),
                     CLumevoApp::FormatSqlDate(lastHeard), CLumevoApp::FormatSqlDate(outlineDate),
                     Flag(digitalMedia), Flag(exclude), CLumevoApp::FormatSqlDate(excludeFrom)) +
            QLatin1Char('\'') + CLumevoApp::MakeSqlText(notes) + QStringLiteral("')"));
        return true;
    } catch (const CDBException& e) {
        return ShowError(e);
    }
}

// Returns false both when the user answers no, with nothing written, and when the database fails,
// so the caller cannot tell the two apart.
bool CTalkTitleTable::ChangeTalkNumber(const QString& oldNumber, const QString& newNumber,
                                       const QString& theme, bool askFirst) {
    if (askFirst && CServices::message(
                        CStringTable::Format(QStringLiteral("Are you sure you want to modify talk number %s "
                                                            "to %s?"),
                                             {oldNumber, newNumber}),
                        MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return false;
    // The question shows the texts as they were passed in; the statements use the numbers read
    // from them.
    const QString from = QString::number(ReadTalkNumber(oldNumber));
    const QString to = QString::number(ReadTalkNumber(newNumber));
    try {
        CDatabase& database = OpenDatabase();
        CDatabaseTransaction transaction(database);
        // An empty theme means that the stored one is kept, not that it is cleared.
        if (!theme.isEmpty())
            database.ExecuteSQL(
                QStringLiteral("UPDATE [Public Talk Titles] SET [Talk Number]=%1, [Theme]='%2' "
                               "WHERE [Talk Number]=%3")
                    .arg(to, CLumevoApp::MakeSqlText(theme), from));
        else
            database.ExecuteSQL(
                QStringLiteral("UPDATE [Public Talk Titles] SET [Talk Number]=%1 WHERE [Talk Number]=%2")
                    .arg(to, from));
        // Home talks and speakers' offers refer to a talk by number, not by id. Changing 12 to 15
        // in the titles alone would leave them under 12, where talk 15 no longer finds them.
        database.ExecuteSQL(
            QStringLiteral("UPDATE [Home Talks] SET [Talk Number]=%1 WHERE [Talk Number]=%2").arg(to, from));
        database.ExecuteSQL(
            QStringLiteral("UPDATE [Congregation Speaker Talks] SET [talkno]=%1 WHERE [talkno]=%2")
                .arg(to, from));
        // Reached only when all the updates succeeded; an exception from one of them skips it.
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        return ShowError(e);
    }
}

// Works by talk number, so each row carrying that number is changed.
bool CTalkTitleTable::SetDigitalMedia(const QString& talkNumber, bool hasDigitalMedia) {
    try {
        OpenDatabase().ExecuteSQL(
            QStringLiteral("UPDATE [Public Talk Titles] SET [Digital Media]=%1 WHERE [Talk Number]=%2")
                .arg(Flag(hasDigitalMedia), QString::number(ReadTalkNumber(talkNumber))));
        return true;
    } catch (const CDBException& e) {
        return ShowError(e);
    }
}

// Finds the row by id and leaves the talk number out of the update, even if the record holds a
// different one. A new number has to go through ChangeTalkNumber, which also moves the rows that
// depend on it.
bool CTalkTitleTable::ModifyTalkTitle(const CTalkTitleRecord& record) {
    try {
        OpenDatabase().ExecuteSQL(
            QStringLiteral(
                "UPDATE [Public Talk Titles] SET [Theme]='%1', [Category]='%2', [Times Heared]=%3, "
                "[Last Heared]=%4, [Outline Date]=%5, [Digital Media]=%6, Exclude=%7, "
                "[Exclude From]=%8, [Notes]='%9' WHERE id=")
                .arg(CLumevoApp::MakeSqlText(record.Theme), CLumevoApp::MakeSqlText(record.Category),
                     QString::number(record.TimesHeard), CLumevoApp::FormatSqlDate(record.LastHeard),
                     CLumevoApp::FormatSqlDate(record.OutlineDate), Flag(record.DigitalMedia),
                     Flag(record.Exclude), CLumevoApp::FormatSqlDate(record.ExcludeFrom),
                     CLumevoApp::MakeSqlText(record.Notes)) +
            QString::number(record.Id));
        return true;
    } catch (const CDBException& e) {
        return ShowError(e);
    }
}

// The title goes by id and the speakers' offers by number, so both arguments must belong to the
// same talk. [Home Talks] is not touched: the record of talks already given stays.
bool CTalkTitleTable::DeleteTalkTitle(int id, int talkNumber) {
    try {
        CDatabase& database = OpenDatabase();
        CDatabaseTransaction transaction(database);
        database.ExecuteSQL(QStringLiteral("DELETE FROM [Public Talk Titles] WHERE id=%1").arg(id));
        database.ExecuteSQL(
            QStringLiteral("DELETE FROM [Congregation Speaker Talks] WHERE [talkno]=%1").arg(talkNumber));
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        return ShowError(e);
    }
}

// False also follows a database error, after its message, so it does not prove that the number is
// free.
bool CTalkTitleTable::TalkNumberExists(int talkNumber) {
    try {
        CRecordset recordset(&OpenDatabase());
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT [Talk Number] FROM [Public Talk Titles] WHERE [Talk Number]=%1")
                           .arg(talkNumber),
                       CRecordset::readOnly);
        return !recordset.IsEOF();
    } catch (const CDBException& e) {
        return ShowError(e);
    }
}

// Appends pairs of code and description in code order without emptying the list first. After an
// error the pairs read so far remain in it.
bool CTalkTitleTable::ReadCategories(QList<QPair<QString, QString>>& categories) {
    try {
        CRecordset recordset(&OpenDatabase());
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT Category, Description FROM [Public Talk Categories] ORDER BY Category"),
            CRecordset::readOnly);
        for (; !recordset.IsEOF(); recordset.MoveNext())
            categories.append({recordset.GetFieldValue(QStringLiteral("Category")),
                               recordset.GetFieldValue(QStringLiteral("Description"))});
        return true;
    } catch (const CDBException& e) {
        return ShowError(e);
    }
}
