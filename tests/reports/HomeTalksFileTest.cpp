/*
 * Checks the byte layout of saved reports of type 4 in both directions: what saving writes, and
 * what opening makes of files from version 101 up to 130. HomeTalksFileBytes puts a file together
 * value by value, and HomeTalksFileTest either opens such bytes with open() or saves a document
 * that report() built in memory. olderFile() leaves out what a given version did not have yet,
 * which shows the defaults that take its place. The values follow one another without names, so
 * one too many or too few shifts whatever comes after it; that is why the tests also look at the
 * rows and away talks behind the setup.
 */
#include "ReportsFixture.h"

#include "Archive.h"
#include "GridCtrl.h"
#include "LumevoView.h"
#include "ReportSetupPage.h"
#include "ScheduleSetup.h"

#include <QBuffer>
#include <QFile>

namespace {
// The bytes of a Home Talks report file, put together by hand.
class HomeTalksFileBytes {
public:
    // The archive member already exists when this body runs, attached to a buffer that is still
    // closed, so the buffer has to be opened here before the first write.
    HomeTalksFileBytes() {
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    HomeTalksFileBytes& dword(quint32 value) {
        m_archive.WriteDword(value);
        return *this;
    }
    HomeTalksFileBytes& text(const QString& value) {
        m_archive.WriteString(value);
        return *this;
    }
    HomeTalksFileBytes& date(const QDate& value) {
        m_archive.WriteDate(QDateTime(value, QTime(0, 0)));
        return *this;
    }
    // Nothing is flushed or closed here, so this relies on each write having reached m_bytes at
    // once. The result is a copy, which later calls on the builder leave unchanged.
    QByteArray bytes() const { return m_bytes; }

private:
    // The order of these three members matters: the buffer points at the array and the archive at
    // the buffer. C++ builds members in the order declared and destroys them in reverse, so
    // neither pointer outlives its target.
    QByteArray m_bytes;
    QBuffer m_buffer;
    CArchive m_archive{&m_buffer, CArchive::store};
};

QByteArray HomeTalksFileRead(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a comparison with expected bytes fails in
    // the calling test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class HomeTalksFileTest : public ReportsTest {
protected:
    QString path(const char* name) const { return QDir(tempDir()).filePath(QLatin1String(name)); }
    // Takes the bytes through a real file, because OnOpenDocument wants a path. A refused file
    // gives nullptr, so callers check the result before they use it. Each call overwrites the same
    // read.zvd.
    std::unique_ptr<CLumevoDoc> open(const QByteArray& bytes) {
        const QString file = path("read.zvd");
        QFile out(file);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closing writes out what QFile still buffers; without it the document could find a short
        // file.
        out.close();
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        if (!document->OnOpenDocument(file)) return nullptr;
        return document;
    }
    // A report of one entry with two away talks, as a new report holds it.
    std::unique_ptr<CLumevoDoc> report(bool awayTalks) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        document->SetReportType(4);
        document->SetReportName(QStringLiteral("Home Talks"));
        auto setup = std::make_unique<CScheduleSetup>();
        setup->IncludeAwayTalks = awayTalks;
        // Chairmen and readers get different values so that swapping the two flags would show in
        // the saved bytes.
        setup->IncludeChairmen = 1;
        setup->IncludeReaders = 0;
        setup->TextColourCR = 0x020000FF;
        setup->TentativeTextColourCR = 0x02FF0000;
        setup->FromDay = setup->FromMonth = 1;
        setup->FromYear = setup->ToYear = 2024;
        setup->ToDay = 31;
        setup->ToMonth = 3;
        setup->BackRowEvenColourCR = 0x02FFFFFF;
        setup->BackRowOddColourCR = 0x02EEEEEE;
        for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
            *setup->Heading(i) = QStringLiteral("H%1").arg(i);
        document->SetReportSetup(std::move(setup));
        auto entry = std::make_unique<CHomeTalksRow>();
        entry->Date = QDateTime(QDate(2024, 3, 10), QTime(0, 0));
        entry->Speaker = QStringLiteral("Speaker");
        entry->ThemeText = QStringLiteral("Theme (23)");
        entry->Chairman = QStringLiteral("Chair");
        entry->Miscellaneous = QStringLiteral("Misc");
        entry->Tentative = 1;
        // The two away talks are added even when awayTalks is false. That lets a test see that
        // saving goes by the setup's flag and not by what the entry holds.
        for (const char* brother : {"A", "B"}) {
            auto away = std::make_unique<CAwayTalkRecord>();
            away->Date = entry->Date;
            away->Brother = QLatin1String(brother);
            away->Congregation = QStringLiteral("East");
            away->MeetingTimeText = QStringLiteral("7 PM");
            away->TalkNumber = 12;
            entry->AwayTalks.push_back(std::move(away));
        }
        document->AddRow(std::move(entry));
        // Away talks take one line each, so the single entry needs two lines with them and one
        // without.
        document->SetLineCount(awayTalks ? 2 : 1);
        return document;
    }
    // A file of that version with one entry and one away talk.
    QByteArray olderFile(quint32 version) {
        // The header is the version, report type 4, the name, the line count of 2, and then a 1
        // where a file without a setup has a 0.
        HomeTalksFileBytes file;
        file.dword(version).dword(4).text(QStringLiteral("Old")).dword(2).dword(1);
        file.dword(1).dword(0).dword(0).dword(1);   // grids, Display All, away talks
        if (version >= 102) file.dword(0).dword(1); // chairmen off, readers on
        if (version >= 104) file.dword(1).dword(1);
        // The flags stand in payload order, not in the order in which they were introduced: the
        // interpreter flag of version 129 comes before the talk number flag of version 116.
        if (version >= 129) file.dword(1);
        if (version >= 116) file.dword(1);
        file.dword(0x02123456);
        if (version >= 106) file.dword(1).dword(0x02ABCDEF);
        for (const quint32 part : {1u, 3u, 2024u, 31u, 3u, 2024u})
            file.dword(part);
        // The headings grew at the end of the list. Version 101 has the title alone, 102 to 103
        // have F0 to F7, 104 to 128 go on to the conductor's F9, and 129 adds the interpreter's
        // F10.
        const int headings = version >= 129 ? 11 : version >= 104 ? 10 : version >= 102 ? 8 : 1;
        for (int i = 0; i < headings; ++i)
            file.text(QStringLiteral("F%1").arg(i));
        if (version >= 126) file.dword(0x02111111).dword(0x02222222);
        file.dword(1).dword(1).date(QDate(2024, 3, 10));
        for (const char* text : {"Speaker", "Chair", "North", "Reader", "Theme"})
            file.text(QLatin1String(text));
        // The texts that came later follow the theme, again in payload order, and the tentative
        // flag closes the entry's own values before its away talks begin.
        if (version >= 104) file.text(QStringLiteral("Hosp")).text(QStringLiteral("Cond"));
        if (version >= 129) file.text(QStringLiteral("Interp"));
        if (version >= 106) file.dword(1);
        file.dword(1).dword(1).date(QDate(2024, 3, 10));
        file.text(QStringLiteral("Brother"))
            .text(QStringLiteral("East"))
            .text(QStringLiteral("7 PM"))
            .dword(12);
        if (version >= 106) file.dword(1);
        return file.bytes();
    }
    // Only for a row index that exists in a report of this type; the cast gives null for a row of
    // another class. Tests check GetRowCount() first.
    static const CHomeTalksRow& entry(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CHomeTalksRow*>(document.GetRow(i));
    }
    static const CScheduleSetup& setupOf(const CLumevoDoc& document) {
        return *dynamic_cast<const CScheduleSetup*>(document.GetReportSetup());
    }
};

TEST_F(HomeTalksFileTest, TheSetupStandsInThePayloadOrderChairmenBeforeReaders) {
    auto document = report(true);
    ASSERT_TRUE(document->OnSaveDocument(path("order.zvd")));
    const QByteArray bytes = HomeTalksFileRead(path("order.zvd"));
    HomeTalksFileBytes expected;
    expected.dword(130).dword(4).text(QStringLiteral("Home Talks")).dword(2).dword(1);
    // Grids, Display All, away talks, chairmen, readers, hospitality, conductor, interpreter,
    // talk numbers, custom duty.
    for (const quint32 flag : {0u, 0u, 0u, 1u, 1u, 0u, 0u, 0u, 0u, 0u, 0u})
        expected.dword(flag);
    // The flag for highlighting tentative talks stands between the two text colours, here 0
    // because report() leaves it unset.
    expected.dword(0x020000FF).dword(0).dword(0x02FF0000);
    for (const quint32 part : {1u, 1u, 2024u, 31u, 3u, 2024u})
        expected.dword(part);
    for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
        expected.text(QStringLiteral("H%1").arg(i));
    expected.dword(0x02FFFFFF).dword(0x02EEEEEE);
    expected.dword(1).dword(1).date(QDate(2024, 3, 10));
    // Texts that report() does not set still take their place as empty strings: congregation,
    // reader, hospitality, conductor and interpreter.
    for (const char* text : {"Speaker", "Chair", "", "", "Theme (23)", "", "", "", "Misc"})
        expected.text(QLatin1String(text));
    // The entry's tentative flag of 1 and then the number of its away talks. Each away talk starts
    // with a 1 and ends with its talk number and its own tentative flag, which is 0 here.
    expected.dword(1).dword(2);
    for (const char* brother : {"A", "B"}) {
        expected.dword(1).date(QDate(2024, 3, 10));
        expected.text(QLatin1String(brother)).text(QStringLiteral("East")).text(QStringLiteral("7 PM"));
        expected.dword(12).dword(0);
    }
    // Compared as hexadecimal so that a failure prints something readable.
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());
}

