/*
 * Saves, opens and damages report files, then checks the bytes, the document's state and the
 * messages. marchReport() makes a report in memory, ReportFileGolden() holds the bytes that saving
 * it must give, and versionFile() puts together files of other versions. open() writes bytes to a
 * file and returns the document read from it, or null when it is refused. Answers to dialogs and
 * questions are queued before the call that asks for them. A successful save leaves a report with
 * fixed contents, while a failed one must change neither the report nor the older file.
 */
#include "ReportFileBytes.h"
#include "ReportsFixture.h"

#include "Archive.h"
#include "GridCtrl.h"
#include "LumevoApp.h"
#include "LumevoView.h"
#include "RecentFileList.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

namespace {
constexpr int ReportFileSave = 57603, ReportFileSaveAs = 57604;
// Message ids: the first for a file refused on opening, the second for a failed save.
constexpr int ReportFileReadError = 330954, ReportFileWriteError = 330955;

// The 128 bytes that saving marchReport() must give. Some literals break off in the middle of a
// value, so count offsets in bytes and not in lines. The damage cases rely on these places: type
// at 4, line count at 44, setup marker at 48, row count at 80, length of the last string at 127.
QByteArray ReportFileGolden() {
    return QByteArray::fromHex("82000000"
                               "05000000"
                               "fffeff10"
                               "48006f0073007000690074006100"
                               "6c0069007400790020004c00690073007400"
                               "01000000"
                               "01000000"
                               "01000000030000"
                               "00e80700001f000000030000"
                               "00e8070000"
                               "00000000"
                               "01000000"
                               "01000000"
                               "00000000000000000026e640"
                               "fffeff03"
                               "42006f006200"
                               "fffeff05"
                               "4e006f007200740068"
                               "00"
                               "fffeff00");
}
} // namespace

class ReportFileTest : public ReportsTest {
protected:
    QString path(const QString& name) const { return QDir(tempDir()).filePath(name); }
    // The Hospitality List of March 2024 with one row, as a new report holds it.
    std::unique_ptr<CLumevoDoc> marchReport(const QString& name = QStringLiteral("Hospitality List")) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        document->SetReportType(5);
        document->SetReportName(name);
        document->SetReportSetup(period(QDate(2024, 3, 1), QDate(2024, 3, 31)));
        auto row = std::make_unique<CHospitalityRecord>();
        row->LastGiven = QDateTime(QDate(2024, 3, 9), QTime(0, 0));
        row->Speaker = QStringLiteral("Bob");
        row->Congregation = QStringLiteral("North");
        document->AddRow(std::move(row));
        // One line for the one row; a count above what the rows fill would be refused on reading.
        document->SetLineCount(1);
        document->SetTitle(name);
        return document;
    }
    // Null means that the document refused the bytes. The fixed file name shows up in the title of
    // the reopened report.
    std::unique_ptr<CLumevoDoc> open(const QByteArray& bytes) {
        const QString file = path(QStringLiteral("read.zvd"));
        writeAll(file, bytes);
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        if (!document->OnOpenDocument(file)) return nullptr;
        return document;
    }
    // For reports of type 5 only, where the cast succeeds, and for an index already checked
    // against GetRowCount(). The row belongs to the document, which must outlive the reference.
    static const CHospitalityRecord& row(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CHospitalityRecord*>(document.GetRow(i));
    }
    // A Hospitality List of the given version: the first value, then the rest.
    static QByteArray versionFile(quint32 version, bool withHospitality) {
        ReportFileBytes file;
        // A version below 100 is not written, so such a file would begin with the type, 5.
        if (version >= 100) file.dword(version);
        file.dword(5).text(QStringLiteral("Hospitality List")).dword(2).marchSetup().dword(2);
        for (const char* speaker : {"Ann", "Bob"}) {
            file.dword(1).date(QDate(2024, 3, 9)).text(QLatin1String(speaker)).text(QStringLiteral("North"));
            // Nothing in the file tells whether this text is there; the reader has to know it from
            // the version. A wrong guess would shift Bob's row.
            if (withHospitality) file.text(QStringLiteral("Tea"));
        }
        return file.bytes();
    }
};

