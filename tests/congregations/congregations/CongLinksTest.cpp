/*
 * Covers a link from the dialog that edits it to the place it is stored and opened. The hyperlink
 * control is given a record id, a pointer to the caller's string and a flag that tells a speaker
 * from a congregation. A change goes to that string and straight to the database, independently of
 * other edits waiting on the page. Answers to questions and file dialogs are queued before the
 * call that asks for them.
 */
#include "CongHyperlink.h"
#include "CongLinkDlg.h"
#include "CongregationDataFixture.h"
#include "CongsMaintPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

class CongLinksTest : public CongregationDataTest {};

// Disabled entries are left out, so the result is what the user could actually choose at that
// moment.
QStringList enabledEntries(CCongHyperlink& link) {
    QMenu menu;
    link.BuildContextMenu(menu);
    QStringList texts;
    for (QAction* action : menu.actions())
        if (action->isEnabled()) texts << action->text();
    return texts;
}

TEST_F(CongLinksTest, TheMenuOffersAddWithoutALinkAndEditOrRemoveWithOne) {
    CCongHyperlink link;
    EXPECT_EQ(enabledEntries(link), QStringList{"Add Hyperlink"});
    // The control gets the address of this string, so it must stay alive for as long as the link
    // uses it.
    QString stored = QStringLiteral("https://x.org");
    link.SetLinkTarget(1, &stored, false);
    EXPECT_EQ(enabledEntries(link), (QStringList{"Edit Hyperlink", "Remove Hyperlink"}));
}

TEST_F(CongLinksTest, SetLinkChoosesTheTypeTheLinkNames) {
    // The expected type is decided by the prefix. A text with no known prefix falls back to type
    // 0, the same as a file link, and in every case GetLink() returns the text unchanged.
    const struct {
        const char* link;
        int type;
    } cases[] = {{"mailto:a@b.org", 3},
                 {"https://x.org", 2},
                 {"http://x.org", 1},
                 {"file://C:\\map.jpg", 0},
                 {"plain", 0}};
    for (const auto& c : cases) {
        CCongLinkDlg dialog;
        dialog.SetLink(QString::fromLatin1(c.link));
        EXPECT_EQ(dialog.GetLinkType(), c.type) << c.link;
        EXPECT_EQ(dialog.GetLink(), QLatin1String(c.link));
    }
}

TEST_F(CongLinksTest, ChangingTheTypeSwapsThePrefix) {
    CCongLinkDlg dialog;
    dialog.show();
    auto* type = dialog.findChild<QComboBox*>(QStringLiteral("linkType"));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("link"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
    EXPECT_FALSE(ok->isEnabled());
    // Choosing a type puts its prefix into the empty field, and that alone is enough to enable OK.
    type->setCurrentIndex(1);
    EXPECT_EQ(field->text(), QStringLiteral("http://"));
    EXPECT_TRUE(ok->isEnabled());
    field->setText(QStringLiteral("http://x.org/a"));
    type->setCurrentIndex(2);
    // Only the prefix is exchanged; "x.org/a" after it is kept.
    EXPECT_EQ(field->text(), QStringLiteral("https://x.org/a"));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("browse"))->isEnabled());
}

TEST_F(CongLinksTest, BrowsingGivesAFileLink) {
    fileDialogs().pushAnswer(QStringLiteral("/maps/north.png"));
    CCongLinkDlg dialog;
    dialog.show();
    dialog.OnBrowse();
    EXPECT_EQ(dialog.GetLink(), QStringLiteral("file:///maps/north.png"));
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(fileDialogs().requests().first().filter, QStringLiteral("*.*"));
}

TEST_F(CongLinksTest, ALinkIsStoredTrimmedWithItsQuote) {
    const int id = addCongregation(QStringLiteral("North"));
    const int speaker = addSpeaker(QStringLiteral("North"), QStringLiteral("Adam"));
    QString congregationLink;
    QString speakerLink;
    CCongHyperlink congregation;
    congregation.SetLinkTarget(id, &congregationLink, false);
    // The spaces are trimmed for the database only: the column holds "it's", while the caller's
    // string keeps " it's ". The quote would end an SQL text literal early if it reached the
    // statement unescaped.
    congregation.ChangeLink(QStringLiteral(" it's "));
    CCongHyperlink person;
    person.SetLinkTarget(speaker, &speakerLink, true);
    person.ChangeLink(QStringLiteral("mailto:a@b.org"));
    EXPECT_EQ(rows("SELECT [Congregation Link] FROM [Congregations]"), QStringList{"it's"});
    EXPECT_EQ(rows("SELECT [Speaker Link] FROM [Congregation Speakers]"), QStringList{"mailto:a@b.org"});
    EXPECT_EQ(congregationLink, QStringLiteral(" it's "));

    // Removing asks for confirmation first. Afterwards the column reads as an empty text, and the
    // menu offers to add a link again.
    messages().pushAnswer(IDYES);
    person.OnRemoveHyperlink();
    EXPECT_EQ(rows("SELECT [Speaker Link] FROM [Congregation Speakers]"), QStringList{""});
    EXPECT_EQ(enabledEntries(person), QStringList{"Add Hyperlink"});
}

TEST_F(CongLinksTest, AFileLinkOpensThePathAfterThePrefix) {
    // Makes FollowLink public, so that the test can call it directly without a click.
    struct OpenLink : CCongHyperlink {
        using CCongHyperlink::FollowLink;
    } link;
    QString stored = QStringLiteral("file:///tmp/map.png");
    link.SetLinkTarget(1, &stored, false);
    messages().pushAnswer(IDYES); // not a file of the program's own: the user is asked
    link.FollowLink();
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_EQ(launcher().launches().first().target,
              QUrl::fromLocalFile(QStringLiteral("/tmp/map.png")).toString());
}

TEST_F(CongLinksTest, ALinkChangedWithPageEditsPendingStaysStored) {
    addCongregation(QStringLiteral("North"), true);
    CCongsMaintPage page;
    page.OnSetActive();
    // Leaves an edit pending, so that the page is modified when the link changes.
    page.findChild<QLineEdit*>(QStringLiteral("coordinator"))->setText(QStringLiteral("Edited"));
    ASSERT_TRUE(page.IsPageModified());
    auto* link = page.findChild<CCongHyperlink*>(QStringLiteral("congregationLink"));
    link->ChangeLink(QStringLiteral("https://north.example"));
    // The page's own record takes the new link at once. The apply below saves that record, and
    // with the old link still in it the new one would be overwritten.
    EXPECT_EQ(page.RecordAt(0)->Link, QStringLiteral("https://north.example"));

    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(rows("SELECT [Congregation Link], [Coordinator] FROM [Congregations]"),
              QStringList{"https://north.example|Edited"});

    page.findChild<QLineEdit*>(QStringLiteral("coordinator"))->setText(QStringLiteral("Dropped"));
    link->ChangeLink(QStringLiteral("https://north.example/2"));
    // The answer No drops the edited coordinator, and the page may still be left. The link had
    // been stored when it was changed, so the row ends with the new link and the old "Edited".
    messages().pushAnswer(IDNO);
    EXPECT_TRUE(page.QuerySaveChanges(true));
    EXPECT_EQ(rows("SELECT [Congregation Link], [Coordinator] FROM [Congregations]"),
              QStringList{"https://north.example/2|Edited"});
}

} // namespace
