/*
 * Exercises what follows from a language index: the code, the settings section, the identifier,
 * the texts, the runtime locale and the name of the default database. Tests write module files
 * into the program folder, load a language by its index and read the result back from the
 * application. A load replaces what the previous one set up, and several tests depend on this by
 * loading languages one after another.
 */
#include "ComboFill.h"
#include "LanguageTable.h"
#include "LumevoApp.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <utility>

namespace {
// Writes the machine-wide preference, which is kept apart from the user setting that
// SetNumberSetting changes. The sync() writes it out, so that settings objects opened later see
// the new value.
void setMachineLanguage(const QVariant& value) {
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Lumevo"),
                      QStringLiteral("Tessary"));
    machine.setValue(QStringLiteral("Preferences/Language"), value);
    machine.sync();
}
} // namespace

class LanguagesTest : public AppTest {
protected:
    // Modules are looked up in the program folder when a language is loaded, so the file has to be
    // written before LoadLanguageResources runs.
    void writeModule(const QString& name, const QByteArray& bytes) {
        writeAll(QDir(programDir()).filePath(name), bytes);
    }
};

TEST_F(LanguagesTest, IndexGivesCodeSectionAndIdentifierWithEnglishTexts) {
    const QString english = app().LoadString(1474);
    // Guards the comparisons below: if the English text were missing, they would pass by comparing
    // empty with empty.
    ASSERT_FALSE(english.isEmpty());
    struct Case {
        int index;
        const char* code;
        const char* section;
        quint16 id;
    };
    // No module files are present: every language keeps the English texts.
    const Case cases[] = {
        {0, "ENG", "Workspace\\ENG", 0x0409},
        {11, "AFK", "Workspace", 0x0436},     // no module: the default section stays
        {2, "DEU", "Workspace\\DEU", 0x0407}, // module missing: the section still follows
        {22, "", "Workspace\\ROM", 0x0418},   // a module but no code
        {31, "", "Workspace", 0x0400},
        {-1, "", "Workspace", 0x0400},
    };
    for (const Case& c : cases) {
        // A new application for each index, so nothing from the previous case can carry over.
        CLumevoApp fresh;
        fresh.LoadLanguageResources(c.index);
        EXPECT_EQ(fresh.GetLanguage(), c.index);
        EXPECT_EQ(fresh.GetLanguageCode(), QString::fromLatin1(c.code)) << c.index;
        EXPECT_EQ(fresh.GetRegistryBase(), QString::fromLatin1(c.section)) << c.index;
        EXPECT_EQ(fresh.GetLanguageId(), c.id) << c.index;
        EXPECT_FALSE(fresh.HasLanguageModule());
        EXPECT_EQ(fresh.LoadString(1474), english);
    }
}

TEST_F(LanguagesTest, ModuleTextsReplaceEnglishAndDamagedModulesAreIgnored) {
    const QString english1474 = app().LoadString(1474);
    const QString english304 = app().LoadString(304);
    // Tab-separated, with a heading line. The doubled backslash puts a backslash and an n into the
    // file, and the text comes back with a real line break in that place.
    writeModule(QStringLiteral("LumevoDEU.tsv"), "id\ttext\n1474\tDie Datei '%1' gibt es schon.\\nErsetzen?\n"
                                                 "304\tBericht (Phase %s von %d%% %s %n)\n");
    app().LoadLanguageResources(2);
    EXPECT_TRUE(app().HasLanguageModule());
    EXPECT_EQ(app().GetRegistryBase(), QStringLiteral("Workspace\\DEU"));
    EXPECT_EQ(app().FormatString(1474, {QStringLiteral("a.txt")}),
              QStringLiteral("Die Datei 'a.txt' gibt es schon.\nErsetzen?"));
    // Placeholders that do not fit the values are shown, not misread.
    EXPECT_EQ(app().FormatString(304, {2, 50}), QStringLiteral("Bericht (Phase 2 von 50% %s %n)"));
    // A text the module lacks stays English.
    EXPECT_EQ(app().LoadString(12589), CStringTable().Load(12589));

    // Back to English: nothing of the module remains.
    app().LoadLanguageResources(0);
    EXPECT_FALSE(app().HasLanguageModule());
    EXPECT_EQ(app().LoadString(1474), english1474);

    // A damaged or empty module leaves English with the chosen section.
    writeModule(QStringLiteral("LumevoESP.tsv"), QByteArray("\x00\xff\x10\x7f junk", 10));
    writeModule(QStringLiteral("LumevoITA.tsv"), QByteArray());
    for (int index : {1, 3}) {
        // German goes in first, so its texts would show up if a failed load left the previous
        // module in place.
        app().LoadLanguageResources(2);
        app().LoadLanguageResources(index);
        EXPECT_FALSE(app().HasLanguageModule());
        EXPECT_EQ(app().GetRegistryBase(), CLanguageTable::WorkspaceSection(index));
        EXPECT_EQ(app().LoadString(304), english304);
    }
}

TEST_F(LanguagesTest, EnglishInsertsAreFilled) {
    EXPECT_EQ(app().FormatString(304, {2, 75}), QStringLiteral("Creating report (phase 2: 75%)"));
    EXPECT_EQ(app().FormatString(1474, QStringList{QStringLiteral("x")}),
              QStringLiteral("The file 'x' already exists.\nDo you want to replace it?"));
    // An unknown string number gives an empty text even when values are passed for it.
    EXPECT_TRUE(app().FormatString(999999, {1}).isEmpty());
}