// The saved bytes are compared with the golden ones, and then the golden ones are opened, not the
// saved ones. A mistake made alike in writing and reading therefore still shows.
TEST_F(ReportFileTest, GoldenFileIsWrittenAndReadsBack) {
    auto document = marchReport();
    const QString file = path(QStringLiteral("march.zvd"));
    ASSERT_TRUE(document->OnSaveDocument(file));
    const QByteArray written = readAll(file);
    EXPECT_EQ(written.size(), 128);
    EXPECT_EQ(written.toHex().toStdString(), ReportFileGolden().toHex().toStdString());
    EXPECT_FALSE(document->IsLive());
    EXPECT_EQ(document->GetTitle(), file + QStringLiteral(" [Fixed Contents]"));

    auto reopened = open(ReportFileGolden());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetReportType(), 5);
    EXPECT_EQ(reopened->GetReportName(), QStringLiteral("Hospitality List"));
    EXPECT_EQ(reopened->GetVersion(), 130);
    EXPECT_EQ(reopened->GetLineCount(), 1);
    EXPECT_FALSE(reopened->IsLive());
    EXPECT_FALSE(reopened->IsModified());
    const auto* setup = dynamic_cast<const CHospitalitySetup*>(reopened->GetReportSetup());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(QDate(setup->FromYear, setup->FromMonth, setup->FromDay), QDate(2024, 3, 1));
    EXPECT_EQ(QDate(setup->ToYear, setup->ToMonth, setup->ToDay), QDate(2024, 3, 31));
    EXPECT_FALSE(setup->DisplayAll);
    ASSERT_EQ(reopened->GetRowCount(), 1);
    EXPECT_EQ(row(*reopened, 0).LastGiven, QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    EXPECT_EQ(row(*reopened, 0).Speaker, QStringLiteral("Bob"));
    EXPECT_EQ(row(*reopened, 0).Congregation, QStringLiteral("North"));
    EXPECT_EQ(row(*reopened, 0).Hospitality, QString());
    EXPECT_TRUE(reopened->GetTitle().endsWith(QStringLiteral("read.zvd [Fixed Contents]")));
    EXPECT_TRUE(messages().requests().isEmpty());
}

// A string begins with ff fe ff and its length. 254 still fits the one-byte form as fe. For 255
// that byte would be ff, which announces the longer form, so ff is followed by the two bytes ff
// 00.
TEST_F(ReportFileTest, LongNamesTakeTheLongerLengthForms) {
    const struct {
        int length;
        QByteArray prefix;
    } cases[] = {{254, QByteArray::fromHex("fffefffe")}, {255, QByteArray::fromHex("fffeffffff00")}};
    for (const auto& each : cases) {
        const QString name(each.length, QLatin1Char('n'));
        auto document = marchReport(name);
        const QString file = path(QStringLiteral("long%1.zvd").arg(each.length));
        ASSERT_TRUE(document->OnSaveDocument(file));
        const QByteArray written = readAll(file);
        // Offset 8 skips the version and the type. The prefix takes 4 bytes for 254 characters and
        // 6 for 255, and the text starts right behind it.
        EXPECT_EQ(written.mid(8, each.prefix.size()).toHex(), each.prefix.toHex()) << each.length;
        EXPECT_EQ(written.mid(8 + each.prefix.size(), 2 * each.length),
                  QByteArray::fromHex(QByteArray("6e00").repeated(each.length)))
            << each.length;
        auto reopened = open(written);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetReportName(), name);
    }
}

// The byte 0x80 decides here: it is the euro sign in code page 1252 but a control character in
// Latin-1. 0xE9 is the same letter in both and would not tell them apart.
TEST_F(ReportFileTest, NameInTheEightBitFormReadsInCodePage1252) {
    ReportFileBytes file;
    file.dword(130).dword(5).narrowText("Caf\xE9 \x80").dword(0).marchSetup().dword(0);
    auto document = open(file.bytes());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetReportName(), QStringLiteral("Caf\u00E9 \u20AC"));
}

TEST_F(ReportFileTest, VersionHundredFileHasNoHospitalityAndCannotBeSaved) {
    auto document = open(versionFile(100, false));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetVersion(), 100);
    EXPECT_EQ(document->GetReportType(), 5);
    ASSERT_EQ(document->GetRowCount(), 2);
    // The second row is the one to check: it would be misread if the reader expected a hospitality
    // text at the end of the first.
    EXPECT_EQ(row(*document, 1).Speaker, QStringLiteral("Bob"));
    EXPECT_EQ(row(*document, 1).Hospitality, QString());
    // The optional has to hold false, a disabled command, which is not the same as holding no
    // answer.
    EXPECT_EQ(document->IsCommandEnabled(ReportFileSave), std::optional<bool>(false));
    EXPECT_EQ(document->IsCommandEnabled(ReportFileSaveAs), std::optional<bool>(false));
}

