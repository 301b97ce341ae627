/*
 * Drives export and import on the congregations page, from the questions asked to the files
 * written and the rows stored. Each test queues its answers for message boxes and file dialogs
 * before it starts the action, because the action runs through all of them in one call. The
 * speaker selection is a real modal dialog, handled by a timer. Results are checked in the shown
 * messages, by reading the file back and by querying the database.
 */
#include "CongregationDataFixture.h"
#include "CongregationFileReader.h"
#include "CongsListBox.h"
#include "CongsMaintPage.h"
#include "MFCPropertySheet.h"
#include "TalkHistoryData.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTimer>

#include <functional>

namespace {

// Runs the step on the next modal dialog once it is up.
void OnNextDialog(const std::function<void(QDialog*)>& step) {
    // The step is captured by value because this function returns before the timer fires. Call it
    // before the action that opens the dialog, since that action blocks until the dialog closes.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(dialog);
    });
}

// Starts with the local congregation North, whose speakers are Bob, with talk 12, and Cid, and
// with South, which has no speakers. Tests call open() themselves so that they can change the data
// before the page exists.
class CongsMaintPageTransferTest : public CongregationDataTest {
protected:
    void SetUp() override {
        CongregationDataTest::SetUp();
        addCongregation(QStringLiteral("North"), true);
        addSpeaker(QStringLiteral("North"), QStringLiteral("Bob"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Cid"));
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Bob"), 12, -1);
        addCongregation(QStringLiteral("South"));
    }
    void TearDown() override {
        // The sheet and its page go first, while everything the base fixture set up still exists.
        m_sheet.reset();
        CongregationDataTest::TearDown();
    }
    void open() {
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_page = new CCongsMaintPage;
        m_page->SetTalkHistoryData(&m_history);
        m_sheet->AddPage(m_page);
        m_sheet->show();
        // Drops messages from opening the page, so shown() lists only those of the action under
        // test.
        messages().clear();
    }
    QString path(const char* name) const { return QDir(tempDir()).filePath(QString::fromLatin1(name)); }
    QStringList shown() const {
        QStringList texts;
        // The cast only lets this const method reach messages(); nothing is changed through it.
        for (const MessageRequest& r : const_cast<CongsMaintPageTransferTest*>(this)->messages().requests())
            texts << r.text;
        return texts;
    }

    CTalkHistoryData m_history;
    std::unique_ptr<CMFCPropertySheet> m_sheet;
    CCongsMaintPage* m_page = nullptr;
};

TEST_F(CongsMaintPageTransferTest, ExportingOneCongregationWritesTheChosenSpeakers) {
    open();
    // Yes exports just the selected congregation, which leads to the speaker dialog and an INI
    // file; No exports the whole tables as tab-delimited text.
    messages().pushAnswer(IDYES);
    // The answer has no extension, and the file is then read as out.INI, so the export must use
    // the name with the suffix added.
    fileDialogs().pushAnswer(path("out"));
    OnNextDialog([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("speakers"));
        // Speakers start out selected. Without Bob, the first in the list, only Cid is left, and
        // he is written as Speaker1: sections are numbered by what is exported, not by list
        // position.
        list->item(0)->setSelected(false);
        dialog->accept();
    });
    m_page->OnExport();

    EXPECT_EQ(shown(), (QStringList{"Only export selected congregation?", "Table exported with no errors."}));
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(fileDialogs().requests()[0].dir, QStringLiteral("North.INI"));
    EXPECT_EQ(fileDialogs().requests()[0].filter, QStringLiteral("Congregation (*.INI)"));
    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path("out.INI")));
    EXPECT_EQ(reader.GetCongregationName(), QStringLiteral("North"));
    EXPECT_EQ(reader.GetSpeakerSections(), QList<int>{1});
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Name")), QStringLiteral("Cid"));
}

