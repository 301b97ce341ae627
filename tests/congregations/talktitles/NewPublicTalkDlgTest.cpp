/*
 * Drives the dialog for a public talk through its widgets and checks what it refuses, shows and
 * returns. The fixture stores one category and talk 14, fixes the clock and creates the dialog,
 * which each test shows itself after any further preparation. Tests then fill or click widgets,
 * call accept and read the result from the getters or the recorded messages. A refused accept
 * leaves the dialog visible, and an accepted one ends with IDOK.
 */
#include "NewPublicTalkDlg.h"
#include "CongregationsFixture.h"
#include "NameEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <memory>

namespace {
const QString kNumber = QStringLiteral("Please specify a talk number.");
const QString kTalkExists = QStringLiteral("This entry already exists in the database.");
const QString kTheme = QStringLiteral("Please specify a talk theme.");
// The date the dialog shows and returns when a box says there is no real date; it serves both the
// last hearing and the outline.
const QDate kNever(1931, 7, 26);

class NewPublicTalkDlgTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        // A fixed day makes the dates the dialog fills in predictable: today is 15 June 2024, and
        // the first of the month is 1 June.
        clock().set(QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
        exec(QStringLiteral(
            "INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES ('BI', 'Bible')"));
        exec(QStringLiteral(
            "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) VALUES (14, 'T', "
            "'BI')"));
        m_dialog = std::make_unique<CNewPublicTalkDlg>();
    }
    void TearDown() override {
        // The dialog goes before the base class takes down the environment it was created in.
        m_dialog.reset();
        DefaultDatabaseTest::TearDown();
    }
    // Finds a widget by object name and type, so renaming one in the dialog breaks the tests that
    // use it; the failure prints the name looked for.
    template <typename T> T* child(const char* name) {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // setText does not consult a validator, so a test can enter text that could perhaps not be
    // typed, such as "12a".
    void fill(const char* number, const char* theme) {
        child<QLineEdit>("talkNumber")->setText(QString::fromLatin1(number));
        child<QLineEdit>("theme")->setText(QString::fromLatin1(theme));
    }
    // Also checks that each message is an error. The list grows until messages().clear(), which a
    // test with several attempts calls before each one.
    QStringList shown() {
        QStringList texts;
        for (const MessageRequest& r : messages().requests()) {
            EXPECT_EQ(r.icon, MsgIcon::Error) << r.text.toStdString();
            texts << r.text;
        }
        return texts;
    }
    QStringList categories() {
        QStringList texts;
        auto* combo = child<QComboBox>("category");
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    std::unique_ptr<CNewPublicTalkDlg> m_dialog;
};
} // namespace

TEST_F(NewPublicTalkDlgTest, NumberDuplicateAndThemeAreRefusedInThatOrder) {
    // Without this, isVisible would be false from the start and could not show that a refusal
    // keeps the dialog open.
    m_dialog->show();
    // Every theme is empty, so the first two rows break two rules at once and show which is
    // reported first: 0 is refused for its number, 14 as a duplicate, and only the free number 15
    // gets as far as the theme.
    const struct {
        const char* number;
        const char* theme;
        QString refusal;
    } cases[] = {
        {"0", "", kNumber},
        {"14", "", kTalkExists},
        {"15", "", kTheme},
    };
    for (const auto& c : cases) {
        messages().clear();
        fill(c.number, c.theme);
        m_dialog->accept();
        EXPECT_TRUE(m_dialog->isVisible()) << c.number;
        EXPECT_EQ(shown(), QStringList{c.refusal}) << c.number;
        EXPECT_EQ(child<QLineEdit>("talkNumber")->text(), QString::fromLatin1(c.number)) << "kept as entered";
    }
    messages().clear();
    // The same dialog goes on after three refusals, and 15 passes now that it has a theme.
    fill("15", "A new theme");
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_EQ(m_dialog->GetTalkNumber(), 15u);
    EXPECT_EQ(m_dialog->GetTheme(), QStringLiteral("A new theme"));
}

// Text that is not a whole number gets a message of its own, different from the one for 0.
TEST_F(NewPublicTalkDlgTest, ANumberFieldWithoutAWholeNumberIsReported) {
    m_dialog->show();
    fill("12a", "Theme");
    m_dialog->accept();
    EXPECT_TRUE(m_dialog->isVisible());
    // ASSERT, because front() needs at least one message.
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests().front().text, QStringLiteral("Enter a positive integer."));
}

