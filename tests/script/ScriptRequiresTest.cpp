/*
 * Checks how REQUIRES declarations, written as a quoted prompt, AS $name and an optional VALUES
 * list, are read into a command and into maps of prompts, chosen values and choice lists.
 * ParseRequires handles one declaration, and CollectRequires picks them out of a whole script. The
 * maps belong to the fixture, so they carry over from one parse to the next within a test, while
 * the parse helper uses a new command for each call. The last tests cover the variable names
 * offered in a combo and the cutting of text into lines.
 */
#include "CriteriaValues.h"
#include "Database.h"
#include "ScriptLines.h"
#include "ScriptParser.h"
#include "TestEnvironment.h"

namespace {

// Pairs appear in the map's iteration order, which the expected texts rely on; an empty map gives
// an empty string.
QString RequiresMapText(const ScriptValueMap& map) {
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries << it.key() + u'=' + it.value();
    return entries.join(u';');
}

class ScriptRequiresTest : public AppTest {
protected:
    // The command's name, prompt, value and value list.
    QString parse(const QString& arguments) {
        CScriptCommand command;
        CScriptParser::ParseRequires(&command, arguments, true, &m_prompts, &m_values, &m_choices);
        // The command becomes a REQUIRES even when its arguments are empty or malformed.
        EXPECT_EQ(command.m_nType, SCRIPT_REQUIRES);
        QString name, prompt, value, values;
        command.GetRequires(name, prompt, value, values);
        return QStringList{name, prompt, value, values}.join(u'|');
    }
    // Congregations for the dynamic list "Congregation".
    void openCongregations() {
        openNewDatabase();
        db().ExecuteSQL("CREATE TABLE Congregations (Congregations TEXT)");
        // West goes in before East, so a test that gets East as the first entry shows that the
        // list does not follow insertion order.
        db().ExecuteSQL("INSERT INTO Congregations (Congregations) VALUES ('West')");
        db().ExecuteSQL("INSERT INTO Congregations (Congregations) VALUES ('East')");
    }
    ScriptValueMap m_prompts, m_values, m_choices;
};

// The command text is what parse returns, with four parts split by bars; prompts, values and
// choices are the three maps as RequiresMapText writes them.
struct RequiresCase {
    const char* name;
    const char* arguments;
    const char* command;
    const char* prompts;
    const char* values;
    const char* choices;
};

void PrintTo(const RequiresCase& c, std::ostream* os) {
    *os << c.arguments;
}

class ScriptRequiresTable : public ScriptRequiresTest, public ::testing::WithParamInterface<RequiresCase> {};

TEST_P(ScriptRequiresTable, RecordsTheDeclaration) {
    const RequiresCase& c = GetParam();
    // An entry from before the parse shows whether a declaration leaves the choices of other names
    // alone.
    m_choices.insert("old", "x,y");
    EXPECT_EQ(parse(QString::fromUtf8(c.arguments)), QString::fromUtf8(c.command));
    EXPECT_EQ(RequiresMapText(m_prompts), QString::fromUtf8(c.prompts));
    EXPECT_EQ(RequiresMapText(m_values), QString::fromUtf8(c.values));
    EXPECT_EQ(RequiresMapText(m_choices), QString::fromUtf8(c.choices));
}

const RequiresCase kRequiresCases[] = {
    {"PromptAndValues", "\"Speaker\" AS $who VALUES \"Ann,Bob\"", "who|Speaker|???|Ann,Bob", "who=Speaker",
     "who=Ann", "old=x,y;who=Ann,Bob"},
    {"AsInAnyCase", "\"Speaker\" as $who", "who|Speaker|???|", "who=Speaker", "who=???", "old=x,y"},
    {"EmptyFirstValue", "\"Pick\" AS $p VALUES \",b\"", "p|Pick|???|,b", "p=Pick", "p=???", "old=x,y;p=,b"},
    {"UnquotedListIgnored", "\"Pick\" AS $p VALUES a,b", "p|Pick|???|", "p=Pick", "p=???", "old=x,y"},
    {"ValuesDropsAChoiceList", "\"Again\" AS $old", "old|Again|???|", "old=Again", "old=???", ""},
    {"CriteriaName", "\"Cong\" AS $LocalCong", "LocalCong|Cong|???|", "", "", "old=x,y"},
    {"TwoDollars", "\"Both\" AS $a$b", "$a$b|\"Both\"|???|", "", "", "old=x,y"},
    {"UnquotedPrompt", "Speaker AS $who", "$who|Speaker|???|", "", "", "old=x,y"},
    {"BadName", "\"Bad\" AS $to-tal", "to-tal|Bad|???|", "", "", "old=x,y"},
    {"NoAs", "\"Speaker\" $who", "||???|", "", "", "old=x,y"},
    {"Nothing", "", "||???|", "", "", "old=x,y"},
};
INSTANTIATE_TEST_SUITE_P(Requires, ScriptRequiresTable, ::testing::ValuesIn(kRequiresCases),
                         [](const ::testing::TestParamInfo<RequiresCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(ScriptRequiresTest, AChosenValueSurvivesParsingAgain) {
    const QString line = QStringLiteral("\"Speaker\" AS $who VALUES \"Ann,Bob\"");
    parse(line);
    // The first parse stored Ann. Since the second one starts with a new command, Bob can only
    // survive through the map.
    m_values["who"] = "Bob";
    parse(line);
    EXPECT_EQ(m_values.value("who"), QStringLiteral("Bob"));
}

TEST_F(ScriptRequiresTest, ADynamicListTakesItsFirstEntry) {
    openCongregations();
    // With the prompt :dynamic: the name must end up without a prompt, so even an entry left from
    // before is removed. Its value comes from the database rather than from a VALUES list.
    m_prompts.insert("Congregation", "earlier");
    EXPECT_EQ(parse("\":dynamic:\" AS $Congregation"), QStringLiteral("Congregation|:dynamic:|???|"));
    EXPECT_FALSE(m_prompts.contains("Congregation"));
    EXPECT_EQ(m_values.value("Congregation"), QStringLiteral("East"));
}

TEST_F(ScriptRequiresTest, ADynamicListNameInAnyLetterCase) {
    openCongregations();
    // The value is stored under the name exactly as the script writes it, so the lookup uses the
    // same letter case.
    for (const char* name : {"congregation", "CONGREGATION"}) {
        parse(QStringLiteral("\":dynamic:\" AS $%1").arg(QLatin1String(name)));
        EXPECT_EQ(m_values.value(QLatin1String(name)), QStringLiteral("East")) << name;
    }
}

TEST_F(ScriptRequiresTest, NothingWithoutEditorModeOrMaps) {
    CScriptCommand command;
    // Each of these four calls lacks one thing it needs: the flag, the prompts, the values or the
    // command. None may change anything, so the command keeps the type it was created with.
    CScriptParser::ParseRequires(&command, "\"P\" AS $p", false, &m_prompts, &m_values, &m_choices);
    CScriptParser::ParseRequires(&command, "\"P\" AS $p", true, nullptr, &m_values, &m_choices);
    CScriptParser::ParseRequires(&command, "\"P\" AS $p", true, &m_prompts, nullptr, &m_choices);
    CScriptParser::ParseRequires(nullptr, "\"P\" AS $p", true, &m_prompts, &m_values, &m_choices);
    EXPECT_EQ(command.m_nType, SCRIPT_FONT);
    EXPECT_TRUE(m_prompts.isEmpty());
    EXPECT_TRUE(m_values.isEmpty());
    // The choices map is optional: with null there, the value is still taken from the list.
    CScriptParser::ParseRequires(&command, "\"P\" AS $p VALUES \"a\"", true, &m_prompts, &m_values, nullptr);
    EXPECT_EQ(RequiresMapText(m_values), QStringLiteral("p=a"));
}

TEST_F(ScriptRequiresTest, CollectingSkipsCommentedDeclarations) {
    // The keyword counts in any letter case and after leading blanks or tabs, but not behind // or
    // inside another command's text. The script mixes all three kinds of line break, and the last
    // declaration is only found if a lone \r ends a line. $a is declared twice, and the later
    // prompt wins.
    const QString script = QStringLiteral("  requires \"First\" AS $a\r\n"
                                          "// REQUIRES \"Hidden\" AS $hidden\n"
                                          "\tREQUIRES\t\"Second\" AS $b VALUES \"x,y\"\n"
                                          "TEXT \"REQUIRES\"\r"
                                          "REQUIRES \"Again\" AS $a");
    CScriptParser::CollectRequires(script, true, &m_prompts, &m_values, &m_choices);
    EXPECT_EQ(RequiresMapText(m_prompts), QStringLiteral("a=Again;b=Second"));
    EXPECT_EQ(RequiresMapText(m_values), QStringLiteral("a=???;b=x"));
    EXPECT_EQ(RequiresMapText(m_choices), QStringLiteral("b=x,y"));
}

TEST_F(ScriptRequiresTest, VariableListsKeepDeclaredDynamicNames) {
    openCongregations();
    const auto script = [] {
        return QStringLiteral("REQUIRES \"Cong\" AS $Congregation\nREQUIRES \"Who\" AS $who\n");
    };
    // These names test the filter: " count " is trimmed and then matches the later count, who is
    // already declared by the script, and iDummy, the empty name and LocalSpeaker are dropped.
    const auto others = [](QStringList& names) {
        names << " count "
              << "iDummy"
              << ""
              << "who"
              << "count"
              << "LocalSpeaker";
    };
    ScriptComboEntries combo;
    combo.items << "stale";
    FillVariableCombo(script, others, combo, false, false, false);
    EXPECT_EQ(combo.items, (QStringList{"who", "count"}));
    EXPECT_EQ(combo.selection, -1);

    // The last flag lets the dynamic name declared in the script through, in its place ahead of
    // who.
    FillVariableCombo(script, others, combo, false, false, true);
    EXPECT_EQ(combo.items, (QStringList{"Congregation", "who", "count"}));

    FillVariableCombo(script, others, combo, true, true, false);
    EXPECT_EQ(combo.items.mid(0, 5), (QStringList{"AwaySpeaker", "LocalSpeaker", "LocalAndAwaySpeaker",
                                                  "Congregation", "LocalCong"}));
    // The 2 stands for who and count, which follow the built-in names.
    EXPECT_EQ(combo.items.size(), 4 + 13 + 2);

    FillVariableCombo(nullptr, others, combo, false, true, false);
    EXPECT_EQ(combo.items.size(), 4);
}

TEST(ScriptLinesTest, TheFirstLineIsCutAtTheFirstBreak) {
    const struct {
        const char* text;
        const char* line;
        // A \r\n is looked for ahead of a single \n, so "a\nb\r\nc" is cut after b and not after
        // a. Only one break is removed, and trailing blanks stay in the line.
        const char* rest;
    } cases[] = {{"a\nb\r\nc", "a\nb", "c"}, {"a\nb", "a", "b"},       {"x\r", "x", ""},
                 {"one  ", "one  ", ""},     {"\r\n\r\n", "", "\r\n"}, {"", "", ""}};
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text), line = QStringLiteral("old");
        // The call shortens text to what is left, so the checks of line and text have to come
        // after it.
        EXPECT_EQ(ExtractFirstLine(line, text), QString::fromUtf8(c.line)) << c.text;
        EXPECT_EQ(line, QString::fromUtf8(c.line));
        EXPECT_EQ(text, QString::fromUtf8(c.rest));
    }
}

} // namespace
