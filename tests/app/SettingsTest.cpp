/*
 * Checks how settings are stored, typed and read back, using the app's accessors, the store
 * beneath them and, in places, the settings file itself. Persistence is shown by constructing a
 * second app object, which has to find the values on disk and not in the first one's memory. Some
 * values are planted directly through QSettings to bring in forms or scopes that the app's setters
 * are not used for here. The later tests build on the same accessors for dates, number lists,
 * machine-wide fallback and batched writing.
 */
#include "LumevoApp.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QSettings>

namespace {
// Writes to the system scope, apart from the user's settings. The sync pushes the value out at
// once, so that other settings objects can see it.
void setMachineValue(const QString& key, const QVariant& value) {
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Lumevo"),
                      QStringLiteral("Tessary"));
    machine.setValue(key, value);
    machine.sync();
}
} // namespace

using SettingsTest = AppTest;

TEST_F(SettingsTest, NumbersAndStringsRoundTripWithKinds) {
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("AccDbMode"), 1);
    // The text looks like a number on purpose: its kind must still read back as Text, so it cannot
    // be guessed from the characters.
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("Name"), QStringLiteral("5"));
    app().SetNumberSetting(QStringLiteral("Workspace\\ENG"), QStringLiteral("Bars"), -1);
    // The zero byte comes first, so the size of 3 must be given, and a store that treated the data
    // as a C string would lose all of it.
    app().Settings().SetBinary(QStringLiteral("Workspace\\ENG"), QStringLiteral("Blob"),
                               QByteArray("\x00\xff\x01", 3));

    CLumevoApp reopened; // reads the store afresh
    EXPECT_EQ(reopened.GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("AccDbMode"), 0), 1);
    EXPECT_EQ(reopened.GetNumberSetting(QStringLiteral("Workspace\\ENG"), QStringLiteral("Bars"), 0), -1);
    EXPECT_EQ(reopened.GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Missing"), 7), 7);
    EXPECT_EQ(reopened.Settings().GetBinary(QStringLiteral("Workspace\\ENG"), QStringLiteral("Blob")),
              QByteArray("\x00\xff\x01", 3));
    auto& store = reopened.Settings();
    EXPECT_EQ(store.GetKind(QStringLiteral("Preferences"), QStringLiteral("AccDbMode")),
              CSettingsStore::Kind::Number);
    EXPECT_EQ(store.GetKind(QStringLiteral("Preferences"), QStringLiteral("Name")),
              CSettingsStore::Kind::Text);
    EXPECT_EQ(store.GetKind(QStringLiteral("Workspace\\ENG"), QStringLiteral("Blob")),
              CSettingsStore::Kind::Binary);
    // The section name comes back with its backslash, exactly as it was passed in, while the
    // section named _Kinds is kept out of the list.
    EXPECT_TRUE(store.Sections().contains(QStringLiteral("Workspace\\ENG")));
    EXPECT_FALSE(store.Sections().contains(QStringLiteral("_Kinds")));
}

TEST_F(SettingsTest, WritingWhatIsStoredLeavesTheFileAlone) {
    struct Case {
        const char* entry;
        QVariant first;
        QVariant second;
        bool rewritten;
    };
    // The last row keeps the same characters but changes the kind from number to text, which has
    // to count as a change and rewrite the file.
    const Case cases[] = {
        {"SameNumber", 5, 5, false},
        {"SameText", QStringLiteral("a b"), QStringLiteral("a b"), false},
        {"OtherNumber", 5, 6, true},
        {"OtherText", QStringLiteral("a"), QStringLiteral("b"), true},
        {"NumberBecomesText", 5, QStringLiteral("5"), true},
    };
    // The type of the variant picks the setter, so 5 is stored as a number and "5" as text.
    const auto write = [this](const char* entry, const QVariant& value) {
        if (value.typeId() == QMetaType::Int)
            app().SetNumberSetting(QStringLiteral("Rewrite"), QLatin1String(entry), value.toInt());
        else
            app().SetStringSetting(QStringLiteral("Rewrite"), QLatin1String(entry), value.toString());
    };
    const QString path = app().Settings().FileName();
    for (const Case& c : cases) {
        write(c.entry, c.first);
        // A comment the store does not keep: it goes whenever the file is written anew.
        {
            // The scope closes the file, which flushes the appended comment before the second
            // write can touch the same path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("; kept\n");
        }
        write(c.entry, c.second);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(!file.readAll().contains("; kept"), c.rewritten) << c.entry;
        CLumevoApp reopened;
        // Reading through the string accessor works for number entries too: 6 comes back as "6",
        // so one comparison serves all rows.
        EXPECT_EQ(reopened.GetStringSetting(QStringLiteral("Rewrite"), QLatin1String(c.entry), QString()),
                  c.second.toString())
            << c.entry;
    }
}

