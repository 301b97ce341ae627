/*
 * Gives the Congregations List tests an emptied database and short ways to fill, load and inspect
 * a report. setupOf makes the setup, load puts it into a document and reads the rows, and
 * congregation, talk and gridLines look at the result; shownPage and control serve the setup page.
 * Tests add their data before they call load, since the rows are read at that moment.
 */
#pragma once
#include "ReportsFixture.h"

#include "CongregationsSetup.h"
#include "CongsSetupPage.h"
#include "GridCtrl.h"
#include "LumevoView.h"

// The Congregations List on the default database emptied of congregations, speakers,
// talk titles and home talks, with a fixed clock on 10 March 2024.
class CongregationsListTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        for (const char* table : {"Congregations", "Congregation Speakers", "Congregation Speaker Talks",
                                  "Public Talk Titles", "Home Talks"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
    }
    // Without lastHeared a null QVariant is bound, which stores NULL: a talk with no date of
    // having been heard.
    void addTitle(int number, const QString& theme, const QVariant& lastHeared = QVariant()) {
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Last Heared]) "
                            "VALUES (?, ?, ?)"),
             {number, theme, lastHeared});
    }
    static std::unique_ptr<CCongregationsSetup> setupOf(int mode, const QStringList& selection = {}) {
        auto setup = std::make_unique<CCongregationsSetup>();
        setup->ReportMode = mode;
        setup->Selection = selection;
        setup->SortByCongregation = true;
        setup->SortAscending = true;
        setup->NumMonths = 12;
        // Labels hold their own key names, so an expected line such as LabelCong|North names the
        // label it needs.
        for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
            *setup->Labels(i) = QLatin1String(CCongregationsSetup::LabelKeys[i]);
        return setup;
    }
    // A live report of that setup, loaded from the database.
    std::unique_ptr<CLumevoDoc> load(std::unique_ptr<CCongregationsSetup> setup) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        document->SetReportType(3);
        document->SetReportSetup(std::move(setup));
        // The setup has been moved into the document and the parameter is empty by now, so it is
        // passed from there.
        document->LoadReportData(3, document->GetReportSetup(), false);
        return document;
    }
    static const CCongregationListRow& congregation(const CLumevoDoc& document, int i) {
        // Rows of modes 0 and 2 are of this type, those of mode 1 are for talk. The cast is
        // dereferenced at once, so the caller must know the mode.
        return *dynamic_cast<const CCongregationListRow*>(document.GetRow(i));
    }
    static const CTalkSpeakersRecord& talk(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CTalkSpeakersRecord*>(document.GetRow(i));
    }
    // Column texts of the grid, one string per row with cells joined by "|".
    static QStringList gridLines(const CGridCtrl& grid) {
        QStringList lines;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < grid.GetColumnCount(); ++column)
                cells << grid.GetItemText(row, column);
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
    template <typename Widget> static Widget* control(QWidget& page, const char* name) {
        auto* found = page.findChild<Widget*>(QLatin1String(name));
        // A gtest ASSERT cannot stand in a function that returns a value, so a missing control is
        // reported and null goes back to the test.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A page made as the wizard makes it and shown.
    std::unique_ptr<CCongsSetupPage> shownPage(std::unique_ptr<CReportSetup>& record) {
        auto page = std::make_unique<CCongsSetupPage>(app());
        // CreateSetup puts the new setup into record, where the test later reads what OnKillActive
        // stored.
        page->CreateSetup(record);
        page->OnSetActive();
        return page;
    }
    static const CCongregationsSetup& setupIn(const std::unique_ptr<CReportSetup>& record) {
        return *dynamic_cast<const CCongregationsSetup*>(record.get());
    }
};
