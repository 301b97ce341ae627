/*
 * Exercises the export and import of a congregation page and checks the messages shown, the files
 * written, the database rows and the page's lists. Answers to message boxes and file dialogs are
 * queued beforehand, and steps for real modal dialogs are scheduled with OnNextDialog, because the
 * page's handler does not return until its dialogs are closed. A test prepares rows or files,
 * calls open() to build the sheet and the page, queues its answers and then calls the page. The
 * derived fixture adds the exchange file's import, where a select dialog is followed by a review
 * dialog.
 */
#include "CongregationDataFixture.h"
#include "CongregationFileReader.h"
#include "CongregationFileWriter.h"
#include "CongsListBox.h"
#include "CongsMaintPage.h"
#include "MFCPropertySheet.h"
#include "TalkHistoryData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTimer>

#include <functional>
#include <sqlite3.h>

namespace {

// Runs the step on the next modal dialog once it is up.
void OnNextDialog(const std::function<void(QDialog*)>& step) {
    // A zero timer fires only when an event loop runs, which here is the loop of the modal dialog
    // itself. So this has to be called before the call that opens the dialog. The step is captured
    // by value because the caller's function object may be gone by then.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(dialog);
    });
}

class CongsMaintPageTransferTest : public CongregationDataTest {
protected:
    // North is the local congregation, with the speakers Bob and Cid, and Bob has talk 12. South
    // has no speakers. In the page's sorted list North is at 0 and South at 1, and the tests use
    // these positions.
    void SetUp() override {
        CongregationDataTest::SetUp();
        addCongregation(QStringLiteral("North"), true);
        addSpeaker(QStringLiteral("North"), QStringLiteral("Bob"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Cid"));
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Bob"), 12, -1);
        addCongregation(QStringLiteral("South"));
    }
    void TearDown() override {
        // The sheet has to go first, so that no window is left when the base fixture takes down
        // its own state.
        m_sheet.reset();
        CongregationDataTest::TearDown();
    }
    // Kept out of SetUp so that a test can change rows or write files before the page exists. The
    // messages are cleared last, so shown() holds only what came after opening; the tests queue
    // their answers after this call.
    void open() {
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_page = new CCongsMaintPage;
        m_page->SetTalkHistoryData(&m_history);
        m_sheet->AddPage(m_page);
        m_sheet->show();
        messages().clear();
    }
    QString path(const char* name) const { return QDir(tempDir()).filePath(QString::fromLatin1(name)); }
    QStringList shown() { return MessageTexts(messages()); }

    // Declared before m_sheet and therefore destroyed after it, since the page is given the
    // address of this object.
    CTalkHistoryData m_history;
    std::unique_ptr<CMFCPropertySheet> m_sheet;
    // Null until open() has run.
    CCongsMaintPage* m_page = nullptr;
};

TEST_F(CongsMaintPageTransferTest, ExportingOneCongregationWritesTheChosenSpeakers) {
    open();
    messages().pushAnswer(IDYES);
    // The name has no extension; the file is looked for below as out.INI, so the page has to add
    // it.
    fileDialogs().pushAnswer(path("out"));
    OnNextDialog([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("speakers"));
        // Bob is item 0. Taking him out of the selection leaves Cid as the only speaker to export.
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
    // Sections are numbered by the exported speakers and not by list position: Cid is second in
    // the list but becomes Speaker1.
    EXPECT_EQ(reader.GetSpeakerSections(), QList<int>{1});
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Name")), QStringLiteral("Cid"));
}

TEST_F(CongsMaintPageTransferTest, ASpeakerAddedOnThePageIsExportedByHisName) {
    open();
    // Added speakers go to the end of the record but into their sorted place in the list.
    auto aaron = std::make_unique<CCongregationSpeakerRecord>();
    aaron->Speaker = QStringLiteral("Aaron");
    // The record now holds Bob, Cid, Aaron, while the list is to show Aaron, Bob, Cid.
    m_page->RecordAt(0)->Speakers.push_back(std::move(aaron));
    // Selecting the congregation again fills the speaker list from the changed record.
    m_page->SelectCongregation(0);
    ASSERT_EQ(m_page->Speakers()->item(0)->text(), QStringLiteral("Aaron"));

    // The numbers are list positions, so 0 and 1 mean Aaron and Bob. Taken as positions in the
    // record they would give Bob and Cid.
    ASSERT_TRUE(m_page->WriteCongregationFile(0, {0, 1}, path("North.INI")));
    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path("North.INI")));
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Name")), QStringLiteral("Aaron"));
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker2"), QStringLiteral("Name")), QStringLiteral("Bob"));
    QStringList talks, favourites, bad;
    // Section 2 is Bob. His talk was added with -1 in SetUp and is expected in the file as
    // favourite "1".
    reader.ReadTalks(2, talks, favourites, bad);
    EXPECT_EQ(talks, QStringList{"12"});
    EXPECT_EQ(favourites, QStringList{"1"});
}

TEST_F(CongsMaintPageTransferTest, CancellingTheSpeakersOrTheFileWritesNothing) {
    open();
    messages().pushAnswer(IDYES);
    OnNextDialog([](QDialog* dialog) { dialog->reject(); });
    m_page->OnExport();
    // Rejecting the speaker dialog has to end the export before a file name is asked for.
    EXPECT_TRUE(fileDialogs().requests().isEmpty());

    messages().pushAnswer(IDYES);
    // This time the speakers are accepted, but no answer is queued for the file dialog, which
    // stands for cancelling it. The dialog is asked for once in the whole test.
    OnNextDialog([](QDialog* dialog) { dialog->accept(); });
    m_page->OnExport();
    EXPECT_EQ(fileDialogs().requests().size(), 1);
    // Just the two questions: a cancelled export reports neither success nor an error.
    EXPECT_EQ(shown(),
              (QStringList{"Only export selected congregation?", "Only export selected congregation?"}));
}

TEST_F(CongsMaintPageTransferTest, AFileThatCannotBeCreatedSaysSo) {
    open();
    // "plain" is an ordinary file, so a path that uses it as a directory cannot be created.
    writeAll(path("plain"), "x");
    messages().pushAnswer(IDYES);
    fileDialogs().pushAnswer(QDir(path("plain")).filePath(QStringLiteral("North.INI")));
    OnNextDialog([](QDialog* dialog) { dialog->accept(); });
    m_page->OnExport();
    // Entry 0 is the question about the selected congregation, so the error is entry 1. value()
    // gives an empty string instead of failing on the index if no error came.
    EXPECT_EQ(shown().value(1), QStringLiteral("Error creating file."));
    EXPECT_EQ(messages().requests().value(1).icon, MsgIcon::Error);
}

TEST_F(CongsMaintPageTransferTest, AnExportedTabDelimitedFileReplacesTheTablesAndNoCongregationIsLocal) {
    // Changed before open(), so that the page loads these values and the export can write them.
    exec(QStringLiteral(
        "UPDATE [Congregations] SET [Coordinator]='Jo', [memo2]='m2' WHERE [Congregations]='North'"));
    exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (12, 'T')"));
    open();
    // Answering No exports the whole tables as tab-delimited text instead of one congregation as
    // an INI file.
    messages().pushAnswer(IDNO);
    fileDialogs().pushAnswer(path("all"));
    m_page->OnExport();
    EXPECT_EQ(shown(), (QStringList{"Only export selected congregation?", "Table exported with no errors."}));
    EXPECT_EQ(fileDialogs().requests().value(0).filter, QStringLiteral("Tab-Delimited (*.TXT)"));
    const QByteArray bytes = readAll(path("all.TXT"));
    // The file starts with the little-endian UTF-16 byte order mark. Its two bytes are skipped
    // below and the rest is halved, as a code unit takes two bytes: 10 bytes would give (10 - 2) /
    // 2 = 4 units.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(";Congregation\tCoordinator\tLast Date Invited")));
    // The header ends with a line feed of its own before the CR LF, so splitting at CR LF leaves
    // that line feed on the first entry.
    EXPECT_TRUE(lines[0].endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("North\tJo\t")));
    // Entries 1 and 2 are North and South, so the separator is entry 3. Entry 5 is the first
    // speaker row.
    EXPECT_EQ(lines[3], QStringLiteral("***** END OF CONGS *****"));
    // Bob's talk, added with -1, is written as #12. The import further down turns that mark back
    // into Favourite 1.
    EXPECT_EQ(lines[5], QStringLiteral("North\tBob\tN\t#12\t\t\t\t\t\t"));

