/*
 * Fills the database with a small, varied schedule, opens the maintenance sheet on its Away/Home
 * Talks page and saves two pictures of it, one at its first size and one enlarged. The label file
 * and all rows are put in place before the sheet is built, so that the first picture already has
 * them. The one check is that no message was raised on the way.
 */
#include "MaintenanceDlg.h"
#include "Screenshot.h"
#include "ScheduleFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

// Not compared with anything: a picture of the sheet on the Away/Home Talks
// page with some data, for people to look at.
using SheetScreenshotTest = ScheduleTest;

TEST_F(SheetScreenshotTest, TheAwayHomeTalksPageAsTheUserSeesIt) {
    // The label texts an installation has.
    QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI"),
                QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")));
    addCongregation(QStringLiteral("North"), true);
    addCongregation(QStringLiteral("St. John's"));
    addSpeaker(QStringLiteral("St. John's"), QStringLiteral("John Brown"));
    exec(QStringLiteral("UPDATE [Congregation Speakers] SET memo1='555-0134' WHERE Speaker='John Brown'"));
    addTitle(12, QStringLiteral("Is There Life After Death?"));
    addTitle(45, QStringLiteral("Walk in the Way That Leads to Life"));
    // The doubled quote is SQL's way of writing the apostrophe in St. John's, so this row matches
    // the congregation and speaker added above.
    exec(QStringLiteral(
             "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
             "[Chairman], [Reader], [Hospitality], [Tentative]) "
             "VALUES (?, 12, 'John Brown', 'St. John''s', 'Adam Smith', 'Carl Jones', 'Dan Lee', -1)"),
         {QDate(2024, 3, 10)});
    addHomeRow(QDate(2024, 3, 17), 1000);
    addHomeRow(QDate(2024, 3, 24), 45, QStringLiteral("Ed Grey"), QStringLiteral("North"));
    // This away talk shares 10 March with a home talk, while the one on 7 April has a day without
    // any, so both kinds of day are in the data.
    addAwayTalk(QDate(2024, 3, 10), QStringLiteral("South"), QStringLiteral("Adam Smith"), 45);
    addAwayTalk(QDate(2024, 4, 7), QStringLiteral("East"), QStringLiteral("Carl Jones"), 12);
    exec(
        QStringLiteral("INSERT INTO [Journal] ([JournalDateCalendar], [JournalCalendarFlag], [JournalEntry], "
                       "[JournalCongregation]) VALUES (?, -1, 'Ask for the hall key', '(None)')"),
        {QDateTime(QDate(2024, 3, 14), QTime(0, 0))});

    CMaintenanceDlg sheet(12005, nullptr, CMaintenanceDlg::HomeAwayPage);
    SaveScreenshot(sheet, QStringLiteral("sheet-away-home-talks.png"));
    // Adds 200 by 120 pixels to whatever size the sheet chose, to show how the page's controls
    // share extra room.
    sheet.resize(sheet.size() + QSize(200, 120));
    SaveScreenshot(sheet, QStringLiteral("sheet-away-home-talks-wide.png"));
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}
