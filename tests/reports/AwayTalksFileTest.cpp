/*
 * Checks that Away Talks reports are written to and read from their binary file format. Two tests
 * save a report built in memory and compare bytes, one of them after reopening it. The others
 * build files by hand with AwayFileOfVersion, open them as documents and check that fields an old
 * version lacks get defaults and that damaged files are refused. Labels starting with "F-" come
 * from the file and those with "I-" from the defaults, which shows where a loaded label came from.
 */
#include "AwayTalksFixture.h"

#include "Archive.h"

#include <QBuffer>

namespace {
constexpr int AwayFileReadError = 330954;
const QString AwayFileLabels = QStringLiteral("AwayTalksSetup");
// The order is that of the labels in the file and in labelsOf. ReportTitle must stay last, as it
// came in a later version than the other seven.
const char* const AwayFileLabelKeys[] = {"LabelTitle", "LabelBrother", "LabelTalkNo", "LabelTheme",
                                         "LabelCong",  "LabelTime",    "LabelDate",   "ReportTitle"};

// The bytes of an Away Talks report file of a version, as that version wrote them: every
// flag set, the colour red, the labels "F-<key>", one memo label and three row entries, the
// second of them empty.
QByteArray AwayFileOfVersion(quint32 version) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    // Below 100 no version number is written, so such a file starts directly with the report type
    // 2.
    if (version >= 100) ar.WriteDword(version);
    ar.WriteDword(2);
    ar.WriteString(QStringLiteral("Away Talks"));
    ar.WriteDword(1); // the line count as stored
    ar.WriteDword(1);
    for (int flag = 0; flag < 3; ++flag)
        ar.WriteDword(1);
    // The version checks add a field at its place in the file, not at the end. A version 105 file
    // has the slips flag and seven labels, but no tentative flag, report title or memos.
    if (version >= 101) ar.WriteDword(1);
    if (version >= 122) ar.WriteDword(1);
    if (version >= 106) {
        ar.WriteDword(1);
        ar.WriteDword(0x020000FF);
    }
    // The period from 1 to 31 March 2024, each date as day, month and year.
    for (const qint32 part : {1, 3, 2024, 31, 3, 2024})
        ar.WriteInt32(part);
    if (version >= 102)
        for (int key = 0; key < 7; ++key)
            ar.WriteString(QStringLiteral("F-") + QLatin1String(AwayFileLabelKeys[key]));
    if (version >= 110) ar.WriteString(QStringLiteral("F-ReportTitle"));
    if (version >= 125) ar.WriteStringArray({QStringLiteral("Gate")});
    ar.WriteDword(3);
    for (int entry = 0; entry < 3; ++entry) {
        // An empty entry is just a zero marker with no fields behind it. It is counted in the 3
        // above, so a reader has to step over it to find entry 2.
        if (entry == 1) {
            ar.WriteDword(0);
            continue;
        }
        ar.WriteDword(1);
        ar.WriteInt32(45 + entry);
        ar.WriteString(QStringLiteral("Peace"));
        ar.WriteString(QStringLiteral("North"));
        ar.WriteString(QStringLiteral("Brother %1").arg(entry));
        ar.WriteString(QStringLiteral("7:30 PM"));
        ar.WriteDate(QDateTime(QDate(2024, 3, 3 + entry), QTime(0, 0)));
        if (version >= 106) ar.WriteDword(1);
        if (version >= 125) ar.WriteStringArray({QStringLiteral("4711")});
    }
    return bytes;
}
} // namespace

