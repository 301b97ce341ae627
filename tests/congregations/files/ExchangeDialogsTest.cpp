/*
 * Drives two selection dialogs through their widgets: one picks speakers from a list, the other
 * decides whether an imported congregation is added as new or updates an existing one. Both
 * receive their entries from a QListWidget that the fixture fills, and this must happen before
 * show(). The tests then look up child widgets by object name, change them and read the outcome
 * from the dialog's getters.
 */
#include "ImportCongSelectDlg.h"
#include "SelectSpeakersDlg.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Uses EXPECT because ASSERT macros need a function returning void. A missing widget is therefore
// reported by name, but the caller still gets null.
template <typename T> T* Child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QPushButton* OkButton(QWidget* dialog) {
    return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

class SelectSpeakersDlgTest : public TessaryTest {
protected:
    void SetUp() override {
        TessaryTest::SetUp();
        m_page.addItems({QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")});
        m_dialog.SetSpeakerList(&m_page);
        m_dialog.show();
        m_list = Child<QListWidget>(&m_dialog, "speakers");
    }
    // Passed to the dialog by pointer, so it is declared first and thereby destroyed after the
    // dialog.
    QListWidget m_page;
    CSelectSpeakersDlg m_dialog;
    QListWidget* m_list = nullptr;
};

TEST_F(SelectSpeakersDlgTest, EverySpeakerIsPreselected) {
    ASSERT_EQ(m_list->count(), 3);
    EXPECT_EQ(m_list->selectedItems().size(), 3);
    m_dialog.accept();
    EXPECT_EQ(m_dialog.result(), IDOK);
    QList<int> selection;
    m_dialog.GetSelection(selection);
    EXPECT_EQ(selection, (QList<int>{0, 1, 2}));
}

// An accept() with nothing selected is ignored. The result follows list order, not the order of
// selecting: rows 2 and 0 give 0, 2.
TEST_F(SelectSpeakersDlgTest, NoSelectionKeepsTheDialogOpen) {
    m_list->clearSelection();
    m_dialog.accept();
    EXPECT_TRUE(m_dialog.isVisible());
    m_list->item(2)->setSelected(true);
    m_list->item(0)->setSelected(true);
    m_dialog.accept();
    EXPECT_FALSE(m_dialog.isVisible());
    QList<int> selection;
    m_dialog.GetSelection(selection);
    EXPECT_EQ(selection, (QList<int>{0, 2}));
}

class ImportCongSelectDlgTest : public TessaryTest {
protected:
    void open(const QString& name) {
        m_page.addItems({QStringLiteral("South"), QStringLiteral("North"), QStringLiteral("East")});
        m_dialog.SetCongregationName(name);
        m_dialog.SetCongregationList(&m_page);
        m_dialog.show();
        m_update = Child<QCheckBox>(&m_dialog, "updateExisting");
        m_combo = Child<QComboBox>(&m_dialog, "congregations");
    }
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the signal is sent by hand.
    void choose(int index) {
        m_combo->setCurrentIndex(index);
        Q_EMIT m_combo->activated(index);
    }
    QListWidget m_page;
    CImportCongSelectDlg m_dialog;
    QCheckBox* m_update = nullptr;
    QComboBox* m_combo = nullptr;
};

// "north" finds North regardless of letter case, but GetSelectedCongregation() returns the
// spelling that was passed in.
TEST_F(ImportCongSelectDlgTest, AnExistingNameIsPreselectedForUpdate) {
    open(QStringLiteral("north"));
    EXPECT_EQ(Child<QLineEdit>(&m_dialog, "name")->text(), QStringLiteral("north"));
    EXPECT_TRUE(m_update->isChecked());
    EXPECT_TRUE(m_combo->isEnabled());
    EXPECT_EQ(m_combo->currentText(), QStringLiteral("North"));
    EXPECT_EQ(m_combo->itemText(0), QStringLiteral("East"));
    EXPECT_TRUE(OkButton(&m_dialog)->isEnabled());
    EXPECT_TRUE(m_dialog.IsUpdateExisting());
    EXPECT_EQ(m_dialog.GetSelectedCongregation(), QStringLiteral("north"));

    m_update->click();
    EXPECT_FALSE(m_dialog.IsUpdateExisting());
    EXPECT_FALSE(m_combo->isEnabled());
    // Without updating, the name would have to be new, and it is taken.
    EXPECT_FALSE(OkButton(&m_dialog)->isEnabled());
}

TEST_F(ImportCongSelectDlgTest, ANewNameImportsAsNewOrUpdatesTheChosenOne) {
    open(QStringLiteral("West"));
    EXPECT_FALSE(m_update->isChecked());
    EXPECT_FALSE(m_combo->isEnabled());
    EXPECT_TRUE(OkButton(&m_dialog)->isEnabled());

    m_update->click();
    EXPECT_FALSE(OkButton(&m_dialog)->isEnabled());
    // The combo box is sorted East, North, South, so index 2 is South although the page lists it
    // first.
    choose(2);
    EXPECT_TRUE(OkButton(&m_dialog)->isEnabled());
    EXPECT_EQ(m_dialog.GetSelectedCongregation(), QStringLiteral("South"));
    OkButton(&m_dialog)->click();
    EXPECT_EQ(m_dialog.result(), IDOK);
    EXPECT_TRUE(m_dialog.IsUpdateExisting());
}

} // namespace