TEST_F(CongsMaintPageTransferTest, ASpeakerAddedOnThePageIsExportedByHisName) {
    open();
    // Added speakers go to the end of the record but into their sorted place in the list.
    auto aaron = std::make_unique<CCongregationSpeakerRecord>();
    aaron->Speaker = QStringLiteral("Aaron");
    // Aaron is now last in the record, at index 2, but first in the list once the congregation is
    // selected again.
    m_page->RecordAt(0)->Speakers.push_back(std::move(aaron));
    m_page->SelectCongregation(0);
    ASSERT_EQ(m_page->Speakers()->item(0)->text(), QStringLiteral("Aaron"));

    // The numbers are list positions, so 0 and 1 mean Aaron and Bob. Taken as record indexes they
    // would export Bob and Cid.
    ASSERT_TRUE(m_page->WriteCongregationFile(0, {0, 1}, path("North.INI")));
    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path("North.INI")));
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Name")), QStringLiteral("Aaron"));
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker2"), QStringLiteral("Name")), QStringLiteral("Bob"));
    QStringList talks, favourites, bad;
    // Section 2 is Bob. His talk must follow him although his position in the list differs from
    // that in the record.
    reader.ReadTalks(2, talks, favourites, bad);
    EXPECT_EQ(talks, QStringList{"12"});
    EXPECT_EQ(favourites, QStringList{"1"});
}

TEST_F(CongsMaintPageTransferTest, CancellingTheSpeakersOrTheFileWritesNothing) {
    open();
    messages().pushAnswer(IDYES);
    OnNextDialog([](QDialog* dialog) { dialog->reject(); });
    m_page->OnExport();
    EXPECT_TRUE(fileDialogs().requests().isEmpty());

    // This time the speakers are accepted but no file name is queued, so the file dialog is asked
    // once and counts as cancelled, with no success or error message after it.
    messages().pushAnswer(IDYES);
    OnNextDialog([](QDialog* dialog) { dialog->accept(); });
    m_page->OnExport();
    EXPECT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(shown(),
              (QStringList{"Only export selected congregation?", "Only export selected congregation?"}));
}

TEST_F(CongsMaintPageTransferTest, AFileThatCannotBeCreatedSaysSo) {
    open();
    // "plain" is a file, so a path that uses it as a folder cannot be created.
    writeAll(path("plain"), "x");
    messages().pushAnswer(IDYES);
    fileDialogs().pushAnswer(QDir(path("plain")).filePath(QStringLiteral("North.INI")));
    OnNextDialog([](QDialog* dialog) { dialog->accept(); });
    m_page->OnExport();
    EXPECT_EQ(shown().value(1), QStringLiteral("Error creating file."));
    EXPECT_EQ(messages().requests().value(1).icon, MsgIcon::Error);
}

TEST_F(CongsMaintPageTransferTest, AnExportedTabDelimitedFileReplacesTheTablesAndNoCongregationIsLocal) {
    // Changed before open(), so the page loads these values.
    exec(QStringLiteral(
        "UPDATE [Congregations] SET [Coordinator]='Jo', [memo2]='m2' WHERE [Congregations]='North'"));
    exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (12, 'T')"));
    open();
    messages().pushAnswer(IDNO);
    fileDialogs().pushAnswer(path("all"));
    m_page->OnExport();
    EXPECT_EQ(shown(), (QStringList{"Only export selected congregation?", "Table exported with no errors."}));
    EXPECT_EQ(fileDialogs().requests().value(0).filter, QStringLiteral("Tab-Delimited (*.TXT)"));
    const QByteArray bytes = readAll(path("all.TXT"));
    // The file is UTF-16 in little-endian order and begins with the byte order mark FF FE. The
    // conversion below skips those two bytes and halves the rest to get the number of 16-bit
    // units.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(";Congregation\tCoordinator\tLast Date Invited")));
    // The heading carries a line feed of its own before the CR LF, so after the split it still
    // ends in one.
    EXPECT_TRUE(lines[0].endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("North\tJo\t")));
    EXPECT_EQ(lines[3], QStringLiteral("***** END OF CONGS *****"));
    EXPECT_EQ(lines[5], QStringLiteral("North\tBob\tN\t#12\t\t\t\t\t\t"));

    // With the talks deleted, the row found after the import can only come from the file. There
    // "#12" stands for talk 12 as a favourite, which is stored as 1.
    exec(QStringLiteral("DELETE FROM [Congregation Speaker Talks]"));
    messages().clear();
    fileDialogs().pushAnswer(path("all.TXT"));
    messages().pushAnswer(IDYES);
    m_page->OnImport();
    EXPECT_EQ(shown(),
              (QStringList{"Do you want to delete the current entries from the table before importing?",
                           "File imported with no errors."}));
    EXPECT_EQ(rows("SELECT [Congregations], [Coordinator], [memo2], [Local] FROM [Congregations] "
                   "ORDER BY [Congregations]"),
              // An empty field is read as one blank, which is stored as it is.
              (QStringList{"North|Jo|m2|0", "South| | |0"}));
    EXPECT_EQ(
        rows("SELECT [congregation], [speaker], [talkno], [Favourite] FROM [Congregation Speaker Talks]"),
        QStringList{"North|Bob|12|1"});
    EXPECT_EQ(m_page->Congregations()->count(), 2);
    // North was local before, but the import stores 0 for both congregations. The page therefore
    // refuses to be left until one is chosen.
    EXPECT_EQ(m_page->LocalCongregation(), nullptr);
    messages().clear();
    EXPECT_FALSE(m_page->OnKillActive());
    EXPECT_EQ(shown(), QStringList{"You must specify which congregation is your local congregation."});
}

