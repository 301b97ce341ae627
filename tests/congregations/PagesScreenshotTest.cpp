/*
 * Fills a database with a few congregations, speakers, talks and duties, then saves pictures of
 * the maintenance pages and of the entry dialogs. The first test hosts five pages in one sheet and
 * activates them in turn; the second builds the dialogs one by one without a sheet. Rows go in
 * before the history is loaded or a window is made, so that the windows have something to show.
 * The pictures are not checked, but both tests end by requiring that no message box came up on the
 * way.
 */
#include "BrothersMaintPage.h"
#include "Screenshot.h"
#include "CatMaintPage.h"
#include "CongregationDataFixture.h"
#include "CongsMaintPage.h"
#include "JournalEntryDlg.h"
#include "JournalMaintPage.h"
#include "MFCPropertySheet.h"
#include "NewCongregationDlg.h"
#include "NewPublicTalkDlg.h"
#include "NewSpeakerEntryDlg.h"
#include "SpeakerAvailabilityDlg.h"
#include "TalkHistoryData.h"
#include "TalksMaintPage.h"

#include <QApplication>
#include <QDir>
#include <QImage>

// Not compared with anything: pictures of the maintenance pages with some data,
// for people to look at.
using MaintenancePagesScreenshotTest = CongregationDataTest;

TEST_F(MaintenancePagesScreenshotTest, EveryPageAsTheUserSeesIt) {
    addCongregation(QStringLiteral("North"), true, QDate(2024, 1, 14));
    addCongregation(QStringLiteral("St. John's"), false, QDate(2023, 11, 5));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Adam Smith"));
    addSpeaker(QStringLiteral("St. John's"), QStringLiteral("John Brown"));
    // Talk 12 is stored with -1 and the other two with 0, so the list has both kinds of row. Talks
    // 12 and 45 also get a home talk below, while 3 has none.
    for (int talk : {3, 12, 45})
        addSpeakerTalk(QStringLiteral("St. John's"), QStringLiteral("John Brown"), talk, talk == 12 ? -1 : 0);
    addHomeTalk(QDate(2024, 2, 4), QStringLiteral("St. John's"), QStringLiteral("John Brown"), 12);
    addHomeTalk(QDate(2024, 4, 7), QStringLiteral("St. John's"), QStringLiteral("John Brown"), 45);
    exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherChairman], [BrotherReader]) "
                        "VALUES ('Adam Smith', -1, -1)"));
    exec(QStringLiteral(
        "INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES ('FH', 'Family')"));
    // The apostrophe is doubled because this name stands inside the SQL text; names passed as
    // bound values need no such care.
    exec(QStringLiteral(
             "INSERT INTO [Journal] ([JournalDateCreate], [JournalDateEdit], [JournalCongregation], "
             "[JournalEntry]) VALUES (?, ?, 'St. John''s', 'Asked for a speaker in May')"),
         {QDateTime(today(), QTime(9, 30)), QDateTime(today(), QTime(9, 30))});

    // Declared before the sheet and therefore destroyed after it, since two of the pages hold a
    // pointer to it. It is loaded after the inserts so that it includes them.
    CTalkHistoryData history;
    history.Load();
    CMFCPropertySheet sheet(QStringLiteral("Maintain Databases"));
    auto* talks = new CTalksMaintPage;
    talks->SetTalkHistoryData(&history);
    auto* congregations = new CCongsMaintPage;
    congregations->SetTalkHistoryData(&history);
    sheet.AddPage(new CBrothersMaintPage);
    sheet.AddPage(new CCatMaintPage);
    sheet.AddPage(talks);
    sheet.AddPage(congregations);
    sheet.AddPage(new CJournalMaintPage);
    sheet.resize(900, 640);
    sheet.show();

    // One name for each AddPage call above, in the same order: the loop uses the page index to
    // pick the name, so a new page needs its name at the same place here.
    const char* names[] = {"page-brothers.png", "page-categories.png", "page-talks.png",
                           "page-congregations.png", "page-journal.png"};
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        ASSERT_TRUE(sheet.SetActivePage(page));
        SaveScreenshot(sheet, QString::fromLatin1(names[page]));
    }
    // Leaving the congregations page needs a local congregation, which there is.
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}

TEST_F(MaintenancePagesScreenshotTest, TheEntryDialogsAsTheUserSeesThem) {
    addCongregation(QStringLiteral("North"), true);
    // The returned id is what the availability dialog further down needs to find this speaker.
    const int speaker = addSpeaker(QStringLiteral("North"), QStringLiteral("Adam Smith"));
    for (int talk : {1, 3, 12})
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) "
                            "VALUES (?, ?, 'NS')"),
             {talk, QStringLiteral("Theme of talk %1").arg(talk)});

    // Hides each dialog once its picture is saved, so it does not stay on screen while the next is
    // taken; the dialogs themselves live until the test ends.
    const auto save = [](QWidget& dialog, const char* name) {
        SaveScreenshot(dialog, QString::fromLatin1(name));
        dialog.hide();
    };
    CNewCongregationDlg congregation;
    save(congregation, "dialog-new-congregation.png");
    CNewSpeakerEntryDlg speakerEntry;
    speakerEntry.SetAwaySpeakerEnabled(true);
    // Both talk numbers are among the titles inserted above (1, 3 and 12).
    speakerEntry.SetTalks({QStringLiteral("3"), QStringLiteral("12")},
                          {QStringLiteral("0"), QStringLiteral("1")});
    save(speakerEntry, "dialog-speaker.png");
    CSpeakerAvailabilityDlg availability;
    availability.SetSpeakerId(speaker);
    save(availability, "dialog-availability.png");
    CNewPublicTalkDlg talk;
    save(talk, "dialog-talk-title.png");
    CJournalEntryDlg journal;
    save(journal, "dialog-journal-entry.png");
    EXPECT_EQ(MessageTexts(messages()), QStringList());
}
