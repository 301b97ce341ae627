/*
 * Runs script commands and checks the texts, variables and errors they leave behind. There are two
 * ways in: the table of cases sends whole scripts through ParseScript and compares the printed
 * texts, while the single tests build one command and run it through Execute, with a row if they
 * need one. Both share a core with a fixed clock and three maps of meeting times. The core keeps
 * pointers to these maps, so a test may fill them after SetUp but before the script runs.
 */
#include "FormatUtility.h"
#include "ScriptParser.h"
#include "ScriptRenderCore.h"
#include "TestEnvironment.h"
#include "TimeChanges.h"

#include <QDate>
#include <QImage>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct CommandExecutionCase {
    const char* name;
    const char* script;
    const char* expected; // the executed texts joined with "|"
    // An empty string in this or the next two members means that the map concerned gets no entry.
    const char* regularTime = "";
    const char* overrideTime = "";
    const char* timeChange = "";
};

class CommandExecutionFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A Friday noon: $Today lies behind now, $NextWeek ahead.
        clock().set(QDateTime(QDate(2024, 6, 28), QTime(12, 0)));
        // The table test stores its times under this same name, which $LocalCong in the scripts
        // has to match.
        m_core.SetLocalCongregation(QStringLiteral("North"));
        m_core.SetEditorMode(0);
        m_core.SetReportData(nullptr, nullptr, &m_regular, &m_changes, &m_overrides, QString(), QString());
    }
    QString Texts() {
        QStringList texts;
        // Commands of other kinds stay in the list as well, so they are filtered out here.
        for (const CScriptCommand* command : m_core.ExecutedList())
            if (command->GetType() == SCRIPT_TEXT) texts << command->m_strText;
        return texts.join(u'|');
    }
    // One command run outside any loop, or with the row given.
    std::unique_ptr<CScriptCommand> Execute(CScriptCommand& source, ScriptValueMap* row = nullptr,
                                            quint8* elseState = nullptr) {
        auto copy = std::make_unique<CScriptCommand>();
        // A command run by itself lacks the run that ParseScript would have set up, so the scope
        // must exist before the call and last until it returns.
        CScriptRunScope scope(m_core.RunContext);
        // Stands in when the caller does not care about the else state, so the command still has
        // somewhere to write it.
        quint8 state = 0;
        m_core.ExecuteCommand(&source, row, copy.get(), nullptr, false, elseState ? elseState : &state);
        return copy;
    }

    // The three maps are declared before the core that points to them, so they are destroyed after
    // it.
    QHash<QString, QString> m_regular;
    QHash<QString, QString> m_changes;
    QHash<QString, QString> m_overrides;
    CScriptRenderCore m_core;
};

class CommandExecutionTable : public CommandExecutionFixture,
                              public ::testing::WithParamInterface<CommandExecutionCase> {};

// Counted loops include both ends: 1 to 5 in steps of 2 passes 1, 3 and 5, and ROW_COUNT already
// holds 3 on the first pass. A loop from 3 to 1 makes no pass and sets the count to 0. For meeting
// times an override for the date wins over the regular time, and without either 10 AM is printed.
// The time change gives 7:30 PM for $NextWeek, but for $Today, whose start is already past at
// noon, the regular time stays.
const CommandExecutionCase kCommandExecutionCases[] = {
    {"FieldRowNumberCountsThePasses", "LOOP AS $i FROM 1 TO 3\nFIELD RowNumber\nEND_LOOP", "1|2|3"},
    {"FieldMissingFromTheRow", "LOOP AS $i FROM 1 TO 1\nFIELD Name\nEND_LOOP", "<ERROR>"},
    {"FieldOutsideEveryLoop", "FIELD Name", "<ERROR>"},
    {"StartDateWithoutPeriod", "SHORTDATE_STARTDATE", "<No date range specified>"},
    {"TextEvaluatesVariablesAndExpressions", "$x = 2 + 3\nTEXT {$x} and $x", "5 and 5"},
    {"StepAndRowCount", "LOOP AS $i FROM 1 TO 5 STEP 2 ROW_COUNT $n\nTEXT {$i}/{$n}\nEND_LOOP",
     "1/3|3/3|5/3"},
    {"EmptyCountedLoopCountsNoRows", "LOOP AS $i FROM 3 TO 1 ROW_COUNT $n\nEND_LOOP\nTEXT {$n}", "0"},
    {"OptionLoopValues", "LOOP AS $c FROM \"red, green\"\nTEXT $c\nEND_LOOP", "red|green"},
    {"VariablesFlowInLayoutOrder", "LOOP AS $i FROM 1 TO 2\nEND_LOOP\nTEXT {$i}", "2"},
    {"TalkThemeWithoutTitles", "TALK_THEME 21", "<ERROR>"},
    {"MeetTimeWithoutRegularTime",
     "LOOP AS $i FROM 1 TO 1\nCONG_MEET_TIME \"$LocalCong\" \"$Today\"\nEND_LOOP", "10 AM"},
    {"MeetTimeRegular", "LOOP AS $i FROM 1 TO 1\nCONG_MEET_TIME \"$LocalCong\" \"$Today\"\nEND_LOOP", "11 AM",
     "11 AM"},
    {"MeetTimeOverrideOfThatDate",
     "LOOP AS $i FROM 1 TO 1\nCONG_MEET_TIME \"$LocalCong\" \"$Today\"\nEND_LOOP", "6 PM", "11 AM", "6 PM"},
    {"MeetTimeChangeInForceAhead",
     "LOOP AS $i FROM 1 TO 1\nCONG_MEET_TIME \"$LocalCong\" \"$NextWeek\"\nEND_LOOP", "7:30 PM", "11 AM", "",
     "1000¬01\\01\\2024¬06¬1930¬06¬1000"},
    {"MeetTimeChangeNotForAPastDate",
     "LOOP AS $i FROM 1 TO 1\nCONG_MEET_TIME \"$LocalCong\" \"$Today\"\nEND_LOOP", "11 AM", "11 AM", "",
     "1000¬01\\01\\2024¬06¬1930¬06¬1000"},
    {"MeetTimeOutsideLoops", "CONG_MEET_TIME \"$LocalCong\" \"$Today\"", "<ERROR>", "11 AM"},
};

} // namespace

