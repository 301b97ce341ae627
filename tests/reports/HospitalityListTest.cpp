/*
 * Tests the hospitality list from its stored settings through to the displayed grid. Dates put
 * into the number settings are read by the settings object and the setup page, which fills a setup
 * record the page's caller owns. The document tests skip the page: they add talks through the
 * fixture, build a document for a given period and load it with OnNewDocument. The last test hands
 * such a loaded document to a view and inspects its grid. Message boxes are answered from a queue,
 * so an answer has to be pushed before the call that asks.
 */
#include "ReportsFixture.h"

#include "GridCtrl.h"
#include "HospitalitySettings.h"
#include "HospitalitySetupPage.h"
#include "LumevoView.h"

#include <QCheckBox>
#include <QDateEdit>

namespace {
const QString HospitalitySection = QStringLiteral("HospitalitySetup");
}

class HospitalityListTest : public ReportsTest {
protected:
    // A date is kept as three separate numbers, so prefix "From" writes FromDay, FromMonth and
    // FromYear. Call this before LoadSettings or CreateSetup, which read the values.
    void storeDate(const QString& prefix, int day, int month, int year) {
        app().SetNumberSetting(HospitalitySection, prefix + QStringLiteral("Day"), day);
        app().SetNumberSetting(HospitalitySection, prefix + QStringLiteral("Month"), month);
        app().SetNumberSetting(HospitalitySection, prefix + QStringLiteral("Year"), year);
    }
    // The index must name a loaded row holding a CHospitalityRecord, because the cast result is
    // dereferenced directly. Assert the row count first.
    const CHospitalityRecord& row(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CHospitalityRecord*>(document.GetRow(i));
    }
};

TEST_F(HospitalityListTest, NothingStoredGivesTodayToTomorrow) {
    CHospitalitySettings settings(app());
    settings.LoadSettings();
    // The expected dates are fixed, so they hold only while the fixture's current day is 10 March
    // 2024.
    EXPECT_EQ(settings.StartDate, QDate(2024, 3, 10));
    EXPECT_EQ(settings.EndDate, QDate(2024, 3, 11));
    EXPECT_FALSE(settings.DisplayAll);
}

TEST_F(HospitalityListTest, StoredEndBeforeStartBecomesTheDayAfter) {
    storeDate(QStringLiteral("From"), 10, 3, 2024);
    // The end, 2 March, lies before the start, 10 March. The start is kept and the end becomes 11
    // March; the two dates are not swapped.
    storeDate(QStringLiteral("To"), 2, 3, 2024);
    CHospitalitySettings settings(app());
    settings.LoadSettings();
    EXPECT_EQ(settings.StartDate, QDate(2024, 3, 10));
    EXPECT_EQ(settings.EndDate, QDate(2024, 3, 11));
}

TEST_F(HospitalityListTest, CreateSetupFillsTheRecordAtOnce) {
    storeDate(QStringLiteral("From"), 1, 2, 2024);
    storeDate(QStringLiteral("To"), 29, 2, 2024);
    CHospitalitySetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    // The page is never activated here, so the values checked below must already be in the record
    // when CreateSetup returns.
    page.CreateSetup(record);
    const auto* setup = dynamic_cast<CHospitalitySetup*>(record.get());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(QDate(setup->FromYear, setup->FromMonth, setup->FromDay), QDate(2024, 2, 1));
    EXPECT_EQ(QDate(setup->ToYear, setup->ToMonth, setup->ToDay), QDate(2024, 2, 29));
    EXPECT_FALSE(setup->DisplayAll);
}

TEST_F(HospitalityListTest, EqualDatesAskAndNoKeepsThePage) {
    CHospitalitySetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    ASSERT_TRUE(page.OnSetActive());
    // With nothing stored the page starts at 10 to 11 March, so moving the end back one day makes
    // both dates equal and triggers the question.
    page.findChild<QDateEdit*>(QStringLiteral("endDate"))->setDate(QDate(2024, 3, 10));
    // OnKillActive asks during the call, so the answer has to be waiting beforehand.
    messages().pushAnswer(IDNO);
    EXPECT_FALSE(page.OnKillActive());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("103")});
    // The default of -1 cannot be a day, so getting it back proves that answering No stored
    // nothing.
    EXPECT_EQ(app().GetNumberSetting(HospitalitySection, QStringLiteral("ToDay"), -1), -1);

    // The dates are still equal, so leaving the page asks again. Yes accepts the one-day period
    // and writes it to both the record and the settings.
    messages().pushAnswer(IDYES);
    EXPECT_TRUE(page.OnKillActive());
    const auto* setup = dynamic_cast<CHospitalitySetup*>(record.get());
    EXPECT_EQ(setup->ToDay, 10);
    EXPECT_EQ(app().GetNumberSetting(HospitalitySection, QStringLiteral("ToDay"), -1), 10);
}

