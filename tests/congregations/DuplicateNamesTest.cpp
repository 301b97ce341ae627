/*
 * Checks that the maintenance pages refuse a name that differs from an existing one only by case
 * or a trailing blank. Each case is a function that opens a page, enters such a name through the
 * real controls or dialogs and triggers the command. One parameterized test runs every case on
 * freshly filled tables, then checks that the refusal was the only message and that the existing
 * name still has exactly one row.
 */
#include "BrothersMaintPage.h"
#include "CatMaintPage.h"
#include "CongsMaintPage.h"
#include "MaintPageFixture.h"
#include "ModalDialogs.h"
#include "NewCongregationDlg.h"
#include "NewSpeakerEntryDlg.h"
#include "TalkHistoryData.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QString kExists = QStringLiteral("This entry already exists in the database.");
// Categories have a message of their own because it is the description that clashes, not the code.
const QString kDescriptionExists =
    QStringLiteral("This category description already exists in the database.");

// Congregations North and South, North's speakers Adam and John Smith, the
// brothers Adam and John Smith and the category "Prayer".
class DuplicateNameTest : public MaintPageTest {
protected:
    void SetUp() override {
        MaintPageTest::SetUp();
        for (const char* name : {"North", "South"})
            exec(QStringLiteral(
                     "INSERT INTO [Congregations] ([Congregations], [Coordinator]) VALUES (?, 'Ann')"),
                 {QString::fromLatin1(name)});
        // John Smith is the name the cases collide with, and Adam is the entry that gets renamed
        // to it. Both exist as speakers and as brothers, so the same names serve both pages.
        for (const char* name : {"Adam", "John Smith"}) {
            exec(QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) VALUES "
                                "('North', ?)"),
                 {QString::fromLatin1(name)});
            exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName]) VALUES (?)"),
                 {QString::fromLatin1(name)});
        }
        exec(QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES "
                            "('PR', 'Prayer')"));
    }

    CCongsMaintPage* openCongregations() {
        auto* page = new CCongsMaintPage;
        page->SetTalkHistoryData(&m_history);
        host(page);
        // The speaker cases work on the selected congregation, and North is the one that has
        // speakers.
        page->SelectCongregationByName(QStringLiteral("North"));
        // Messages from opening the page are dropped, since the test expects exactly one
        // afterwards.
        messages().clear();
        return page;
    }
    void openBrothers() {
        host(new CBrothersMaintPage);
        messages().clear();
    }
    void openCategories() {
        host(new CCatMaintPage);
        messages().clear();
    }
    // Call this before the command that opens the dialog: it only registers what to do once the
    // dialog is shown. The name is captured by value because it is used after this function has
    // returned.
    static void enterSpeaker(const QString& name) {
        whenShown<CNewSpeakerEntryDlg>([name](CNewSpeakerEntryDlg& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("speaker"))->setText(name);
            dialog.accept();
        });
    }
    void selectBrother(const char* name) {
        auto* list = child<QListWidget>("brothers");
        // value(0) gives null instead of failing when no entry has the name.
        list->setCurrentItem(list->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0));
    }

    CTalkHistoryData m_history;

