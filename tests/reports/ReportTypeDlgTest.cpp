/*
 * Drives the report wizard, a sheet with a type page and one setup page, through its real widgets.
 * The fixture adds a type of its own to the standard table, whose page and record count how often
 * they are made and destroyed, so the tests can see when the sheet replaces or frees them. Some
 * tests hold the sheet themselves; the others let ChooseReportType run it and act from a whenShown
 * handler registered before the call. What was stored is then read back from the app's settings.
 */
#include "ReportsFixture.h"

#include "HospitalitySetupPage.h"
#include "ModalDialogs.h"
#include "ReportSetupPage.h"
#include "ReportTypeDlg.h"
#include "ReportTypePage.h"
#include "SelectFontDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
// pages and records hold how many objects are alive, while pagesMade and recordsMade rise with
// each construction. Together they tell a replaced object from a kept one: one alive with two made
// means that the first was destroyed.
struct WizardCounts {
    static inline int pages = 0, pagesMade = 0, records = 0, recordsMade = 0;
};

class WizardTestSetup : public CReportSetup {
public:
    WizardTestSetup() {
        ++WizardCounts::records;
        ++WizardCounts::recordsMade;
    }
    ~WizardTestSetup() override { --WizardCounts::records; }
};

// A setup page of a report type the test adds; "Away Talks" sorts before every landed type.
class WizardTestPage : public CReportSetupPage {
public:
    WizardTestPage() : CReportSetupPage(QStringLiteral("Test Setup")) {
        ++WizardCounts::pages;
        ++WizardCounts::pagesMade;
    }
    ~WizardTestPage() override { --WizardCounts::pages; }
    void CreateSetup(std::unique_ptr<CReportSetup>& out) override {
        out = std::make_unique<WizardTestSetup>();
    }
    bool OnSetActive() override {
        EnableSheetButton(1);
        return true;
    }
};
} // namespace

class ReportTypeDlgTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // The counters are static and outlive a test, whereas m_types is built anew with the
        // fixture, so they must start from zero here for the exact counts to hold.
        WizardCounts::pages = WizardCounts::pagesMade = WizardCounts::records = WizardCounts::recordsMade = 0;
        CReportTypeInfo test;
        test.type = 2;
        test.nameId = 12235; // "Away Talks"
        test.makeSetupPage = [](CLumevoApp&) { return new WizardTestPage; };
        m_types.Add(std::move(test));
    }
    template <typename Widget> static Widget* child(QWidget& parent, const char* name) {
        auto* found = parent.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString fontSetting(const char* name) {
        return app().GetStringSetting(QStringLiteral("ReportFonts"), QLatin1String(name),
                                      QStringLiteral("none"));
    }
    // The default of -5 marks a preference that was not written, since the stored values checked
    // here are 0 and 1.
    int preference(const char* name) {
        return app().GetNumberSetting(QStringLiteral("Preferences"), QLatin1String(name), -5);
    }
    // Chooses the next size in the font dialog.
    static void chooseAnotherFont(QWidget& page) {
        // The handler has to be in place before the click, as the click brings up the dialog it
        // works on. The modulo wraps the last size to the first (with 10 sizes, index 9 goes to
        // 0), so the choice changes whenever there are two or more sizes.
        whenShown<CSelectFontDlg>([](CSelectFontDlg& dialog) {
            auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("sizeList"));
            sizes->setCurrentIndex((sizes->currentIndex() + 1) % sizes->count());
            dialog.accept();
        });
        child<QPushButton>(page, "selectFont")->click();
    }
};

TEST_F(ReportTypeDlgTest, OpensOnTheFirstSortedTypeWithItsSetupPageSecond) {
    CReportTypeDlg sheet(app(), m_types);
    sheet.show();
    auto* list = child<QListWidget>(*sheet.TypePage(), "reportTypes");
    ASSERT_EQ(list->count(), int(m_types.Types().size()));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Away Talks"));
    EXPECT_EQ(list->findItems(QStringLiteral("Hospitality List"), Qt::MatchExactly).size(), 1);
    ASSERT_EQ(sheet.GetPageCount(), 2);
    EXPECT_NE(dynamic_cast<WizardTestPage*>(sheet.GetPage(1)), nullptr);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
    EXPECT_TRUE(sheet.ApplyButton()->isHidden());
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
}

TEST_F(ReportTypeDlgTest, EveryReportNameShowsWhole) {
    CReportTypeDlg sheet(app(), m_types);
    sheet.show();
    // Pending layout and resize events run first, or the viewport width compared below might not
    // be the final one.
    QApplication::processEvents();
    auto* list = child<QListWidget>(*sheet.TypePage(), "reportTypes");
    for (int row = 0; row < list->count(); ++row) {
        const QString name = list->item(row)->text();
        EXPECT_LE(list->fontMetrics().horizontalAdvance(name), list->viewport()->width()) << name.toStdString();
    }
}

