/*
 * Runs date, time, talk theme and label lookups against a small database that the fixture creates
 * and opens in a temporary directory. The tests steer the code through two kinds of shared state:
 * the language number in the [Settings] row and the stored preferences. makeTables() has to run
 * before setLanguage(), because the language is changed with an UPDATE that needs an existing row.
 * The label tests also read the INI files directly, so they see which section and which bytes were
 * written.
 */
#include "FormatUtility.h"
#include "IniFile.h"
#include "LumevoApp.h"
#include "ReportDateTexts.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QLocale>
#include <functional>

namespace {
// The one-digit day tells padded output ("05 March 2024") from unpadded output ("5 March 2024").
const QDate kFormatMarch5(2024, 3, 5);

// An application with an open database that holds a [Settings] row and a few talk titles.
class FormatUtilityTest : public AppTest {
protected:
    // Leaves the database without tables, so a test can look at that state before it calls
    // makeTables(). A fatal failure here makes gtest skip the test body.
    void SetUp() override {
        AppTest::SetUp();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("test.db"));
        CDatabase::Create(path);
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
    }

    void exec(const QString& sql) { app().GetDatabase()->ExecuteSQL(sql); }

    // The theme test relies on talks 12 and 1000 being present and 13 being absent.
    void makeTables() {
        exec(QStringLiteral(
            "CREATE TABLE [Settings] ([Language] INTEGER, [LastTalkNumberUpdate] VARCHAR(100))"));
        exec(QStringLiteral("INSERT INTO [Settings] ([Language], [LastTalkNumberUpdate]) VALUES (0, '0')"));
        exec(QStringLiteral(
            "CREATE TABLE [Public Talk Titles] ([Talk Number] INTEGER, [Theme] VARCHAR(100))"));
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] VALUES (12, 'Talk twelve')"));
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] VALUES (1000, 'To Be Arranged')"));
    }

    // The UPDATE has no WHERE clause, so it changes the one row that makeTables() inserted.
    void setLanguage(int language) {
        exec(QStringLiteral("UPDATE [Settings] SET [Language]=%1").arg(language));
    }

    QString labelsPath() { return app().GetDefaultLabelsPath(); }
    QString masterPath() const { return QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")); }
};

// Builds the bytes of a UTF-16 file: the FF FE mark, then the text. size() counts 16-bit units, so
// it is doubled to get bytes; "; kept" has 6 units and takes 2 + 12 = 14 bytes. utf16() yields
// host byte order, which matches the mark on a little-endian host.
QByteArray utf16File(const char* text) {
    const QString content = QString::fromUtf8(text);
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(content.utf16()), content.size() * 2);
    return bytes;
}
} // namespace