TEST_F(HomeTalksFileTest, WithoutAwayTalksEveryEntryEndsWithNoneAfterItsTentativeFlag) {
    auto document = report(false);
    ASSERT_TRUE(document->OnSaveDocument(path("home.zvd")));
    const QByteArray bytes = HomeTalksFileRead(path("home.zvd"));
    // Dwords are stored with the low byte first, so this is the tentative flag 1 followed by an
    // away talk count of 0, although the entry in memory holds two away talks.
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("0100000000000000")));
    auto reopened = open(bytes);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetRowCount(), 1);
    EXPECT_TRUE(entry(*reopened, 0).AwayTalks.empty());
}

TEST_F(HomeTalksFileTest, AReportSavedAndReopenedGivesTheSameBytesAndGrid) {
    exec(
        QStringLiteral("INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
                       "[Chairman], [Tentative]) VALUES ('2024-03-10', 1, 'Speaker', 'North', 'Chair', -1)"));
    exec(QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation]) "
                        "VALUES ('2024-03-10', 5, 'Away', 'East')"));
    exec(QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Talk Number], [Brother], [Congregation]) "
                        "VALUES ('2024-03-17', 6, 'Other', 'East')"));
    // Without this the away talk of 17 March would fall outside the default period of 10 to 11
    // March.
    app().SetNumberSetting(QStringLiteral("ScheduleSetup"), QStringLiteral("DisplayAll"), 1);
    auto document = std::make_unique<CLumevoDoc>(app(), m_types);
    // Stands in for the user's choice of a report: the setup comes from the page that the type
    // itself creates, filled from the stored settings.
    document->SetReportChooser([this]() -> std::optional<CLumevoDoc::ReportChoice> {
        CLumevoDoc::ReportChoice choice;
        choice.type = 4;
        std::unique_ptr<CReportSetupPage> page(m_types.Find(4)->makeSetupPage(app()));
        page->CreateSetup(choice.setup);
        return choice;
    });
    document->SetStatisticsUpdater([] {});
    ASSERT_TRUE(document->OnNewDocument());
    CLumevoView live(*document);
    live.OnInitialUpdate();
    const QString liveGrid = CLumevoView::GridText(*live.Grid());
    ASSERT_TRUE(document->OnSaveDocument(path("first.zvd")));

    auto reopened = std::make_unique<CLumevoDoc>(app(), m_types);
    ASSERT_TRUE(reopened->OnOpenDocument(path("first.zvd")));
    EXPECT_EQ(reopened->GetVersion(), 130);
    // One line for 10 March, where the away talk joins the home talk, and one for the date that
    // has an away talk alone.
    EXPECT_EQ(reopened->GetLineCount(), 2);
    CLumevoView fixed(*reopened);
    fixed.OnInitialUpdate();
    EXPECT_EQ(CLumevoView::GridText(*fixed.Grid()), liveGrid);
    ASSERT_TRUE(reopened->OnSaveDocument(path("second.zvd")));
    EXPECT_EQ(HomeTalksFileRead(path("second.zvd")), HomeTalksFileRead(path("first.zvd")));
}

