/*
 * Checks the pane that lists script variables in a grid, with the key in column 0, the prompt in
 * column 1 and the value in column 2 below a header row. The tests pass AddVariable pointers to
 * their own prompt, value and choice maps and to a client, edit cells, and press Update; the pane
 * then writes the values back into the map it was given and posts one notice to the client.
 * processPosted must run before that notice can be seen.
 */
#include "ReportsFixture.h"

#include "GridCtrl.h"
#include "ReportTemplate.h"
#include "RequiredVariablesPane.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {
// The 99s are values the pane is not expected to send, so the zeros checked later must come from a
// real call.
class RequiredVariablesPaneClient : public QObject, public IVarValuesChangedClient {
public:
    void OnVarValuesChanged(quintptr wParam, qintptr lParam) override {
        ++calls;
        lastW = wParam;
        lastL = lParam;
    }
    int calls = 0;
    quintptr lastW = 99;
    qintptr lastL = 99;
};
} // namespace

class RequiredVariablesPaneTest : public ReportsTest {
protected:
    // Built on first use, after SetUp, because the pane needs the app.
    CRequiredVariablesPane& pane() {
        if (!m_pane) m_pane = std::make_unique<CRequiredVariablesPane>(app());
        return *m_pane;
    }
    // Row 0 is the header, so the search starts at 1; -1 means that no row has the key.
    int rowOf(const QString& key) {
        for (int row = 1; row < pane().Grid()->GetRowCount(); ++row)
            if (pane().Grid()->GetItemText(row, 0) == key) return row;
        return -1;
    }
    // Declared before m_pane, and so destroyed after it: the pane is given pointers to the maps
    // and the client.
    ScriptVariableMap m_prompts, m_values, m_choices;
    RequiredVariablesPaneClient m_client;
    std::unique_ptr<CRequiredVariablesPane> m_pane;
};

TEST_F(RequiredVariablesPaneTest, WithoutVariablesOnlyTheHeaderAndUpdateDisabled) {
    pane().AddVariable(&m_prompts, &m_values, &m_choices, &m_client);
    EXPECT_EQ(pane().Grid()->GetRowCount(), 1);
    EXPECT_FALSE(pane().UpdateButton()->isEnabled());
    EXPECT_FALSE(pane().HasMissingValues());
}

TEST_F(RequiredVariablesPaneTest, MissingValuesShowQuestionMarksUntilTyped) {
    m_prompts = {{QStringLiteral("Who"), QStringLiteral("Who speaks?")}};
    pane().AddVariable(&m_prompts, &m_values, &m_choices, &m_client);
    const int row = rowOf(QStringLiteral("Who"));
    ASSERT_EQ(row, 1);
    EXPECT_EQ(pane().Grid()->GetItemText(row, 2), QStringLiteral("???"));
    EXPECT_TRUE(pane().HasMissingValues());
    EXPECT_TRUE(pane().UpdateButton()->isEnabled());
    pane().Grid()->SetItemText(row, 2, QStringLiteral("Jo"));
    EXPECT_FALSE(pane().HasMissingValues());
}

