/*
 * Checks how a table field becomes a script line and how a stored line is turned back into dialog
 * choices. The plain tests cover FieldCommand and FieldFromCommand without a window. The fixture
 * tests open a CControlPanelFieldDlg over a database with two tables and drive it through the
 * object names of its widgets. Some of them call the dialog directly after prepare, others reach
 * it through the editor, where the surrounding loop supplies the fields. Messages raised on the
 * way are collected by the fixture and compared too, since an unexpected message also counts as a
 * failure in several tests.
 */
#include "ControlPanelFieldDlg.h"
#include "Database.h"
#include "FieldCommandTexts.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "ScriptInsertProtocol.h"
#include "ScriptTableListBuilder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace FieldCommandTexts;

namespace {
template <class Widget> Widget& fieldChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

QString fieldWritten(CControlPanelFieldDlg& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}

// Picks a field as a user would: the index is set first, then activated is emitted by hand,
// because setCurrentIndex alone does not emit it. A missing name fails here with the name printed
// and leaves the selection as it was. The assertion returns only from this helper, so the calling
// test goes on.
void chooseField(CControlPanelFieldDlg& dialog, const char* name) {
    auto& fields = fieldChild<QComboBox>(dialog, "fields");
    const int index = fields.findText(QString::fromLatin1(name));
    ASSERT_GE(index, 0) << name;
    fields.setCurrentIndex(index);
    Q_EMIT fields.activated(index);
}

// The kind whose button is checked, by its object name.
QString checkedKind(CControlPanelFieldDlg& dialog) {
    for (const char* name : {"asIs", "time", "shortDate", "longDate", "customDate", "talkTheme", "count"})
        if (fieldChild<QAbstractButton>(dialog, name).isChecked()) return QString::fromLatin1(name);
    // With no button checked the result is empty, which equals none of the names the tests expect.
    return QString();
}
} // namespace

// Without a variable, the kind chooses the command word. With one, the command is VARIABLE_FIELD
// whatever the kind, and the kind moves into a suffix after the variable: LongDate with d gives
// $d#LONGDATE, while AsIs adds no suffix. A custom format goes into brackets, and talkThemeFirst
// turns COUNT into TTCOUNT. A dollar sign already typed, as in $t, is not doubled.
TEST(FieldCommandTexts, CommandsByKindAndVariable) {
    const struct {
        int kind;
        const char* format;
        bool ttFirst;
        const char* variable; // null: not saved to a variable
        const char* writes;
    } cases[] = {
        {AsIs, "", false, nullptr, "FIELD \"Talk Date\"\r\n"},
        {Time, "", false, nullptr, "TIME_FIELD \"Talk Date\"\r\n"},
        {ShortDate, "", false, nullptr, "SHORTDATE_FIELD \"Talk Date\"\r\n"},
        {LongDate, "", false, nullptr, "LONGDATE_FIELD \"Talk Date\"\r\n"},
        {CustomDate, "%d %b %Y", false, nullptr, "CUSTOMDATE_FIELD \"Talk Date\" \"%d %b %Y\"\r\n"},
        {CustomDate, "", false, nullptr, "CUSTOMDATE_FIELD \"Talk Date\" \"???\"\r\n"},
        {TalkTheme, "", false, nullptr, "TALK_THEME \"Talk Date\"\r\n"},
        {AsIs, "", false, "d", "VARIABLE_FIELD \"Talk Date\" \"$d\"\r\n"},
        {LongDate, "", false, "d", "VARIABLE_FIELD \"Talk Date\" \"$d#LONGDATE\"\r\n"},
        {CustomDate, "%d %b", false, "d", "VARIABLE_FIELD \"Talk Date\" \"$d#CUSTOMDATE[%d %b]\"\r\n"},
        {Count, "", true, "n", "VARIABLE_FIELD \"Talk Date\" \"$n#TTCOUNT\"\r\n"},
        {Count, "", false, "n", "VARIABLE_FIELD \"Talk Date\" \"$n#COUNT\"\r\n"},
        {Time, "", false, "$t", "VARIABLE_FIELD \"Talk Date\" \"$t#TIME\"\r\n"},
    };
    for (const auto& c : cases) {
        FieldSettings settings;
        settings.field = QStringLiteral("Talk Date");
        settings.kind = c.kind;
        settings.format = QString::fromLatin1(c.format);
        settings.talkThemeFirst = c.ttFirst;
        // The null pointer is what marks a row as not saved. On the next line fromLatin1 turns
        // that null into an empty string, so such rows need no branch of their own.
        settings.saveToVariable = c.variable != nullptr;
        settings.variable = QString::fromLatin1(c.variable);
        EXPECT_EQ(FieldCommand(settings), QString::fromLatin1(c.writes));
    }
}

