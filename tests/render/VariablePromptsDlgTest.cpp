/*
 * Drives the script variable dialog the way a user does: open it, type into the value column of
 * its grid, then accept or reject. The dialog gets pointers to three maps owned by the fixture;
 * prompts and choices feed the grid, and accepted answers land in the values. A test therefore
 * fills the maps, and the database if it needs one, before Open, and reads the values after
 * accept.
 */
#include "VariablePromptsDlg.h"
#include "DefaultDatabaseBuilder.h"
#include "GridCtrl.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class VariablePromptsDlgTest : public AppTest {
protected:
    // The dialog is destroyed before the base fixture tears down, so no window outlives what
    // AppTest set up.
    void TearDown() override {
        m_dialog.reset();
        AppTest::TearDown();
    }
    // The default database with a local congregation, a visiting one and their speakers.
    void MakeDatabase() {
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        const auto exec = [this](const QString& sql, const QVariantList& parameters) {
            db().ExecuteSQL(sql, parameters);
        };
        const QString congregation =
            QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Local]) VALUES (?, ?)");
        // The second value is a yes/no flag, with -1 for yes and 0 for no.
        exec(congregation, {QStringLiteral("Home"), -1});
        exec(congregation, {QStringLiteral("Visitors"), 0});
        const QString speaker = QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], "
                                               "[Speaker], [AwaySpeaker]) VALUES (?, ?, ?)");
        // Each list is meant to pick one name: LocalSpeaker gives Lee, who is at Home and not an
        // away speaker, and the away list gives Al. Vic, from the visiting congregation, must turn
        // up in neither.
        exec(speaker, {QStringLiteral("Home"), QStringLiteral("Local Lee"), 0});
        exec(speaker, {QStringLiteral("Home"), QStringLiteral("Away Al"), -1});
        exec(speaker, {QStringLiteral("Visitors"), QStringLiteral("Visiting Vic"), 0});
    }
    // Uses show rather than a modal loop, so control returns to the test, which then calls accept
    // or reject itself. The reference is valid until the next Open or TearDown.
    CVariablePromptsDlg& Open() {
        m_dialog = std::make_unique<CVariablePromptsDlg>();
        m_dialog->SetVariableMaps(&m_prompts, &m_values, &m_choices);
        m_dialog->show();
        return *m_dialog;
    }
    // Row 0 is the header, so the search starts at 1. The comparison is case-sensitive, and -1
    // means no such row. Looking rows up by name keeps the tests independent of the grid's row
    // order.
    int RowOf(const QString& name) const {
        for (int row = 1; row < m_dialog->Grid()->GetRowCount(); ++row)
            if (m_dialog->Grid()->GetItemText(row, 0) == name) return row;
        return -1;
    }
    // The name must belong to an open prompt, since the row found is passed on unchecked.
    void Answer(const QString& name, const QString& value) {
        m_dialog->Grid()->SetItemText(RowOf(name), 2, value);
    }

    // These must outlive the dialog, which works on them through pointers.
    ScriptVariableMap m_prompts, m_values, m_choices;
    std::unique_ptr<CVariablePromptsDlg> m_dialog;
};

} // namespace

