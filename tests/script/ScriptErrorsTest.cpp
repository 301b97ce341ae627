/*
 * Checks how script errors turn into a result text and a message stored under the command that
 * caused them. Most tests call CScriptParser::ReportError directly and read the messages back
 * through ScriptErrorsTestMessages; the talk theme test reaches the same store through the active
 * run and its current command. The store is shared by the whole process and keyed by the command's
 * address, so the tests use local commands, whose entries go when they are destroyed. The last
 * test covers a separate check, for variables required twice.
 */
#include "Script.h"
#include "ScriptCommand.h"
#include "ScriptParser.h"
#include "ScriptRunContext.h"
#include "TalkThemes.h"

#include <gtest/gtest.h>

namespace {

// Reads the stored map in key order, so callers can compare against a sorted list whatever the
// order of reporting. Texts whose flag is false are left out.
QStringList ScriptErrorsTestMessages(const CScriptCommand* command) {
    QStringList texts;
    for (const auto& [text, recorded] : CScriptParser::GetCommandErrors(command))
        if (recorded) texts << text;
    return texts;
}

TEST(ScriptErrorsTest, AMessageIsKeptOncePerCommand) {
    CScriptCommand first, second;
    QString result;
    // Three equal reports must leave one message, because the text itself is the key.
    for (int i = 0; i < 3; ++i)
        CScriptParser::ReportError(result, &first, 12591, QStringLiteral("$x"));
    EXPECT_EQ(result, QStringLiteral("<ERROR>"));
    // The second command gets its own copy: a message already known for one command does not
    // suppress it for another.
    CScriptParser::ReportError(result, &second, 12591, QStringLiteral("$x"));
    EXPECT_EQ(ScriptErrorsTestMessages(&first), QStringList{QStringLiteral("No such variable ($x).")});
    EXPECT_EQ(ScriptErrorsTestMessages(&second), QStringList{QStringLiteral("No such variable ($x).")});
}

TEST(ScriptErrorsTest, NothingIsRecordedWithoutACommandOrWhileScanning) {
    QString result;
    // Even without a command the result must become an error, since the caller goes on with that
    // value.
    CScriptParser::ReportError(result, nullptr, 12591, QStringLiteral("$x"));
    EXPECT_EQ(result, QStringLiteral("<ERROR>"));
    EXPECT_TRUE(CScriptParser::GetCommandErrors(nullptr).empty());

    CScriptCommand command;
    CScriptRunContext run;
    run.m_bScanning = true;
    {
        // The scanning flag is found through the active run, so the report must be made while this
        // scope lives. Code 13029 otherwise gives a bad date text; here the result has to be the
        // plain error.
        CScriptRunScope scope(run);
        CScriptParser::ReportError(result, &command, 13029, QStringLiteral("soon"),
                                   QStringLiteral("date_add()"));
    }
    EXPECT_EQ(result, QStringLiteral("<ERROR>"));
    EXPECT_TRUE(ScriptErrorsTestMessages(&command).isEmpty());
}

TEST(ScriptErrorsTest, ABadDateIsWrappedOnce) {
    CScriptCommand command;
    QString result;
    CScriptParser::ReportError(result, &command, 13029, QStringLiteral("soon"), QStringLiteral("date_add()"));
    EXPECT_EQ(result, QStringLiteral("\"<Bad Date> (soon)\""));
    EXPECT_EQ(ScriptErrorsTestMessages(&command),
              QStringList{QStringLiteral("Invalid date ('soon') supplied to date_add(). ")});
    // Drops the enclosing quotes: 19 characters become the 17 of the bare bad date text, as if the
    // failed value were passed on to another date function. The second report must recognise the
    // wrapper and not nest it.
    const QString unquoted = result.mid(1, result.size() - 2);
    CScriptParser::ReportError(result, &command, 13029, unquoted, QStringLiteral("format_date()"));
    EXPECT_EQ(result, QStringLiteral("\"<Bad Date> (soon)\""));
    EXPECT_EQ(CScriptParser::UnwrapBadDate(QStringLiteral("<Bad Date> (<Bad Date> (x))")),
              QStringLiteral("x"));
}

TEST(ScriptErrorsTest, AnEmptyInsertKeepsItsPlaceholder) {
    CScriptCommand command;
    QString result;
    // An empty insert leaves %1 visible in the message. In the next call the second insert is
    // still filled in although the first is empty.
    CScriptParser::ReportError(result, &command, 12593, QString());
    CScriptParser::ReportError(result, &command, 12598, QString(), QStringLiteral("an expression term"));
    EXPECT_EQ(ScriptErrorsTestMessages(&command),
              (QStringList{QStringLiteral("Cannot multiply by a non-numeric quantity ('%1')."),
                           QStringLiteral("Found %1 when expecting an expression term.")}));
}

TEST(ScriptErrorsTest, MessagesAreListedByText) {
    CScriptCommand command;
    // Writes to the map directly, "b" before "a", to show that listing follows the text and not
    // the order of insertion.
    auto& messages = CScriptParser::GetErrorMap()[&command];
    messages[QStringLiteral("b")] = true;
    messages[QStringLiteral("a")] = true;
    EXPECT_EQ(ScriptErrorsTestMessages(&command), (QStringList{"a", "b"}));
}

TEST(ScriptErrorsTest, ADestroyedCommandTakesItsMessagesAlong) {
    const CScriptCommand* address = nullptr;
    {
        CScriptCommand command;
        // The address outlives the command but is used just as a lookup key and is not
        // dereferenced. Without the removal, a later command placed at the same address would
        // inherit these messages.
        address = &command;
        QString result;
        CScriptParser::ReportError(result, &command, 12592);
        EXPECT_EQ(CScriptParser::GetErrorMap().count(address), 1u);
    }
    EXPECT_EQ(CScriptParser::GetErrorMap().count(address), 0u);
}

TEST(ScriptErrorsTest, TalkThemeErrorsLandOnTheCurrentCommand) {
    // Talk 12 is listed without a theme, which counts as an error; talk 13 has one.
    const TalkThemeMap themes{{12, std::nullopt}, {13, QStringLiteral("Theme")}};
    CScriptCommand command;
    // No run: the error goes nowhere.
    EXPECT_EQ(CTalkThemes::GetTalkTheme(12, &themes), QStringLiteral("<ERROR>"));
    CScriptRunContext run;
    {
        CScriptRunScope scope(run);
        EXPECT_EQ(CScriptRunContext::Active(), &run);
        EXPECT_TRUE(ScriptErrorsTestMessages(&command).isEmpty());
        // A run is active but names no command. The next check makes sure that no entry under a
        // null key is created.
        CTalkThemes::GetTalkTheme(12, &themes); // no current command yet
        EXPECT_TRUE(CScriptParser::GetErrorMap().count(nullptr) == 0);
        run.m_pCurrentCommand = &command;
        EXPECT_EQ(CTalkThemes::GetTalkTheme(13, &themes), QStringLiteral("Theme"));
        EXPECT_EQ(CTalkThemes::GetTalkTheme(12, &themes), QStringLiteral("<ERROR>"));
        ASSERT_NE(CScriptParser::GetParseScratchMap(), nullptr);
    }
    // Leaving the scope clears the active run, the reporter and the scratch map. The message
    // stays, because it belongs to the command and not to the run.
    EXPECT_EQ(CScriptRunContext::Active(), nullptr);
    EXPECT_EQ(CScriptErrors::Reporter(), nullptr);
    EXPECT_EQ(CScriptParser::GetParseScratchMap(), nullptr);
    EXPECT_EQ(ScriptErrorsTestMessages(&command), QStringList{QStringLiteral("Unrecognised talk number.")});
}

// Builds a command that requires a variable; the tests vary just the name, the part on which
// duplicates are judged.
std::unique_ptr<CScriptCommand> ScriptErrorsTestRequires(const QString& name) {
    auto command = std::make_unique<CScriptCommand>();
    command->SetRequires(name, QStringLiteral("prompt"), QStringLiteral("???"), QString());
    return command;
}

// Expects -2 for a duplicate and 0 for none. The existing script declares Speaker inside a loop,
// so the search has to reach nested commands as well.
TEST(ScriptErrorsTest, CheckRequiredVariablesFindsDuplicates) {
    CScript parsed;
    CScript::CommandList existing;
    auto loop = std::make_unique<CScriptCommand>();
    loop->SetLoop(QStringLiteral("Congregations"), {}, {}, QString(), true, false);
    existing.push_back(std::move(loop));
    existing.push_back(ScriptErrorsTestRequires(QStringLiteral("Speaker")));
    auto end = std::make_unique<CScriptCommand>();
    end->SetEndLoop();
    existing.push_back(std::move(end));
    ASSERT_TRUE(parsed.InsertBlock(existing, 0));

    // Both duplicates are in the new list, so they must be found without a script to compare with.
    CScript::CommandList twice;
    twice.push_back(ScriptErrorsTestRequires(QStringLiteral("Count")));
    twice.push_back(ScriptErrorsTestRequires(QStringLiteral("Count")));
    EXPECT_EQ(CScriptParser::CheckRequiredVariables(twice, nullptr), -2);

    // The new list is free of duplicates by itself; the clash is with the Speaker already in the
    // script.
    CScript::CommandList again;
    again.push_back(ScriptErrorsTestRequires(QStringLiteral("Speaker")));
    EXPECT_EQ(CScriptParser::CheckRequiredVariables(again, &parsed), -2);

    // Names are compared with their letter case, so Count and count are two variables.
    CScript::CommandList cases;
    cases.push_back(ScriptErrorsTestRequires(QStringLiteral("Count")));
    cases.push_back(ScriptErrorsTestRequires(QStringLiteral("count")));
    EXPECT_EQ(CScriptParser::CheckRequiredVariables(cases, &parsed), 0);
}

} // namespace