    // With the talk rows gone, the one found after the import can only have come from the file.
    exec(QStringLiteral("DELETE FROM [Congregation Speaker Talks]"));
    messages().clear();
    fileDialogs().pushAnswer(path("all.TXT"));
    // Yes means that the current entries are deleted, so the file replaces the tables.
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
    // North was local before the export, but after the import its Local is 0, so the page has no
    // local congregation left.
    EXPECT_EQ(m_page->LocalCongregation(), nullptr);
    messages().clear();
    // The page must not be left while no congregation is local; the refusal comes with a message.
    EXPECT_FALSE(m_page->OnKillActive());
    EXPECT_EQ(shown(), QStringList{"You must specify which congregation is your local congregation."});
}

TEST_F(CongsMaintPageTransferTest, AddingKeepsTheShownCongregation) {
    open();
    m_page->SelectCongregation(1);
    const QString file = path("add.TXT");
    // The first row adds West. After the separator come speaker rows, and the one for "SOUTH" has
    // to reach South although the case differs.
    writeAll(file, QByteArray("West\tC\t2024-01-02\t7 PM\tn\t\t\t\t\t\t\t\t\t\t\t\t\r\n"
                              "***** END OF CONGS *****\r\nSOUTH\tEve\tY\t12\t\t\t\t\t\t\r\n"));
    exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (12, 'T')"));
    m_page->OnSetActive();
    // Selected again after OnSetActive, so the test does not depend on which congregation
    // activation leaves selected.
    m_page->SelectCongregation(1);
    fileDialogs().pushAnswer(file);
    messages().pushAnswer(IDNO);
    m_page->OnImport();
    EXPECT_EQ(shown().last(), QStringLiteral("File imported with no errors."));
    // Compared by name, since adding congregations may move list positions.
    EXPECT_EQ(m_page->Congregations()->item(m_page->CurrentCongregation())->text(), QStringLiteral("South"));
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations] ORDER BY [Congregations]"),
              (QStringList{"North", "South", "West"}));
    // The Y in the third field of the speaker row is stored as MinisterialServant 1.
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
    // The blanks around the name must not hide the duplicate: " North " is compared and reported
    // as "North".
    writeAll(file, QByteArray(" North \tC\t2024-01-02\t7 PM\tn\t\t\t\t\t\t\t\t\t\t\t\t\r\n"));
    fileDialogs().pushAnswer(file);
    messages().pushAnswer(IDNO);
    m_page->OnImport();
    EXPECT_EQ(shown().last(), QStringLiteral("Congregation \"North\" on line 1 already exists in database."));
    EXPECT_EQ(rows("SELECT [Congregations] FROM [Congregations] ORDER BY [Congregations]"),
              (QStringList{"North", "South"}));
}