TEST_F(FormatUtilityTest, DatesFollowTheDatabaseLanguage) {
    // Before the schema has a [Settings] table every database is English.
    EXPECT_EQ(app().GetDatabaseLanguage(), 0);
    EXPECT_EQ(CFormatUtility::FormatDayMonthYear(kFormatMarch5), QStringLiteral("05 March 2024"));
    makeTables();

    // The call is stored as a function so that it runs after the loop has written the case's
    // language, not while the table is being built.
    struct Case {
        const char* what;
        int language;
        std::function<QString()> call;
        QString expected;
    };
    // The order matters, because all cases share one application and a preference set by one case
    // stays set for the next. CustomDateFormat, for example, remains 1 after the first case. In
    // the filter case, the unknown %Q becomes the text %%Q while %#d is still replaced by 5.
    const std::vector<Case> cases = {
        {"English, the report date's default custom format", 0,
         [this] {
             app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CustomDateFormat"), 1);
             return app().FormatReportDate(kFormatMarch5);
         },
         QStringLiteral("5 March 2024")},
        {"German names", 2, [] { return CFormatUtility::FormatDayMonthYear(kFormatMarch5); },
         QStringLiteral("05 März 2024")},
        {"Samoan names from the program's tables", 23,
         [] { return CFormatUtility::FormatDateForLanguage(QDate(2024, 8, 6), QStringLiteral("%A %#d %B")); },
         QStringLiteral("Aso Lua 6 Aokuso")},
        {"Twi day names from the program's tables", 16,
         [] { return CFormatUtility::FormatDateForLanguage(QDate(2024, 3, 10), QStringLiteral("%a")); },
         QStringLiteral("Kwa")},
        {"A date text in the database's form", 0,
         [] { return CFormatUtility::FormatDateTextDayMonthYear(QStringLiteral("2024-03-05 00:00:00")); },
         QStringLiteral("05 March 2024")},
        {"An unparsable date text", 0,
         [] { return CFormatUtility::FormatDateText(QStringLiteral("not a date"), QStringLiteral("%#d")); },
         QString()},
        {"User formats pass the filter", 0,
         [] { return CFormatUtility::FormatDateForLanguage(kFormatMarch5, QStringLiteral("%Q %#d")); },
         QStringLiteral("%%Q 5")},
        {"A language number that is no language formats as English", 99,
         [] { return CFormatUtility::FormatDayMonthYear(kFormatMarch5); }, QStringLiteral("05 March 2024")},
        {"A short date in the database language's run-time locale", 2,
         [this] {
             app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("ApplyMDBLangDateTime"), 1);
             // The text is held in a variable so that the preference can be switched off again
             // before returning; otherwise the later cases would run with it on.
             const QString text = CFormatUtility::FormatDateTextShort(QStringLiteral("2024-03-05"));
             app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("ApplyMDBLangDateTime"), 0);
             return text;
         },
         QStringLiteral("05.03.24")},
        {"A bad time with the custom time format on", 0,
         [this] {
             app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CustomTimeFormat"), 1);
             return CFormatUtility::FormatMeetingTime(QStringLiteral("abc"), false);
         },
         QStringLiteral("???")},
        {"A bad time with it off comes back unchanged", 0,
         [this] {
             // Must be set back explicitly, since the case before left the custom time format on.
             app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CustomTimeFormat"), 0);
             return CFormatUtility::FormatMeetingTime(QStringLiteral("abc"), false);
         },
         QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        setLanguage(c.language);
        // The stored number comes back as it is, even 99; the fallback to English shows only in
        // the formatted text.
        EXPECT_EQ(app().GetDatabaseLanguage(), c.language) << c.what;
        EXPECT_EQ(c.call().toStdString(), c.expected.toStdString()) << c.what;
    }
}

TEST_F(FormatUtilityTest, TalkThemesFromTheDatabase) {
    makeTables();
    TalkThemeMap themes;
    app().LoadTalkThemeMap(themes);
    EXPECT_EQ(themes.size(), 2);
    // The leading space in " 12" does not prevent the match with talk 12.
    EXPECT_EQ(CFormatUtility::GetTalkThemeFromText(QStringLiteral(" 12"), &themes),
              QStringLiteral("Talk twelve"));
    EXPECT_EQ(CFormatUtility::GetTalkTheme(1000, &themes), QStringLiteral("To Be Arranged"));
    EXPECT_EQ(CFormatUtility::GetTalkTheme(13, &themes), QStringLiteral("<ERROR>"));
    // After clearing, the lookup that just succeeded has to fail, which shows that the map was
    // really emptied.
    CLumevoApp::ClearTalkThemeMap(themes);
    EXPECT_EQ(CFormatUtility::GetTalkThemeFromText(QStringLiteral(" 12"), &themes),
              QStringLiteral("<ERROR>"));
}

TEST_F(FormatUtilityTest, LabelsBySectionOfTheDatabaseLanguage) {
    makeTables();
    // Greek (19) and Samoan (23) use the bare group; Romanian has its own code.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "ScheduleSetupENG"}, {22, "ScheduleSetupROM"}, {19, "ScheduleSetup"},
        {23, "ScheduleSetup"},   {30, "ScheduleSetupLIN"},
    };
    // Labels are written with the bare group name and read back straight from the INI file, which
    // proves the section chosen for the language. Languages 19 and 23 share a section, so "Title
    // 23" replaces "Title 19", but only after 19 has been checked.
    for (const auto& [language, section] : cases) {
        setLanguage(language);
        const QString text = QStringLiteral("Title %1").arg(language);
        app().SetDefaultLabel(QStringLiteral("ScheduleSetup"), QStringLiteral("ReportTitle"), text);
        // The default is empty, so a label written to another section would not compare equal by
        // accident.
        EXPECT_EQ(CIniFile::GetPrivateProfileString(QString::fromLatin1(section),
                                                    QStringLiteral("ReportTitle"), QString(), 260,
                                                    labelsPath()),
                  text)
            << language;
        EXPECT_EQ(app().GetDefaultLabel(QStringLiteral("ScheduleSetup"), QStringLiteral("ReportTitle")), text)
            << language;
    }
}

