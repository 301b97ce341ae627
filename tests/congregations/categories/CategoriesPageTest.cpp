/*
 * Drives the category page through its own buttons and list against a test database. A test
 * usually inserts rows, calls open(), queues answers for the dialogs a click will raise, clicks,
 * and then compares the list, the stored table and the messages shown. The list and the table
 * differ on purpose: the built-in NS row is in the table but is not listed. Reading the messages
 * also clears them, so each check sees only what happened since the one before.
 */
#include "CatMaintPage.h"
#include "MaintPageFixture.h"
#include "TextSizeDelegate.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString kNoCategoryEntries = QStringLiteral("There are no entries in this database currently.");
const QString kReplaceCategories =
    QStringLiteral("Do you want to delete the current entries from the table before importing?");
const QString kCategoriesImported = QStringLiteral("File imported with no errors.");

// Adds to the page fixture the SQL to fill the two tables and shortcuts that reach the widgets by
// object name. The widget helpers need a page, so open() has to run before them.
class CategoriesPageTest : public MaintPageTest {
protected:
    void addCategory(const char* code, const char* description) {
        exec(QStringLiteral("INSERT INTO [Public Talk Categories] ([Category], [Description]) VALUES (?, ?)"),
             {QString::fromUtf8(code), QString::fromUtf8(description)});
    }
    // The theme is a filler, because the tests only need a talk that refers to the category code.
    void addTalk(int number, const char* code) {
        exec(QStringLiteral(
                 "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category]) VALUES (?, 'x', ?)"),
             {number, QString::fromUtf8(code)});
    }
    void open() {
        m_page = new CCatMaintPage;
        host(m_page);
    }
    QListWidget* list() { return child<QListWidget>("categories"); }
    QPushButton* button(const char* objectName) { return child<QPushButton>(objectName); }
    // Item texts have the form "Description (CODE)", in the order the list shows them.
    QStringList items() {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    // Ordered by id, so the rows come back as they were inserted, with NS first and not sorted as
    // in the list. Each row is its values joined by '|', for example "PR|Prayer".
    QStringList table() {
        return rows("SELECT [Category], [Description] FROM [Public Talk Categories] ORDER BY [id]");
    }
    // The result follows the order of the names in this loop, so an expected value has to be
    // written in that order as well, for example newEntry before import.
    QStringList usable() {
        QStringList names;
        for (const char* n : {"categories", "newEntry", "deleteEntry", "import", "export"}) {
            if (child<QWidget>(n)->isEnabled()) names << QString::fromLatin1(n);
        }
        return names;
    }
    // Needs exactly one item with this full text, code included. The ASSERT leaves only this
    // helper: after a failure the calling test goes on with the selection it had before.
    void select(const char* text) {
        const QList<QListWidgetItem*> found = list()->findItems(QString::fromUtf8(text), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        list()->setCurrentItem(found[0]);
    }
    // The path is queued before the click, since the file dialog is answered while the click is
    // being handled. The message about the export stays pending until shown() is called.
    QString exportFile() {
        const QString path = scratchFile("categories.txt");
        fileDialogs().pushAnswer(path);
        clickButton(button("export"));
        return path;
    }
    // The body holds one entry a line, description first, then a tab and the code. The replace
    // flag answers the question whether the current entries are to be deleted first.
    void import(const QString& body, bool replace) {
        importFile(button("import"), writeUtf16File("import.txt", body), replace);
    }
    CCatMaintPage* m_page = nullptr;
};

TEST_F(CategoriesPageTest, TheListRemembersTheSizesOfItsEntries) {
    open();
    EXPECT_NE(dynamic_cast<CTextSizeDelegate*>(list()->itemDelegate()), nullptr);
}

TEST_F(CategoriesPageTest, ItsSeparatorLinesAreDrawnByThePageNotByWidgets) {
    open();
    // The only frame is the list itself; each widget more is work every time the page is shown.
    const QList<QFrame*> frames = m_page->findChildren<QFrame*>(Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(frames.isEmpty());
    EXPECT_EQ(m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 5);
}

TEST_F(CategoriesPageTest, EnteringAgainOverTheSameRowsKeepsTheItemsAndAChangedRowIsShown) {
    addCategory("PR", "Prayer");
    addCategory("FA", "Faith");
    open();
    select("Prayer (PR)");
    // Faith was added second but sorts first, so it is item 0. The pointer is kept only to be
    // compared with the item found there later.
    const QListWidgetItem* faith = list()->item(0);
    leaveAndReturn();
    // The same items, not new ones made from the same rows; the selection comes back.
    EXPECT_EQ(list()->item(0), faith);
    EXPECT_EQ(items(), (QStringList{"Faith (FA)", "Prayer (PR)"}));
    EXPECT_EQ(list()->currentRow(), 1);
    ASSERT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->selectedItems().front()->text(), QStringLiteral("Prayer (PR)"));

    // Changes the row behind the page's back, so the new text can only come from reading the table
    // again. Hope still sorts before Prayer, which leaves the selected entry in row 1.
    exec(
        QStringLiteral("UPDATE [Public Talk Categories] SET [Description] = 'Hope' WHERE [Category] = 'FA'"));
    leaveAndReturn();
    EXPECT_EQ(items(), (QStringList{"Hope (FA)", "Prayer (PR)"}));
    EXPECT_EQ(list()->currentRow(), 1);

    // A deleted entry is gone when the page is entered again over the rows left.
    select("Hope (FA)");
    clickButton(button("deleteEntry"));
    leaveAndReturn();
    EXPECT_EQ(items(), QStringList{"Prayer (PR)"});
    EXPECT_EQ(table(), (QStringList{"NS|Not Specified", "PR|Prayer"}));
}

TEST_F(CategoriesPageTest, OnlyTheBuiltInCategoryShowsAnEmptyListAndWarns) {
    // The rest of the test relies on a fresh database holding the built-in row and nothing else.
    ASSERT_EQ(table(), QStringList{"NS|Not Specified"});
    open();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(shown(), QStringList{kNoCategoryEntries});
    // With nothing listed, the list itself, deleting and exporting are disabled, while the two
    // ways to get an entry stay enabled.
    EXPECT_EQ(usable(), (QStringList{"newEntry", "import"}));
    // The warning belongs to every entry to the page and not just the first one. The earlier
    // shown() took the first message, so exactly one is expected again.
    leaveAndReturn();
    EXPECT_EQ(shown(), QStringList{kNoCategoryEntries});
}

TEST_F(CategoriesPageTest, NewEntryRefusesAListedCodeThenAListedDescription) {
    addCategory("PR", "Prayer");
    open();
    // The first case clashes in both code and description and expects the message about the code,
    // which fixes the order of the two checks. The NS and Not Specified cases clash with a row
    // that the list does not show, so looking through the list items alone would not be enough to
    // refuse them.
    const struct {
        const char* description;
        const char* code;
        const char* message;
    } cases[] = {
        {"Prayer", "PR", "This category code already exists in the database."},
        {"Other", "NS", "This category code already exists in the database."},
        {"Prayer", "PX", "This category description already exists in the database."},
        {"Not Specified", "NX", "This category description already exists in the database."},
    };
    for (const auto& c : cases) {
        answerEditDialog(QString::fromUtf8(c.description), QString::fromUtf8(c.code));
        clickButton(button("newEntry"));
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)}) << c.description << " " << c.code;
    }
    // None of the four refused entries may have reached the table.
    EXPECT_EQ(table(), (QStringList{"NS|Not Specified", "PR|Prayer"}));

    // An accepted entry shows no message, is sorted into its place and becomes the current one:
    // Family comes before Prayer, hence row 0.
    answerEditDialog(QStringLiteral("Family (home)"), QStringLiteral("FH"));
    clickButton(button("newEntry"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(items(), (QStringList{"Family (home) (FH)", "Prayer (PR)"}));
    EXPECT_EQ(list()->currentRow(), 0);
}

// The text "Family (home) (FH)" has two parenthesised parts. Taking the first one as the code
// would give "home", and the delete would miss the row.
TEST_F(CategoriesPageTest, ADescriptionInParenthesesIsDeletedAndExportedByItsCode) {
    addCategory("FH", "Family (home)");
    addCategory("PR", "Prayer");
    open();
    // The file starts with a header line marked by ';' and an empty line, then has one
    // tab-separated line for each listed category. The built-in NS row is not written.
    EXPECT_EQ(readUtf16File(exportFile()),
              QStringLiteral(
                  ";Talk Category Description\tTalk Category Code\n\r\nFamily (home)\tFH\r\nPrayer\tPR\r\n"));
    EXPECT_EQ(shown(), QStringList{"Table exported with no errors."});
    select("Family (home) (FH)");
    clickButton(button("deleteEntry"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(table(), (QStringList{"NS|Not Specified", "PR|Prayer"}));
    EXPECT_EQ(items(), QStringList{"Prayer (PR)"});
    EXPECT_EQ(list()->currentRow(), 0);
}

TEST_F(CategoriesPageTest, ACategoryUsedByATalkIsKept) {
    addCategory("PR", "Prayer");
    addTalk(12, "PR");
    open();
    // Nothing is selected here first, so the test also relies on the page opening with its entry
    // current.
    clickButton(button("deleteEntry"));
    EXPECT_EQ(shown(), QStringList{"This category is still associated with some public talks."});
    EXPECT_EQ(table(), (QStringList{"NS|Not Specified", "PR|Prayer"}));
}

TEST_F(CategoriesPageTest, DeletingTheLastItemSelectsTheNewLastAndTheOnlyItemWarns) {
    addCategory("AA", "Alpha");
    addCategory("BB", "Beta");
    open();
    // Beta is row 1 of two. Once it is gone that row no longer exists, and the selection has to
    // move back to row 0, which the second delete then uses without another select().
    select("Beta (BB)");
    clickButton(button("deleteEntry"));
    EXPECT_EQ(items(), QStringList{"Alpha (AA)"});
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(shown().isEmpty());
    clickButton(button("deleteEntry"));
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(shown(), QStringList{kNoCategoryEntries});
    EXPECT_EQ(usable(), (QStringList{"newEntry", "import"}));
}

TEST_F(CategoriesPageTest, ReplacingWithTheOwnExportPutsTheBuiltInCategoryBack) {
    addCategory("PR", "Prayer");
    addCategory("FH", "Family (home)");
    open();
    const QString path = exportFile();
    // Discards the message about the export, so that the next check sees the import's messages
    // alone.
    shown();
    importFile(button("import"), path, true);
    EXPECT_EQ(shown(), (QStringList{kReplaceCategories, kCategoriesImported}));
    // Two rows come from the file and the third is NS, which the export leaves out. Replacing
    // without putting it back would end with two.
    EXPECT_EQ(table().size(), 3);
    EXPECT_TRUE(table().contains(QStringLiteral("NS|Not Specified")));
    EXPECT_EQ(items(), (QStringList{"Family (home) (FH)", "Prayer (PR)"}));
    // The placeholder talks keep a category, so the talk titles page lists them.
    EXPECT_EQ(rows("SELECT [Talk Number] FROM [Public Talk Titles] WHERE [Category] IN "
                   "(SELECT [Category] FROM [Public Talk Categories]) ORDER BY [Talk Number]"),
              (QStringList{"1000", "9999"}));

    importFile(button("import"), path, false);
    EXPECT_EQ(shown(),
              (QStringList{kReplaceCategories,
                           "Category description \"Family (home)\" on line 3 already exists in database."}));
    EXPECT_EQ(table().size(), 3);
}

TEST_F(CategoriesPageTest, ImportedCodesAreCapitalsAndTheFirstLineOfACodeCounts) {
    addCategory("AA", "Alpha");
    open();
    select("Alpha (AA)");
    import(QStringLiteral("Prayer\tpr\r\nPraise\tPR\r\nPrayer\tPX\r\n"), false);
    EXPECT_EQ(shown(), (QStringList{kReplaceCategories, kCategoriesImported}));
    // "pr" is stored as PR. Praise repeats that code and the second Prayer repeats the
    // description, and both are dropped without a message, because the clash is within the file
    // itself.
    EXPECT_EQ(table(), (QStringList{"NS|Not Specified", "AA|Alpha", "PR|Prayer"}));
    // Appending keeps the item that was selected.
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Alpha (AA)"));

    import(QStringLiteral("Other\tpr\r\n"), false);
    EXPECT_EQ(shown(), (QStringList{kReplaceCategories,
                                    "Category code \"PR\" on line 1 already exists in database."}));
}

TEST_F(CategoriesPageTest, AParseErrorWhileReplacingLeavesEveryCategory) {
    addCategory("AA", "Alpha");
    open();
    import(QStringLiteral("Beta\tBB\r\nGamma\tGG\tx\r\n"), true);
    EXPECT_EQ(shown(), (QStringList{kReplaceCategories, "There was an error parsing the file on line 2."}));
    EXPECT_EQ(table(), (QStringList{"NS|Not Specified", "AA|Alpha"}));
}

TEST_F(CategoriesPageTest, AnEightBitFileIsReadInTheCodePageOfTheDatabaseLanguage) {
    open();
    const QString path = scratchFile("cp1251.txt");
    writeAll(path, "\xCC\xEE\xEB\xE8\xF2\xE2\xE0\tmo\r\n"); // cp1251
    // Has to be set before the import, because the file carries only plain bytes and the database
    // language decides which characters they become.
    app().SetDatabaseLanguage(9);
    importFile(button("import"), path, false);
    EXPECT_EQ(table(), (QStringList{"NS|Not Specified", QStringLiteral("MO|Молитва")}));
}

} // namespace
