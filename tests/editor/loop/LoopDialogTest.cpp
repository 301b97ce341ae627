/*
 * Drives the loop dialog, its condition builder and the raw SQL dialog against a small database,
 * and compares the script text they write. The loop dialog owns the list of criteria; the builder
 * edits one term and hands it back. While the builder is open the loop dialog is disabled, and
 * each way of hiding it has to enable the dialog again. Some tests work on a dialog directly, in
 * the order mode, prepare(), then clicks. Others go through the editor, where the handler for a
 * modal dialog must be queued before the command that opens it.
 */
#include "AddUpdateCriteriaDlg.h"
#include "ControlPanelLoopDlg.h"
#include "Database.h"
#include "EnterRawSQLDlg.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "ScriptInsertProtocol.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
QString loopWritten(CControlPanelLoopDlg& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}
// Widgets are looked up by object name, so renaming one in a dialog also means changing it here.
template <class Widget> Widget& loopChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
void chooseIn(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // Qt emits activated for a choice made by the user but not for setCurrentIndex(), so it is
    // sent by hand for code that listens to it.
    Q_EMIT combo->activated(index);
}
QStringList loopComboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
QStringList criteriaItems(CControlPanelLoopDlg& dialog) {
    QStringList items;
    auto& list = loopChild<QListWidget>(dialog, "criteria");
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}
// Hands the next modal dialog of the type to act once it is the active one.
template <class Dialog> void answerLoopDialog(std::function<void(Dialog&)> act, int tries = 200) {
    // The timer fires inside the event loop of the modal dialog, which blocks the caller of the
    // command. If another dialog is on top, it tries again every 5 ms, so 200 tries last about a
    // second. Waiting for the type makes it usable where one dialog opens over another.
    QTimer::singleShot(5, [act, tries] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ASSERT_GT(tries, 0) << "no dialog: "
                                << (QApplication::activeModalWidget()
                                        ? QApplication::activeModalWidget()->metaObject()->className()
                                        : "none");
            answerLoopDialog<Dialog>(act, tries - 1);
            return;
        }
        // Runs once, since no further timer is started after a match.
        act(*dialog);
    });
}
} // namespace

// The loop dialog over a database of congregations with a text, a date, a number and a
// yes/no field, and a second table.
class LoopDialogTest : public InsertTest {
protected:
    // The base class comes first, then the database the tables are created in.
    void SetUp() override {
        InsertTest::SetUp();
        openNewDatabase();
        db().ExecuteSQL(
            QStringLiteral("CREATE TABLE [Home Talks] ([Speaker] VARCHAR(50), [Last Given] DATETIME)"));
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [Congregations] ([Congregations] VARCHAR(100), "
                                       "[Last Invited] DATETIME, [Talks] INTEGER, [Active] BIT)"));
        // These two names come back as the values offered for the Congregation variable.
        db().ExecuteSQL(QStringLiteral("INSERT INTO [Congregations] ([Congregations]) VALUES ('Northside')"));
        db().ExecuteSQL(QStringLiteral("INSERT INTO [Congregations] ([Congregations]) VALUES ('Southside')"));
    }
    void TearDown() override {
        // Events still pending are handled before the base class takes its part down.
        QApplication::processEvents();
        InsertTest::TearDown();
    }
    void prepare(CControlPanelLoopDlg& dialog, const QString& loopTable = QString()) {
        // An empty table name means that no loop surrounds the command. IF mode is set before this
        // function is called.
        dialog.SetLoopTable(loopTable);
        dialog.SetDatabase(&db());
        // The dialog gets addresses of fixture members, which outlive the dialogs local to a test.
        dialog.SetVariableValues(&m_values);
        dialog.SetVariableChoices(&m_choices);
        // Shown because the tests ask isVisible(), which is false for any child of a hidden
        // window.
        dialog.show();
    }
    // The builder's term for the field, the operator and the value put in by set.
    void addTerm(CControlPanelLoopDlg& dialog, const QString& field, int op,
                 const std::function<void(CAddUpdateCriteriaDlg&)>& set = {}) {
        loopChild<QPushButton>(dialog, "addNew").click();
        CAddUpdateCriteriaDlg& builder = *dialog.Builder();
        EXPECT_TRUE(builder.isVisible());
        EXPECT_FALSE(dialog.isEnabled());
        // The field comes before the operator and the value, because its type decides which
        // operators are listed and which value control is shown.
        chooseIn(builder.m_field, field);
        // The builder keeps what it held for the last term.
        if (builder.m_valueVariable->isChecked()) builder.m_valueVariable->click();
        builder.SelectOperator(op);
        if (set) set(builder);
        // Adding hides the builder even when the term is refused, so the two checks below hold for
        // both outcomes.
        builder.m_addNew->click();
        EXPECT_FALSE(builder.isVisible());
        EXPECT_TRUE(dialog.isEnabled());
    }

    // The blanks around Congregation are deliberate: the builder has to list the name without
    // them.
    QMap<QString, QString> m_values{{QStringLiteral("v"), QStringLiteral("a")},
                                    {QStringLiteral(" Congregation "), QString()}};
    QMap<QString, QString> m_choices{{QStringLiteral("v"), QStringLiteral("a,b,c")}};
};

