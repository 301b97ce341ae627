/*
 * Drives the general preferences page through an open sheet: a test seeds stored settings, calls
 * openSheet, works the controls by object name, then ends the sheet and compares what is stored.
 * Seeding comes first because the page is expected to show the values stored when it opens. A
 * closed sheet stays reachable through m_sheet, so its controls can still be read. Messages, file
 * dialogs and launches are recorded by the fixture instead of being shown. Two derived fixtures
 * add a log of database updates for the language list and helpers for the working folder, while
 * the enabling rules are also checked without a sheet.
 */
#include "GeneralPageFixture.h"
#include "PreferencesSection.h"
#include "Screenshot.h"

#include "FormatUtility.h"
#include "GeneralSettings.h"
#include "LanguageTable.h"
#include "LogFont.h"
#include "SelectFontDlg.h"
#include "UnwritableFolder.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sqlite3.h>

namespace {} // namespace

// Runs one round per duty value. The values are put back to 0 before each opening, since the round
// before has left its own ticked value stored as 1.
TEST_F(GeneralPageTest, EachDutyBoxWritesOnlyItsOwnValue) {
    const QStringList& names = CGeneralSettings::DutyValueNames();
    for (int ticked = 0; ticked < names.size(); ++ticked) {
        SCOPED_TRACE(names[ticked].toStdString());
        for (const QString& name : names)
            app().SetNumberSetting(kPreferences, name, 0);
        openSheet();
        box(names[ticked])->setChecked(true);
        m_sheet->accept();
        // Reads the whole list back, not just the ticked name: a box wired to a neighbour's value
        // would show up twice, as a 0 where 1 is due and as a 1 where 0 is due.
        for (const QString& name : names)
            EXPECT_EQ(preference(name), name == names[ticked] ? 1 : 0) << name.toStdString();
    }
}

TEST_F(GeneralPageTest, CustomDutyCaptionsFollowTheLabelsAtEachActivation) {
    openSheet();
    EXPECT_EQ(box(QStringLiteral("DefaultCustomBrotherAssignment"))->text(),
              QStringLiteral("Miscellaneous #1"));
    EXPECT_EQ(box(QStringLiteral("DefaultCustomBrotherAssignment2"))->text(),
              QStringLiteral("Miscellaneous #2"));
    EXPECT_EQ(box(QStringLiteral("DefaultCustomBrotherAssignment3"))->text(),
              QStringLiteral("Miscellaneous #3"));
    // Renamed meanwhile, as on another page.
    app().SetDefaultLabel(QStringLiteral("OtherLabels"), QStringLiteral("CustomBrotherAssignment2"),
                          QStringLiteral("Sound"));
    // Stands in for coming back to the page. The sheet is not reopened, so the new caption can
    // only come from the labels being read again on activation.
    page().OnSetActive();
    EXPECT_EQ(box(QStringLiteral("DefaultCustomBrotherAssignment2"))->text(), QStringLiteral("Sound"));
    // The first label was not renamed, so its caption has to survive the refresh.
    EXPECT_EQ(box(QStringLiteral("DefaultCustomBrotherAssignment"))->text(),
              QStringLiteral("Miscellaneous #1"));
}