TEST_F(SettingsTest, AllBitsSetReadsAsMinusOne) {
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumevo"),
                   QStringLiteral("Tessary"));
    // 4294967295 is 2^32 - 1, all 32 bits set, which as a signed 32-bit number is -1. It is
    // neither clamped to the largest int nor replaced by the default 0.
    user.setValue(QStringLiteral("Preferences/Big"), QStringLiteral("4294967295"));
    user.sync();
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Big"), 0), -1);
}

TEST_F(SettingsTest, DateSettings) {
    const QString s = QStringLiteral("Setup");
    app().SetDateSetting(s, QStringLiteral("From"), QDate(2024, 3, 9));
    EXPECT_EQ(app().GetDateSetting(s, QStringLiteral("From"), QDate()), QDate(2024, 3, 9));
    // A date is kept as separate numbers under the entry name plus "-Year", "-Month" and "-Day",
    // so its parts can be read and set one at a time, as done below.
    EXPECT_EQ(app().GetNumberSetting(s, QStringLiteral("From-Month"), 0), 3);

    // An invalid date is stored as -1 in all three and reads back invalid, whatever the default.
    app().SetDateSetting(s, QStringLiteral("To"), QDate());
    EXPECT_EQ(app().GetNumberSetting(s, QStringLiteral("To-Year"), 0), -1);
    EXPECT_FALSE(app().GetDateSetting(s, QStringLiteral("To"), QDate(2020, 1, 1)).isValid());

    // Only the year stored, invalid default: month and day are -1.
    app().SetNumberSetting(s, QStringLiteral("Half-Year"), 2024);
    EXPECT_FALSE(app().GetDateSetting(s, QStringLiteral("Half"), QDate()).isValid());
    // Missing entirely: the default.
    EXPECT_EQ(app().GetDateSetting(s, QStringLiteral("None"), QDate(2020, 1, 1)), QDate(2020, 1, 1));

    // 31 April is refused, not rolled into May.
    app().SetNumberSetting(s, QStringLiteral("Bad-Year"), 2024);
    app().SetNumberSetting(s, QStringLiteral("Bad-Month"), 4);
    app().SetNumberSetting(s, QStringLiteral("Bad-Day"), 31);
    EXPECT_FALSE(app().GetDateSetting(s, QStringLiteral("Bad"), QDate()).isValid());

    QDate date;
    // The digits are year, month and day: 20240309 splits into 2024, 03 and 09.
    CLumevoApp::DateFromNumber(20240309, date);
    EXPECT_EQ(date, QDate(2024, 3, 9));
    // The variable still holds the valid date from the call before, so 30 February must actively
    // overwrite it with an invalid one.
    CLumevoApp::DateFromNumber(20230230, date);
    EXPECT_FALSE(date.isValid());
}

TEST_F(SettingsTest, NumberLists) {
    const QString def = QStringLiteral("5 6 0 1 2 3 4 7 8 9 10 11 12");
    struct Case {
        const char* stored;
        QList<int> expected;
    } cases[] = {
        {nullptr, {5, 6, 0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12}},
        {"12 11 10 9 8 7 6 5 4 3 2 1 0", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"5 6 0 1 2 3 4 7 8 9 10 11", {5, 6, 0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12}}, // other length: default
    };
    // The order of the cases matters: the first needs the entry to be absent, and the later ones
    // store under that same name.
    for (const auto& c : cases) {
        if (c.stored)
            app().SetStringSetting(QStringLiteral("Memo"), QStringLiteral("Order"),
                                   QString::fromLatin1(c.stored));
        QList<int> numbers;
        // The stored text is used only if it is as long as the default text. The reversed list has
        // 28 characters like the default, while the list without 12 has 25 and is passed over.
        app().GetNumberListSetting(QStringLiteral("Memo"), QStringLiteral("Order"), numbers, def);
        EXPECT_EQ(numbers, c.expected) << (c.stored ? c.stored : "(none)");
    }

    // Parsing rules, with defaults of the same length so the stored text is used.
    struct Parse {
        const char* text;
        QList<int> expected;
    } parses[] = {
        {"1  2", {1, 2}},
        {" 1 2", {0, 1, 2}},
        {"12x 3", {12, 3}},
        {"", {0}},
        {"-4 +5", {-4, 5}},
        {"99999999999 -99999999999", {INT32_MAX, INT32_MIN}},
        {"2147483647 -2147483648", {INT32_MAX, INT32_MIN}},
    };
    for (const auto& p : parses) {
        const QString text = QString::fromLatin1(p.text);
        app().SetStringSetting(QStringLiteral("Memo"), QStringLiteral("P"), text);
        QList<int> numbers;
        // The default is a run of zeros with as many characters as the text. For "1  2" it is
        // "0000", a single number, yet two numbers are expected, so the lengths compared are those
        // of the texts and not the counts of numbers.
        app().GetNumberListSetting(QStringLiteral("Memo"), QStringLiteral("P"), numbers,
                                   QString(text.size(), QLatin1Char('0')));
        // Repeated spaces between numbers count as one, but a leading space yields a 0 in front.
        // Characters after the digits are skipped up to the next space, so "12x" gives 12. Empty
        // text gives one 0, and values beyond 32 bits stop at the nearest limit.
        EXPECT_EQ(numbers, p.expected) << p.text;
    }

    app().WriteNumberListSetting(QStringLiteral("Memo"), QStringLiteral("W"), {5, 6, 0});
    EXPECT_EQ(app().GetStringSetting(QStringLiteral("Memo"), QStringLiteral("W"), {}),
              QStringLiteral("5 6 0"));
    // An empty list is stored as an empty string, not removed: the read returns that string and
    // not the default "x".
    app().WriteNumberListSetting(QStringLiteral("Memo"), QStringLiteral("E"), {});
    EXPECT_EQ(app().GetStringSetting(QStringLiteral("Memo"), QStringLiteral("E"), QStringLiteral("x")),
              QString());
}