TEST_F(LoopDialogTest, ANewLoopSortsByTheFirstFieldOfTheFirstTable) {
    // Active is the first field by name, though Congregations is the first column created. The
    // table is chosen the same way, Congregations before Home Talks.
    const struct {
        bool unsort;
        bool reverse;
        const char* writes;
    } cases[] = {
        {false, false, "LOOP FROM \"Congregations\" NODATERANGE SORTBY \"Active\"\r\nEND_LOOP\r\n"},
        {true, false, "LOOP FROM \"Congregations\" NODATERANGE\r\nEND_LOOP\r\n"},
        {false, true, "LOOP FROM \"Congregations\" NODATERANGE REVERSE_SORTBY \"Active\"\r\nEND_LOOP\r\n"},
    };
    for (const auto& c : cases) {
        CControlPanelLoopDlg dialog;
        prepare(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert DB Loop"));
        EXPECT_FALSE(loopChild<QCheckBox>(dialog, "lookup").isVisible());
        // Sorting is on from the start, so one click switches it off.
        if (c.unsort) loopChild<QCheckBox>(dialog, "sortRows").click();
        if (c.reverse) loopChild<QCheckBox>(dialog, "reverseSort").click();
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(loopWritten(dialog).toStdString(), c.writes);
    }
}

TEST_F(LoopDialogTest, TermsFromTheBuilderAreWrittenInTheWherePart) {
    CControlPanelLoopDlg dialog;
    prepare(dialog);
    // The builder exists along with the dialog and stays hidden until it is needed.
    CAddUpdateCriteriaDlg& builder = *dialog.Builder();
    EXPECT_FALSE(builder.isVisible());
    addTerm(dialog, QStringLiteral("Congregations"), 0, [](CAddUpdateCriteriaDlg& b) {
        b.m_valueVariable->click();
        chooseIn(b.m_valueVariables, QStringLiteral("LocalCong"));
    });
    addTerm(dialog, QStringLiteral("Last Invited"), 2,
            [](CAddUpdateCriteriaDlg& b) { b.m_date->setDate(QDate(2024, 3, 9)); });
    // Entry 1 of the yes/no list is written as "0" and entry 0 as "-1".
    addTerm(dialog, QStringLiteral("Active"), 1,
            [](CAddUpdateCriteriaDlg& b) { b.m_yesNo->setCurrentIndex(1); });
    addTerm(dialog, QStringLiteral("Active"), 0,
            [](CAddUpdateCriteriaDlg& b) { b.m_yesNo->setCurrentIndex(0); });
    addTerm(dialog, QStringLiteral("Congregations"), 0, [](CAddUpdateCriteriaDlg& b) { b.m_text->clear(); });
    // An empty value is a term only for MUST BE and MUST NOT BE.
    addTerm(dialog, QStringLiteral("Congregations"), 2);
    // Six terms were entered and five lines are expected: the empty value with operator 2 added
    // nothing, and no message was shown for it either.
    EXPECT_EQ(criteriaItems(dialog).join(u'|').toStdString(),
              (QStringList{"\"Congregations\" IS \"$LocalCong\"",
                           "AND \"Last Invited\" ISLESS \"#2024 03 09#\"", "AND \"Active\" ISNOT \"0\"",
                           "AND \"Active\" IS \"-1\"", "AND \"Congregations\" IS \"\""})
                  .join(u'|')
                  .toStdString());
    SaveScreenshot(dialog, QStringLiteral("LoopDialog.png"));
    loopChild<QListWidget>(dialog, "criteria").setCurrentRow(0);
    loopChild<QPushButton>(dialog, "edit").click();
    SaveScreenshot(builder, QStringLiteral("ConditionBuilder.png"));
    // The builder is closed again before accept(), since the loop dialog is disabled while it is
    // open.
    builder.reject();
    dialog.accept();
    EXPECT_TRUE(messages().requests().isEmpty());
    // The first and last parts are compared, which pins the order of table, NODATERANGE, WHERE and
    // SORTBY around the criteria.
    EXPECT_TRUE(loopWritten(dialog).startsWith(QStringLiteral(
        "LOOP FROM \"Congregations\" NODATERANGE WHERE \"Congregations\" IS \"$LocalCong\" AND ")));
    EXPECT_TRUE(loopWritten(dialog).endsWith(QStringLiteral("IS \"\"  SORTBY \"Active\"\r\nEND_LOOP\r\n")));
}

TEST_F(LoopDialogTest, TheBuilderOffersTheOperatorsOfTheFieldTypeAndRefusesWrongOnes) {
    CControlPanelLoopDlg dialog;
    prepare(dialog);
    CAddUpdateCriteriaDlg& builder = *dialog.Builder();
    const char* const contains =
        "You cannot select MUST CONTAIN, MUST START WITH or MUST END WITH for this type of field.";
    const char* const yesNo = "You can only select MUST BE or MUST NOT BE for this type of field.";
    // The second column is the number of operators offered for the field. A row without a message
    // must add a line.
    const struct {
        const char* field;
        int operators;
        int op;
        const char* message;
    } cases[] = {
        {"Congregations", 9, 7, nullptr}, {"Talks", 7, 6, nullptr},  {"Last Invited", 6, 7, contains},
        {"Active", 2, 2, yesNo},          {"Talks", 7, 8, contains},
    };
    for (const auto& c : cases) {
        messages().clear();
        loopChild<QPushButton>(dialog, "addNew").click();
        chooseIn(builder.m_field, QString::fromLatin1(c.field));
        EXPECT_EQ(builder.m_operators->count(), c.operators) << c.field;
        // None at first; later the last one stays while the field offers it.
        if (&c == cases) {
            // Checked in the first pass only, since later passes find the operator left from the
            // pass before.
            EXPECT_EQ(builder.m_operators->currentIndex(), -1);
        }
        // Wrong operators are refused even when the list does not offer them.
        if (builder.m_operators->findData(c.op) < 0) builder.m_operators->addItem(QStringLiteral("x"), c.op);
        builder.SelectOperator(c.op);
        // Both controls are filled, whichever the field uses, so a refusal can come from the
        // operator and not from an empty value.
        builder.SetNumberText(QStringLiteral("2"));
        builder.m_text->setText(QStringLiteral("x"));
        const qsizetype before = criteriaItems(dialog).size();
        builder.m_addNew->click();
        EXPECT_FALSE(builder.isVisible());
        EXPECT_TRUE(dialog.isEnabled());
        // A refused term leaves the list as long as it was; an accepted one makes it one longer.
        EXPECT_EQ(criteriaItems(dialog).size(), before + (c.message ? 0 : 1)) << c.field;
        if (c.message) {
            ASSERT_EQ(messages().requests().size(), 1) << c.field;
            EXPECT_EQ(messages().requests()[0].text.toStdString(), c.message);
        } else {
            EXPECT_TRUE(messages().requests().isEmpty());
        }
    }
}

TEST_F(LoopDialogTest, NoOperatorNoTermAndTheBuilderKeepsItsValues) {
    CControlPanelLoopDlg dialog;
    prepare(dialog);
    CAddUpdateCriteriaDlg& builder = *dialog.Builder();
    loopChild<QPushButton>(dialog, "addNew").click();
    chooseIn(builder.m_field, QStringLiteral("Congregations"));
    EXPECT_EQ(builder.m_operators->currentIndex(), -1);
    builder.m_text->setText(QStringLiteral("North"));
    // No operator has been chosen, so the builder closes quietly, without a term or a message, and
    // the text typed into it stays for the next time.
    builder.m_addNew->click();
    EXPECT_TRUE(criteriaItems(dialog).isEmpty());
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(builder.m_text->text(), QStringLiteral("North"));
    // The switch to a number field selects no operator either.
    builder.SelectOperator(7);
    chooseIn(builder.m_field, QStringLiteral("Talks"));
    EXPECT_EQ(builder.m_operators->currentIndex(), -1);
    // The builder is hidden at this point, so isVisible() would be false for both controls;
    // isHidden() tells which one was switched off.
    EXPECT_FALSE(builder.m_number->isHidden());
    EXPECT_TRUE(builder.m_text->isHidden());

    // Letters and an empty number are undone.
    builder.SetNumberText(QStringLiteral("12"));
    builder.m_number->setFocus();
    // setText() does not emit textEdited, which the undo depends on, so the signal is sent by
    // hand. Each of these texts has to fall back to 12, the last accepted number.
    for (const char* typed : {"12a", "", "+3"}) {
        builder.m_number->setText(QString::fromLatin1(typed));
        Q_EMIT builder.m_number->textEdited(builder.m_number->text());
        EXPECT_EQ(builder.m_number->text(), QStringLiteral("12")) << typed;
    }
    // A leading minus is part of a number and is kept, unlike the plus above.
    builder.m_number->setText(QStringLiteral("-4"));
    Q_EMIT builder.m_number->textEdited(builder.m_number->text());
    EXPECT_EQ(builder.m_number->text(), QStringLiteral("-4"));
}

TEST_F(LoopDialogTest, EveryWayOfHidingTheBuilderEnablesTheLoopDialog) {
    CControlPanelLoopDlg dialog;
    prepare(dialog);
    CAddUpdateCriteriaDlg& builder = *dialog.Builder();
    // Cancel, Escape, closing the window and a refused term take different paths through Qt. A
    // path that missed enabling the loop dialog would leave the user locked out of it.
    const std::function<void()> hides[] = {
        [&] { builder.m_cancel->click(); },
        [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&builder, &escape);
        },
        [&] { builder.close(); },
        // A term refused for want of an operator.
        [&] { builder.m_addNew->click(); },
    };
    for (const auto& hide : hides) {
        loopChild<QPushButton>(dialog, "addNew").click();
        ASSERT_FALSE(dialog.isEnabled());
        // Enter does nothing in the builder.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&builder, &enter);
        EXPECT_TRUE(builder.isVisible());
        hide();
        EXPECT_FALSE(builder.isVisible());
        EXPECT_TRUE(dialog.isEnabled());
    }
    // None of the four ways may leave a term behind.
    EXPECT_TRUE(criteriaItems(dialog).isEmpty());
}