// Row 0 of the list is the one shown when the edit's text matches no other row, and choosing it
// empties the edit.
TEST_F(GeneralPageTest, TheDateFormatListAndEditFollowEachOther) {
    // Without this setting the list and the edit are disabled, and a disabled edit takes no typed
    // keys.
    app().SetNumberSetting(kPreferences, QStringLiteral("CustomDateFormat"), 1);
    openSheet();
    auto* list = control<QComboBox>(QStringLiteral("dateFormatList"));
    auto* edit = control<QLineEdit>(QStringLiteral("CustomDateFormatString"));
    ASSERT_EQ(list->count(), 13);
    EXPECT_EQ(edit->text(), QStringLiteral("%#d %B %Y"));
    EXPECT_EQ(list->currentIndex(), 0);

    list->setCurrentIndex(3);
    // QComboBox emits activated only for a choice made by the user, so setCurrentIndex alone would
    // not reach a handler of that signal.
    Q_EMIT list->activated(3);
    EXPECT_EQ(edit->text(), QStringLiteral("%#d/%#m/%y"));
    list->setCurrentIndex(0);
    Q_EMIT list->activated(0);
    EXPECT_TRUE(edit->text().isEmpty());

    // Relies on the edit having just been emptied: the typed keys are then the whole text, which
    // matches row 8 once the last one is in.
    QTest::keyClicks(edit, QStringLiteral("%d %b %y"));
    EXPECT_EQ(list->currentIndex(), 8);
    // The text is now "%d %b %yx", which is no listed format, so the list falls back to row 0.
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(GeneralPageTest, FormatsWithUnknownCodesAreStoredNeutralisedWhileTheEditsKeepWhatWasTyped) {
    openSheet();
    const QString date = QStringLiteral("%d %Q %Y");
    const QString time = QStringLiteral("%H %Q");
    // Guards the comparisons below: if validation left these samples unchanged, storing the raw
    // text would pass as well.
    ASSERT_NE(CFormatUtility::ValidateDateFormat(date), date);
    ASSERT_NE(CFormatUtility::ValidateTimeFormat(time), time);
    control<QLineEdit>(QStringLiteral("CustomDateFormatString"))->setText(date);
    control<QLineEdit>(QStringLiteral("CustomTimeFormatString"))->setText(time);
    m_sheet->accept();
    EXPECT_EQ(textPreference(QStringLiteral("CustomDateFormatString")),
              CFormatUtility::ValidateDateFormat(date));
    EXPECT_EQ(textPreference(QStringLiteral("CustomTimeFormatString")),
              CFormatUtility::ValidateTimeFormat(time));
    // Only the stored copy is corrected. The edits are read after the sheet was accepted and still
    // hold the raw text.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("CustomDateFormatString"))->text(), date);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("CustomTimeFormatString"))->text(), time);
}

// Checks the rule function on its own, so combinations that this machine cannot produce, such as a
// missing Access 15, are covered too.
TEST(GeneralPageEnablingTest, EachControlFollowsItsRule) {
    struct Case {
        const char* name;
        CGeneralPageStates states;
        CGeneralPageEnabling expected;
    };
    // Builds an expected result from the flags that should be on. It relies on a
    // default-constructed CGeneralPageEnabling having its flags off, which is what makes
    // enabling({}) mean that nothing is enabled.
    const auto enabling = [](std::initializer_list<bool CGeneralPageEnabling::*> on) {
        CGeneralPageEnabling e;
        for (auto member : on)
            e.*member = true;
        return e;
    };
    using E = CGeneralPageEnabling;
    // The states are filled by position, so reordering the members of CGeneralPageStates would
    // silently change what the rows mean. Comparing rows shows the effect of a value: the first
    // two differ only in the third one, which adds applyToHeaderFooter, and in the third row a
    // false first value greys the header group although the second and third are true.
    const Case cases[] = {
        {"NeitherHeaderNorFooter",
         {true, false, false, false, false, 1, true},
         enabling({&E::header, &E::footer, &E::disableCompact, &E::compactTimeDelay})},
        {"FooterOnly",
         {true, false, true, false, false, 1, true},
         enabling(
             {&E::header, &E::footer, &E::applyToHeaderFooter, &E::disableCompact, &E::compactTimeDelay})},
        {"AwayTalkSlipsGreyAllThree",
         {false, true, true, false, false, 1, true},
         enabling({&E::disableCompact, &E::compactTimeDelay})},
        {"CustomTime",
         {false, false, false, true, false, 0, true},
         enabling({&E::timeFormatEdit, &E::disableCompact, &E::compactTimeDelay})},
        {"CustomDate",
         {false, false, false, false, true, 0, true},
         enabling({&E::dateFormatEdit, &E::dateFormatCombo, &E::dateSample, &E::disableCompact,
                   &E::compactTimeDelay})},
        {"WithoutAccess15", {false, false, false, false, false, 0, false}, enabling({})},
        {"CustomBackground",
         {false, false, false, false, false, 3, false},
         enabling({&E::backgroundSelect, &E::backgroundPathShown})},
    };
    // The results are compared whole, so a flag that is wrongly on fails just like one that is
    // missing, and the name tells which row it was.
    for (const Case& c : cases)
        EXPECT_TRUE(GeneralPageEnabling(c.states) == c.expected) << c.name;
}

// Complements the rule table by checking that the page recomputes its enabling when controls
// change, not only when it opens.
TEST_F(GeneralPageTest, ThePageAppliesTheRulesAndGreyedCompactingOptionsKeepTheirValues) {
    app().SetNumberSetting(kPreferences, QStringLiteral("DisableCompact"), 1);
    app().SetNumberSetting(kPreferences, QStringLiteral("CompactTimeDelay"), 1);
    openSheet();
    // This build's engine stands in for Access 15, so the boxes are live here; the
    // rule table above covers a machine without it. Greyed, they still keep their values.
    for (const char* name : {"DisableCompact", "CompactTimeDelay"}) {
        // Compared with the program's own answer and not with a fixed value, so the check holds
        // whichever runtime is found.
        EXPECT_EQ(box(QString::fromLatin1(name))->isEnabled(), app().IsAccessRuntime15OrLater()) << name;
        // Greys the boxes by hand so that accept meets disabled controls, whatever the runtime
        // check gave.
        box(QString::fromLatin1(name))->setEnabled(false);
    }
    box(QStringLiteral("PrintHeader"))->setChecked(false);
    box(QStringLiteral("PrintFooter"))->setChecked(false);
    EXPECT_FALSE(box(QStringLiteral("SetPrinterFont"))->isEnabled());
    // One of the two is enough: with the header still off, ticking the footer brings the printer
    // font box back.
    box(QStringLiteral("PrintFooter"))->setChecked(true);
    EXPECT_TRUE(box(QStringLiteral("SetPrinterFont"))->isEnabled());
    // The footer is still ticked here, so the printer font box is greyed by the choice of away
    // slips and not by the header and footer rule.
    control<QRadioButton>(QStringLiteral("awayTalkSlips"))->click();
    for (const char* name : {"PrintHeader", "PrintFooter", "SetPrinterFont"})
        EXPECT_FALSE(box(QString::fromLatin1(name))->isEnabled()) << name;
    box(QStringLiteral("CustomDateFormat"))->setChecked(true);
    EXPECT_TRUE(control<QLineEdit>(QStringLiteral("CustomDateFormatString"))->isEnabled());
    // Unticking has to grey the list as well as the edit, since both belong to the custom format.
    box(QStringLiteral("CustomDateFormat"))->setChecked(false);
    EXPECT_FALSE(control<QLineEdit>(QStringLiteral("CustomDateFormatString"))->isEnabled());
    EXPECT_FALSE(control<QComboBox>(QStringLiteral("dateFormatList"))->isEnabled());
    m_sheet->accept();
    EXPECT_EQ(preference(QStringLiteral("DisableCompact")), 1);
    EXPECT_EQ(preference(QStringLiteral("CompactTimeDelay")), 1);
}

// Controls the user cannot see must still carry the stored values through an accept; otherwise
// pressing OK would reset settings nobody touched.
TEST_F(GeneralPageTest, TheHiddenChoicesKeepTheirValues) {
    app().SetNumberSetting(kPreferences, QStringLiteral("AccessBitMode"), 0);
    app().SetNumberSetting(kPreferences, QStringLiteral("BackgroundMode"), 3);
    app().SetStringSetting(kPreferences, QStringLiteral("CustomBackground"),
                           QStringLiteral("/pictures/hall.bmp"));
    openSheet();
    // isHidden reports that the widget itself was hidden, whereas isVisible would also be false
    // merely because a parent is not shown.
    EXPECT_TRUE(page().findChild<QWidget*>(QStringLiteral("backgroundGroup"))->isHidden());
    EXPECT_TRUE(control<QComboBox>(QStringLiteral("AccessBitMode"))->isHidden());
    m_sheet->accept();
    EXPECT_EQ(preference(QStringLiteral("AccessBitMode")), 0);
    // These two are read from the closed sheet's getters, not from the settings.
    EXPECT_EQ(m_sheet->GetBackgroundMode(), 3);
    EXPECT_EQ(m_sheet->GetCustomBackground(), QStringLiteral("/pictures/hall.bmp"));
}

TEST_F(GeneralPageTest, ACancelledFontChoiceLeavesTheStoredFontsAndAnAcceptedOneWritesBoth) {
    // Takes a snapshot of the section as "entry=value" strings, so an entry that is added or
    // removed changes the list as much as a changed value does.
    const auto storedFonts = [this] {
        QStringList values;
        for (const QString& entry : app().Settings().Entries(QStringLiteral("ReportFonts")))
            values << entry + QLatin1Char('=') +
                          app().GetStringSetting(QStringLiteral("ReportFonts"), entry, QString());
        return values;
    };
    const QStringList before = storedFonts();
    // The cancelled round has to come first: the snapshot and the zero update count only hold
    // until an accepted round has written the fonts.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        openSheet();
        // The largest size there is.
        WhenModal<CSelectFontDlg>(m_sheet.get(), [](CSelectFontDlg& dialog) {
            auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("sizeList"));
            sizes->setCurrentIndex(sizes->count() - 1);
            // The font dialog is accepted in both rounds. What decides whether the choice is
            // stored is how the sheet is closed afterwards.
            dialog.accept();
            return true;
        });
        // This click opens the dialog, so the handler above must already be registered.
        control<QPushButton>(QStringLiteral("selectFont"))->click();
        if (accept) {
            m_sheet->accept();
        } else {
            m_sheet->reject();
            EXPECT_EQ(storedFonts(), before);
            EXPECT_EQ(m_documents->viewUpdates, 0);
        }
    }
    // Only one font was chosen, yet the accepted sheet writes the four entries of the general font
    // and the four of the slips font.
    for (const char* entry : {"GeneralFontColour", "GeneralFontHeight", "GeneralFontName", "GeneralFontPandF",
                              "SlipsFontColour", "SlipsFontHeight", "SlipsFontName", "SlipsFontPandF"})
        EXPECT_TRUE(app().Settings().Contains(QStringLiteral("ReportFonts"), QString::fromLatin1(entry)))
            << entry;
    CLogFont normal, slip;
    QColor normalColour, slipColour;
    app().GetReportFont(0, normal, normalColour);
    app().GetReportFont(1, slip, slipColour);
    // The height is stored negated: a size of n from the dialog's list ends up as lfHeight -n.
    EXPECT_EQ(-normal.lfHeight, CSelectFontDlg::Sizes().last());
    // The new size must reach the normal font alone, so the slips font has to differ from it.
    EXPECT_NE(normal.lfHeight, slip.lfHeight);
    // The counter runs over both rounds: none from Cancel and one from OK, although two fonts were
    // written.
    EXPECT_EQ(m_documents->viewUpdates, 1);
}