public:
    // The steps of the cases.
    static void renameCongregation(DuplicateNameTest& test) {
        CCongsMaintPage* page = test.openCongregations();
        // South is renamed, so the clash is with another congregation and not with the entry's own
        // old name.
        page->SelectCongregationByName(QStringLiteral("South"));
        test.answerEditDialog(QStringLiteral("North "));
        page->OnModifyCongregation();
    }
    static void newCongregation(DuplicateNameTest& test) {
        CCongsMaintPage* page = test.openCongregations();
        whenShown<CNewCongregationDlg>([](CNewCongregationDlg& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("congregation"))->setText(QStringLiteral("north "));
            // The coordinator is filled in so that the name is the only thing to object to.
            dialog.findChild<QLineEdit*>(QStringLiteral("coordinator"))->setText(QStringLiteral("Ann"));
            dialog.accept();
        });
        page->OnNewCongregation();
    }
    static void newSpeaker(DuplicateNameTest& test) {
        CCongsMaintPage* page = test.openCongregations();
        enterSpeaker(QStringLiteral("john smith "));
        page->OnNewSpeaker();
    }
    static void modifySpeaker(DuplicateNameTest& test) {
        CCongsMaintPage* page = test.openCongregations();
        // Adam has to be selected first, as the modify command works on the selected speaker.
        page->SelectSpeakerByName(QStringLiteral("Adam"));
        enterSpeaker(QStringLiteral("John Smith "));
        page->OnModifySpeaker();
    }
    static void newBrother(DuplicateNameTest& test) {
        test.openBrothers();
        test.answerEditDialog(QStringLiteral("john smith "));
        clickButton(test.child<QPushButton>("newBrother"));
    }
    static void renameBrother(DuplicateNameTest& test) {
        test.openBrothers();
        test.selectBrother("Adam");
        auto* name = test.child<QLineEdit>("brotherName");
        name->selectAll();
        // Typing replaces the selected text and sends the signals of a user's edit; setText()
        // would not emit textEdited.
        QTest::keyClicks(name, QStringLiteral("John Smith "));
        clickButton(test.child<QPushButton>("applyChanges"));
    }
    static void newCategory(DuplicateNameTest& test) {
        test.openCategories();
        // The code PX is new, so only the description "prayer " can clash with "Prayer".
        test.answerEditDialog(QStringLiteral("prayer "), QStringLiteral("PX"));
        clickButton(test.child<QPushButton>("newEntry"));
    }
};

struct DuplicateNameCase {
    const char* name;
    // Receives the running test as its argument, which is why the steps are public static
    // functions: the table below can name them before any fixture object exists.
    std::function<void(DuplicateNameTest&)> act;
    // Counts the rows of the name that is already there, which ignores case and the blank.
    const char* count;
    QString message;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// raw bytes.
void PrintTo(const DuplicateNameCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one from the fixture.
class DuplicateNames : public DuplicateNameTest, public testing::WithParamInterface<DuplicateNameCase> {};

TEST_P(DuplicateNames, ANameThatDiffersOnlyByCaseAndATrailingBlankIsRefused) {
    const DuplicateNameCase& c = GetParam();
    c.act(*this);
    // Comparing the whole list also rules out a second message.
    EXPECT_EQ(shown(), QStringList{c.message});
    // An accepted duplicate would raise the count to 2, for example when Adam became a second John
    // Smith.
    EXPECT_EQ(rows(QString::fromLatin1(c.count)), QStringList{QStringLiteral("1")});
    // Holds for all cases, as none of them may add or remove a congregation.
    EXPECT_EQ(rows("SELECT Count(*) FROM [Congregations]"), QStringList{QStringLiteral("2")});
}

// The last argument names each test after its case. GoogleTest requires these names to be unique
// and made of letters and digits, so a new case needs such a name too.
INSTANTIATE_TEST_SUITE_P(
    EveryCheck, DuplicateNames,
    testing::Values(
        DuplicateNameCase{"RenameCongregation", DuplicateNameTest::renameCongregation,
                          "SELECT Count(*) FROM [Congregations] WHERE [Congregations]='North'", kExists},
        DuplicateNameCase{"NewCongregation", DuplicateNameTest::newCongregation,
                          "SELECT Count(*) FROM [Congregations] WHERE [Congregations]='North'", kExists},
        DuplicateNameCase{"NewSpeaker", DuplicateNameTest::newSpeaker,
                          "SELECT Count(*) FROM [Congregation Speakers] WHERE [Speaker]='John Smith'",
                          kExists},
        DuplicateNameCase{"ModifySpeaker", DuplicateNameTest::modifySpeaker,
                          "SELECT Count(*) FROM [Congregation Speakers] WHERE [Speaker]='John Smith'",
                          kExists},
        DuplicateNameCase{"NewBrother", DuplicateNameTest::newBrother,
                          "SELECT Count(*) FROM [Brothers] WHERE [BrotherName]='John Smith'", kExists},
        DuplicateNameCase{"RenameBrother", DuplicateNameTest::renameBrother,
                          "SELECT Count(*) FROM [Brothers] WHERE [BrotherName]='John Smith'", kExists},
        DuplicateNameCase{"CategoryDescription", DuplicateNameTest::newCategory,
                          "SELECT Count(*) FROM [Public Talk Categories] WHERE [Description]='Prayer'",
                          kDescriptionExists}),
    [](const testing::TestParamInfo<DuplicateNameCase>& each) { return std::string(each.param.name); });

} // namespace
