/*
 * Checks the grid's check, list, number and colour properties, each edited through the widget that
 * EditItem returns. The helper puts one of each into a group and records the data value of every
 * property reported as changed, so a test can see which ones changed and in what order. Choices
 * from a combo box or colour menu commit at once, while a number is committed by EndEditItem.
 */
#include "MFCPropertyGridBoolProperty.h"
#include "MFCPropertyGridColorProperty.h"
#include "MFCPropertyGridCtrl.h"
#include "MFCPropertyGridListProperty.h"
#include "MFCPropertyGridSpinProperty.h"
#include "MyMFCColorButton.h"
#include "UiTestHelpers.h"

#include <QColorDialog>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// A grid holding one property of each value kind.
struct ValueGrid {
    CMFCPropertyGridCtrl grid;
    // Has to stay above the colour property, which is given its address: members are initialised
    // in the order they are declared.
    QList<QColor> palette = CMyMFCColorButton::CreateStandardPalette();
    CMFCPropertyGridProperty* group = new CMFCPropertyGridProperty(QStringLiteral("Values"));
    CMFCPropertyGridBoolProperty* check =
        new CMFCPropertyGridBoolProperty(QStringLiteral("Check"), false, QStringLiteral("A check."), 1);
    CMFCPropertyGridListProperty* list = new CMFCPropertyGridListProperty(
        QStringLiteral("Duration"), QStringLiteral("Weeks"),
        {QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months")},
        QStringLiteral("A list."), 2);
    CMFCPropertyGridSpinProperty* spin = new CMFCPropertyGridSpinProperty(QStringLiteral("Interval"), 4, 1,
                                                                          10, QStringLiteral("A number."), 3);
    CMFCPropertyGridColorProperty* colour = new CMFCPropertyGridColorProperty(
        QStringLiteral("Text"), QColor(0, 0, 0), &palette, QStringLiteral("A colour."), 4);
    QList<quintptr> changes;

    ValueGrid() {
        CMyMFCColorButton::RegisterColourNames();
        colour->EnableOtherButton(QStringLiteral("Other"));
        // The casts give the entries one common type, without which the loop could not deduce its
        // list.
        for (CMFCPropertyGridProperty* property :
             {static_cast<CMFCPropertyGridProperty*>(check), static_cast<CMFCPropertyGridProperty*>(list),
              static_cast<CMFCPropertyGridProperty*>(spin), static_cast<CMFCPropertyGridProperty*>(colour)})
            group->AddSubItem(property);
        grid.AddProperty(group);
        grid.ExpandAll();
        grid.resize(500, 300);
        grid.show();
        // The data values 1 to 4 set above identify the properties in the recorded changes.
        QObject::connect(&grid, &CMFCPropertyGridCtrl::PropertyChanged,
                         [this](CMFCPropertyGridProperty* property) { changes << property->GetData(); });
    }
    // Rows follow the order in which the properties were added: 0 check, 1 list, 2 number, 3
    // colour.
    QString shown(int row) const { return grid.Tree()->topLevelItem(0)->child(row)->text(1); }
};
} // namespace

TEST(PropertyGridValuesTest, ChoicesCommitAtOnceAndShowAsChosen) {
    ValueGrid grid;
    EXPECT_EQ(grid.shown(0), QStringLiteral("No"));
    EXPECT_EQ(grid.shown(1), QStringLiteral("Weeks"));
    EXPECT_EQ(grid.shown(2), QStringLiteral("4"));

    auto* yesNo = qobject_cast<QComboBox*>(grid.grid.EditItem(grid.check));
    ASSERT_NE(yesNo, nullptr);
    yesNo->setCurrentIndex(yesNo->findText(QStringLiteral("Yes")));
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the test sends it.
    Q_EMIT yesNo->activated(yesNo->currentIndex());
    EXPECT_TRUE(grid.check->IsChecked());
    EXPECT_EQ(grid.shown(0), QStringLiteral("Yes"));

    auto* list = qobject_cast<QComboBox*>(grid.grid.EditItem(grid.list));
    ASSERT_NE(list, nullptr);
    // The user can only choose one of the options, not type another.
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->count(), 3);
    list->setCurrentIndex(2);
    Q_EMIT list->activated(2);
    EXPECT_EQ(grid.list->GetValue().toString(), QStringLiteral("Months"));
    // Options are found whatever their case, and an unknown one gives -1.
    EXPECT_EQ(grid.list->OptionIndex(QStringLiteral("dAYS")), 0);
    EXPECT_EQ(grid.list->OptionIndex(QStringLiteral("Years")), -1);
    // Both changes are here although EndEditItem was never called.
    EXPECT_EQ(grid.changes, (QList<quintptr>{1, 2}));
}

TEST(PropertyGridValuesTest, TheSpinRangeIsTheOwnersToChange) {
    ValueGrid grid;
    // The property was made with a range of 1 to 10, and the editor opened afterwards must show
    // the new one.
    grid.spin->SetRange(1, 20);
    auto* spin = qobject_cast<QSpinBox*>(grid.grid.EditItem(grid.spin));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 20);
    // The spin box cuts 25 down to its maximum of 20, and that is the value committed.
    spin->setValue(25);
    grid.grid.EndEditItem();
    EXPECT_EQ(grid.spin->GetValue().toInt(), 20);
    EXPECT_EQ(grid.changes, (QList<quintptr>{3}));
}

TEST(PropertyGridValuesTest, ColoursComeFromThePaletteOrThroughOther) {
    ValueGrid grid;
    auto* button = qobject_cast<QPushButton*>(grid.grid.EditItem(grid.colour));
    ASSERT_NE(button, nullptr);
    QList<QAction*> actions;
    // Separators are actions too and would shift the indexes used below.
    for (QAction* action : button->menu()->actions())
        if (!action->isSeparator()) actions << action;
    ASSERT_EQ(actions.size(), 18);
    EXPECT_EQ(actions.last()->text(), QStringLiteral("Other"));
    actions[13]->trigger(); // blue
    EXPECT_EQ(grid.colour->GetColor(), QColor(0, 0, 255));
    // The row shows the colour's registered name, not its numbers.
    EXPECT_EQ(grid.shown(3), CMyMFCColorButton::ColourName(QColor(0, 0, 255)));

    // The editor is asked for again after the first choice instead of using the old button.
    button = qobject_cast<QPushButton*>(grid.grid.EditItem(grid.colour));
    ASSERT_NE(button, nullptr);
    QAction* other = button->menu()->actions().last();
    const QColor chosen(10, 20, 30);
    // Has to be started before the trigger, which does not return until the colour dialog is
    // closed. The timer then fires inside the dialog's own event loop.
    QTimer::singleShot(50, [chosen] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(chosen);
            dialog->accept();
        }
    });
    other->trigger();
    EXPECT_EQ(grid.colour->GetColor(), chosen);
    // The palette choice and the one made through Other are each reported once.
    EXPECT_EQ(grid.changes, (QList<quintptr>{4, 4}));
}