// readAs is the version the document reports after opening, which can differ from the stored one:
// 200 reads as 130.
struct ReportFileVersionCase {
    const char* name;
    quint32 version;
    bool withHospitality;
    int readAs;
    bool savable;
};

class ReportFileVersionTest : public ReportFileTest,
                              public ::testing::WithParamInterface<ReportFileVersionCase> {};

TEST_P(ReportFileVersionTest, ReadsWithTheRulesOfItsVersion) {
    const ReportFileVersionCase& each = GetParam();
    auto document = open(versionFile(each.version, each.withHospitality));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetVersion(), each.readAs);
    ASSERT_EQ(document->GetRowCount(), 2);
    EXPECT_EQ(row(*document, 0).Hospitality, each.withHospitality ? QStringLiteral("Tea") : QString());
    EXPECT_EQ(document->OnUpdateFileSave(), each.savable);
}

// The cases sit around changes in the format: hospitality is missing at 101 and read at 102,
// saving is refused at 105 and allowed at 108.
INSTANTIATE_TEST_SUITE_P(
    Versions, ReportFileVersionTest,
    ::testing::Values(ReportFileVersionCase{"Version101", 101, false, 101, false},
                      ReportFileVersionCase{"Version102", 102, true, 102, false},
                      ReportFileVersionCase{"Version105", 105, true, 105, false},
                      ReportFileVersionCase{"Version108", 108, true, 108, true},
                      ReportFileVersionCase{"Version200ReadsAs130", 200, true, 130, true}),
    [](const ::testing::TestParamInfo<ReportFileVersionCase>& each) { return std::string(each.param.name); });

// Eight bytes are enough: with type 9 the file may end right after the type, without even a name.
// Types 0 and 7 are refused instead, as the damage cases show.
TEST_F(ReportFileTest, UnknownTypeOpensAsAnEmptyReport) {
    ReportFileBytes file;
    file.dword(130).dword(9);
    auto document = open(file.bytes());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetReportType(), 9);
    EXPECT_EQ(document->GetReportSetup(), nullptr);
    EXPECT_EQ(document->GetRowCount(), 0);
    EXPECT_FALSE(document->IsLive());
}

TEST_F(ReportFileTest, Version110FileIsSavedAs130AndReadsBackTheSame) {
    auto document = open(versionFile(110, true));
    ASSERT_NE(document, nullptr);
    const QString file = path(QStringLiteral("again.zvd"));
    ASSERT_TRUE(document->DoSave(file));
    const QByteArray written = readAll(file);
    // 82 hex is 130, stored low byte first.
    EXPECT_EQ(written.left(4).toHex(), QByteArray("82000000"));
    auto reopened = open(written);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetVersion(), 130);
    ASSERT_EQ(reopened->GetRowCount(), 2);
    EXPECT_EQ(row(*reopened, 0).Speaker, QStringLiteral("Ann"));
    EXPECT_EQ(row(*reopened, 1).Speaker, QStringLiteral("Bob"));
    EXPECT_EQ(row(*reopened, 1).Hospitality, QStringLiteral("Tea"));
    EXPECT_EQ(reopened->GetLineCount(), 2);
}

// The stored count is one of slots, not of rows. Of the three slots the first and last hold just a
// 0, so Bob's row ends up at index 0.
TEST_F(ReportFileTest, EmptySlotsMakeNoRows) {
    ReportFileBytes file;
    file.dword(130).dword(5).text(QStringLiteral("H")).dword(1).marchSetup().dword(3).dword(0);
    file.dword(1)
        .date(QDate(2024, 3, 9))
        .text(QStringLiteral("Bob"))
        .text(QStringLiteral("N"))
        .text(QString());
    file.dword(0);
    auto document = open(file.bytes());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetRowCount(), 1);
    EXPECT_EQ(row(*document, 0).Speaker, QStringLiteral("Bob"));
}