// The exchange file's import from the page: both dialogs answered with OK.
class CongsMaintPageExchangeImportTest : public CongsMaintPageTransferTest {
protected:
    // Gives each speaker talk 7 as a favourite and the congregation the coordinator "From file",
    // so values from the file can be told from those of SetUp. Has to run before import(), which
    // uses the path stored in m_file.
    void writeFile(const QString& name, const QStringList& speakers, const char* fileName = "file.ini") {
        CCongregationRecord cong;
        cong.Congregation = name;
        cong.Coordinator = QStringLiteral("From file");
        // Sized once in advance, because pointers to the elements are collected below and growing
        // the vector would invalidate them.
        std::vector<CCongregationSpeakerRecord> records(speakers.size());
        QList<const CCongregationSpeakerRecord*> pointers;
        for (qsizetype i = 0; i < speakers.size(); ++i) {
            records[i].Speaker = speakers[i];
            records[i].Talks = QStringList{"7"};
            records[i].Favourites = QStringList{"1"};
            pointers << &records[i];
        }
        m_file = path(fileName);
        ASSERT_TRUE(CCongregationFileWriter::Write(m_file, cong, pointers, {}));
    }
    // Imports the file through Import; update: whether the first dialog is to update.
    void import(bool update) {
        fileDialogs().pushAnswer(m_file);
        // The step for the review dialog is scheduled from inside the first step. If both were
        // scheduled up front, both timers would fire while the select dialog is still the active
        // one.
        OnNextDialog([this, update](QDialog* select) {
            auto* check = select->findChild<QCheckBox*>(QStringLiteral("updateExisting"));
            // Read before the click, which would change it.
            m_preselected = check->isChecked();
            // click() acts as the user would and emits clicked(), which setChecked() does not.
            if (check->isChecked() != update) check->click();
            OnNextDialog([this](QDialog* review) {
                m_reviewed = true;
                review->accept();
            });
            select->accept();
        });
        m_page->OnImport();
    }
    QString m_file;
    bool m_preselected = false;
    // Stays false if the import ends before the review dialog comes up.
    bool m_reviewed = false;
};