// Logs each update of the Settings row in a table of its own, so a test can tell a skipped write
// from one that stored the same value again.
class GeneralPageLanguageTest : public GeneralPageTest {
protected:
    void SetUp() override {
        GeneralPageTest::SetUp();
        // Counts the statements that change the row, written past the program's own layer.
        app().CloseDatabase();
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(app().GetDatabasePath()).constData(), &handle), SQLITE_OK);
        // The trigger names no column, so it fires on an update of any column of Settings, even
        // one that leaves the value as it was. The result is checked only after sqlite3_close,
        // because a failing ASSERT returns at once and would leave the handle open.
        const int created = sqlite3_exec(handle,
                                         "CREATE TABLE SettingsUpdates (Language INTEGER);"
                                         "CREATE TRIGGER CountSettingsUpdates AFTER UPDATE ON Settings "
                                         "BEGIN INSERT INTO SettingsUpdates VALUES (NEW.Language); END;",
                                         nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        ASSERT_EQ(created, SQLITE_OK);
        ASSERT_TRUE(app().OpenDatabase());
    }
    QStringList updates() { return rows("SELECT [Language] FROM [SettingsUpdates]"); }
    // The UPDATE fires the trigger itself, so the log must be emptied after it; in the other order
    // the test's own write would be counted as the page's.
    void setStoredLanguage(int language) {
        db().ExecuteSQL(QStringLiteral("UPDATE [Settings] SET [Language]=%1").arg(language));
        db().ExecuteSQL(QStringLiteral("DELETE FROM [SettingsUpdates]"));
    }
    // Finds the row by the language number kept as item data, because the list is sorted by name
    // and positions differ from numbers. Gives -1 if there is no such row.
    int indexOfLanguage(QComboBox& combo, int language) { return combo.findData(language); }
};