TEST_F(LoopDialogTest, ClosingAndChangingTheTableAskFirst) {
    CControlPanelLoopDlg dialog;
    prepare(dialog);
    addTerm(dialog, QStringLiteral("Congregations"), 0,
            [](CAddUpdateCriteriaDlg& b) { b.m_text->setText(QStringLiteral("x")); });
    auto& table = loopChild<QComboBox>(dialog, "table");
    // The answer is queued before the choice, because the question is asked while the choice is
    // being handled.
    messages().pushAnswer(IDNO);
    chooseIn(&table, QStringLiteral("Home Talks"));
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].stringId, 12189);
    // After No the combo box must go back to the old table, or it would no longer match the
    // criteria that were kept.
    EXPECT_EQ(table.currentText(), QStringLiteral("Congregations"));
    EXPECT_EQ(criteriaItems(dialog).size(), 1);

    CAddUpdateCriteriaDlg& builder = *dialog.Builder();
    builder.m_text->setText(QStringLiteral("y"));
    // This signal marks the builder as changed, so accept() asks about the term that was not
    // added, even though the builder is hidden.
    Q_EMIT builder.m_text->textEdited(QStringLiteral("y"));
    messages().pushAnswer(IDNO);
    dialog.accept();
    // The requests were not cleared, so the question about the table is still at 0 and this one is
    // at 1.
    EXPECT_EQ(messages().requests().value(1).stringId, 12150);
    EXPECT_TRUE(dialog.isVisible());

    messages().pushAnswer(IDYES);
    chooseIn(&table, QStringLiteral("Home Talks"));
    // The criteria name fields of the old table, so they go with it, and the builder's field list
    // is filled from the new one.
    EXPECT_TRUE(criteriaItems(dialog).isEmpty());
    EXPECT_EQ(loopComboItems(builder.m_field), (QStringList{"Last Given", "Speaker"}));
    dialog.accept();
    EXPECT_EQ(loopWritten(dialog),
              QStringLiteral("LOOP FROM \"Home Talks\" NODATERANGE SORTBY \"Last Given\"\r\nEND_LOOP\r\n"));
}

