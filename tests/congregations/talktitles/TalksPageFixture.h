/*
 * Gives tests of the talk titles page a seeded database, direct row inserts and the page itself in
 * a shown property sheet. Rows go in through the add helpers first, because open() loads the talk
 * history and shows the page. The lookups for the tree, the buttons, the talks and the selection
 * then go through m_page, which is null until open() has run.
 */
#pragma once
#include "CongregationsFixture.h"
#include "MFCPropertySheet.h"
#include "ModalDialogs.h"
#include "TalkHistoryData.h"
#include "TalkTreeItem.h"
#include "TalksMaintPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <sqlite3.h>

// A database with the category "BI" and no talk titles, and the talk titles page
// hosted in a property sheet with the sheet's talk history. Now is 15 June 2024, noon.
class TalksPageTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        // The base comes first because the clock and the statements below work on what it sets up.
        // Deleting the titles leaves a test with just the talks it adds, and the category row is
        // the one addTalk() files them under by default.
        DefaultDatabaseTest::SetUp();
        clock().set(QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        exec(QStringLiteral(
            "INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES ('BI', 'Bible')"));
    }
    void TearDown() override {
        // Without this the sheet would live until the fixture's destructor, after the base has
        // torn down what the page works with.
        m_sheet.reset();
        DefaultDatabaseTest::TearDown();
    }

    void addTalk(int number, const QString& theme, const QVariant& lastHeard = {},
                 const QVariant& outline = {}, const QString& category = QStringLiteral("BI"),
                 const QString& notes = QString()) {
        exec(QStringLiteral(
                 "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category], [Times Heared], "
                 "[Last Heared], [Outline Date], [Notes]) VALUES (?, ?, ?, 0, ?, ?, ?)"),
             {number, theme, category, lastHeard, outline, notes});
    }
    void addHomeTalk(int number, const QDate& date, const QString& speaker, const QString& congregation) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Talk Number], [Last Given], [Speaker], [Congregation]) "
                 "VALUES (?, ?, ?, ?)"),
             {number, date, speaker, congregation});
    }
    void addSpeaker(const QString& congregation, const QString& speaker, bool notAvailable = false,
                    bool ministerialServant = false) {
        exec(QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker], [notavail], "
                            "[MinisterialServant]) VALUES (?, ?, ?, ?)"),
             {congregation, speaker, notAvailable, ministerialServant});
    }
    void addOffer(const QString& congregation, const QString& speaker, int talk, bool favourite = false) {
        exec(QStringLiteral("INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno], "
                            "[Favourite]) VALUES (?, ?, ?, ?)"),
             {congregation, speaker, talk, favourite});
    }
    // A statement on the table that fails, as a broken connection or a full disk would.
    void failOn(const char* event, const char* table) {
        // The name is made of event and table, so DELETE on Home Talks gives [refuse DELETE Home
        // Talks]. Different pairs can stand side by side, while the same pair twice fails as a
        // duplicate name. The trigger fires per row, so a statement that touches no row still
        // succeeds.
        const QByteArray sql = QByteArray("CREATE TRIGGER [refuse ") + event + ' ' + table + "] BEFORE " +
                               event + " ON [" + table + "] BEGIN SELECT RAISE(ABORT, 'refused'); END";
        // A failed assertion here leaves just this helper; the calling test runs on.
        ASSERT_EQ(sqlite3_exec(db().GetHandle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db().GetHandle());
    }

    // Loads the talk history and shows the page, which fills itself.
    CTalksMaintPage& open() {
        m_history.Load();
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_page = new CTalksMaintPage;
        // The page needs the history before it is shown, as showing is what fills it.
        m_page->SetTalkHistoryData(&m_history);
        m_sheet->AddPage(m_page);
        m_sheet->show();
        QApplication::setActiveWindow(m_sheet.get());
        return *m_page;
    }
    CTalksMaintPage& page() { return *m_page; }
    QTreeWidget* tree() { return m_page->findChild<QTreeWidget*>(QStringLiteral("talkTree")); }
    QLineEdit* numberBox() { return m_page->findChild<QLineEdit*>(QStringLiteral("talkNumberBox")); }
    QPushButton* button(const char* name) {
        return m_page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QTreeWidgetItem* root() { return tree()->topLevelItem(0); }
    // Gives the first item with the number, or null when the page lists no such talk.
    CTalkTreeItem* talk(int number) {
        for (CTalkTreeItem* item : m_page->TalkItems())
            if (item->Record().TalkNumber == number) return item;
        return nullptr;
    }
    QList<int> talkNumbers() {
        QList<int> numbers;
        for (CTalkTreeItem* item : m_page->TalkItems())
            numbers << item->Record().TalkNumber;
        return numbers;
    }
    // Reads direct children only; a null item gives an empty list through the loop condition.
    static QStringList childTexts(const QTreeWidgetItem* item) {
        QStringList texts;
        for (int i = 0; item && i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    // The record is null when the current item does not lead to a talk.
    CTalkTitleRecord* selectedRecord() {
        CTalkTreeItem* item = nullptr;
        CTalkTitleRecord* record = nullptr;
        return m_page->GetTalkOfItem(tree()->currentItem(), item, record) ? record : nullptr;
    }
    QStringList shownTexts() { return MessageTexts(messages()); }

    // Declared before the sheet, so it is destroyed after it: the page holds a pointer to this
    // object.
    CTalkHistoryData m_history;
    std::unique_ptr<CMFCPropertySheet> m_sheet;
    CTalksMaintPage* m_page = nullptr;
};