TEST_F(HomeTalksFileTest, AVersion101FileTakesTheMissingValuesFromTheirDefaults) {
    // A version 101 file holds no heading but the title, so the speaker's heading must come from
    // this label.
    app().SetDefaultLabel(QStringLiteral("ScheduleSetup"), QStringLiteral("HeadingSpeaker"),
                          QStringLiteral("Visitor"));
    auto document = open(olderFile(101));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetVersion(), 101);
    // A report opened from an older version cannot be saved back under its own name.
    EXPECT_FALSE(document->OnUpdateFileSave());
    const CScheduleSetup& setup = setupOf(*document);
    EXPECT_EQ(setup.ShowHorzGrid, 1);
    EXPECT_EQ(setup.IncludeAwayTalks, 1);
    EXPECT_EQ(setup.IncludeChairmen, 1);
    // Both duties default to shown, whereas the flags in the loop below default to off.
    EXPECT_EQ(setup.IncludeReaders, 1);
    for (int flag :
         {setup.IncludeHospitality, setup.IncludeConductor, setup.IncludeInterpreter,
          setup.IncludeHomeTalkNumber, setup.IncludeCustomBrotherAssignment, setup.HighlightTentative})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(setup.TextColourCR, 0x02123456u);
    EXPECT_EQ(setup.TentativeTextColourCR, 0x02FF0000u);
    EXPECT_EQ(setup.ReportTitle, QStringLiteral("F0"));
    EXPECT_EQ(setup.HeadingSpeaker, QStringLiteral("Visitor"));
    EXPECT_EQ(setup.BackRowEvenColourCR, 0xFF000000u);
    EXPECT_EQ(setup.BackRowOddColourCR, 0xFF000000u);
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(entry(*document, 0).Reader, QStringLiteral("Reader"));
    EXPECT_EQ(entry(*document, 0).Hospitality, QString());
    EXPECT_EQ(entry(*document, 0).Tentative, 0);
    ASSERT_EQ(entry(*document, 0).AwayTalks.size(), 1u);
    EXPECT_EQ(entry(*document, 0).AwayTalks[0]->TalkNumber, 12);
    EXPECT_EQ(entry(*document, 0).AwayTalks[0]->Tentative, 0);
    CLumevoView view(*document);
    view.OnInitialUpdate();
    // The default row colour 0xFF000000 reaches the grid as an invalid QColor, which means the
    // cell has no background colour of its own.
    EXPECT_EQ(view.Grid()->GetItemBkColour(1, 0), QColor());
}