TEST_F(LoopDialogTest, AnIfOutsideAnyLoopComparesVariablesOnly) {
    CControlPanelLoopDlg dialog;
    // The mode is set before prepare(), which shows the dialog.
    dialog.SetIfMode(true);
    prepare(dialog);
    CAddUpdateCriteriaDlg& builder = *dialog.Builder();
    EXPECT_EQ(dialog.windowTitle(), QString());
    EXPECT_FALSE(loopChild<QComboBox>(dialog, "table").isVisible());
    EXPECT_FALSE(loopChild<QWidget>(dialog, "settingsGroup").isVisible());
    EXPECT_TRUE(loopChild<QCheckBox>(dialog, "negateResult").isVisible());
    loopChild<QPushButton>(dialog, "addNew").click();
    // With no loop around the IF there is no row to take a field from, so the left side is fixed
    // to a variable and the current-row choice is absent.
    EXPECT_TRUE(builder.m_leftVariable->isChecked());
    EXPECT_FALSE(builder.m_leftVariable->isEnabled());
    EXPECT_TRUE(builder.m_field->isHidden());
    EXPECT_FALSE(builder.m_leftVariables->isHidden());
    EXPECT_FALSE(builder.m_currentRow->isVisible());
    // EmptyString makes sense as a value to compare with, not as the thing compared.
    EXPECT_FALSE(loopComboItems(builder.m_leftVariables).contains(QStringLiteral("EmptyString")));
    EXPECT_TRUE(loopComboItems(builder.m_valueVariables).contains(QStringLiteral("EmptyString")));
    builder.m_cancel->click();

    messages().clear();
    dialog.accept();
    // An IF without a condition cannot be written: a message appears and the dialog stays open.
    EXPECT_EQ(messages().requests().value(0).stringId, 12048);
    EXPECT_TRUE(dialog.isVisible());
    SaveScreenshot(dialog, QStringLiteral("IfDialog.png"));

    // The choices of a variable are offered as values.
    loopChild<QPushButton>(dialog, "addNew").click();
    chooseIn(builder.m_leftVariables, QStringLiteral("v"));
    EXPECT_FALSE(builder.m_choice->isHidden());
    EXPECT_TRUE(builder.m_text->isHidden());
    // The comma-separated choices of v become the entries a, b and c.
    EXPECT_EQ(loopComboItems(builder.m_choice), (QStringList{"a", "b", "c"}));
    chooseIn(builder.m_leftVariables, QStringLiteral("Congregation"));
    // This variable has no choices of its own in the fixture; its entries are the rows of the
    // Congregations table.
    EXPECT_EQ(loopComboItems(builder.m_choice), (QStringList{"Northside", "Southside"}));
    builder.m_choice->setEditText(QStringLiteral("Southside"));
    builder.SelectOperator(1);
    builder.m_addNew->click();
    loopChild<QCheckBox>(dialog, "negateResult").click();
    dialog.accept();
    // The leading NOT comes from the check box and negates the whole condition, while ISNOT
    // belongs to the term. The blank before the line break follows each criterion.
    EXPECT_EQ(loopWritten(dialog),
              QStringLiteral("IF NOT \"$Congregation\" ISNOT \"Southside\" \r\nEND_IF\r\n"));
}

