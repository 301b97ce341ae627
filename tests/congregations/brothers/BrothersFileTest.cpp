/*
 * Checks the text format in which the brothers page exports and imports its table. The fixture
 * stores two brothers and opens the page; a test then queues the answers for the file dialog and
 * the replace question, clicks the button, and compares the messages and the table with what it
 * expects. Answers must be queued before the click, because the import runs to its end inside it.
 * Between them the tests cover the header, the reading of duty fields, repeated names, refused
 * files and the encodings accepted.
 */
#include "BrothersMaintPage.h"
#include "MaintPageFixture.h"

#include <QListWidget>
#include <QPushButton>

namespace {
// The semicolon marks a line the import passes over. The header text ends in its own line feed and
// the export adds CR LF, hence the uneven ending.
const QString kHeader =
    QStringLiteral(";Name\tChairman\tReader\tConductor\tInterpreter\tHospitality\tHost\tCo-host\t"
                   "Miscellaneous #1\tMiscellaneous #2\tMiscellaneous #3\n\r\n");
const QString kImported = QStringLiteral("File imported with no errors.");
const QString kReplace =
    QStringLiteral("Do you want to delete the current entries from the table before importing?");

class BrothersFileTest : public MaintPageTest {
protected:
    // The two brothers have different duties set, so a column written to the wrong place shows.
    // The rows must exist before host(), which enters the page.
    void SetUp() override {
        MaintPageTest::SetUp();
        exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherChairman], [BrotherHost], "
                            "[BrotherMiscellaneous3]) VALUES ('Adam', -1, -1, -1)"));
        exec(QStringLiteral("INSERT INTO [Brothers] ([BrotherName], [BrotherReader], [BrotherCoHost]) "
                            "VALUES ('Zeke', -1, -1)"));
        host(new CBrothersMaintPage);
    }
    QPushButton* button(const char* objectName) { return child<QPushButton>(objectName); }
    QString exportFile() {
        const QString path = scratchFile("brothers.txt");
        fileDialogs().pushAnswer(path);
        clickButton(button("export"));
        return path;
    }
    void import(const QString& body, bool replace) {
        importFile(button("import"), writeUtf16File("import.txt", body), replace);
    }
    // Names and the ten duties in file order, oldest row first.
    QStringList table() {
        // The columns are named in the order of the file, so a row here can be compared field by
        // field with an exported line. Duties stored as -1 come out as 1.
        return rows(
            "SELECT [BrotherName], [BrotherChairman], [BrotherReader], [BrotherConductorWT], "
            "[BrotherInterpreter], [BrotherHospitality], [BrotherHost], [BrotherCoHost], "
            "[BrotherMiscellaneous], [BrotherMiscellaneous2], [BrotherMiscellaneous3] FROM [Brothers] "
            "ORDER BY [BrotherID]");
    }
};

TEST_F(BrothersFileTest, ExportReadsBackUnchanged) {
    const QString path = exportFile();
    EXPECT_EQ(shown(), QStringList{"Table exported with no errors."});
    EXPECT_EQ(readUtf16File(path), kHeader + QStringLiteral("Adam\tY\tN\tN\tN\tN\tY\tN\tN\tN\tY\r\n"
                                                            "Zeke\tN\tY\tN\tN\tN\tN\tY\tN\tN\tN\r\n"));
    // The import replaces the table with the file just exported, so equal rows before and after
    // mean that nothing was lost on the way.
    const QStringList before = table();
    fileDialogs().pushAnswer(path);
    messages().pushAnswer(IDYES);
    clickButton(button("import"));
    EXPECT_EQ(shown(), (QStringList{kReplace, kImported}));
    EXPECT_EQ(table(), before);
    // After an import no brother is selected.
    EXPECT_TRUE(child<QListWidget>("brothers")->selectedItems().isEmpty());
}

// Label 3 is set and must replace both of its placeholders; label 1 is not, so its default
// "Miscellaneous #1" appears. The page was opened before the label and the language changed, so
// the header has to be put together at export time.
TEST_F(BrothersFileTest, HeaderNamesTheCustomDutiesEverywhereTheirPlaceholdersStand) {
    app().SetDefaultLabel(QStringLiteral("OtherLabels"), QStringLiteral("CustomBrotherAssignment3"),
                          QStringLiteral("Sound"));
    // The file must be in place before LoadLanguageResources reads it. The doubled backslashes put
    // a literal \t and \n into it, which become a tab and a line feed on loading.
    writeAll(QDir(programDir()).filePath(QStringLiteral("LumevoDEU.tsv")),
             "id\ttext\n321006\tName\\tCustomBrotherAssignment3 (CustomBrotherAssignment3)\\t"
             "CustomBrotherAssignment1\\n\n");
    app().LoadLanguageResources(2);
    EXPECT_TRUE(readUtf16File(exportFile())
                    .startsWith(QStringLiteral(";Name\tSound (Sound)\tMiscellaneous #1\n\r\n")));
}

