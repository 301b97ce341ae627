/*
 * Takes a loop or IF from its script words to the rows it finds. Parse makes the command, Execute
 * runs it and returns a copy holding the record set, and Column reads one field from that copy.
 * Parsing and running use the same core, so both see the same period, local congregation and
 * variables. The expected results of tests built on this depend on the rows below and on the order
 * of their insertion.
 */
#pragma once
#include "Recordset.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"
#include "TestEnvironment.h"

#include <QDate>

// A temporary database with small tables for loops and IFs, and a render core on it
// with the year 2024 as the report period.
class LoopQueryFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Has to come before the first statement, since db() must refer to the new database by
        // then.
        openNewDatabase();
        for (const char* sql :
             {"CREATE TABLE [Home Talks] ([id] Autoincrement, [Last Given] TIMESTAMP, [Talk Number] INTEGER, "
              "[Speaker] VARCHAR(50), [Date Added] TIMESTAMP)",
              "CREATE TABLE [Congregations] ([id] Autoincrement, [N] VARCHAR(50), [Last Invited] TIMESTAMP)",
              "CREATE TABLE [Speakers] ([id] Autoincrement, [Name] VARCHAR(50), [Cong] VARCHAR(50))",
              "CREATE TABLE [Brothers] ([BrotherID] Autoincrement, [BrotherName] VARCHAR(50))",
              "CREATE TABLE [Journal] ([JournalID] Autoincrement, [JournalCongregation] VARCHAR(50))",
              "CREATE TABLE [Public Talk Titles] ([id] Autoincrement, [Talk No] INTEGER, [Theme] "
              "VARCHAR(100), "
              "[Last Heared] TIMESTAMP)"})
            db().ExecuteSQL(QString::fromUtf8(sql));
        // The dates sit on the edges of the period: the day before it, its first day, one in the
        // middle, its last day and the day after. A filter that includes both ends keeps three of
        // the five. The talk numbers also sort differently as text, where 10 comes before 5.
        const struct {
            QDate given;
            int talk;
            const char* speaker;
            QDate added;
        } talks[] = {{QDate(2023, 12, 31), 1, "Adams", QDate(2023, 1, 1)},
                     {QDate(2024, 1, 1), 5, "O'Brien", QDate(2024, 2, 1)},
                     {QDate(2024, 6, 15), 10, "Baker", QDate(2024, 1, 1)},
                     {QDate(2024, 12, 31), 15, "O'Brien", QDate(2024, 12, 1)},
                     {QDate(2025, 1, 1), 7, "Clark", QDate(2024, 1, 1)}};
        // The values are bound and not written into the statement, so a name with an apostrophe
        // needs no quoting here.
        for (const auto& t : talks)
            db().ExecuteSQL("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Date Added]) "
                            "VALUES (?, ?, ?, ?)",
                            {t.given, t.talk, QString::fromUtf8(t.speaker), t.added});
        // The apostrophe and the brackets in two of the names test conditions that carry such text
        // inside quotes.
        for (const char* name : {"Northside", "O'Brien Hall", "Eastgate", "Hall (North)"})
            db().ExecuteSQL("INSERT INTO [Congregations] ([N]) VALUES (?)", {QString::fromUtf8(name)});
        // Not inserted in alphabetical order, so a sort by name shows. Two of the three share a
        // congregation, which gives a filter on it more than one row.
        for (const auto& [name, cong] :
             {std::pair{"Cy", "Northside"}, {"Ann", "Northside"}, {"Bob", "Eastgate"}})
            db().ExecuteSQL("INSERT INTO [Speakers] ([Name], [Cong]) VALUES (?, ?)",
                            {QString::fromUtf8(name), QString::fromUtf8(cong)});
        for (const char* name : {"Dan", "Eli", "Fred"})
            db().ExecuteSQL("INSERT INTO [Brothers] ([BrotherName]) VALUES (?)", {QString::fromUtf8(name)});
        // Titles 1 to 16 cover each talk number used above, so a lookup of a theme finds its row.
        for (int talk = 1; talk <= 16; ++talk)
            db().ExecuteSQL("INSERT INTO [Public Talk Titles] ([Talk No], [Theme]) VALUES (?, ?)",
                            {talk, QStringLiteral("Theme %1").arg(talk)});
        // The period is given in the script's own notation, year first between hash signs. The
        // null pointers mean that no tables of meeting times are supplied.
        core.SetReportData(&db(), nullptr, nullptr, nullptr, nullptr, QStringLiteral("#2024 01 01#"),
                           QStringLiteral("#2024 12 31#"));
    }

    // A LOOP or IF as the parser makes it from the words after the keyword.
    std::unique_ptr<CScriptCommand> Parse(const char* keyword, const QString& arguments) {
        auto command = std::make_unique<CScriptCommand>();
        // Compares the characters, not the pointers, and exactly: a keyword other than a capital
        // IF goes to the loop parser.
        if (QLatin1String(keyword) == QLatin1String("IF"))
            CScriptParser::ParseIf(command.get(), keyword, arguments, core.LocalCongregation,
                                   core.PeriodStartText, core.PeriodEndText, core.VariableValues);
        else
            CScriptParser::ParseLoop(command.get(), keyword, arguments, core.LocalCongregation,
                                     core.PeriodStartText, core.PeriodEndText, core.VariableValues);
        return command;
    }

    // Executes the command as the run does; the copy holds the record set, if any.
    std::unique_ptr<CScriptCommand> Execute(CScriptCommand* source, ScriptValueMap* rowMap = nullptr,
                                            quint8* elseState = nullptr) {
        // The copy starts empty and is filled by the run. Keep it for as long as its record set is
        // read. Without a row map the command runs as if no loop were round it.
        auto copy = std::make_unique<CScriptCommand>();
        core.RunLoop(source, copy.get(), rowMap, nullptr, false, elseState);
        return copy;
    }

    // One field of every row of the record set, from where it stands.
    static QStringList Column(CRecordset* recordset, const char* field) {
        QStringList values;
        // Leaves the record set at its end, so a second call on it returns nothing; a null record
        // set gives an empty list.
        for (; recordset && !recordset->IsEOF(); recordset->MoveNext())
            values << recordset->GetFieldValue(QString::fromUtf8(field));
        return values;
    }

    int MessageCount(int stringId) {
        int count = 0;
        // Counts the messages requested so far in the test, not just those since the last command.
        for (const MessageRequest& request : messages().requests())
            count += request.stringId == stringId;
        return count;
    }

    CScriptRenderCore core;
};