TEST_F(LoopDialogTest, IfModeIsShorterThanALoop) {
    CControlPanelLoopDlg loop;
    prepare(loop);
    CControlPanelLoopDlg condition;
    condition.SetIfMode(true);
    prepare(condition, QStringLiteral("Congregations"));
    // The IF form hides the loop settings, and the dialog has to shrink by their space. Both
    // dialogs are already shown, so their heights are laid out.
    EXPECT_LT(condition.height(), loop.height());
}

TEST_F(LoopDialogTest, LoadedTermsFillTheBuilder) {
    CControlPanelLoopDlg dialog;
    dialog.SetIfMode(true);
    prepare(dialog, QStringLiteral("Congregations"));
    CAddUpdateCriteriaDlg& builder = *dialog.Builder();
    // Conjunction and brackets are skipped when a line is loaded. $RowNumber is picked as a field
    // and not as a variable, despite its dollar.
    dialog.LoadCriterion(QStringLiteral("AND ( \"$RowNumber\" ISMORE \"3\" )"));
    EXPECT_FALSE(builder.m_leftVariable->isChecked());
    EXPECT_EQ(builder.m_field->currentText(), QStringLiteral("$RowNumber"));
    EXPECT_EQ(builder.SelectedOperator(), 4);
    EXPECT_EQ(builder.m_number->text(), QStringLiteral("3"));
    EXPECT_TRUE(messages().requests().isEmpty());
    dialog.LoadCriterion(QStringLiteral("\"Talks\" IS \"abc\""));
    // Talks is a number field, so "abc" cannot be shown in its control and the user is told.
    EXPECT_EQ(messages().requests().value(0).stringId, 12612);
    dialog.LoadCriterion(QStringLiteral("\"Last Invited\" ISLESS \"#2024 03 09#\""));
    EXPECT_EQ(builder.m_date->date(), QDate(2024, 3, 9));
    EXPECT_FALSE(builder.m_date->isHidden());
    // Theme is no field of this table, yet the operator and the value are still taken over.
    dialog.LoadCriterion(QStringLiteral("\"Theme\" CONTAINS \" IS \""));
    EXPECT_EQ(builder.SelectedOperator(), 7);
    EXPECT_EQ(builder.m_text->text(), QStringLiteral(" IS "));
    dialog.reject();

    CControlPanelLoopDlg outer;
    prepare(outer);
    messages().clear();
    outer.LoadCriterion(QStringLiteral("\"Congregations\" IS CURRENT.\"Congregations\""));
    // CURRENT refers to the row of a surrounding loop. This dialog has none, so a message is shown
    // and the choice stays off.
    EXPECT_EQ(messages().requests().value(0).stringId, 12611);
    EXPECT_FALSE(outer.Builder()->m_currentRow->isChecked());
}