TEST(FieldCommandTexts, StoredLinesAsTheDialogShowsThem) {
    const struct {
        quint8 bits;
        const char* format;
        int kind;
        const char* shownFormat;
        bool save;
        const char* variable;
        bool ttFirst;
    } cases[] = {
        {1, "", AsIs, "DEF", false, "", false},
        {2, "", ShortDate, "DEF", false, "", false},
        {4, "", LongDate, "DEF", false, "", false},
        {8, "%Y", CustomDate, "%Y", false, "", false},
        {16, "", Time, "DEF", false, "", false},
        {32, "$v#CUSTOMDATE[%d %b]", CustomDate, "%d %b", true, "v", false},
        {32, "$v#CUSTOMDATE[%d", CustomDate, "???", true, "v", false},
        {32, "$v", AsIs, "DEF", true, "v", false},
        {32, "$v#SHORTDATE", ShortDate, "DEF", true, "v", false},
        {32, "$v#LONGDATE", LongDate, "DEF", true, "v", false},
        {32, "$v#TIME", Time, "DEF", true, "v", false},
        {32, "$v#TALK_THEME", TalkTheme, "DEF", true, "v", false},
        {32, "$v#COUNT", Count, "DEF", true, "v", false},
        {32, "$v#TTCOUNT", Count, "DEF", true, "v", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // DEF is the default format handed in by the caller. It is expected back for the kinds
        // that carry no format, so that the dialog has something to show if the user switches to a
        // custom date.
        const FieldSettings s = FieldFromCommand(QStringLiteral("F"), c.bits, QString::fromLatin1(c.format),
                                                 QStringLiteral("DEF"));
        EXPECT_EQ(s.field, QStringLiteral("F"));
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.format, QString::fromLatin1(c.shownFormat));
        EXPECT_EQ(s.saveToVariable, c.save);
        EXPECT_EQ(s.variable, QString::fromLatin1(c.variable));
        EXPECT_EQ(s.talkThemeFirst, c.ttFirst);
    }
    // Talk theme lines have a conversion of their own. It does not always end in TalkTheme: the
    // call with 1 and the text 12 comes back as AsIs.
    EXPECT_EQ(FieldFromTalkTheme(QStringLiteral("Talk Number"), 2, QString()).kind, TalkTheme);
    EXPECT_EQ(FieldFromTalkTheme(QStringLiteral("12"), 1, QString()).kind, AsIs);
}