TEST_F(RequiredVariablesPaneTest, ChoicesMakeDropDownsAndRowsSortByPrompt) {
    m_prompts = {{QStringLiteral("One"), QStringLiteral("Zulu")},
                 {QStringLiteral("Two"), QStringLiteral("Alpha")},
                 {QStringLiteral("LocalSpeaker"), QStringLiteral("Mike")}};
    // A single choice gives no drop-down, and two give their parts split at the comma. For
    // LocalSpeaker the x,y is passed over in favour of the app's speaker list.
    m_choices = {{QStringLiteral("One"), QStringLiteral("a")},
                 {QStringLiteral("Two"), QStringLiteral("a,b")},
                 {QStringLiteral("LocalSpeaker"), QStringLiteral("x,y")}};
    pane().AddVariable(&m_prompts, &m_values, &m_choices, &m_client);
    EXPECT_EQ(pane().Grid()->GetItemText(1, 1), QStringLiteral("Alpha"));
    EXPECT_EQ(pane().Grid()->GetItemText(2, 1), QStringLiteral("Mike"));
    EXPECT_EQ(pane().Grid()->GetItemText(3, 1), QStringLiteral("Zulu"));
    EXPECT_TRUE(pane().Grid()->GetCellCombo(rowOf(QStringLiteral("One")), 2).isEmpty());
    EXPECT_EQ(pane().Grid()->GetCellCombo(rowOf(QStringLiteral("Two")), 2),
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QStringList speakers;
    app().FillListForSpeakerKind(&speakers, nullptr, QStringLiteral("LocalSpeaker"));
    // The drop-down shows an empty name as one blank, so the expected list is changed the same
    // way.
    for (QString& name : speakers)
        if (name.isEmpty()) name = QStringLiteral(" ");
    EXPECT_EQ(pane().Grid()->GetCellCombo(rowOf(QStringLiteral("LocalSpeaker")), 2), speakers);
}

TEST_F(RequiredVariablesPaneTest, FocusVariableMatchesTheKeyExactly) {
    m_prompts = {{QStringLiteral("Who"), QStringLiteral("Who speaks?")}};
    pane().AddVariable(&m_prompts, &m_values, &m_choices, &m_client);
    pane().FocusVariable(QStringLiteral("who"));
    EXPECT_FALSE(pane().Grid()->GetFocusCell().IsValid());
    pane().FocusVariable(QStringLiteral("Who"));
    EXPECT_EQ(pane().Grid()->GetFocusCell().row, 1);
    EXPECT_EQ(pane().Grid()->GetFocusCell().col, 2);
}

TEST_F(RequiredVariablesPaneTest, UpdateWritesEveryValueAndPostsOnce) {
    m_prompts = {{QStringLiteral("Who"), QStringLiteral("Who speaks?")},
                 {QStringLiteral("When"), QStringLiteral("When?")}};
    m_values = {{QStringLiteral("When"), QStringLiteral("May")}};
    pane().AddVariable(&m_prompts, &m_values, &m_choices, &m_client);
    pane().Grid()->SetItemText(rowOf(QStringLiteral("When")), 2, QStringLiteral("June"));
    pane().UpdateButton()->click();
    // Still 0, because the click posts the notice instead of calling the client directly.
    EXPECT_EQ(m_client.calls, 0);
    processPosted();
    EXPECT_EQ(m_client.calls, 1);
    EXPECT_EQ(m_client.lastW, 0u);
    EXPECT_EQ(m_client.lastL, 0);
    EXPECT_EQ(m_values.value(QStringLiteral("When")), QStringLiteral("June"));
    // A value left open is written as its question marks.
    EXPECT_EQ(m_values.value(QStringLiteral("Who")), QStringLiteral("???"));
    EXPECT_EQ(pane().GetVariableValues(), &m_values);
}

TEST_F(RequiredVariablesPaneTest, EnterOnUpdateDoesNothing) {
    m_prompts = {{QStringLiteral("Who"), QStringLiteral("Who speaks?")}};
    pane().AddVariable(&m_prompts, &m_values, &m_choices, &m_client);
    pane().show();
    // Press and release are both sent, since a button may act on either one; neither a notice nor
    // a value may result.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(pane().UpdateButton(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(pane().UpdateButton(), &release);
    processPosted();
    EXPECT_EQ(m_client.calls, 0);
    EXPECT_TRUE(m_values.isEmpty());
}

TEST_F(RequiredVariablesPaneTest, TheReportsHandTheFrameThePane) {
    // Declared before frame, so the frame and the dock it owns are destroyed first.
    CReportTemplate reports(app());
    QWidget frame;
    QDockWidget* dock = reports.CreateRequiredVariablesPane(&frame);
    ASSERT_NE(qobject_cast<CRequiredVariablesPane*>(dock), nullptr);
    EXPECT_EQ(dock->parent(), &frame);
}