TEST_F(LanguagesTest, RuntimeLocaleRule) {
    struct Case {
        int index;
        bool applied;
        int interface;
        const char* name;
    };
    // An empty name leaves the system locale in force. English as the applied database language
    // gives an empty name under an English interface (0, true, 0), but "eng" under a German one
    // (0, true, 2), where it has to override the interface.
    const Case cases[] = {
        {2, true, 0, "deu"},    {0, false, 0, ""},        {0, true, 0, ""},    {0, true, 2, "eng"},
        {20, false, 20, "eng"}, {30, false, 30, "ln-CG"}, {31, false, 31, ""}, {-1, false, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLanguageTable::RuntimeLocaleName(c.index, c.applied, c.interface),
                  QString::fromLatin1(c.name))
            << c.index << c.applied << c.interface;

    // Only the database language being English can be applied until the database is read.
    const QString apply = QStringLiteral("ApplyMDBLangDateTime");
    app().LoadLanguageResources(2);
    app().ApplyLocale();
    EXPECT_EQ(app().GetRuntimeLocale().language(), QLocale::German);
    // The interface stays German while the database language is still 0, so the rule sees (0,
    // true, 2) and gives "eng", which ends up as en_GB.
    app().SetNumberSetting(QStringLiteral("Preferences"), apply, 1);
    app().ApplyLocale();
    EXPECT_EQ(app().GetRuntimeLocale().name(), QStringLiteral("en_GB"));
    // With the setting still on, the rule now sees (0, true, 0), gives no name and leaves the
    // system locale.
    app().LoadLanguageResources(0);
    app().ApplyLocale();
    EXPECT_EQ(app().GetRuntimeLocale(), QLocale::system());
    // Switched off again, so that the interface index alone decides for 20.
    app().SetNumberSetting(QStringLiteral("Preferences"), apply, 0);
    app().LoadLanguageResources(20);
    app().ApplyLocale();
    EXPECT_EQ(app().GetRuntimeLocale().name(), QStringLiteral("en_GB"));
}

TEST_F(LanguagesTest, DatabaseLanguageAndLocaleName) {
    EXPECT_EQ(app().GetDatabaseLanguage(), 0);
    EXPECT_EQ(app().GetDatabaseLocaleName(), QStringLiteral("en"));
    EXPECT_EQ(CLanguageTable::DatabaseLocaleName(12), QStringLiteral("zh-Hans"));
    // An index without a name of its own gives the same result as English.
    EXPECT_EQ(CLanguageTable::DatabaseLocaleName(99), QStringLiteral("en"));
}

TEST(LanguageTableTest, ALocaleGivesTheIdOfItsLanguage) {
    // Languages without an id of their own in the table, and the C locale, give none.
    const std::pair<const char*, quint16> cases[] = {{"de_DE", 0x0407}, {"de_AT", 0x0407}, {"en_GB", 0x0409},
                                                     {"ru_RU", 0x0419}, {"fr_CA", 0x040C}, {"id_ID", 0},
                                                     {"C", 0}};
    // The territory plays no part: de_AT gives 0x0407 just as de_DE does.
    for (const auto& [name, id] : cases)
        EXPECT_EQ(CLanguageTable::LanguageIdOf(QLocale(QString::fromLatin1(name))), id) << name;
}

TEST_F(LanguagesTest, DefaultDatabaseFollowsTheMachineLanguage) {
    EXPECT_EQ(app().GetLanguageDatabaseName(), QStringLiteral("English")); // no value at all
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Language"), 2);
    EXPECT_EQ(app().GetLanguageDatabaseName(), QStringLiteral("English")); // the user's choice plays no part
    // Indexes 4 and 7 give the English database, and so do 31 and the negative value, which stand
    // for no language.
    const std::pair<int, const char*> cases[] = {
        {2, "German"},   {4, "English"},  {7, "English"},  {21, "Cambodian"},
        {30, "Lingala"}, {31, "English"}, {-5, "English"},
    };
    for (const auto& [language, name] : cases) {
        setMachineLanguage(language);
        EXPECT_EQ(app().GetLanguageDatabaseName(), QString::fromLatin1(name)) << language;
    }
}

TEST_F(LanguagesTest, LanguageComboCarriesIndexesThroughSorting) {
    QComboBox combo;
    // Has to be gone after the fill, or the count and the row numbers below would be off by one.
    combo.addItem(QStringLiteral("stale"));
    FillLanguageCombo(combo);
    ASSERT_EQ(combo.count(), CLanguageTable::Count);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("English (English)"));
    EXPECT_EQ(combo.itemText(30), QStringLiteral("Lingala (Lingala)"));
    // Sorting breaks the match between row number and language index. From here on the index can
    // be had only from the item data, which moves with its row.
    combo.model()->sort(0);
    const int row = combo.findText(LanguageDisplayNames().at(9), Qt::MatchExactly);
    ASSERT_GE(row, 0);
    EXPECT_EQ(combo.itemText(row), QStringLiteral("Русский (Russian)"));
    EXPECT_EQ(combo.itemData(row).toInt(), 9);
}

TEST_F(LanguagesTest, AddStringFromResource) {
    QComboBox combo;
    // The result is the row of the new entry. An unknown string number still adds a blank one,
    // hence row 1 for the second call.
    EXPECT_EQ(AddStringFromResource(combo, 300), 0);
    EXPECT_EQ(AddStringFromResource(combo, 999999), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Local Speaker"));
    EXPECT_TRUE(combo.itemText(1).isEmpty());
}