// The duty fields are joined into one string and the first ten characters are the ten duties; only
// a capital Y is yes. "YY" followed by N, Y and seven N joins to YYNYNNNNNNN, which is read as 1,
// 1, 0, 1 and six zeros. An empty field counts as one space, so it keeps its place among the
// duties, and an empty name is stored as a space.
TEST_F(BrothersFileTest, DutyFieldsAreReadFromTheirJoinedText) {
    const struct {
        const char* what;
        const char* line;
        const char* stored;
    } cases[] = {
        {"Y and N", "Ben\tY\tN\tY\tN\tY\tN\tY\tN\tY\tN", "Ben|1|0|1|0|1|0|1|0|1|0"},
        {"a lower-case y is no", "Ben\ty\tY\ty\tN\tN\tN\tN\tN\tN\tN", "Ben|0|1|0|0|0|0|0|0|0|0"},
        {"a blank is no", "Ben\t\tY\t\tN\tN\tN\tN\tN\tN\tY", "Ben|0|1|0|0|0|0|0|0|0|1"},
        // "YY" in the chairman field moves every later duty one place along.
        {"a two-character field", "Ben\tYY\tN\tY\tN\tN\tN\tN\tN\tN\tN", "Ben|1|1|0|1|0|0|0|0|0|0"},
        {"an empty name", "\tY\tN\tN\tN\tN\tN\tN\tN\tN\tN", " |1|0|0|0|0|0|0|0|0|0"},
    };
    for (const auto& c : cases) {
        import(QString::fromUtf8(c.line), true);
        EXPECT_EQ(shown(), (QStringList{kReplace, kImported})) << c.what;
        EXPECT_EQ(table(), QStringList{QString::fromUtf8(c.stored)}) << c.what;
    }
}

// Within a file names are compared with their case: the second "Ben" is skipped without a message,
// while "ben" gets a row of its own. This differs from the check against names already in the
// table, where ZEKE matches Zeke.
TEST_F(BrothersFileTest, TheFirstLineOfANameCounts) {
    import(QStringLiteral("Ben\tY\tN\tN\tN\tN\tN\tN\tN\tN\tN\r\nBen\tN\tY\tN\tN\tN\tN\tN\tN\tN\tN\r\n"
                          "ben\tN\tN\tY\tN\tN\tN\tN\tN\tN\tN\r\n"),
           false);
    EXPECT_EQ(shown(), (QStringList{kReplace, kImported}));
    EXPECT_EQ(table(), (QStringList{"Adam|1|0|0|0|0|1|0|0|0|1", "Zeke|0|1|0|0|0|0|1|0|0|0",
                                    "Ben|1|0|0|0|0|0|0|0|0|0", "ben|0|0|1|0|0|0|0|0|0|0"}));
}

TEST_F(BrothersFileTest, BadLinesAndListedNamesChangeNothing) {
    const struct {
        const char* what;
        const char* body;
        bool replace;
        const char* message;
    } cases[] = {
        {"a trailing tab", ";header\r\n\r\nBen\tY\tN\tN\tN\tN\tN\tN\tN\tN\tN\t\r\n", true,
         "There was an error parsing the file on line 3."},
        {"ten fields", "Ben\tY\tN\tN\tN\tN\tN\tN\tN\tN\r\n", false,
         "There was an error parsing the file on line 1."},
        {"a listed name when adding",
         "Ben\tY\tN\tN\tN\tN\tN\tN\tN\tN\tN\r\nZEKE\tY\tN\tN\tN\tN\tN\tN\tN\tN\tN\r\n", false,
         "Brother \"ZEKE\" on line 2 is already in database."},
    };
    const QStringList before = table();
    for (const auto& c : cases) {
        import(QString::fromUtf8(c.body), c.replace);
        EXPECT_EQ(shown(), (QStringList{kReplace, QString::fromUtf8(c.message)})) << c.what;
        EXPECT_EQ(table(), before) << c.what;
    }
}

// A file without entries is no error, so the old rows are still deleted.
TEST_F(BrothersFileTest, HeaderOnlyFileReplacingEmptiesTheTable) {
    import(kHeader, true);
    EXPECT_EQ(shown(), (QStringList{kReplace, kImported}));
    EXPECT_TRUE(table().isEmpty());
}

TEST_F(BrothersFileTest, AnEightBitFileIsReadInTheCodePageOfTheDatabaseLanguage) {
    const QString name = QStringLiteral("Иван");
    QByteArray bytes("\xC8\xE2\xE0\xED\tY\tN\tN\tN\tN\tN\tN\tN\tN\tN\r\n"); // cp1251
    const QString path = scratchFile("cp1251.txt");
    writeAll(path, bytes);
    // Without a byte-order mark the bytes are decoded by the database language, so it has to be
    // set before the import. The four bytes then give the four letters of the name.
    app().SetDatabaseLanguage(9);
    importFile(button("import"), path, true);
    EXPECT_EQ(table(), QStringList{name + QStringLiteral("|1|0|0|0|0|0|0|0|0|0")});
}

TEST_F(BrothersFileTest, AUtf8FileWithItsMarkImports) {
    const QString path = scratchFile("utf8.txt");
    // The mark must be removed before the lines are read, or the first line would not begin with
    // its semicolon and would be taken for an entry.
    writeAll(path, "\xEF\xBB\xBF;Name\r\n\r\n\xC3\x89mile\tN\tN\tN\tN\tN\tN\tN\tN\tN\tY\r\n");
    importFile(button("import"), path, true);
    EXPECT_EQ(table(), QStringList{QStringLiteral("Émile|0|0|0|0|0|0|0|0|0|1")});
}

} // namespace