// The field dialog in a loop over a table of talks.
class FieldDialogTest : public InsertTest {
protected:
    // The database has to be open before the tables can be created in it. The columns of Home
    // Talks cover a date, texts and a number, since the tests check which kinds each type allows.
    // The second table is there for the join.
    void SetUp() override {
        InsertTest::SetUp();
        openNewDatabase();
        db().ExecuteSQL(
            QStringLiteral("CREATE TABLE [Home Talks] ([Talk Date] DATETIME, [Speaker] VARCHAR(50), "
                           "[Talk Number] INTEGER, [Photo] VARCHAR(200))"));
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [Speakers] ([Name] VARCHAR(50), [Born] DATETIME)"));
    }
    // The join test registers a builder that lives on its own stack, so the pointer is dropped
    // here before the base class takes the rest down. Clearing it is harmless for the tests that
    // set none.
    void TearDown() override {
        IScriptTableListBuilder::SetInstance(nullptr);
        InsertTest::TearDown();
    }
    // Gives the dialog its loop table and database before the line to edit, then the variable
    // names, and shows it last. A null command means a new line, and the ok button then reads
    // Insert instead of Update. The three variable names are deliberately out of alphabetical
    // order, so that the order of the list can be checked.
    void prepare(CControlPanelFieldDlg& dialog, const CScriptCommand* edited = nullptr) {
        dialog.SetLoopTable(QStringLiteral("Home Talks"));
        dialog.SetDatabase(&db());
        dialog.InitFromScriptCommand(edited != nullptr, edited);
        dialog.SetVariableNames({QStringLiteral("total"), QStringLiteral("v"), QStringLiteral("Answer")});
        dialog.show();
    }
};

