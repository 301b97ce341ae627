/*
 * Checks that the dialog copies the names of a list widget into its own sorted list, preselects an
 * entry from a given name, and returns the entry that is current when it is accepted. The tests
 * set the list, then the selection, and only then show the dialog.
 */
#include "ChooseCongDlg.h"
#include "TestEnvironment.h"

#include <QListWidget>

namespace {

class ChooseCongDlgTest : public TessaryTest {
protected:
    QStringList listed(CChooseCongDlg& dialog) {
        QStringList names;
        const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("congregations"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
};

TEST_F(ChooseCongDlgTest, ListsTheNamesInOrderAndPreselectsTheFirstBeginningWithTheCurrentOne) {
    QListWidget page; // in last-invited order
    page.addItems({QStringLiteral("North"), QStringLiteral("east side"), QStringLiteral("Northgate"),
                   QStringLiteral("Central")});
    CChooseCongDlg dialog;
    dialog.SetCongregationList(&page);
    // Both North and Northgate begin with this text when case is ignored, and the first of them
    // wins.
    dialog.SetSelection(QStringLiteral("NORTH"));
    dialog.show();
    EXPECT_EQ(listed(dialog), (QStringList{"Central", "east side", "North", "Northgate"}));
    // Accepted without touching the list, so the result comes from the preselection, in the list's
    // own spelling.
    dialog.accept();
    EXPECT_EQ(dialog.GetSelection(), QStringLiteral("North"));
}

TEST_F(ChooseCongDlgTest, TheSelectionFollowsTheList) {
    QListWidget page;
    page.addItems({QStringLiteral("North"), QStringLiteral("South")});
    CChooseCongDlg dialog;
    dialog.SetCongregationList(&page);
    dialog.SetSelection(QStringLiteral("West"));
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("congregations"));
    // No name begins with "West", so nothing is preselected and row 0 is not taken instead.
    EXPECT_EQ(list->currentRow(), -1);
    list->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.GetSelection(), QStringLiteral("South"));
}

} // namespace