TEST_F(LoopDialogTest, TheCriteriaListEditsLinesThroughItsControls) {
    CControlPanelLoopDlg dialog;
    prepare(dialog);
    for (const char* value : {"a", "b", "c"})
        addTerm(dialog, QStringLiteral("Congregations"), 0,
                [value](CAddUpdateCriteriaDlg& b) { b.m_text->setText(QString::fromLatin1(value)); });
    auto& list = loopChild<QListWidget>(dialog, "criteria");
    // Adding terms leaves a selection behind, which would otherwise become part of the group.
    list.clearSelection();
    list.item(1)->setSelected(true);
    list.item(2)->setSelected(true);
    // Brackets come first, because several lines can be negated together only as a bracketed
    // group.
    loopChild<QCheckBox>(dialog, "useBrackets").click();
    loopChild<QCheckBox>(dialog, "negateTerm").click();
    EXPECT_EQ(criteriaItems(dialog),
              (QStringList{"\"Congregations\" IS \"a\"", "AND NOT ( \"Congregations\" IS \"b\"",
                           "AND \"Congregations\" IS \"c\" )"}));
    // A line whose bracket closes later is not removed, with the Delete key either.
    list.setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    // The key is sent to the list itself, and the refusal must be the same as for the Remove
    // button. The event counts as handled even though nothing was removed.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&list, &del);
    EXPECT_TRUE(del.isAccepted());
    EXPECT_EQ(messages().requests().value(0).stringId, 1696);
    EXPECT_EQ(criteriaItems(dialog).size(), 3);
    list.setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    loopChild<QRadioButton>(dialog, "alternative").click();
    EXPECT_EQ(criteriaItems(dialog).at(2), QStringLiteral("OR \"Congregations\" IS \"c\" )"));
    list.setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // The first line has no conjunction, so there is nothing to switch between AND and OR.
    EXPECT_FALSE(loopChild<QRadioButton>(dialog, "alternative").isEnabled());
    loopChild<QPushButton>(dialog, "remove").click();
    // The second line moves to the top and loses its AND, while NOT and the bracket stay to match
    // the closing one below.
    EXPECT_EQ(criteriaItems(dialog).at(0), QStringLiteral("NOT ( \"Congregations\" IS \"b\""));
    // A new term through Update keeps what stands around it.
    list.setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // Editing loads the line into the builder and offers Update, which replaces the term instead
    // of adding a line.
    loopChild<QPushButton>(dialog, "edit").click();
    CAddUpdateCriteriaDlg& builder = *dialog.Builder();
    EXPECT_EQ(builder.m_text->text(), QStringLiteral("b"));
    EXPECT_TRUE(builder.m_update->isVisible());
    builder.m_text->setText(QStringLiteral("d"));
    // Sent by hand because setText() alone does not count as an edit by the user.
    Q_EMIT builder.m_text->textEdited(builder.m_text->text());
    builder.m_update->click();
    EXPECT_EQ(criteriaItems(dialog).at(0), QStringLiteral("NOT ( \"Congregations\" IS \"d\""));
}