TEST_F(FieldDialogTest, TheFieldsTypeChoosesTheKinds) {
    CControlPanelFieldDlg dialog;
    prepare(dialog);
    auto& fields = fieldChild<QComboBox>(dialog, "fields");
    QStringList names;
    for (int i = 0; i < fields.count(); ++i)
        names << fields.itemText(i);
    // The fields are listed by name and not in the order of the table, with $RowNumber after them.
    // Photo therefore comes first and is the field chosen at the start.
    EXPECT_EQ(names, (QStringList{"Photo", "Speaker", "Talk Date", "Talk Number", "$RowNumber"}));
    EXPECT_EQ(fields.currentText(), QStringLiteral("Photo"));
    EXPECT_EQ(fieldChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Insert"));

    // Moving from a text field to a date field switches the kind to a short date and rules out
    // time and talk theme.
    chooseField(dialog, "Talk Date");
    EXPECT_EQ(checkedKind(dialog), QStringLiteral("shortDate"));
    EXPECT_FALSE(fieldChild<QAbstractButton>(dialog, "time").isEnabled());
    EXPECT_FALSE(fieldChild<QAbstractButton>(dialog, "talkTheme").isEnabled());
    fieldChild<QAbstractButton>(dialog, "customDate").click();
    EXPECT_TRUE(fieldChild<QLineEdit>(dialog, "customFormat").isEnabled());
    SaveScreenshot(dialog, QStringLiteral("FieldDialog.png"));
    // Speaker is a text, so the custom date chosen just before cannot stay. The kind falls back to
    // asIs, and the format box is disabled with it.
    chooseField(dialog, "Speaker");
    EXPECT_EQ(checkedKind(dialog), QStringLiteral("asIs"));
    EXPECT_FALSE(fieldChild<QAbstractButton>(dialog, "shortDate").isEnabled());
    EXPECT_FALSE(fieldChild<QLineEdit>(dialog, "customFormat").isEnabled());

    // Both the number column and $RowNumber allow a talk theme, so this choice survives the change
    // of field.
    chooseField(dialog, "Talk Number");
    fieldChild<QAbstractButton>(dialog, "talkTheme").click();
    chooseField(dialog, "$RowNumber");
    EXPECT_EQ(checkedKind(dialog), QStringLiteral("talkTheme"));

    // Counting needs a variable to count into.
    EXPECT_FALSE(fieldChild<QAbstractButton>(dialog, "count").isEnabled());
    fieldChild<QCheckBox>(dialog, "saveToVariable").click();
    fieldChild<QAbstractButton>(dialog, "count").click();
    fieldChild<QCheckBox>(dialog, "talkThemeFirst").click();
    EXPECT_EQ(checkedKind(dialog), QStringLiteral("count"));
    // Without a variable the count has nowhere to go, so clearing the box also drops that kind and
    // returns to asIs. The line written at the end confirms it: a plain FIELD.
    fieldChild<QCheckBox>(dialog, "saveToVariable").click();
    EXPECT_EQ(checkedKind(dialog), QStringLiteral("asIs"));
    EXPECT_FALSE(fieldChild<QComboBox>(dialog, "variables").isEnabled());

    fieldChild<QPushButton>(dialog, "ok").click();
    EXPECT_EQ(fieldWritten(dialog), QStringLiteral("FIELD \"$RowNumber\"\r\n"));
    EXPECT_TRUE(messages().requests().isEmpty());
}

// Each command is loaded, compared with the controls and written again without a change, so the
// last column is also the line that was loaded. The variable new is not among the names that
// prepare hands over, yet it has to be shown and kept.
TEST_F(FieldDialogTest, ReEditedLinesShowTheirChoices) {
    CScriptCommand custom;
    custom.SetField(QStringLiteral("Talk Date"), 32, QStringLiteral("Talk Date"),
                    QStringLiteral("$v#CUSTOMDATE[%d %b]"));
    CScriptCommand plain;
    plain.SetField(QStringLiteral("Speaker"), 32, QStringLiteral("Speaker"), QStringLiteral("$new"));
    CScriptCommand theme;
    theme.SetTalkTheme(QStringLiteral("Talk Number"), 2, 0, QStringLiteral("Talk Number"));
    const struct {
        const CScriptCommand* command;
        const char* kind;
        bool save;
        const char* variable;
        const char* writes;
    } cases[] = {
        {&custom, "customDate", true, "v", "VARIABLE_FIELD \"Talk Date\" \"$v#CUSTOMDATE[%d %b]\"\r\n"},
        {&plain, "asIs", true, "new", "VARIABLE_FIELD \"Speaker\" \"$new\"\r\n"},
        {&theme, "talkTheme", false, "", "TALK_THEME \"Talk Number\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writes);
        CControlPanelFieldDlg dialog;
        prepare(dialog, c.command);
        EXPECT_EQ(checkedKind(dialog), QString::fromLatin1(c.kind));
        EXPECT_EQ(fieldChild<QCheckBox>(dialog, "saveToVariable").isChecked(), c.save);
        EXPECT_EQ(fieldChild<QComboBox>(dialog, "variables").currentText(), QString::fromLatin1(c.variable));
        EXPECT_EQ(fieldChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
        // Only this row carries a format, so the others make no claim about the text in the format
        // box.
        if (c.command == &custom) {
            EXPECT_EQ(fieldChild<QLineEdit>(dialog, "customFormat").text(), QStringLiteral("%d %b"));
        }
        fieldChild<QPushButton>(dialog, "ok").click();
        EXPECT_EQ(fieldWritten(dialog), QString::fromLatin1(c.writes));
    }
    EXPECT_TRUE(messages().requests().isEmpty());
}

// A line may name a field that its table does not have. The dialog then warns, naming both the
// field and the table, and takes the first entry of the sorted list, so accepting it writes Photo
// as a plain field.
TEST_F(FieldDialogTest, AFieldTheTableLacksIsReportedAndTheFirstTaken) {
    CScriptCommand gone;
    gone.SetField(QStringLiteral("Gone"), 1, QStringLiteral("Gone"), QString());
    CControlPanelFieldDlg dialog;
    prepare(dialog, &gone);
    // This must stop the test on failure, because the lines below read the first request.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12190);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("<Gone>")));
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("<Home Talks>")));
    fieldChild<QPushButton>(dialog, "ok").click();
    EXPECT_EQ(fieldWritten(dialog), QStringLiteral("FIELD \"Photo\"\r\n"));
}

TEST_F(FieldDialogTest, ATypedVariableIsWrittenAsTyped) {
    CControlPanelFieldDlg dialog;
    prepare(dialog);
    chooseField(dialog, "Talk Date");
    fieldChild<QCheckBox>(dialog, "saveToVariable").click();
    fieldChild<QAbstractButton>(dialog, "longDate").click();
    auto& variables = fieldChild<QComboBox>(dialog, "variables");
    // Answer was handed over last, so finding it first shows that the list is sorted.
    EXPECT_EQ(variables.itemText(0), QStringLiteral("Answer"));
    // The letter d is no entry of the list. It is taken from the edit part of the combo box and
    // gets its dollar sign when the line is written.
    variables.setEditText(QStringLiteral("d"));
    fieldChild<QPushButton>(dialog, "ok").click();
    EXPECT_EQ(fieldWritten(dialog), QStringLiteral("VARIABLE_FIELD \"Talk Date\" \"$d#LONGDATE\"\r\n"));
}

TEST_F(FieldDialogTest, OutsideALoopNothingIsInsertedAndInsideTheLineComesBack) {
    newScript(QStringLiteral("Fields"));
    paste(QStringLiteral(
        "TEXT \"x\"\r\nLOOP FROM \"Home Talks\"\r\nTALK_THEME \"Talk Number\"\r\nEND_LOOP\r\n"));
    const QStringList before = lineTexts();
    dlg().SelectLines({0});
    insert().RunCommand(ScriptInsertCommand::InsertField);
    EXPECT_EQ(messageIds(), QList<int>{12191});
    EXPECT_EQ(lineTexts(), before);

    // The handler must be registered before the call that opens the dialog. It sees the stored
    // talk theme first and then changes the field to a date, which turns the line into a short
    // date.
    onDialog<CControlPanelFieldDlg>([](CControlPanelFieldDlg& dialog) {
        EXPECT_EQ(checkedKind(dialog), QStringLiteral("talkTheme"));
        chooseField(dialog, "Talk Date");
        fieldChild<QPushButton>(dialog, "ok").click();
    });
    dlg().SelectLines({2});
    insert().OnEditScriptCommand(dlg().LineCommand(2));
    EXPECT_EQ(lineTexts().at(2).trimmed(), QStringLiteral("SHORTDATE_FIELD \"Talk Date\""));
    // Still the single message from the first half: editing inside the loop has added none.
    EXPECT_EQ(messageIds(), QList<int>{12191});
}

// The loop has an SQL statement in place of a table name, so the field names are those of its
// result. Talk Date appears under its alias When, and columns of the two tables that the statement
// does not select are not offered.
TEST_F(FieldDialogTest, InALoopOverAJoinTheTypesComeFromTheStatement) {
    CScriptTableListBuilder lists;
    IScriptTableListBuilder::SetInstance(&lists);
    newScript(QStringLiteral("Joined"));
    paste(QStringLiteral("LOOP SQL \"SELECT h.[Talk Date] AS [When], s.[Born] FROM [Home Talks] AS h "
                         "INNER JOIN [Speakers] AS s ON h.[Speaker] = s.[Name]\"\r\n"
                         "FIELD \"When\"\r\nEND_LOOP\r\n"));
    onDialog<CControlPanelFieldDlg>([](CControlPanelFieldDlg& dialog) {
        QStringList names;
        auto& fields = fieldChild<QComboBox>(dialog, "fields");
        for (int i = 0; i < fields.count(); ++i)
            names << fields.itemText(i);
        EXPECT_EQ(names, (QStringList{"Born", "When", "$RowNumber"}));
        // A date field offers the dates: the re-edited FIELD becomes a short date.
        EXPECT_EQ(checkedKind(dialog), QStringLiteral("shortDate"));
        EXPECT_FALSE(fieldChild<QAbstractButton>(dialog, "time").isEnabled());
        fieldChild<QPushButton>(dialog, "ok").click();
    });
    dlg().SelectLines({1});
    insert().OnEditScriptCommand(dlg().LineCommand(1));
    // Trimmed, so that blanks around a line inside the loop do not matter.
    EXPECT_EQ(lineTexts().at(1).trimmed(), QStringLiteral("SHORTDATE_FIELD \"When\""));
    EXPECT_TRUE(messageIds().isEmpty());
}