class AwayTalksFileTest : public AwayTalksTest {
protected:
    void SetUp() override {
        AwayTalksTest::SetUp();
        // Each default differs from the label a file carries for the same key, so a label taken
        // from the wrong source is noticed.
        for (const char* key : AwayFileLabelKeys)
            app().SetDefaultLabel(AwayFileLabels, QLatin1String(key),
                                  QStringLiteral("I-") + QLatin1String(key));
    }
    // Gives null when the document refuses the file. Each call overwrites the same temporary file,
    // so it can be used in a loop.
    std::unique_ptr<CLumevoDoc> open(const QByteArray& bytes) {
        const QString file = QDir(tempDir()).filePath(QStringLiteral("away.zvd"));
        writeAll(file, bytes);
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        if (!document->OnOpenDocument(file)) return nullptr;
        return document;
    }
    // The document must have loaded an Away Talks setup, and the reference is valid as long as the
    // document keeps it.
    static const CAwayTalksSetup& setupOf(const CLumevoDoc& document) {
        return *dynamic_cast<const CAwayTalksSetup*>(document.GetReportSetup());
    }
    static QStringList labelsOf(const CAwayTalksSetup& setup) {
        return {setup.LabelTitle, setup.LabelBrother, setup.LabelTalkNo, setup.LabelTheme,
                setup.LabelCong,  setup.LabelTime,    setup.LabelDate,   setup.ReportTitle};
    }
    // The first count labels from the file, the others from the labels file.
    static QStringList labelsFrom(int count) {
        // A count of 7 gives seven "F-" labels and "I-ReportTitle", as expected for versions 105
        // and 109.
        QStringList labels;
        for (int key = 0; key < 8; ++key)
            labels << (key < count ? QStringLiteral("F-") : QStringLiteral("I-")) +
                          QLatin1String(AwayFileLabelKeys[key]);
        return labels;
    }
    // A slips report of one row, as the wizard and the loader leave it.
    std::unique_ptr<CLumevoDoc> liveReport() {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        document->SetReportType(2);
        document->SetReportName(QStringLiteral("Away Talks"));
        auto setup = awaySetup(QDate(2024, 3, 1), QDate(2024, 3, 31));
        setup->CreateAwaySlips = true;
        // The order has two entries to match the two texts here and the two memo values of the
        // row.
        setup->MemoOrder = {0, 7};
        setup->MemoTexts = {QStringLiteral("Gate"), QStringLiteral("Notes")};
        document->SetReportSetup(std::move(setup));
        auto row = std::make_unique<CAwayTalkReportRecord>();
        row->Date = QDateTime(QDate(2024, 3, 3), QTime(0, 0));
        row->Congregation = QStringLiteral("N");
        row->TalkNumber = 45;
        row->ThemeText = QStringLiteral("Joy");
        row->Brother = QStringLiteral("Al");
        row->MeetingTimeText = QStringLiteral("7 PM");
        row->Tentative = true;
        row->MemoValues = {QStringLiteral("4711"), QString()};
        document->AddRow(std::move(row));
        document->SetLineCount(1);
        return document;
    }
    QByteArray save(CLumevoDoc& document, const QString& name) {
        const QString file = QDir(tempDir()).filePath(name);
        // A fatal assertion cannot be used in a function that returns a value, so a failed save is
        // recorded and the test goes on.
        EXPECT_TRUE(document.OnSaveDocument(file));
        return readAll(file);
    }
};

TEST_F(AwayTalksFileTest, ARowIsWrittenFieldByField) {
    auto document = liveReport();
    auto* row = dynamic_cast<CAwayTalkReportRecord*>(document->GetRow(0));
    row->MemoValues.clear();
    const QByteArray bytes = save(*document, QStringLiteral("row.zvd"));
    // The fields stand in the order AwayFileOfVersion writes them. The four texts are 3, 1, 2 and
    // 4 characters long, so two swapped fields would change the bytes. The cleared memo values
    // leave an empty array at the end.
    const QByteArray rowBytes = QByteArray::fromHex("01000000"
                                                    "2d000000"
                                                    "fffeff03"
                                                    "4a006f007900"
                                                    "fffeff01"
                                                    "4e00"
                                                    "fffeff02"
                                                    "41006c00"
                                                    "fffeff04"
                                                    "3700200050004d00"
                                                    "00000000"
                                                    "000000004025e640"
                                                    "01000000"
                                                    "0000");
    // The row count, then the row at the end of the file.
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("01000000") + rowBytes));
    // The file starts with version 130, hexadecimal 82, and report type 2, lowest byte first.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("8200000002000000")));
}

TEST_F(AwayTalksFileTest, AReportSavedAndReopenedGivesTheSameBytes) {
    auto document = liveReport();
    const QByteArray first = save(*document, QStringLiteral("first.zvd"));
    auto reopened = open(first);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->IsLive());
    EXPECT_EQ(reopened->GetVersion(), 130);
    const CAwayTalksSetup& setup = setupOf(*reopened);
    EXPECT_TRUE(setup.CreateAwaySlips);
    // The memo order is not restored from the file; just the memo texts come back.
    EXPECT_TRUE(setup.MemoOrder.isEmpty());
    EXPECT_EQ(setup.MemoTexts, QStringList({"Gate", "Notes"}));
    EXPECT_EQ(setup.ReportTitle, QStringLiteral("Away Talks"));
    ASSERT_EQ(reopened->GetRowCount(), 1);
    const CAwayTalkReportRecord& row = awayRow(*reopened, 0);
    EXPECT_EQ(row.Date, QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    EXPECT_EQ(row.MemoValues, QStringList({"4711", ""}));
    EXPECT_TRUE(row.Tentative);
    // Comparing the bytes also covers fields without a check of their own above: one lost in
    // reading would be written differently the second time.
    EXPECT_EQ(save(*reopened, QStringLiteral("second.zvd")), first);
}

