/*
 * Pins down the script lines that date settings turn into, and how the date dialog moves between
 * such a line and its controls. The first test calls the TextCommandTexts functions directly. The
 * next two drive a CControlPanelDateDlg through the object names of its child widgets, close it
 * with accept and read the result with dateWritten. The last sends pasted lines through the
 * editor's re-edit path and expects them back as they were.
 */
#include "ControlPanelDateDlg.h"
#include "InsertFixture.h"
#include "Screenshot.h"
#include "ScriptCommand.h"
#include "TextCommandTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
QString dateWritten(CControlPanelDateDlg& dialog) {
    QString text;
    dialog.GetScriptCommand(text);
    return text;
}
template <class Widget> Widget& dateChild(QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}
} // namespace

using DateDialogTest = InsertTest;

TEST_F(DateDialogTest, WritesTheKindWithTheSourcesSuffix) {
    const struct {
        int kind;
        int source;
        const char* format;
        const char* writes;
    } cases[] = {
        {1, 2, "", "LONGDATE_ENDDATE\r\n"},
        {0, 1, "%d", "SHORTDATE_STARTDATE\r\n"},
        {2, 0, "%d %b %Y", "CUSTOMDATE_TODAY \"%d %b %Y\"\r\n"},
        {2, 2, "", "CUSTOMDATE_ENDDATE \"???\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writes);
        EXPECT_EQ(TextCommandTexts::DateCommand({c.kind, c.source, QString::fromLatin1(c.format)}),
                  QString::fromLatin1(c.writes));
    }
    // Entry 0 stands for a format that no preset has, the empty one included.
    const struct {
        const char* format;
        int entry;
    } matches[] = {{"%d %b %Y", 7}, {"%d/%m/%y", 1}, {"#%Y %m %d#", 12}, {"%d %B", 0}, {"", 0}};
    for (const auto& c : matches) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TextCommandTexts::MatchingDateFormat(QString::fromLatin1(c.format)), c.entry);
    }
}

TEST_F(DateDialogTest, WithoutARangeTheRangeDatesAreDisabledYetARangeLineShowsItsChoice) {
    CControlPanelDateDlg dialog;
    dialog.SetDateRangeAvailable(false);
    // Bit 8 asks for a custom date and 32 for the start of the range. The empty format is replaced
    // by a default that matches no preset, hence entry 0.
    dialog.InitFromScriptCommand(8, 32, QString());
    dialog.show();
    EXPECT_TRUE(dateChild<QRadioButton>(dialog, "rangeStart").isChecked());
    EXPECT_FALSE(dateChild<QRadioButton>(dialog, "rangeStart").isEnabled());
    EXPECT_FALSE(dateChild<QRadioButton>(dialog, "rangeEnd").isEnabled());
    EXPECT_TRUE(dateChild<QRadioButton>(dialog, "customDate").isChecked());
    EXPECT_EQ(dateChild<QLineEdit>(dialog, "customFormat").text(), QStringLiteral("%#d %B %Y"));
    EXPECT_EQ(dateChild<QComboBox>(dialog, "formats").currentIndex(), 0);
    EXPECT_EQ(dateChild<QComboBox>(dialog, "formats").currentText(), QStringLiteral("User Defined"));
    EXPECT_EQ(dateChild<QPushButton>(dialog, "ok").text(), QStringLiteral("Update"));
    dialog.accept();
    EXPECT_EQ(dateWritten(dialog), QStringLiteral("CUSTOMDATE_STARTDATE \"%#d %B %Y\"\r\n"));
}

TEST_F(DateDialogTest, PresetsAndTypedFormatsFollowEachOther) {
    // The presets and the sample show the current date, so the clock is fixed to keep their texts
    // the same on each run.
    clock().set(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    CControlPanelDateDlg dialog;
    dialog.SetDateRangeAvailable(true);
    dialog.show();
    auto& formats = dateChild<QComboBox>(dialog, "formats");
    auto& format = dateChild<QLineEdit>(dialog, "customFormat");
    EXPECT_EQ(formats.count(), 13);
    EXPECT_EQ(formats.itemText(1), QStringLiteral("05/03/26"));
    EXPECT_FALSE(formats.isEnabled());
    EXPECT_TRUE(dateChild<QRadioButton>(dialog, "rangeEnd").isEnabled());
    dateChild<QRadioButton>(dialog, "customDate").click();
    EXPECT_TRUE(formats.isEnabled());
    format.setFocus();
    // Typing key by key emits textEdited, which setText would not.
    QTest::keyClicks(&format, QStringLiteral("%d %b %Y"));
    EXPECT_EQ(formats.currentIndex(), 7);
    EXPECT_EQ(dateChild<QLabel>(dialog, "sample").text(), QStringLiteral("Sample: 05 Mar 2026"));
    formats.setCurrentIndex(2);
    // Changing the index from code does not emit activated, so the signal is sent by hand to act
    // as a user's pick.
    Q_EMIT formats.activated(2);
    EXPECT_EQ(format.text(), QStringLiteral("%d/%m/%Y"));
    SaveScreenshot(dialog, QStringLiteral("InsertDateDialog.png"));
    dateChild<QRadioButton>(dialog, "rangeEnd").click();
    dialog.accept();
    EXPECT_EQ(dateWritten(dialog), QStringLiteral("CUSTOMDATE_ENDDATE \"%d/%m/%Y\"\r\n"));
}

TEST_F(DateDialogTest, ReEditedDateLinesComeBackUnchanged) {
    newScript(QStringLiteral("Dates"));
    paste(QStringLiteral("LONGDATE_ENDDATE\r\nCUSTOMDATE_TODAY \"%d %b %Y\"\r\nSHORTDATE_STARTDATE\r\n"));
    const struct {
        int line;
        const char* result;
    } cases[] = {{0, "LONGDATE_ENDDATE"}, {1, "CUSTOMDATE_TODAY \"%d %b %Y\""}, {2, "SHORTDATE_STARTDATE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        onDialog<CControlPanelDateDlg>([](CControlPanelDateDlg& dialog) { dialog.accept(); });
        dlg().SelectLines({c.line});
        insert().OnEditScriptCommand(dlg().LineCommand(c.line));
        EXPECT_EQ(lineTexts().at(c.line), QString::fromLatin1(c.result));
    }
}