TEST_F(CongsMaintPageTransferTest, AddingKeepsTheShownCongregation) {
    open();
    m_page->SelectCongregation(1);
    const QString file = path("add.TXT");
    // Written without a byte order mark, so the import must accept plain 8-bit text too. The line
    // before the marker adds West; the one after it adds a speaker to South, found although the
    // file spells it SOUTH.
    writeAll(file, QByteArray("West\tC\t2024-01-02\t7 PM\tn\t\t\t\t\t\t\t\t\t\t\t\t\r\n"
                              "***** END OF CONGS *****\r\nSOUTH\tEve\tY\t12\t\t\t\t\t\t\r\n"));
    exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (12, 'T')"));
    m_page->OnSetActive();
    // South is selected again after the page was reactivated, so it is the shown congregation when
    // the import starts.
    m_page->SelectCongregation(1);
    fileDialogs().pushAnswer(file);
    // No keeps the current entries and adds those from the file.
    messages().pushAnswer(IDNO);
    m_page->OnImport();
    EXPECT_EQ(shown().last(), QStringLiteral("File imported with no errors."));
    EXPECT_EQ(m_page->Congregations()->item(m_page->CurrentCongregation())->text(), QStringLiteral("South"));
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations] ORDER BY [Congregations]"),
              (QStringList{"North", "South", "West"}));
    // The "Y" in the file arrives as 1 in MinisterialServant.
    EXPECT_EQ(rows("SELECT [Speaker], [MinisterialServant] FROM [Congregation Speakers] WHERE "
                   "[Congregation]='South'"),
              QStringList{"Eve|1"});
}

TEST_F(CongsMaintPageTransferTest, AnUnknownTalkStopsTheImportWithNothingChanged) {
    open();
    const QString file = path("bad.TXT");
    writeAll(file, QByteArray("***** END OF CONGS *****\r\nSouth\tEve\tN\t12, 34\t\t\t\t\t\t\r\n"));
    exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (12, 'T')"));
    exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (34, 'T')"));
    m_page->OnSetActive();
    // Whole rows are compared before and after, so both an added speaker and a changed one would
    // show.
    const QStringList before = rows("SELECT * FROM [Congregation Speakers]");
    fileDialogs().pushAnswer(file);
    messages().pushAnswer(IDNO);
    m_page->OnImport();
    EXPECT_EQ(shown().last(),
              QStringLiteral("Talk number \"34\" on line 2 cannot be found in the database."));
    EXPECT_EQ(messages().requests().last().icon, MsgIcon::Error);
    EXPECT_EQ(rows("SELECT * FROM [Congregation Speakers]"), before);
}

TEST_F(CongsMaintPageTransferTest, AddingACongregationTheListHoldsIsRefused) {
    open();
    const QString file = path("north.TXT");
    // The blanks around the name must not hide the clash: " North " is compared and reported as
    // "North". Answering No matters, because the clash is with an entry that is being kept.
    writeAll(file, QByteArray(" North \tC\t2024-01-02\t7 PM\tn\t\t\t\t\t\t\t\t\t\t\t\t\r\n"));
    fileDialogs().pushAnswer(file);
    messages().pushAnswer(IDNO);
    m_page->OnImport();
    EXPECT_EQ(shown().last(), QStringLiteral("Congregation \"North\" on line 1 already exists in database."));
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations] ORDER BY [Congregations]"),
              (QStringList{"North", "South"}));
}

} // namespace