TEST_F(CongsMaintPageExchangeImportTest, ANewCongregationTakesItsSortedPlaceAndIsShown) {
    writeFile(QStringLiteral("Oak"), {QStringLiteral("Ann")});
    open();
    import(false);
    EXPECT_FALSE(m_preselected);
    ASSERT_TRUE(m_reviewed);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows("SELECT [Local], [Last Invited], [Coordinator] FROM [Congregations] WHERE "
                   "[Congregations]='Oak'"),
              QStringList{"0|2024-03-10 00:00:00|From file"});
    ASSERT_EQ(m_page->Congregations()->count(), 3);
    // Oak sorts between North and South, so it takes position 1 and South moves to 2.
    EXPECT_EQ(m_page->Congregations()->item(1)->text(), QStringLiteral("Oak"));
    EXPECT_EQ(m_page->CurrentCongregation(), 1);
    const CCongregationRecord* record = m_page->RecordAt(1);
    // The record in memory has to carry the id that the database gave the new row.
    EXPECT_EQ(record->Id,
              rows("SELECT [id] FROM [Congregations] WHERE [Congregations]='Oak'").value(0).toInt());
    ASSERT_EQ(m_page->Speakers()->count(), 1);
    EXPECT_EQ(m_page->Speakers()->item(0)->text(), QStringLiteral("Ann"));
}

TEST_F(CongsMaintPageExchangeImportTest, AnUpdateDeletesTheMissingSpeakersFromTheList) {
    // North has Bob and Cid; the file has Bob and Dan. So Bob stays, Cid is deleted and Dan is
    // added.
    writeFile(QStringLiteral("North"), {QStringLiteral("Bob"), QStringLiteral("Dan")}, "North.INI");
    open();
    import(true);
    EXPECT_TRUE(m_preselected);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(m_page->Speakers()->count(), 2);
    EXPECT_EQ(m_page->Speakers()->item(0)->text(), QStringLiteral("Bob"));
    EXPECT_EQ(m_page->Speakers()->item(1)->text(), QStringLiteral("Dan"));
    EXPECT_EQ(m_page->RecordAt(0)->Speakers.size(), 2u);
    EXPECT_EQ(m_page->RecordAt(0)->Coordinator, QStringLiteral("From file"));
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Congregation Speakers] ORDER BY [Speaker]"),
              (QStringList{"Bob", "Dan"}));
    // Bob's talks are replaced and not merged: his talk 12 is gone and only the file's 7 is left.
    EXPECT_EQ(
        rows("SELECT [speaker], [talkno], [Favourite] FROM [Congregation Speaker Talks] ORDER BY [speaker]"),
        (QStringList{"Bob|7|1", "Dan|7|1"}));
}

TEST_F(CongsMaintPageExchangeImportTest, UpdatingUnderTheFilesOtherNameRenamesTheCongregation) {
    writeFile(QStringLiteral("Zeta"), {QStringLiteral("Bob")});
    open();
    fileDialogs().pushAnswer(m_file);
    OnNextDialog([](QDialog* select) {
        // Zeta is not in the list, so the update option starts unchecked and has to be switched
        // on.
        select->findChild<QCheckBox*>(QStringLiteral("updateExisting"))->click();
        auto* combo = select->findChild<QComboBox*>(QStringLiteral("congregations"));
        const int north = combo->findText(QStringLiteral("North"));
        combo->setCurrentIndex(north);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the
        // user, so it is emitted by hand.
        Q_EMIT combo->activated(north);
        OnNextDialog([](QDialog* review) { review->accept(); });
        select->accept();
    });
    m_page->OnImport();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
    // North has become Zeta and sorts after South, so the selection has to follow it from position
    // 0 to 1.
    EXPECT_EQ(m_page->Congregations()->item(0)->text(), QStringLiteral("South"));
    EXPECT_EQ(m_page->Congregations()->item(1)->text(), QStringLiteral("Zeta"));
    EXPECT_EQ(m_page->CurrentCongregation(), 1);
    // The speaker rows carry the congregation's name as well and must be renamed with it.
    EXPECT_EQ(rows("SELECT DISTINCT [Congregation] FROM [Congregation Speakers]"), QStringList{"Zeta"});
}