TEST_F(LoopDialogTest, LinesReEditedThroughTheEditorComeBackAsTheyWere) {
    newScript(QStringLiteral("Loops"));
    paste(QStringLiteral(
        "LOOP FROM \"Congregations\" WHERE \"Congregations\" IS \"$LocalCong\" SORTBY \"Talks\"\r\n"
        "IF \"$v\" IS \"a\" OR (\"Talks\" ISMORE \"2\")\r\nEND_IF\r\nEND_LOOP\r\n"
        "LOOKUP_FIELD \"Last Invited\" $invited FROM \"Congregations\" NODATERANGE\r\n"));
    const struct {
        int line;
        const char* title;
        std::function<void(CControlPanelLoopDlg&)> act;
        const char* written;
    } cases[] = {
        {0, "Insert DB Loop",
         [](CControlPanelLoopDlg& dialog) {
             // The pasted loop has neither REVERSE_SORTBY nor NODATERANGE. Loading must clear both
             // boxes, because a new loop would start with NODATERANGE set.
             EXPECT_FALSE(loopChild<QCheckBox>(dialog, "reverseSort").isChecked());
             EXPECT_FALSE(loopChild<QCheckBox>(dialog, "ignoreDateRange").isChecked());
             EXPECT_EQ(loopChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
         },
         "LOOP FROM \"Congregations\" WHERE \"Congregations\" IS \"$LocalCong\"  SORTBY \"Talks\""},
        {1, "", [](CControlPanelLoopDlg&) {}, "IF \"$v\" IS \"a\" OR ( \"Talks\" ISMORE \"2\" )"},
        {4, "Insert Lookup Field",
         [](CControlPanelLoopDlg& dialog) {
             EXPECT_TRUE(loopChild<QCheckBox>(dialog, "lookup").isChecked());
         },
         "LOOKUP_FIELD \"Last Invited\" $invited FROM \"Congregations\" NODATERANGE"},
        {4, "Insert Lookup Field",
         [](CControlPanelLoopDlg& dialog) {
             // Clearing the box changes the dialog to its loop form at once, which the title
             // shows.
             loopChild<QCheckBox>(dialog, "lookup").click();
             EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert DB Loop"));
         },
         "LOOP FROM \"Congregations\" NODATERANGE"},
    };
    for (const auto& c : cases) {
        const auto act = c.act;
        const QString title = QString::fromLatin1(c.title);
        onDialog<CControlPanelLoopDlg>([act, title](CControlPanelLoopDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), title);
            act(dialog);
            dialog.accept();
        });
        dlg().SelectLines({c.line});
        insert().OnEditScriptCommand(dlg().LineCommand(c.line));
        // Trimmed because a written IF ends in a blank before its line break.
        EXPECT_EQ(lineTexts().value(c.line).trimmed().toStdString(), c.written);
    }
}

TEST_F(LoopDialogTest, AnIfOfDeeplyNestedBracketsOpens) {
    newScript(QStringLiteral("Deep"));
    paste(QStringLiteral("IF ") + QString(1000, u'(') + QStringLiteral("\"$v\" IS \"a\"") +
          QString(1000, u')') + QStringLiteral("\r\nEND_IF\r\n"));
    bool shown = false;
    onDialog<CControlPanelLoopDlg>([&shown](CControlPanelLoopDlg& dialog) {
        // Without this flag the test would also pass if the dialog had never opened.
        shown = true;
        EXPECT_EQ(dialog.CriteriaLines().size(), 1);
        dialog.reject();
    });
    dlg().SelectLines({0});
    insert().OnEditScriptCommand(dlg().LineCommand(0));
    EXPECT_TRUE(shown);
}