TEST_F(SettingsTest, MachineFallbackOnlyWhereAsked) {
    // With neither a user value nor a machine-wide one, the result is 0.
    EXPECT_EQ(app().GetDuplicateSetting(), 0);
    setMachineValue(QStringLiteral("Preferences/Duplicate"), 2);
    setMachineValue(QStringLiteral("Preferences/ReuseCong"), 1);
    setMachineValue(QStringLiteral("Preferences/WorkingFolder"), QStringLiteral("/machine"));
    setMachineValue(QStringLiteral("Preferences/Other"), 9);
    EXPECT_EQ(app().GetDuplicateSetting(), 2);
    EXPECT_EQ(app().GetReuseCongSetting(), 1);
    // A stored user value of 0 must win over the machine's 2, so the fallback depends on the entry
    // being absent and not on its value being zero.
    app().SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Duplicate"), 0);
    EXPECT_EQ(app().GetDuplicateSetting(), 0);
    // Any other entry never sees the machine-wide value.
    EXPECT_EQ(app().GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Other"), 5), 5);
    EXPECT_EQ(app().GetStringSetting(QStringLiteral("Preferences"), QStringLiteral("WorkingFolder"),
                                     QStringLiteral("d")),
              QStringLiteral("d"));
}

// Within a batch the file is written once, when the outermost batch ends;
// the values read back as written all the while.
TEST_F(SettingsTest, ABatchWritesTheFileOnceAtItsEnd) {
    const QString path = app().Settings().FileName();
    // Reads the file from disk on each call, so it shows what has really been written. A file that
    // cannot be opened counts as empty.
    const auto fileText = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        CSettingsStore::Batch outer(app().Settings());
        app().SetNumberSetting(QStringLiteral("Batch"), QStringLiteral("First"), 41);
        {
            CSettingsStore::Batch inner(app().Settings());
            app().SetStringSetting(QStringLiteral("Batch"), QStringLiteral("Second"), QStringLiteral("b"));
            // Removing and setting the same entry inside one batch checks that the changes apply
            // in order: 41, then gone, then 42.
            app().Settings().Remove(QStringLiteral("Batch"), QStringLiteral("First"));
            app().SetNumberSetting(QStringLiteral("Batch"), QStringLiteral("First"), 42);
        }
        // The inner batch has ended here but the outer one has not, so the disk must still lack
        // "Second" although the app already reads 42 for "First".
        EXPECT_FALSE(fileText().contains("Second")) << fileText().toStdString();
        EXPECT_EQ(app().GetNumberSetting(QStringLiteral("Batch"), QStringLiteral("First"), 0), 42);
    }
    const QByteArray written = fileText();
    EXPECT_TRUE(written.contains("First=42")) << written.toStdString();
    EXPECT_TRUE(written.contains("Second=b")) << written.toStdString();
    // The second app object is made after the outer batch has closed, since before that the file
    // would not yet hold these values. The kind of "Second" has to arrive with its text.
    CLumevoApp reopened;
    EXPECT_EQ(reopened.GetNumberSetting(QStringLiteral("Batch"), QStringLiteral("First"), 0), 42);
    EXPECT_EQ(reopened.Settings().GetKind(QStringLiteral("Batch"), QStringLiteral("Second")),
              CSettingsStore::Kind::Text);
}