// The expected updates are the logged values. Going from 0 to 3 logs a single "3", while choosing
// 2 over a stored 2 logs nothing. For 57, which has no row, the list stays without a selection and
// accept must not write over the stored number.
TEST_F(GeneralPageLanguageTest, OnlyAChangedLanguageIsWritten) {
    const struct {
        const char* name;
        int stored;
        int chosen; // -1: left as the page shows it
        QStringList updates;
        int selected;
    } cases[] = {
        {"Changed", 0, 3, {"3"}, 3},
        {"Same", 2, 2, {}, 2},
        {"Untouched", 4, -1, {}, 4},
        {"NoMatchingEntry", 57, -1, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStoredLanguage(c.stored);
        openSheet();
        auto* combo = control<QComboBox>(QStringLiteral("databaseLanguage"));
        ASSERT_EQ(combo->count(), LanguageDisplayNames().size());
        if (c.chosen >= 0) combo->setCurrentIndex(indexOfLanguage(*combo, c.chosen));
        m_sheet->accept();
        EXPECT_EQ(updates(), c.updates);
        // Without a selection currentData is invalid and toInt gives 0, which is a language number
        // in its own right, so -1 is put in its place.
        EXPECT_EQ(combo->currentIndex() < 0 ? -1 : combo->currentData().toInt(), c.selected);
    }
}

TEST_F(GeneralPageLanguageTest, TheLanguageListIsSortedAndShowsTheStoredLanguage) {
    setStoredLanguage(5);
    openSheet();
    auto* combo = control<QComboBox>(QStringLiteral("databaseLanguage"));
    // Compares neighbours, starting at 1 so that i - 1 is valid. Equal names are allowed.
    for (int i = 1; i < combo->count(); ++i)
        EXPECT_LE(combo->itemText(i - 1).localeAwareCompare(combo->itemText(i)), 0) << i;
    EXPECT_EQ(combo->currentText(), LanguageDisplayNames()[5]);
}

class GeneralPageFolderTest : public GeneralPageTest {
protected:
    QString newFolder(const QString& name) {
        const QString path = QDir(tempDir()).filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // The answer is queued before the click, because the click is what asks for the folder.
    void chooseFolder(const QString& folder) {
        fileDialogs().pushAnswer(folder);
        control<QPushButton>(QStringLiteral("selectWorkingFolder"))->click();
    }
};

// The second round picks the folder in use when the test began, which must lead to the same save
// and restart as a different one.
TEST_F(GeneralPageFolderTest, AChosenFolderIsSavedWithTheOtherSettingsAndEndsTheSheetForARestart) {
    const QString current = app().GetWorkingFolder();
    const QString other = newFolder(QStringLiteral("elsewhere"));
    for (const QString& folder : {other, current}) {
        SCOPED_TRACE(folder.toStdString());
        // Set again in each round, since the round before has stored 0.
        app().SetNumberSetting(kPreferences, QStringLiteral("DisplayWordDocs"), 1);
        openSheet();
        box(QStringLiteral("DisplayWordDocs"))->setChecked(false);
        // The recorded messages pile up over the rounds, so the check below counts from here.
        const qsizetype messagesBefore = messages().requests().size();
        chooseFolder(folder);
        QString expected = QDir::toNativeSeparators(folder);
        // The folder is stored in native form with a closing separator, added only if it is
        // missing: on Linux a path ending in "/elsewhere" is stored ending in "/elsewhere/".
        if (!expected.endsWith(QDir::separator())) expected += QDir::separator();
        EXPECT_EQ(textPreference(QStringLiteral("WorkingFolder")), expected);
        // The sheet was not accepted, so this shows that choosing a folder saves the other
        // controls as well.
        EXPECT_EQ(preference(QStringLiteral("DisplayWordDocs")), 0);
        ASSERT_EQ(messages().requests().size(), messagesBefore + 1);
        EXPECT_EQ(messages().requests().last().stringId, 12186);
        EXPECT_EQ(messages().requests().last().icon, MsgIcon::Information);
        EXPECT_TRUE(m_sheet->IsRestartRequested());
        EXPECT_FALSE(m_sheet->isVisible());
        // The result is Rejected although the settings were saved, so code that opens the sheet
        // has to ask IsRestartRequested and not rely on the result.
        EXPECT_EQ(m_sheet->result(), QDialog::Rejected);
    }
    // The browser opened on the data folder.
    ASSERT_FALSE(fileDialogs().requests().isEmpty());
    EXPECT_EQ(fileDialogs().requests().first().dir, current);
}

TEST_F(GeneralPageFolderTest, ACancelledBrowserChangesNothing) {
    openSheet();
    const QString before = textPreference(QStringLiteral("WorkingFolder"));
    // No answer has been queued, which counts as a cancelled browser.
    control<QPushButton>(QStringLiteral("selectWorkingFolder"))->click();
    EXPECT_EQ(textPreference(QStringLiteral("WorkingFolder")), before);
    EXPECT_TRUE(messages().requests().isEmpty());
    EXPECT_FALSE(m_sheet->IsRestartRequested());
    EXPECT_TRUE(m_sheet->isVisible());
}

TEST_F(GeneralPageFolderTest, AFolderThatTakesNoFilesIsRefusedAndNothingIsSaved) {
    const QString folder = newFolder(QStringLiteral("locked"));
    // Has to stay in scope up to the last check, so that the folder is still locked when the page
    // tries it.
    UnwritableFolder locked(folder);
    ASSERT_TRUE(locked.Holds()) << "the folder cannot be made unwritable here";
    app().SetNumberSetting(kPreferences, QStringLiteral("DisplayWordDocs"), 1);
    openSheet();
    box(QStringLiteral("DisplayWordDocs"))->setChecked(false);
    const QString before = textPreference(QStringLiteral("WorkingFolder"));
    chooseFolder(folder);
    EXPECT_EQ(textPreference(QStringLiteral("WorkingFolder")), before);
    // The box was unticked before the folder was chosen, so the stored 1 shows that the refusal
    // comes before anything is saved.
    EXPECT_EQ(preference(QStringLiteral("DisplayWordDocs")), 1);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(messages().requests()[0].text.contains(QDir::toNativeSeparators(folder)));
    EXPECT_FALSE(m_sheet->IsRestartRequested());
    // Unlike an accepted folder, a refused one leaves the sheet open for another choice.
    EXPECT_TRUE(m_sheet->isVisible());
}

TEST_F(GeneralPageTest, TheGeneralPageAsTheUserSeesIt) {
    openSheet();
    EXPECT_EQ(m_sheet->GetActivePage(), &page());
    SaveScreenshot(*m_sheet, QStringLiteral("preferences-general.png"));
    m_sheet->findChild<QPushButton*>(QStringLiteral("helpButton"))->click();
    ASSERT_EQ(launcher().launches().size(), 1);
    // Only the end of the target is compared, so the test does not depend on where the help files
    // lie.
    EXPECT_TRUE(launcher().launches()[0].target.endsWith(QStringLiteral("zvq-preferences.html")));
}