TEST_F(HomeTalksFileTest, AVersion129FileLacksOnlyTheCustomDuty) {
    app().SetDefaultLabel(QStringLiteral("ScheduleSetup"), QStringLiteral("HeadingCustomBrotherAssignment"),
                          QStringLiteral("Sound"));
    auto document = open(olderFile(129));
    ASSERT_NE(document, nullptr);
    const CScheduleSetup& setup = setupOf(*document);
    // The file has chairmen off and readers on, so reading the two in the wrong order would fail
    // here.
    EXPECT_EQ(setup.IncludeChairmen, 0);
    EXPECT_EQ(setup.IncludeReaders, 1);
    EXPECT_EQ(setup.IncludeInterpreter, 1);
    EXPECT_EQ(setup.IncludeHomeTalkNumber, 1);
    EXPECT_EQ(setup.IncludeCustomBrotherAssignment, 0);
    EXPECT_EQ(setup.HighlightTentative, 1);
    EXPECT_EQ(setup.TentativeTextColourCR, 0x02ABCDEFu);
    EXPECT_EQ(setup.HeadingInterpreter, QStringLiteral("F10"));
    EXPECT_EQ(setup.HeadingCustomBrotherAssignment, QStringLiteral("Sound"));
    EXPECT_EQ(setup.BackRowOddColourCR, 0x02222222u);
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(entry(*document, 0).Interpreter, QStringLiteral("Interp"));
    EXPECT_EQ(entry(*document, 0).Miscellaneous, QString());
    EXPECT_EQ(entry(*document, 0).Tentative, 1);
    EXPECT_EQ(entry(*document, 0).AwayTalks[0]->Tentative, 1);
}