TEST_P(CommandExecutionTable, PrintsTheExpectedTexts) {
    const CommandExecutionCase& c = GetParam();
    if (*c.regularTime) m_regular.insert(QStringLiteral("North"), QString::fromUtf8(c.regularTime));
    if (*c.overrideTime)
        m_overrides.insert(MakeOverrideTimeKey(QStringLiteral("North"), QDate(2024, 6, 28)),
                           QString::fromUtf8(c.overrideTime));
    if (*c.timeChange) m_changes.insert(QStringLiteral("North"), QString::fromUtf8(c.timeChange));
    m_core.SetScriptText(QString::fromUtf8(c.script));
    // Runs the script as well as parsing it, so the maps have to be filled by now.
    m_core.ParseScript();
    EXPECT_EQ(Texts(), QString::fromUtf8(c.expected));
    // Even the cases that print <ERROR> must not put up a message.
    EXPECT_TRUE(messages().requests().isEmpty());
}

// The case name becomes part of the test name, so it must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, CommandExecutionTable, ::testing::ValuesIn(kCommandExecutionCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CommandExecutionFixture, ADatedPeriodPrintsItsFirstAndLastDay) {
    // The call replaces the whole report data, so the maps are passed again along with the period.
    m_core.SetReportData(nullptr, nullptr, &m_regular, &m_changes, &m_overrides,
                         QStringLiteral("#2026 12 17#"), QStringLiteral("#2026 12 31#"));
    const QDate first(2026, 12, 17);
    const QDate last(2026, 12, 31);
    m_core.SetScriptText(QStringLiteral("SHORTDATE_STARTDATE\nSHORTDATE_ENDDATE\nLONGDATE_STARTDATE"));
    m_core.ParseScript();
    // The expected short dates use the default locale just as the output does, so the test does
    // not depend on the machine's language.
    EXPECT_EQ(Texts(), QStringList({QLocale().toString(first, QLocale::ShortFormat),
                                    QLocale().toString(last, QLocale::ShortFormat),
                                    CFormatUtility::FormatDayMonthYear(first)})
                           .join(u'|'));
}

TEST_F(CommandExecutionFixture, MissingFieldRecordsItsMessage) {
    CScriptCommand field;
    field.SetField(QStringLiteral("Name"), 1, QStringLiteral("Name"), QString());
    ScriptValueMap row{{QStringLiteral("Other"), QStringLiteral("x")}};
    EXPECT_EQ(Execute(field, &row)->m_strText, QStringLiteral("<ERROR>"));
    // Errors are recorded on the command that was run, not on the copy it filled.
    const ScriptErrorMessages& errors = CScriptParser::GetCommandErrors(&field);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.begin()->first.contains(QStringLiteral("'Name'")));
}

TEST_F(CommandExecutionFixture, AssignmentWithoutDollarIsKeptApart) {
    CScriptCommand assignment;
    assignment.SetAssignment(QStringLiteral("x = 1"));
    Execute(assignment);
    // The sign in front keeps the value from being found under the plain name.
    EXPECT_EQ(m_core.GetVariableValues()->value(QStringLiteral("¬x")), QStringLiteral("1"));
    EXPECT_FALSE(m_core.GetVariableValues()->contains(QStringLiteral("x")));
}