TEST_F(LoopDialogTest, ALoopOverSqlIsEditedInTheRawSqlDialog) {
    newScript(QStringLiteral("Statements"));
    paste(QStringLiteral("LOOP SQL \"SELECT * FROM [Home Talks]\"\r\nEND_LOOP\r\n"));
    // Insert in the raw SQL dialog ends both dialogs and replaces the line.
    bool loopShown = false;
    // The raw SQL dialog opens on top of the loop dialog, so the handler has to wait for this type
    // and not take the first dialog it meets.
    answerLoopDialog<CEnterRawSQLDlg>([&loopShown](CEnterRawSQLDlg& raw) {
        // The parent shows that the loop dialog was opened first and is still there underneath.
        loopShown = qobject_cast<CControlPanelLoopDlg*>(raw.parentWidget()) != nullptr;
        EXPECT_EQ(loopChild<QPlainTextEdit>(raw, "statement").toPlainText(),
                  QStringLiteral("SELECT * FROM [Home Talks]"));
        loopChild<QPlainTextEdit>(raw, "statement")
            .setPlainText(QStringLiteral("select * from [Home Talks]\norder by [Last Given]"));
        raw.accept();
    });
    dlg().SelectLines({0});
    insert().OnEditScriptCommand(dlg().LineCommand(0));
    EXPECT_TRUE(loopShown);
    // The statement was entered on two lines in small letters; the script line holds it on one
    // line with capital keywords.
    EXPECT_EQ(lineTexts().value(0).toStdString(),
              "LOOP SQL \"SELECT * FROM [Home Talks] ORDER BY [Last Given]\"");
    // Accepting the inner dialog must also end the outer one, or the editor would stay blocked.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Revert to normal Loop keeps the loop dialog open in its table form.
    answerLoopDialog<CEnterRawSQLDlg>([](CEnterRawSQLDlg& raw) {
        // Rejecting means going back to the table form, not giving up. The second handler is
        // queued from here, because the loop dialog becomes the active one only after the raw SQL
        // dialog has closed.
        raw.reject();
        answerLoopDialog<CControlPanelLoopDlg>([](CControlPanelLoopDlg& dialog) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(loopChild<QPushButton>(dialog, "rawSql").isChecked());
            chooseIn(&loopChild<QComboBox>(dialog, "table"), QStringLiteral("Home Talks"));
            dialog.accept();
        });
    });
    dlg().SelectLines({0});
    insert().OnEditScriptCommand(dlg().LineCommand(0));
    // The SQL line had no sorting and no NODATERANGE, and switching to the table form does not add
    // them.
    EXPECT_EQ(lineTexts().value(0).toStdString(), "LOOP FROM \"Home Talks\"");

    // Cancel there leaves the line as it was.
    paste(QStringLiteral("LOOP SQL \"SELECT 1\"\r\nEND_LOOP\r\n"));
    // The line is searched by its text, since the lines above it were changed by the earlier
    // steps.
    const int line = int(lineTexts().indexOf(QStringLiteral("LOOP SQL \"SELECT 1\"")));
    ASSERT_GE(line, 0);
    // Cancel has a result code of its own, because reject() already stands for the return to the
    // table form.
    answerLoopDialog<CEnterRawSQLDlg>([](CEnterRawSQLDlg& raw) { raw.done(CEnterRawSQLDlg::ResultCancel); });
    dlg().SelectLines({line});
    insert().OnEditScriptCommand(dlg().LineCommand(line));
    EXPECT_EQ(lineTexts().value(line), QStringLiteral("LOOP SQL \"SELECT 1\""));
}

TEST_F(LoopDialogTest, TheLookupFieldCommandWritesOneLineWithOneDollar) {
    newScript(QStringLiteral("Lookups"));
    onDialog<CControlPanelLoopDlg>([](CControlPanelLoopDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert Lookup Field"));
        EXPECT_TRUE(loopChild<QCheckBox>(dialog, "lookup").isChecked());
        EXPECT_TRUE(loopChild<QCheckBox>(dialog, "lookup").isVisible());
        chooseIn(&loopChild<QComboBox>(dialog, "lookupField"), QStringLiteral("Last Invited"));
        // The name is typed with its dollar; the written line must not get a second one.
        loopChild<QComboBox>(dialog, "lookupVariable").setEditText(QStringLiteral("$invited"));
        dialog.accept();
    });
    // The command is run directly, with no edited line behind it, so the dialog starts from its
    // defaults: NODATERANGE and sorting by Active.
    insert().RunCommand(ScriptInsertCommand::LookupField);
    EXPECT_EQ(lineTexts().value(0).toStdString(),
              "LOOKUP_FIELD \"Last Invited\" $invited FROM \"Congregations\" NODATERANGE SORTBY \"Active\"");
    // A lookup has no body, so no END_LOOP may follow it.
    EXPECT_EQ(lineTexts().value(1), QString());
}