TEST_F(HospitalityListTest, DisplayAllAsksNothingAndDisablesTheDates) {
    CHospitalitySetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    // Equal dates would normally raise the question, which makes the empty request list below
    // meaningful.
    page.findChild<QDateEdit*>(QStringLiteral("endDate"))->setDate(QDate(2024, 3, 10));
    page.findChild<QCheckBox*>(QStringLiteral("displayAll"))->click();
    EXPECT_FALSE(page.findChild<QDateEdit*>(QStringLiteral("startDate"))->isEnabled());
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_TRUE(dynamic_cast<CHospitalitySetup*>(record.get())->DisplayAll);
}

TEST_F(HospitalityListTest, PickersDragEachOtherAlong) {
    CHospitalitySetupPage page(app());
    std::unique_ptr<CReportSetup> record;
    page.CreateSetup(record);
    page.OnSetActive();
    auto* start = page.findChild<QDateEdit*>(QStringLiteral("startDate"));
    auto* end = page.findChild<QDateEdit*>(QStringLiteral("endDate"));
    // The start passes the end of 11 March and pulls it to the same day, not to the day after.
    // Moving the end to 5 March then pulls the start back in the same way.
    start->setDate(QDate(2024, 3, 20));
    EXPECT_EQ(end->date(), QDate(2024, 3, 20));
    end->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(start->date(), QDate(2024, 3, 5));
}

TEST_F(HospitalityListTest, LoadsThePeriodInDateOrderWithNoneForMissingNames) {
    // The talks are added out of date order, and this speaker is a single space, which must count
    // as missing just as an empty congregation does.
    addHospitality(QDate(2024, 3, 17), QStringLiteral(" "), QStringLiteral("North"), QString());
    addHospitality(QDate(2024, 3, 3), QStringLiteral("Ann Speaker"), QString(),
                   QStringLiteral("Lunch at Smiths"));
    // One week past the end of the period, so two of the three talks remain.
    addHospitality(QDate(2024, 4, 7), QStringLiteral("Outside"), QStringLiteral("East"), QStringLiteral("x"));
    auto document = hospitalityDocument(period(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(document->GetReportName(), QStringLiteral("Hospitality List"));
    ASSERT_EQ(document->GetRowCount(), 2);
    EXPECT_EQ(document->GetLineCount(), 2);
    EXPECT_EQ(row(*document, 0).LastGiven.date(), QDate(2024, 3, 3));
    EXPECT_EQ(row(*document, 0).Congregation, QStringLiteral("None"));
    EXPECT_EQ(row(*document, 0).Hospitality, QStringLiteral("Lunch at Smiths"));
    EXPECT_EQ(row(*document, 1).Speaker, QStringLiteral("None"));
    // Empty hospitality text stays empty; the "None" substitute is for the speaker and
    // congregation.
    EXPECT_EQ(row(*document, 1).Hospitality, QString());
    EXPECT_TRUE(document->IsModified());
}

TEST_F(HospitalityListTest, DisplayAllLoadsEveryHomeTalk) {
    addHospitality(QDate(2020, 1, 5), QStringLiteral("A"), QStringLiteral("North"));
    addHospitality(QDate(2030, 1, 5), QStringLiteral("B"), QStringLiteral("North"));
    // Both talks lie years outside these two days, so they can only be loaded because the last
    // argument switches the period off.
    auto document = hospitalityDocument(period(QDate(2024, 3, 10), QDate(2024, 3, 11), true));
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(document->GetRowCount(), 2);
}

TEST_F(HospitalityListTest, APeriodWithoutHomeTalksSaysSoAndMakesNoReport) {
    addHospitality(QDate(2024, 5, 5), QStringLiteral("A"), QStringLiteral("North"));
    auto document = hospitalityDocument(period(QDate(2024, 3, 10), QDate(2024, 3, 11)));
    EXPECT_FALSE(document->OnNewDocument());
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("12299")});
}

TEST_F(HospitalityListTest, HospitalityColumnIsAtLeastTwiceTheSpeakerColumn) {
    // The long name widens the speaker column, so the width comparison below does not pass merely
    // because that column is narrow.
    addHospitality(QDate(2024, 3, 10), QStringLiteral("A rather long speaker name indeed"),
                   QStringLiteral("North"), QStringLiteral("Tea"));
    auto document = hospitalityDocument(period(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView view(*document);
    view.OnInitialUpdate();
    CGridCtrl* grid = view.Grid();
    ASSERT_NE(grid, nullptr);
    // One talk gives one row, so headings are not counted and row 0 is the talk itself.
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetColumnCount(), 4);
    EXPECT_EQ(grid->GetItemText(0, 0), app().FormatReportDate(QDate(2024, 3, 10)));
    EXPECT_EQ(grid->GetItemText(0, 3), QStringLiteral("Tea"));
    // Column 3 holds the hospitality text and column 1 the speaker.
    EXPECT_GE(grid->GetColumnWidth(3), 2 * grid->GetColumnWidth(1));
    EXPECT_EQ(grid->GetGridLines(), CGridCtrl::GVL_BOTH);
}