TEST_F(NewPublicTalkDlgTest, ModifyModeDisablesTheNumberAndDoesNotCheckIt) {
    m_dialog->SetModifyMode(true);
    // Talk 14 is already stored and would be refused as a duplicate in add mode. Here it is the
    // talk being modified, so accept must pass without a message.
    m_dialog->SetTalkNumber(14);
    m_dialog->SetTheme(QStringLiteral("Old theme"));
    m_dialog->SetCategory(QStringLiteral("BI"));
    m_dialog->show();
    EXPECT_FALSE(child<QLineEdit>("talkNumber")->isEnabled());
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Modify Public Talk"));
    // The dialog is given the code BI but lists the description; GetCategory gives the code back.
    EXPECT_EQ(child<QComboBox>("category")->currentText(), QStringLiteral("Bible"));
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), IDOK);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_EQ(m_dialog->GetCategory(), QStringLiteral("BI"));
}

TEST_F(NewPublicTalkDlgTest, NotSpecifiedIsListedOnceAndGivesItsCode) {
    // Stored under another code, this row has the same description as the dialog's own entry. It
    // must not appear twice, and choosing the entry gives NS, not ZZ.
    exec(QStringLiteral(
        "INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES ('ZZ', 'Not Specified')"));
    m_dialog->show();
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(categories(), (QStringList{QStringLiteral("Bible"), QStringLiteral("Not Specified")}));
    EXPECT_EQ(child<QComboBox>("category")->currentText(), QStringLiteral("Not Specified")) << "add mode";
    auto* combo = child<QComboBox>("category");
    combo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so
    // the test emits it to play that choice. Going to Bible and back makes sure NS comes from the
    // selection and not just from the starting state.
    Q_EMIT combo->activated(0);
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    fill("15", "Theme");
    m_dialog->accept();
    EXPECT_EQ(m_dialog->GetCategory(), QStringLiteral("NS"));
    EXPECT_EQ(m_dialog->GetCategoryDescription(), QStringLiteral("Not Specified"));
}

TEST_F(NewPublicTalkDlgTest, NeverHeardAndNoOutlineDateSetTheirDatesAndPickers) {
    m_dialog->show();
    // Both pairs deduce to two const char* in spite of the different lengths of the literals,
    // which lets them share one list.
    for (const auto& [box, picker] :
         {std::pair{"neverHeard", "lastHeard"}, std::pair{"noOutlineDate", "outlineDate"}}) {
        auto* check = child<QCheckBox>(box);
        auto* date = child<QDateEdit>(picker);
        // The boxes need not start in the same state, so each is brought to ticked first. click is
        // used because it emits clicked as a user would, which setChecked does not.
        if (!check->isChecked()) check->click();
        EXPECT_EQ(date->date(), kNever) << box << " ticked";
        EXPECT_FALSE(date->isEnabled()) << box;
        check->click();
        // Clearing the box puts in the day of the fixed clock, not the date shown before it was
        // ticked.
        EXPECT_EQ(date->date(), QDate(2024, 6, 15)) << box << " cleared";
        EXPECT_TRUE(date->isEnabled()) << box;
        check->click();
        EXPECT_EQ(date->date(), kNever) << box << " ticked again";
        EXPECT_FALSE(date->isEnabled()) << box;
    }
    // The loop leaves both boxes ticked, so both dates are returned as kNever.
    fill("15", "Theme");
    m_dialog->accept();
    EXPECT_TRUE(m_dialog->GetNeverHeard());
    EXPECT_EQ(m_dialog->GetLastHeard().date(), kNever);
    EXPECT_TRUE(m_dialog->GetNoOutlineDate());
    EXPECT_EQ(m_dialog->GetOutlineDate().date(), kNever);
}

TEST_F(NewPublicTalkDlgTest, TheExcludeFromPickerFollowsExclude) {
    m_dialog->show();
    auto* picker = child<QDateEdit>("excludeFrom");
    EXPECT_FALSE(picker->isEnabled());
    // The first click ticks the box and the second clears it, so the picker has to follow both
    // ways.
    child<QCheckBox>("exclude")->click();
    EXPECT_TRUE(picker->isEnabled());
    child<QCheckBox>("exclude")->click();
    EXPECT_FALSE(picker->isEnabled());
}

TEST_F(NewPublicTalkDlgTest, AddModeStartsNeverHeardWithThisMonthsOutline) {
    m_dialog->show();
    EXPECT_TRUE(child<QCheckBox>("neverHeard")->isChecked());
    EXPECT_FALSE(child<QDateEdit>("lastHeard")->isEnabled());
    // The first day of the clock's month, whereas clearing noOutlineDate gives the current day.
    EXPECT_EQ(child<QDateEdit>("outlineDate")->date(), QDate(2024, 6, 1));
    EXPECT_TRUE(child<QLineEdit>("talkNumber")->isEnabled());
}