TEST_F(VariablePromptsDlgTest, MissingValuesKeepTheDialogOpenAndTheMapUnchanged) {
    m_prompts = {{QStringLiteral("A"), QStringLiteral("First?")},
                 {QStringLiteral("B"), QStringLiteral("Second?")},
                 {QStringLiteral("C"), QStringLiteral("Third?")}};
    m_values = {{QStringLiteral("B"), QStringLiteral("given")}};
    CVariablePromptsDlg& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Script Variables"));
    ASSERT_EQ(dialog.Grid()->GetRowCount(), 4);
    EXPECT_EQ(dialog.Grid()->GetItemText(0, 2), QStringLiteral("Value"));
    // The name column has no width, so the user does not see it, yet its text stays readable and
    // RowOf relies on that.
    EXPECT_EQ(dialog.Grid()->GetColumnWidth(0), 0);
    int missing = 0;
    for (int row = 1; row <= 3; ++row)
        if (dialog.Grid()->GetItemText(row, 2) == QStringLiteral("???")) ++missing;
    EXPECT_EQ(missing, 2);
    // Only C is missing once A is answered: A must still not reach the map.
    Answer(QStringLiteral("A"), QStringLiteral("one"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    // A refused accept moves the focus to the value cell that still needs an answer.
    EXPECT_EQ(dialog.Grid()->GetFocusCell().row, RowOf(QStringLiteral("C")));
    EXPECT_EQ(dialog.Grid()->GetFocusCell().col, 2);
    // Values are stored all together or not at all: A was answered, but C was not, so "one" must
    // not appear here.
    EXPECT_EQ(m_values, (ScriptVariableMap{{QStringLiteral("B"), QStringLiteral("given")}}));
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(m_values.size(), 1);
}

TEST_F(VariablePromptsDlgTest, BlanksAloneAreMissingAndAValueKeepsItsBlanks) {
    EXPECT_FALSE(CVariablePromptsDlg::IsValueGiven(QStringLiteral("  ")));
    EXPECT_FALSE(CVariablePromptsDlg::IsValueGiven(QStringLiteral(" ??? ")));
    EXPECT_TRUE(CVariablePromptsDlg::IsValueGiven(QStringLiteral(" a ")));
    m_prompts = {{QStringLiteral("A"), QStringLiteral("First?")}};
    CVariablePromptsDlg& dialog = Open();
    Answer(QStringLiteral("A"), QStringLiteral("  "));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(m_values.isEmpty());
    Answer(QStringLiteral("A"), QStringLiteral(" a "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_values.value(QStringLiteral("A")), QStringLiteral(" a "));
}

TEST_F(VariablePromptsDlgTest, DynamicListsComeFromTheDatabaseAndChoiceListsMakeCombos) {
    MakeDatabase();
    m_prompts = {{QStringLiteral("LocalSpeaker"), QStringLiteral("Who?")},
                 {QStringLiteral("Congregation"), QStringLiteral("Where?")},
                 {QStringLiteral("Colour"), QStringLiteral("Which colour?")},
                 {QStringLiteral("Single"), QStringLiteral("Only one?")}};
    m_choices = {{QStringLiteral("Colour"), QStringLiteral("red,green,blue")},
                 {QStringLiteral("Single"), QStringLiteral("alone")}};
    CVariablePromptsDlg& dialog = Open();
    CGridCtrl& grid = *dialog.Grid();
    // Neither this name nor Congregation has an entry in the choices, so their lists can only come
    // from the database.
    EXPECT_EQ(grid.GetCellCombo(RowOf(QStringLiteral("LocalSpeaker")), 2),
              QStringList{QStringLiteral("Local Lee")});
    EXPECT_EQ(grid.GetCellCombo(RowOf(QStringLiteral("Congregation")), 2),
              (QStringList{QStringLiteral("Home"), QStringLiteral("Visitors")}));
    EXPECT_EQ(grid.GetCellCombo(RowOf(QStringLiteral("Colour")), 2),
              (QStringList{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")}));
    // A choice list of one entry makes no combo, although the database list with a single speaker
    // above does.
    EXPECT_TRUE(grid.GetCellCombo(RowOf(QStringLiteral("Single")), 2).isEmpty());
}

// The prompt is written in lower case and still gets the away speaker list, while the grid keeps
// the name as written, or the exact comparison in RowOf would not find it.
TEST_F(VariablePromptsDlgTest, ANameMatchingAListInAnotherCaseGetsThatList) {
    MakeDatabase();
    // The earlier row's choices must not carry over to the later one.
    m_prompts = {{QStringLiteral("awayspeaker"), QStringLiteral("Who goes?")},
                 {QStringLiteral("Colour"), QStringLiteral("Which colour?")}};
    m_choices = {{QStringLiteral("Colour"), QStringLiteral("red,green")}};
    CVariablePromptsDlg& dialog = Open();
    EXPECT_EQ(dialog.Grid()->GetCellCombo(RowOf(QStringLiteral("awayspeaker")), 2),
              QStringList{QStringLiteral("Away Al")});
}

// Only the header row is present and nothing can be missing, so accept closes the dialog straight
// away.
TEST_F(VariablePromptsDlgTest, NoPromptsEndWithOkAtOnce) {
    CVariablePromptsDlg& dialog = Open();
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 1);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_values.isEmpty());
}

TEST_F(VariablePromptsDlgTest, EnlargingGrowsTheGridAndKeepsTheButtonsTopRight) {
    m_prompts = {{QStringLiteral("A"), QStringLiteral("First?")}};
    CVariablePromptsDlg& dialog = Open();
    // Lets pending show and layout events run first, so that the sizes noted below are settled
    // ones.
    QCoreApplication::processEvents();
    // The buttons are found by object name, so renaming them in the dialog breaks this test.
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("cancel"));
    ASSERT_TRUE(ok && cancel);
    const QSize grid = dialog.Grid()->size();
    const int okTop = ok->y();
    // The same expression is compared after the resize, so it does not matter that right() lies
    // one pixel inside the button's edge.
    const int rightGap = dialog.width() - ok->geometry().right();
    dialog.resize(dialog.width() + 200, dialog.height() + 150);
    QCoreApplication::processEvents();
    // The grid takes the whole growth, 200 across and 150 down, while the buttons keep their top
    // and their distance from the right edge.
    EXPECT_EQ(dialog.Grid()->width(), grid.width() + 200);
    EXPECT_EQ(dialog.Grid()->height(), grid.height() + 150);
    EXPECT_EQ(ok->y(), okTop);
    EXPECT_EQ(dialog.width() - ok->geometry().right(), rightGap);
    EXPECT_LT(ok->y(), cancel->y());
    EXPECT_EQ(cancel->x(), ok->x());
}
