/*
 * Puts the Away/Home Talks page into a property sheet with an empty second page and offers helpers
 * to work it as a user would. A test calls open() first; the other helpers use the page pointer it
 * sets, which is valid until TearDown destroys the sheet.
 */
#pragma once
#include "ModalDialogs.h"
#include "HomeAwayMaintPage.h"
#include "MFCPropertySheet.h"
#include "MyMonthCalCtrl.h"
#include "ScheduleFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <memory>

// The Away/Home Talks page in a sheet beside a second page, so that it can be left and entered again.
class HomeAwayPageTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        // The find position is shared state that outlives a test, so it is set back here.
        CScheduleFind::FindPosition() = -1;
    }
    void TearDown() override {
        m_sheet.reset();
        ScheduleTest::TearDown();
    }
    CHomeAwayMaintPage& open() {
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Database Maintenance"));
        m_page = new CHomeAwayMaintPage;
        m_sheet->AddPage(m_page);
        m_sheet->AddPage(new CMFCPropertyPage(QStringLiteral("Other")));
        m_sheet->resize(900, 600);
        m_sheet->show();
        return *m_page;
    }
    void leaveAndReturn() {
        ASSERT_TRUE(m_sheet->SetActivePage(1));
        ASSERT_TRUE(m_sheet->SetActivePage(0));
    }
    CHomeAwayMaintPage& page() { return *m_page; }
    CMyMonthCalCtrl& calendar() {
        return *m_page->findChild<CMyMonthCalCtrl*>(QStringLiteral("monthCalendar"));
    }
    template <typename T = QPushButton> T* child(const char* name) {
        T* widget = m_page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Selects the day as a click on the calendar does.
    void selectDay(const QDate& date) {
        // The selection is set before the handler runs, so that the page finds the new day in the
        // calendar.
        calendar().SetCurSel(date);
        page().OnCalendarSelChange(date);
    }
    QStringList shown() {
        const QStringList texts = MessageTexts(messages());
        messages().clear();
        return texts;
    }

    std::unique_ptr<CMFCPropertySheet> m_sheet;
    CHomeAwayMaintPage* m_page = nullptr;
};