TEST_F(ReportTypeDlgTest, SwitchingTypesMakesAFreshRecordAndPageAndFreesTheOld) {
    CReportTypeDlg sheet(app(), m_types);
    sheet.show();
    auto* list = child<QListWidget>(*sheet.TypePage(), "reportTypes");
    list->setCurrentItem(list->findItems(QStringLiteral("Hospitality List"), Qt::MatchExactly).value(0));
    // Opening the sheet made one page and one record for row 0; the switch must destroy both, so
    // the live counts drop to 0.
    EXPECT_EQ(WizardCounts::pages, 0);
    EXPECT_EQ(WizardCounts::records, 0);
    ASSERT_EQ(sheet.GetPageCount(), 2);
    EXPECT_NE(dynamic_cast<CHospitalitySetupPage*>(sheet.GetPage(1)), nullptr);
    EXPECT_NE(dynamic_cast<CHospitalitySetup*>(sheet.TypePage()->GetReportSetup()), nullptr);
    list->setCurrentRow(0);
    // Back on row 0 a second pair is made instead of the first being reused: two made, one alive.
    EXPECT_EQ(WizardCounts::pagesMade, 2);
    EXPECT_EQ(WizardCounts::recordsMade, 2);
    EXPECT_EQ(WizardCounts::pages, 1);
    EXPECT_EQ(WizardCounts::records, 1);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.TypePage()->GetReportType(), 2);
}

TEST_F(ReportTypeDlgTest, CancelStoresNothingAndDeletesTheRecord) {
    std::optional<CLumevoDoc::ReportChoice> choice;
    whenShown<CReportTypeDlg>([](CReportTypeDlg& sheet) {
        CReportTypePage& page = *sheet.TypePage();
        // Font, header and apply box are all changed before the sheet is rejected, so the defaults
        // read back below show that the changes were dropped.
        chooseAnotherFont(page);
        child<QCheckBox>(page, "includeHeader")->click();
        child<QCheckBox>(page, "applyToHeaderFooter")->click();
        sheet.reject();
    });
    choice = CReportTypeDlg::ChooseReportType(app(), m_types, nullptr, {});
    EXPECT_FALSE(choice.has_value());
    EXPECT_EQ(fontSetting("GeneralFontHeight"), QStringLiteral("none"));
    EXPECT_EQ(fontSetting("SlipsFontName"), QStringLiteral("none"));
    EXPECT_EQ(preference("PrintHeader"), -5);
    EXPECT_EQ(preference("PrintFooter"), -5);
    EXPECT_EQ(preference("SetPrinterFont"), -5);
    EXPECT_EQ(WizardCounts::records, 0);
}

TEST_F(ReportTypeDlgTest, OkWritesThePreferencesAndTheFontsOnlyWhenOneWasChosen) {
    int redraws = 0;
    whenShown<CReportTypeDlg>([](CReportTypeDlg& sheet) {
        // The footer box starts checked, so the click clears it: PrintFooter is stored as 0 while
        // the untouched header gives 1.
        child<QCheckBox>(*sheet.TypePage(), "includeFooter")->click();
        // OK is disabled on the type page, and a click on a disabled button does nothing, so the
        // setup page has to come first.
        sheet.SetActivePage(1);
        sheet.OkButton()->click();
    });
    std::optional<CLumevoDoc::ReportChoice> choice =
        CReportTypeDlg::ChooseReportType(app(), m_types, nullptr, [&redraws] { ++redraws; });
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->type, 2);
    EXPECT_NE(dynamic_cast<WizardTestSetup*>(choice->setup.get()), nullptr);
    EXPECT_EQ(preference("PrintHeader"), 1);
    EXPECT_EQ(preference("PrintFooter"), 0);
    EXPECT_EQ(preference("SetPrinterFont"), 1);
    EXPECT_EQ(fontSetting("GeneralFontHeight"), QStringLiteral("none"));
    EXPECT_EQ(redraws, 0);

    whenShown<CReportTypeDlg>([](CReportTypeDlg& sheet) {
        chooseAnotherFont(*sheet.TypePage());
        sheet.SetActivePage(1);
        sheet.OkButton()->click();
    });
    choice = CReportTypeDlg::ChooseReportType(app(), m_types, nullptr, [&redraws] { ++redraws; });
    ASSERT_TRUE(choice.has_value());
    // A single font choice fills both the general and the slips entries, and the callback runs
    // once; redraws was still 0 after the first run.
    EXPECT_NE(fontSetting("GeneralFontHeight"), QStringLiteral("none"));
    EXPECT_NE(fontSetting("SlipsFontHeight"), QStringLiteral("none"));
    EXPECT_EQ(redraws, 1);
}

// Slips turn the include boxes and the apply box off. For normal reports the apply box stays
// enabled while at least one include box is checked: both start checked, clearing the header
// leaves the footer, and clearing the footer too disables it, though the header box itself stays
// usable.
TEST_F(ReportTypeDlgTest, FontKindAndIncludeBoxesEnableTheBoxes) {
    CReportTypeDlg sheet(app(), m_types);
    sheet.show();
    CReportTypePage& page = *sheet.TypePage();
    child<QRadioButton>(page, "awayTalkSlips")->click();
    EXPECT_FALSE(child<QCheckBox>(page, "includeHeader")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(page, "includeFooter")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(page, "applyToHeaderFooter")->isEnabled());
    child<QRadioButton>(page, "normalReports")->click();
    EXPECT_TRUE(child<QCheckBox>(page, "applyToHeaderFooter")->isEnabled());
    child<QCheckBox>(page, "includeHeader")->click();
    EXPECT_TRUE(child<QCheckBox>(page, "applyToHeaderFooter")->isEnabled());
    child<QCheckBox>(page, "includeFooter")->click();
    EXPECT_FALSE(child<QCheckBox>(page, "applyToHeaderFooter")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(page, "includeHeader")->isEnabled());
}