TEST_F(FormatUtilityTest, ClearedLabelFallsBackToTheMasterAndFilesKeepTheirEncoding) {
    makeTables();
    const QByteArray master = utf16File("[ScheduleSetupENG]\r\nReportTitle=Master title\r\n");
    writeAll(masterPath(), master);
    // The user's file has the section but no ReportTitle, so the first lookup has to go on to the
    // master file.
    writeAll(labelsPath(), utf16File("; kept\r\n[ScheduleSetupENG]\r\nLabelBrother=Brother\r\n"));
    const QString group = QStringLiteral("ScheduleSetup");
    const QString key = QStringLiteral("ReportTitle");

    EXPECT_EQ(app().GetDefaultLabel(group, key), QStringLiteral("Master title"));
    app().SetDefaultLabel(group, key, QStringLiteral("Mine"));
    EXPECT_EQ(app().GetDefaultLabel(group, key), QStringLiteral("Mine"));
    // An empty text does not remove the key. It leaves "ReportTitle=" in the user's file, and an
    // empty value counts as no value, so the master's title shows again.
    app().SetDefaultLabel(group, key, QString());
    EXPECT_EQ(app().GetDefaultLabel(group, key), QStringLiteral("Master title"));
    EXPECT_EQ(app().GetDefaultLabel(group, QStringLiteral("LabelBrother")), QStringLiteral("Brother"));
    EXPECT_EQ(app().GetDefaultLabel(group, QStringLiteral("Missing")), QString());

    EXPECT_EQ(readAll(masterPath()), master); // never written
    const QByteArray user = readAll(labelsPath());
    // The comment line, the mark and the other label survive the rewrites, and the new key lands
    // at the end of its section.
    EXPECT_EQ(user, utf16File("; kept\r\n[ScheduleSetupENG]\r\nLabelBrother=Brother\r\nReportTitle=\r\n"));
}

// A report's dates, with the settings read once for the whole report, are the program's
// report dates: the user's short date, or the custom format in the database language.
TEST_F(FormatUtilityTest, AReportsDatesReadTheirSettingsOnceAndWriteTheProgramsReportDates) {
    makeTables();
    setLanguage(2);
    // The far end of the four-digit years and an invalid date are included because both ways of
    // formatting must agree there too.
    const QDate dates[] = {kFormatMarch5, QDate(2018, 11, 4), QDate(9999, 12, 31), QDate()};
    // Custom comes last on purpose of the final check: the object made after the loop needs the
    // preference still at 1.
    for (const int custom : {0, 1}) {
        app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CustomDateFormat"), custom);
        const CReportDateTexts texts(app());
        for (const QDate& date : dates) {
            SCOPED_TRACE(date.toString(Qt::ISODate).toStdString() + (custom ? " custom" : " short"));
            EXPECT_EQ(texts(date), app().FormatReportDate(date));
        }
        // Agreement alone would miss an error common to both ways, so one date is compared with a
        // known text. The short form follows the system locale, although the database language is
        // German.
        EXPECT_EQ(texts(kFormatMarch5),
                  custom ? QStringLiteral("5 M\u00e4rz 2024")
                         : QLocale::system().toString(kFormatMarch5, QLocale::ShortFormat));
    }
    // The texts keep the settings they were made with.
    const CReportDateTexts custom(app());
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("CustomDateFormat"), 0);
    EXPECT_EQ(custom(kFormatMarch5), QStringLiteral("5 M\u00e4rz 2024"));
}