struct AwayFileVersionCase {
    const char* name;
    quint32 version;
    bool slips, parenthesis, tentative;
    int labelsInFile;
    bool memos;
};

// The parameter comes in through WithParamInterface because the fixture is already a test class;
// TestWithParam would bring in a second test base.
class AwayTalksFileVersionTest : public AwayTalksFileTest,
                                 public ::testing::WithParamInterface<AwayFileVersionCase> {};

TEST_P(AwayTalksFileVersionTest, AnOlderFileReadsWithTheDefaultsOfWhatItLacks) {
    const AwayFileVersionCase& which = GetParam();
    auto document = open(AwayFileOfVersion(which.version));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetReportType(), 2);
    const CAwayTalksSetup& setup = setupOf(*document);
    EXPECT_TRUE(setup.ShowHorzGrid && setup.ShowVertGrid && setup.DisplayAll);
    EXPECT_EQ(setup.CreateAwaySlips, which.slips);
    EXPECT_EQ(setup.TalkParenthesis, which.parenthesis);
    EXPECT_EQ(setup.HighlightTentative, which.tentative);
    // The default colour differs from the stored one, so this tells whether the file's colour was
    // used.
    EXPECT_EQ(setup.TentativeTextColourCR, which.tentative ? 0x020000FFu : 0x02FF0000u);
    EXPECT_EQ(QDate(setup.ToYear, setup.ToMonth, setup.ToDay), QDate(2024, 3, 31));
    EXPECT_EQ(labelsOf(setup), labelsFrom(which.labelsInFile));
    EXPECT_EQ(setup.MemoTexts, which.memos ? QStringList{"Gate"} : QStringList());
    // The empty entry makes no row; the line count is the one stored.
    ASSERT_EQ(document->GetRowCount(), 2);
    EXPECT_EQ(document->GetLineCount(), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(awayRow(*document, i).Tentative, which.tentative) << i;
        EXPECT_EQ(awayRow(*document, i).MemoValues, which.memos ? QStringList{"4711"} : QStringList()) << i;
    }
    EXPECT_EQ(awayRow(*document, 1).Brother, QStringLiteral("Brother 2"));
    // The second row is entry 2 of the file, with talk 45 + 2 = 47, which proves that reading went
    // on correctly behind the empty entry.
    EXPECT_EQ(awayRow(*document, 1).TalkNumber, 47);
}

// The cases sit between the versions that added a field: 121 has the report title from 110 but not
// the flag from 122, and 124 has that flag but not the memos from 125.
INSTANTIATE_TEST_SUITE_P(Versions, AwayTalksFileVersionTest,
                         ::testing::Values(AwayFileVersionCase{"V100", 0, false, false, false, 0, false},
                                           AwayFileVersionCase{"V101", 101, true, false, false, 0, false},
                                           AwayFileVersionCase{"V105", 105, true, false, false, 7, false},
                                           AwayFileVersionCase{"V109", 109, true, false, true, 7, false},
                                           AwayFileVersionCase{"V121", 121, true, false, true, 8, false},
                                           AwayFileVersionCase{"V124", 124, true, true, true, 8, false},
                                           AwayFileVersionCase{"V130", 130, true, true, true, 8, true}),
                         [](const ::testing::TestParamInfo<AwayFileVersionCase>& each) {
                             return std::string(each.param.name);
                         });

TEST_F(AwayTalksFileTest, ASetupMarkerOfZeroGivesTheReadError) {
    QByteArray bytes = AwayFileOfVersion(130);
    // Version, type, the name "Away Talks" (4 + 20 bytes) and the line count come first.
    const int marker = 4 + 4 + 24 + 4;
    // The offset is 4 + 4 + 24 + 4 = 36. Checking for the marker's 1 first makes the test fail
    // here if the layout before it changes, instead of overwriting some other field.
    ASSERT_EQ(bytes.mid(marker, 4), QByteArray::fromHex("01000000"));
    bytes.replace(marker, 4, QByteArray::fromHex("00000000"));
    EXPECT_EQ(open(bytes), nullptr);
    EXPECT_EQ(messageIds(), QStringList{QString::number(AwayFileReadError)});
}

TEST_F(AwayTalksFileTest, AFileCutShortDoesNotOpen) {
    const QByteArray whole = AwayFileOfVersion(130);
    // Ten bytes end inside the report name, after version and type. Leaving off one byte cuts into
    // the last memo value of the last row, so even the smallest loss at the very end must be
    // refused.
    for (const qsizetype size : {qsizetype(10), whole.size() / 2, whole.size() - 1})
        EXPECT_EQ(open(whole.left(size)), nullptr) << size;
}