TEST_F(CongsMaintPageExchangeImportTest, UpdatingAnotherCongregationWithAListedNameIsRefused) {
    writeFile(QStringLiteral("North"), {QStringLiteral("Ann")});
    open();
    fileDialogs().pushAnswer(m_file);
    // The box is not clicked, because a file named like a listed congregation already preselects
    // the update. Choosing South would then give two congregations the name North.
    OnNextDialog([](QDialog* select) {
        auto* combo = select->findChild<QComboBox*>(QStringLiteral("congregations"));
        const int south = combo->findText(QStringLiteral("South"));
        combo->setCurrentIndex(south);
        Q_EMIT combo->activated(south);
        OnNextDialog([](QDialog* review) { review->accept(); });
        select->accept();
    });
    const QStringList before = rows("SELECT * FROM [Congregations] ORDER BY [id]");
    m_page->OnImport();
    EXPECT_EQ(shown(), QStringList{"This entry already exists in the database."});
    EXPECT_EQ(rows("SELECT * FROM [Congregations] ORDER BY [id]"), before);
    EXPECT_EQ(m_page->Congregations()->item(1)->text(), QStringLiteral("South"));
}

TEST_F(CongsMaintPageExchangeImportTest, AFailedSpeakerRowLeavesTheDatabaseAndThePageAsTheyWere) {
    writeFile(QStringLiteral("North"), {QStringLiteral("Bob"), QStringLiteral("Eve")});
    open();
    // Created after SetUp has stored its speakers, so the trigger hits only the import. It makes
    // an insert into the speaker table fail in the middle of the update.
    ASSERT_EQ(sqlite3_exec(db().GetHandle(),
                           "CREATE TRIGGER keep BEFORE INSERT ON \"Congregation Speakers\" "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QStringList congregations = rows("SELECT * FROM [Congregations] ORDER BY [id]");
    const QStringList talks = rows("SELECT * FROM [Congregation Speaker Talks] ORDER BY [id]");
    import(true);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("refused"))) << shown()[0].toStdString();
    // Changes made before the failing insert have to be undone as well, so whole tables are
    // compared.
    EXPECT_EQ(rows("SELECT * FROM [Congregations] ORDER BY [id]"), congregations);
    EXPECT_EQ(rows("SELECT * FROM [Congregation Speaker Talks] ORDER BY [id]"), talks);
    EXPECT_EQ(rows("SELECT [Speaker] FROM [Congregation Speakers] ORDER BY [Speaker]"),
              (QStringList{"Bob", "Cid"}));
    EXPECT_EQ(m_page->Speakers()->count(), 2);
    // Still empty and not "From file": the record in memory may change only if the database update
    // succeeds.
    EXPECT_EQ(m_page->RecordAt(0)->Coordinator, QString());
    EXPECT_EQ(m_page->RecordAt(0)->Speakers.size(), 2u);
}

TEST_F(CongsMaintPageExchangeImportTest, ACongregationTooLongForItsTalkRowsIsNotImported) {
    // [Congregations] takes the name; the talk table's column holds only 50 characters.
    const QString name(55, u'L');
    writeFile(name, {QStringLiteral("Ann")});
    open();
    const QStringList congregations = rows("SELECT * FROM [Congregations] ORDER BY [id]");
    const QStringList talks = rows("SELECT * FROM [Congregation Speaker Talks] ORDER BY [id]");
    import(false);
    // The import gets past both dialogs, so the failure comes while storing.
    ASSERT_TRUE(m_reviewed);
    EXPECT_EQ(shown(),
              QStringList{QStringLiteral("The talks of the speaker \"Ann\" could not be stored (a name "
                                         "may be longer than the database holds). Nothing has been "
                                         "imported.")});
    // The congregation's own row would fit with its 55 characters, yet it must not stay behind
    // without the talks.
    EXPECT_EQ(rows("SELECT * FROM [Congregations] ORDER BY [id]"), congregations);
    EXPECT_EQ(rows("SELECT * FROM [Congregation Speaker Talks] ORDER BY [id]"), talks);
    EXPECT_EQ(m_page->Congregations()->count(), 2);
}

} // namespace
