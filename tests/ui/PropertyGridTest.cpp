/*
 * Checks how a property grid edits text and shows it. The helper builds a grid with one group
 * holding one text property and collects the properties reported as changed. A test opens the
 * editor with EditItem, types, and calls EndEditItem to commit, then compares the stored value
 * with the reported changes.
 */
#include "MFCPropertyGridCtrl.h"
#include "MFCPropertyGridEditProperty.h"
#include "UiTestHelpers.h"

#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
struct Grid {
    CMFCPropertyGridCtrl grid;
    CMFCPropertyGridProperty* labels = new CMFCPropertyGridProperty(QStringLiteral("Labels"));
    CMFCPropertyGridEditProperty* memo;
    QList<CMFCPropertyGridProperty*> changes;

    explicit Grid(const QString& value) {
        // The 7 is the data value that GetData hands back, and 20 is the greatest length that can
        // be typed.
        memo = new CMFCPropertyGridEditProperty(
            QStringLiteral("Memo 1"), value, QStringLiteral("The text you enter here will become the label."),
            7, 20);
        labels->AddSubItem(memo);
        grid.AddProperty(labels);
        grid.ExpandAll();
        grid.resize(400, 300);
        grid.show();
        // Connected last, so that building the grid adds nothing to the list of changes.
        QObject::connect(&grid, &CMFCPropertyGridCtrl::PropertyChanged,
                         [this](CMFCPropertyGridProperty* property) { changes << property; });
    }
};
} // namespace

TEST(PropertyGridTest, EditorTakesAtMostTheMaximumLength) {
    // The braces matter: with QString() in their place this line would declare a function.
    Grid grid(QString{});
    auto* editor = qobject_cast<QLineEdit*>(grid.grid.EditItem(grid.memo));
    ASSERT_NE(editor, nullptr);
    // 25 letters are typed and the editor stops taking them after the 20th, t.
    typeText(editor, QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(editor->text(), QStringLiteral("abcdefghijklmnopqrst"));
    grid.grid.EndEditItem();
    EXPECT_EQ(grid.memo->GetValue().toString(), QStringLiteral("abcdefghijklmnopqrst"));
    ASSERT_EQ(grid.changes.size(), 1);
    EXPECT_EQ(grid.changes.first()->GetData(), 7u);
}

TEST(PropertyGridTest, LongerStoredTextIsNotCut) {
    // 29 characters, more than the limit of 20. The limit holds for typing, not for a value that
    // is already there.
    const QString stored = QStringLiteral("A label of thirty characters.");
    Grid grid(stored);
    auto* editor = qobject_cast<QLineEdit*>(grid.grid.EditItem(grid.memo));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), stored);
    grid.grid.EndEditItem();
    EXPECT_EQ(grid.memo->GetValue().toString(), stored);
    // Ending an edit that changed nothing must not be reported as a change.
    EXPECT_TRUE(grid.changes.isEmpty());
}

TEST(PropertyGridTest, GroupsAndGreyedPropertiesHaveNoEditor) {
    Grid grid(QStringLiteral("Phone"));
    EXPECT_EQ(grid.grid.EditItem(grid.labels), nullptr);
    // A disabled property gives no editor, and enabling it again brings the editor back.
    grid.memo->Enable(false);
    EXPECT_EQ(grid.grid.EditItem(grid.memo), nullptr);
    grid.memo->Enable(true);
    EXPECT_NE(grid.grid.EditItem(grid.memo), nullptr);
}

TEST(PropertyGridTest, ShowsValuesAndTheChosenDescription) {
    Grid grid(QStringLiteral("Phone"));
    QTreeWidget* tree = grid.grid.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // Column 1 of the tree holds the value.
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(1), QStringLiteral("Phone"));
    grid.memo->SetValue(QStringLiteral("Mobile"));
    // SetValue refreshes the row by itself, without an edit.
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(1), QStringLiteral("Mobile"));
    grid.grid.SetCurSel(grid.memo);
    EXPECT_EQ(grid.grid.GetCurSel(), grid.memo);
    // The description label is found by its object name, so renaming it in the grid breaks this
    // line.
    const QString description = grid.grid.findChild<QLabel*>(QStringLiteral("description"))->text();
    EXPECT_TRUE(description.contains(QStringLiteral("Memo 1")));
    EXPECT_TRUE(description.contains(QStringLiteral("will become the label")));
    grid.grid.RemoveAll();
    EXPECT_EQ(grid.grid.GetPropertyCount(), 0);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}