// Cuts the 128 bytes at each length from 0 to 127, the empty file included.
TEST_F(ReportFileTest, EveryShorterPrefixOfTheGoldenFileIsARefusedDamagedFile) {
    const QByteArray golden = ReportFileGolden();
    for (qsizetype size = 0; size < golden.size(); ++size) {
        // Otherwise the messages of earlier rounds would add up, and the comparison with a single
        // id would fail from the second round on.
        messages().clear();
        EXPECT_EQ(open(golden.left(size)), nullptr) << size;
        EXPECT_EQ(messageIds(), QStringList{QString::number(ReportFileReadError)}) << size;
    }
}

struct ReportFileDamageCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

class ReportFileDamageTest : public ReportFileTest,
                             public ::testing::WithParamInterface<ReportFileDamageCase> {};

TEST_P(ReportFileDamageTest, GivesTheReadErrorAndNoReport) {
    EXPECT_EQ(open(GetParam().bytes()), nullptr);
    EXPECT_EQ(messageIds(), QStringList{QString::number(ReportFileReadError)});
}

namespace {
// The golden file with the DWORD at the offset replaced.
QByteArray ReportFilePatched(int offset, quint32 value) {
    // Changes a copy and keeps its length. The offset may be at most 124, so that four bytes fit.
    // A value of 7 becomes 07 00 00 00.
    QByteArray bytes = ReportFileGolden();
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}
} // namespace

// The patched files keep their 128 bytes, so the changed value alone gets them refused. With type
// 0 or 7 the Hospitality List contents still follow the type.
INSTANTIATE_TEST_SUITE_P(
    Damage, ReportFileDamageTest,
    ::testing::Values(
        ReportFileDamageCase{"SetupMarkerZero", [] { return ReportFilePatched(48, 0); }},
        ReportFileDamageCase{"RowCountAllOnes", [] { return ReportFilePatched(80, 0xFFFFFFFF); }},
        ReportFileDamageCase{"LineCountAllOnes", [] { return ReportFilePatched(44, 0xFFFFFFFF); }},
        ReportFileDamageCase{"StringLengthBeyondTheEnd",
                             [] {
                                 // The last byte is the length of the empty hospitality text; 0x40
                                 // promises 64 characters where the file ends.
                                 QByteArray bytes = ReportFileGolden();
                                 bytes[127] = char(0x40);
                                 return bytes;
                             }},
        ReportFileDamageCase{"CustomReportWithoutItsPayload", [] { return ReportFilePatched(4, 7); }},
        ReportFileDamageCase{"TypeNotBuiltYet", [] { return ReportFilePatched(4, 0); }},
        ReportFileDamageCase{"NotAReportFile",
                             [] { return QByteArray("%PDF-1.4 something else entirely"); }}),
    [](const ::testing::TestParamInfo<ReportFileDamageCase>& each) { return std::string(each.param.name); });

TEST_F(ReportFileTest, AFailedSaveLeavesTheOlderFileWholeAndTheReportLive) {
    const QString file = path(QStringLiteral("older.zvd"));
    writeAll(file, QByteArray("older contents"));
    // A type whose payload fails halfway through writing.
    CReportTypeInfo failing;
    failing.type = 1;
    failing.nameId = 12234;
    // One value is written before the throw, so the save is already under way when it fails.
    failing.serialize = [](CLumevoDoc&, CArchive& ar) {
        ar.WriteDword(1);
        throw CArchiveException(CArchiveException::writeFault, QStringLiteral("disk full"));
    };
    m_types.Add(std::move(failing));
    CLumevoDoc document(app(), m_types);
    document.SetReportType(1);
    document.SetTitle(QStringLiteral("Talks List"));
    // Set so that the check below can tell whether a failed save clears the flag.
    document.SetModifiedFlag();
    EXPECT_FALSE(document.OnSaveDocument(file));
    EXPECT_EQ(messageIds(), QStringList{QString::number(ReportFileWriteError)});
    EXPECT_TRUE(messages().requests()[0].text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(readAll(file), QByteArray("older contents"));
    EXPECT_TRUE(document.IsLive());
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetTitle(), QStringLiteral("Talks List"));
    // The wildcard would also find a temporary file left behind next to the target.
    EXPECT_EQ(QDir(tempDir()).entryList({QStringLiteral("older.zvd*")}, QDir::Files),
              QStringList{QStringLiteral("older.zvd")});
}