TEST_F(CommandExecutionFixture, OnlyAnElseOfItsOwnFlipsTheElseState) {
    // Blanks round the word are ignored, but small letters or a colon after it make it an ordinary
    // comment that leaves the state at 1.
    for (const auto& [text, flips] : {std::pair{"  ELSE  ", true}, {"else", false}, {"ELSE:", false}}) {
        CScriptCommand comment;
        comment.SetComment(QString::fromUtf8(text));
        quint8 state = 1;
        Execute(comment, nullptr, &state);
        EXPECT_EQ(state, flips ? 0 : 1) << text;
    }
}

TEST_F(CommandExecutionFixture, VariableFieldFormats) {
    QString value, name;
    m_core.FormatVariableField(QStringLiteral("Smith"), QStringLiteral("$who#COUNT"), value, name);
    // Both the dollar sign and the part from the hash on are taken off the name.
    EXPECT_EQ(name, QStringLiteral("who"));
    EXPECT_EQ(value, QStringLiteral("-1"));
    m_core.FormatVariableField(QStringLiteral("Hall 2"), QStringLiteral("who#COUNT"), value, name);
    // Of the values tried with #COUNT, the one mixing letters and a digit gives 6; letters alone
    // and digits alone give -1.
    EXPECT_EQ(value, QStringLiteral("6"));
    m_core.FormatVariableField(QStringLiteral("12"), QStringLiteral("who#COUNT"), value, name);
    EXPECT_EQ(value, QStringLiteral("-1"));
    // Without a suffix the value passes through unchanged.
    m_core.FormatVariableField(QStringLiteral("Smith"), QStringLiteral("who"), value, name);
    EXPECT_EQ(value, QStringLiteral("Smith"));

    // A variable field prints nothing and sets its variable.
    CScriptCommand field;
    field.SetField(QStringLiteral("Name"), 32, QStringLiteral("Name"), QStringLiteral("$who#COUNT"));
    ScriptValueMap row{{QStringLiteral("Name"), QStringLiteral("Hall 2")}};
    EXPECT_EQ(Execute(field, &row)->m_strText, QString());
    EXPECT_EQ(m_core.GetVariableValues()->value(QStringLiteral("who")), QStringLiteral("6"));
}

TEST_F(CommandExecutionFixture, MeasuredTabSetsTheNumberOfStops) {
    // A4 portrait at one pixel per millimetre with 170 mm of content.
    m_core.PxPerMmX = 1.0;
    m_core.PxPerMmY = 1.0;
    // The numbers are left, top, right and bottom, so the width is 190 - 20 = 170.
    m_core.ContentRect = {20, 20, 190, 277};
    CScriptCommand tab;
    CScriptParser::ParseTab(&tab, QStringLiteral("SET 15 MILLIMETRES"));
    ASSERT_TRUE(tab.m_bTabMeasured);
    Execute(tab);
    // 170 mm hold 11 whole stops of 15 mm, which take up 165; the remaining 5 mm give no further
    // stop.
    EXPECT_EQ(m_core.GetVariableValues()->value(QStringLiteral("NumTabStops")), QStringLiteral("11"));
}

TEST_F(CommandExecutionFixture, EveryCopyKeepsTheValuesAfterIt) {
    CScriptCommand assignment;
    assignment.SetAssignment(QStringLiteral("$n = 4 * 2"));
    ScriptValueMap values;
    // The values are read from the copy and not from the core: it carries the variables as they
    // stood after its command, here n = 8.
    Execute(assignment)->GetVariableValues(values);
    EXPECT_EQ(values.value(QStringLiteral("n")), QStringLiteral("8"));
}

TEST_F(CommandExecutionFixture, CurrentImageComesFromTheRowAndFitsTheContent) {
    m_core.ContentRect = {20, 20, 190, 277};
    const QString path = tempDir() + QStringLiteral("/wide.png");
    // Twice as wide as the 170 of content, so at 100% it would not fit.
    QImage wide(340, 20, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(path));
    CScriptCommand image;
    CScriptParser::ParseImage(&image, QStringLiteral("100% \"CURRENT.Photo\""));
    ScriptValueMap row{{QStringLiteral("Photo"), path}};
    const auto copy = Execute(image, &row);
    EXPECT_EQ(copy->GetParameterText(), path);
    // The size asked for is reduced until the width fits: 170 / 340 gives 50 percent.
    EXPECT_EQ(copy->m_nSize, 50);

    // With no row there is no picture to measure, so the size stays at 100 and the missing field
    // is recorded as an error on the source command.
    const auto missing = Execute(image, nullptr);
    EXPECT_EQ(missing->m_nSize, 100);
    ASSERT_EQ(CScriptParser::GetCommandErrors(&image).size(), 1u);
    EXPECT_TRUE(CScriptParser::GetCommandErrors(&image).begin()->first.contains(QStringLiteral("'Photo'")));
}