class HomeTalksRowColoursTest : public HomeTalksFileTest, public ::testing::WithParamInterface<quint32> {};

// The row colours came with version 126: a file of 125 has none and goes on with its rows.
TEST_P(HomeTalksRowColoursTest, ComeWithVersion126) {
    const quint32 version = GetParam();
    auto document = open(olderFile(version));
    ASSERT_NE(document, nullptr);
    const CScheduleSetup& setup = setupOf(*document);
    // In the file of version 125 the headings are followed directly by the two 1s that open the
    // rows. Taking those as colours would leave the reader eight bytes too far on, and the speaker
    // and away talk checks below would fail.
    EXPECT_EQ(setup.BackRowEvenColourCR, version >= 126 ? 0x02111111u : 0xFF000000u);
    EXPECT_EQ(setup.BackRowOddColourCR, version >= 126 ? 0x02222222u : 0xFF000000u);
    EXPECT_EQ(setup.HeadingConductor, QStringLiteral("F9"));
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(entry(*document, 0).Speaker, QStringLiteral("Speaker"));
    EXPECT_EQ(entry(*document, 0).Conductor, QStringLiteral("Cond"));
    ASSERT_EQ(entry(*document, 0).AwayTalks.size(), 1u);
    EXPECT_EQ(entry(*document, 0).AwayTalks[0]->Brother, QStringLiteral("Brother"));
}

INSTANTIATE_TEST_SUITE_P(Versions, HomeTalksRowColoursTest, ::testing::Values(125u, 126u));

TEST_F(HomeTalksFileTest, AFileWithoutASetupIsRefused) {
    HomeTalksFileBytes file;
    // After the name come the line count and two more zeros, so no setup follows and there are no
    // rows.
    file.dword(130).dword(4).text(QStringLiteral("Home Talks")).dword(0).dword(0).dword(0);
    EXPECT_EQ(open(file.bytes()), nullptr);
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("330954")});
}

TEST_F(HomeTalksFileTest, TheFuzzSeedsAreWholeReports) {
    // The seeds are read from the source tree. Checking the second away talk's name shows that the
    // values before it were read at their right lengths.
    for (const char* seed : {"home_talks", "home_talks_version101"}) {
        const QString file =
            QStringLiteral(TESSARY_SOURCE_DIR "/fuzz/corpus/reportfile/") + QLatin1String(seed);
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        ASSERT_TRUE(document->OnOpenDocument(file)) << seed;
        EXPECT_EQ(document->GetReportType(), 4);
        ASSERT_EQ(document->GetRowCount(), 1);
        EXPECT_EQ(entry(*document, 0).AwayTalks.size(), 2u);
        EXPECT_EQ(entry(*document, 0).AwayTalks[1]->Brother, QStringLiteral("Al Green"));
    }
}