TEST_F(ReportFileTest, ASaveIntoAFolderWithoutWritePermissionShowsTheError) {
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("report.zvd"));
    writeAll(file, QByteArray("older contents"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    {
        // Some users write anywhere.
        QSaveFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        // If the probe opens, the permission does not hold this user back and the test would prove
        // nothing. The rights are given back first, because GTEST_SKIP leaves the test at once.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.cancelWriting();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "this user may write into a folder without write permission";
        }
    }
    auto document = marchReport();
    EXPECT_FALSE(document->OnSaveDocument(file));
    // Given back before the checks, so that the folder is writable again whatever they show.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(messageIds(), QStringList{QString::number(ReportFileWriteError)});
    EXPECT_TRUE(document->IsLive());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("Hospitality List"));
    EXPECT_EQ(readAll(file), QByteArray("older contents"));
}

TEST_F(ReportFileTest, SaveAsAsksForTheNameAndAddsTheExtension) {
    auto document = marchReport();
    // The answer has no extension; the file must still become chosen.zvd and stand first in the
    // recent list under that name.
    fileDialogs().pushAnswer(path(QStringLiteral("chosen")));
    EXPECT_TRUE(document->OnCommand(ReportFileSaveAs));
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(fileDialogs().requests()[0].kind, FileDialogRequest::Save);
    EXPECT_EQ(fileDialogs().requests()[0].dir, QStringLiteral("Hospitality List.zvd"));
    EXPECT_TRUE(fileDialogs().requests()[0].filter.contains(QStringLiteral("*.zvd")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("chosen.zvd"))));
    EXPECT_EQ(app().GetRecentFileList().Files().value(0), path(QStringLiteral("chosen.zvd")));

    // Save writes to the same file without asking, and the title keeps one mark.
    EXPECT_TRUE(document->OnCommand(ReportFileSave));
    // Still the one request from Save As.
    EXPECT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(document->GetTitle(), path(QStringLiteral("chosen.zvd")) + QStringLiteral(" [Fixed Contents]"));
}

struct ReportFileSaveQuestionCase {
    const char* name;
    int answer;
    bool result;
    bool saved;
};

class ReportFileSaveQuestionTest : public ReportFileTest,
                                   public ::testing::WithParamInterface<ReportFileSaveQuestionCase> {};

TEST_P(ReportFileSaveQuestionTest, AsksAboutAModifiedReport) {
    auto document = marchReport();
    document->SetModifiedFlag();
    messages().pushAnswer(GetParam().answer);
    // Queued for all three answers, though only Yes needs it: the report has no file yet, so
    // saving has to ask for a path.
    fileDialogs().pushAnswer(path(QStringLiteral("asked.zvd")));
    // True after Yes and No, when the caller may go on; Cancel gives false.
    EXPECT_EQ(document->SaveModified(), GetParam().result);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_EQ(messages().requests()[0].text, QStringLiteral("Save changes to Hospitality List?"));
    EXPECT_EQ(messages().requests()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("asked.zvd"))), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReportFileSaveQuestionTest,
                         ::testing::Values(ReportFileSaveQuestionCase{"Yes", IDYES, true, true},
                                           ReportFileSaveQuestionCase{"No", IDNO, true, false},
                                           ReportFileSaveQuestionCase{"Cancel", IDCANCEL, false, false}),
                         [](const ::testing::TestParamInfo<ReportFileSaveQuestionCase>& each) {
                             return std::string(each.param.name);
                         });

// A line count below the rows is accepted, unlike one above what they fill. Here it is 1 for two
// rows: the document keeps both, while the grid has one line and shows Ann.
TEST_F(ReportFileTest, AStoredLineCountBelowTheRowsShowsTheRowsThatFit) {
    ReportFileBytes file;
    file.dword(130).dword(5).text(QStringLiteral("H")).dword(1).marchSetup().dword(2);
    for (const char* speaker : {"Ann", "Bob"})
        file.dword(1)
            .date(QDate(2024, 3, 9))
            .text(QLatin1String(speaker))
            .text(QStringLiteral("N"))
            .text(QString());
    auto document = open(file.bytes());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetRowCount(), 2);
    // Declared after the document it is made from, so it is destroyed first.
    CLumevoView view(*document);
    view.OnInitialUpdate();
    ASSERT_NE(view.Grid(), nullptr);
    ASSERT_EQ(view.Grid()->GetRowCount(), 1);
    EXPECT_EQ(view.Grid()->GetItemText(0, 1), QStringLiteral("Ann"));
}
