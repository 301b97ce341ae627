/*
 * Checks how a Congregations List report is written to a file and read back, down to single bytes.
 * CongregationsFileBytes writes the values of a file one after another through a storing CArchive,
 * CongregationsStore turns a document into such bytes, and CongregationsLoad hands bytes to the
 * document's own Serialize. The tests then compare rows, setup, version and the lines of the grid.
 * Files that must be refused take another way, through a file on disk and OnOpenDocument, because
 * the message to the user is part of what they check.
 */
#include "CongregationsListFixture.h"

#include "Archive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {
// The bytes of a Congregations List file, put together by hand.
class CongregationsFileBytes {
public:
    // The buffer is opened before the archive is made on it. The members are declared as bytes,
    // buffer, archive, so they are destroyed the other way round and the archive goes while its
    // buffer is still there; keep that order.
    CongregationsFileBytes() : m_buffer(&m_bytes) {
        m_buffer.open(QIODevice::WriteOnly);
        m_archive = std::make_unique<CArchive>(&m_buffer, CArchive::store);
    }
    CongregationsFileBytes& dword(quint32 value) {
        m_archive->WriteDword(value);
        return *this;
    }
    CongregationsFileBytes& text(const QString& value) {
        m_archive->WriteString(value);
        return *this;
    }
    CongregationsFileBytes& texts(const QStringList& values) {
        m_archive->WriteStringArray(values);
        return *this;
    }
    CongregationsFileBytes& date(const QDate& value) {
        m_archive->WriteDate(QDateTime(value, QTime(0, 0)));
        return *this;
    }
    // Version, type, name, line count, setup marker and the three sort flags.
    CongregationsFileBytes& head(quint32 version, quint32 lines) {
        // The 3 is the report type that the fixture also sets with SetReportType. The setup marker
        // is 1 here; the NoSetup file further down has 0 in its place. A version 101 file goes on
        // from here straight to its rows.
        return dword(version)
            .dword(3)
            .text(QStringLiteral("Congregations List"))
            .dword(lines)
            .dword(1)
            .dword(1)
            .dword(1)
            .dword(0);
    }
    // The setup from the mode on, as a file of version 125 or later holds it.
    CongregationsFileBytes& setupFrom(quint32 mode, const QStringList& selection) {
        // After the mode come 0 for the date check and 12 for the months. The last 0 has no
        // counterpart in the version 107 file built further down.
        dword(mode).dword(0).dword(12).dword(0);
        // Numbered labels, L0, L1 and so on, let a test tell from the text which place a label was
        // read from.
        for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
            text(QStringLiteral("L%1").arg(i));
        // A simple report, mode 0, holds no selection in the file. Mode 3 does get a list here, so
        // that the ModeThree file is wrong in its mode alone.
        if (mode != 0) texts(selection);
        return *this;
    }
    // Gives a copy while the archive is still open, so it counts on the writes having reached the
    // buffer by then. The copy outlives the builder, which is often a temporary of one expression.
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<CArchive> m_archive;
};

// Serialize takes its direction from the archive, so the same call stores here and loads in
// CongregationsLoad. The bytes are returned with archive and buffer still open, as in the builder
// above.
QByteArray CongregationsStore(CLumevoDoc& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    document.Serialize(ar);
    return bytes;
}

// Reads the bytes into the document; throws as the reader does.
void CongregationsLoad(const QByteArray& bytes, CLumevoDoc& document) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    document.Serialize(ar);
}
} // namespace

class CongregationsListFileTest : public CongregationsListTest {
protected:
    // For files that are expected to load: an exception from the reader goes through to the test
    // and fails it. The document is on the heap so that it can be handed back to the test.
    std::unique_ptr<CLumevoDoc> read(const QByteArray& bytes) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        CongregationsLoad(bytes, *document);
        return document;
    }
    // The view lives for this call alone. OnInitialUpdate has to run before the grid is read, and
    // the texts are copied out before the view goes.
    static QStringList gridOf(CLumevoDoc& document) {
        CLumevoView view(document);
        view.OnInitialUpdate();
        return gridLines(*view.Grid());
    }
};

TEST_F(CongregationsListFileTest, ATalkNumberRowHoldsTheCongregationsBeforeTheSpeakers) {
    auto document = std::make_unique<CLumevoDoc>(app(), m_types);
    document->SetReportType(3);
    document->SetReportName(QStringLiteral("Congregations List"));
    document->SetReportSetup(setupOf(1, {QStringLiteral("15")}));
    // Number, theme, speaker and congregation all differ, so two fields swapped in the file cannot
    // go unnoticed.
    auto row = std::make_unique<CTalkSpeakersRecord>();
    row->TalkNumber = QStringLiteral("15");
    row->Theme = QStringLiteral("Fifteen");
    row->Speakers = QStringList{QStringLiteral("Ann")};
    row->Congregations = QStringList{QStringLiteral("West")};
    document->AddRow(std::move(row));
    document->SetLineCount(3);
    // The end of the file as it should be: one row, a marker that its slot is filled, then number,
    // theme, congregations and speakers. No head is written, since endsWith compares the tail
    // alone.
    const QByteArray rows = CongregationsFileBytes()
                                .dword(1)
                                .dword(1)
                                .text(QStringLiteral("15"))
                                .text(QStringLiteral("Fifteen"))
                                .texts({QStringLiteral("West")})
                                .texts({QStringLiteral("Ann")})
                                .bytes();
    const QByteArray written = CongregationsStore(*document);
    EXPECT_TRUE(written.endsWith(rows)) << written.toHex().toStdString();
    // Two little-endian dwords: hex 82 is 130, the version that is written, and 3 is the report
    // type.
    EXPECT_TRUE(written.startsWith(QByteArray::fromHex("8200000003000000")));
}

TEST_F(CongregationsListFileTest, AReopenedReportShowsTheDatesWithoutTheBookedMarksItDoesNotKeep) {
    // The clock stands at 10 March 2024, so the talk of 14 April is still to come, and its date
    // takes the place of the stored 1 June 2023.
    addCongregation(QStringLiteral("Booked"), false, QDate(2023, 6, 1));
    addCongregation(QStringLiteral("Invited"), false, QDate(2024, 1, 7));
    addHomeTalk(QDate(2024, 4, 14), QStringLiteral("Booked"), QStringLiteral("Ann"));
    auto setup = setupOf(0);
    setup->ShowBooked = true;
    auto document = load(std::move(setup));
    const QString booked = app().FormatReportDate(QDate(2024, 4, 14));
    const QString invited = app().FormatReportDate(QDate(2024, 1, 7));
    EXPECT_EQ(gridOf(*document), (QStringList{QStringLiteral("Booked|[X] %1||10 AM").arg(booked),
                                              QStringLiteral("Invited|[ ] %1||10 AM").arg(invited)}));
    // The booked date survives as the date of its row, 14 April 2024, but the reopened rows show
    // neither [X] nor [ ].
    auto reopened = read(CongregationsStore(*document));
    EXPECT_EQ(gridOf(*reopened), (QStringList{QStringLiteral("Booked|%1||10 AM").arg(booked),
                                              QStringLiteral("Invited|%1||10 AM").arg(invited)}));
}

TEST_F(CongregationsListFileTest, AVersion101FileIsASimpleListOfNamesAndDatesWithTheStoredLabels) {
    // A version 101 file has no labels, so they come from the stored defaults, which must be set
    // before the file is read.
    app().SetDefaultLabel(QStringLiteral("CongregationsSetup"), QStringLiteral("LabelCong"),
                          QStringLiteral("Cong:"));
    app().SetDefaultLabel(QStringLiteral("CongregationsSetup"), QStringLiteral("LabelNotHeard"),
                          QStringLiteral("Not heard in %d months"));
    // After the head come two slots, each with a marker of 1, a name and a date. Mode, months,
    // time and coordinator are not in the file; the checks below expect mode 0, 12 months, 10 AM
    // and an empty coordinator in their place.
    const QByteArray bytes = CongregationsFileBytes()
                                 .head(101, 2)
                                 .dword(2)
                                 .dword(1)
                                 .text(QStringLiteral("West"))
                                 .date(QDate(2023, 5, 7))
                                 .dword(1)
                                 .text(QStringLiteral("East"))
                                 .date(QDate(2024, 1, 7))
                                 .bytes();
    auto document = read(bytes);
    // The document keeps the version of its file, and OnUpdateFileSave says no for this old one.
    EXPECT_EQ(document->GetVersion(), 101);
    EXPECT_FALSE(document->OnUpdateFileSave());
    // A cast to a reference throws when the setup is of another type, so a wrong setup ends the
    // test here.
    const auto& setup = dynamic_cast<const CCongregationsSetup&>(*document->GetReportSetup());
    EXPECT_EQ(setup.ReportMode, 0);
    EXPECT_EQ(setup.NumMonths, 12);
    EXPECT_FALSE(setup.ShowBooked);
    EXPECT_EQ(setup.LabelCong, QStringLiteral("Cong:"));
    EXPECT_EQ(setup.LabelNotHeard, QStringLiteral("Not heard in %d months"));
    ASSERT_EQ(document->GetRowCount(), 2);
    EXPECT_EQ(congregation(*document, 0).Congregation, QStringLiteral("West"));
    EXPECT_EQ(congregation(*document, 0).LastInvited.date(), QDate(2023, 5, 7));
    EXPECT_EQ(congregation(*document, 0).Time, QStringLiteral("10 AM"));
    EXPECT_EQ(congregation(*document, 0).Coordinator, QString());
    EXPECT_EQ(congregation(*document, 1).Congregation, QStringLiteral("East"));
    EXPECT_EQ(gridOf(*document).value(0), "West|" + app().FormatReportDate(QDate(2023, 5, 7)) + "||10 AM");
}

TEST_F(CongregationsListFileTest, AVersion107FileHasSpeakersOfNamesAndTalksAndNoNotesRows) {
    app().SetDefaultLabel(QStringLiteral("CongregationsSetup"), QStringLiteral("LabelNotes"),
                          QStringLiteral("Notes:"));
    CongregationsFileBytes file;
    // After the head stand mode 2, the date check turned on and 6 months. Eight labels follow
    // where version 130 has sixteen, so the label for notes has to come from the stored default.
    file.head(107, 12).dword(2).dword(1).dword(6);
    for (int i = 0; i < 8; ++i)
        file.text(QStringLiteral("L%1").arg(i));
    // The selection is followed by one filled slot with name, date, coordinator and time. Then two
    // speaker slots are announced, the first empty with a 0 and the second with a name and talks,
    // so one speaker is left after reading.
    file.texts({QStringLiteral("North")})
        .dword(1)
        .dword(1)
        .text(QStringLiteral("North"))
        .date(QDate(2023, 5, 7))
        .text(QStringLiteral("Cy"))
        .text(QStringLiteral("10 AM"))
        .dword(2)
        .dword(0)
        .dword(1)
        .text(QStringLiteral("Ann"))
        .texts({QStringLiteral("1"), QStringLiteral("2")});
    auto document = read(file.bytes());
    const auto& setup = dynamic_cast<const CCongregationsSetup&>(*document->GetReportSetup());
    EXPECT_TRUE(setup.CheckDates);
    EXPECT_EQ(setup.NumMonths, 6);
    EXPECT_EQ(setup.LabelRecSep, QStringLiteral("L7"));
    EXPECT_EQ(setup.LabelNotes, QStringLiteral("Notes:"));
    ASSERT_EQ(document->GetRowCount(), 1);
    const CCongregationListRow& row = congregation(*document, 0);
    EXPECT_EQ(row.Coordinator, QStringLiteral("Cy"));
    ASSERT_EQ(row.Speakers.size(), 1u);
    EXPECT_EQ(row.Speakers[0]->Speaker, QStringLiteral("Ann"));
    EXPECT_EQ(row.Speakers[0]->Talks, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The file does not say when Ann last spoke, so she counts as not heard and has no last talk
    // number.
    EXPECT_EQ(row.Speakers[0]->NotHeard, 1);
    EXPECT_TRUE(row.Speakers[0]->LastTalkNumber.isEmpty());
    const QStringList lines = gridOf(*document);
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Notes:")));
    // Without a notes row the blank row is the fifth and the speakers heading the sixth; in a
    // report with notes both stand one row lower. L4 is the fifth label of the file.
    EXPECT_EQ(lines.value(4), QStringLiteral("|"));
    EXPECT_EQ(lines.value(5), QStringLiteral("L4|"));
}

// A file the reader must refuse; the name becomes the last part of the test's name.
struct CongregationsFileRefusal {
    const char* name;
    QByteArray bytes;
};

// The fixture is a gtest Test already, so the parameter comes in by WithParamInterface;
// TestWithParam would bring in Test a second time.
class CongregationsFileRefusalTest : public CongregationsListFileTest,
                                     public ::testing::WithParamInterface<CongregationsFileRefusal> {};

TEST_P(CongregationsFileRefusalTest, IsAReadError) {
    const QString path = QDir(tempDir()).filePath(QStringLiteral("refused.zvd"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    // Closing writes out what QFile still holds, so the document finds the whole file.
    file.close();
    CLumevoDoc document(app(), m_types);
    EXPECT_FALSE(document.OnOpenDocument(path));
    // Comparing with a list of one also rules out a second message for the same failure.
    EXPECT_EQ(messageIds(), QStringList{QStringLiteral("330954")});
    EXPECT_EQ(document.GetRowCount(), 0);
}

// ModeThree has a mode beyond 0, 1 and 2. EmptyCongregationSlot announces one row in mode 2 and
// marks it with 0, which the other two modes would skip. NoSetup ends at a setup marker of 0.
INSTANTIATE_TEST_SUITE_P(
    Files, CongregationsFileRefusalTest,
    ::testing::Values(
        CongregationsFileRefusal{"ModeThree",
                                 CongregationsFileBytes().head(130, 0).setupFrom(3, {}).dword(0).bytes()},
        CongregationsFileRefusal{"EmptyCongregationSlot", CongregationsFileBytes()
                                                              .head(130, 7)
                                                              .setupFrom(2, {QStringLiteral("North")})
                                                              .dword(1)
                                                              .dword(0)
                                                              .bytes()},
        CongregationsFileRefusal{"NoSetup", CongregationsFileBytes()
                                                .dword(130)
                                                .dword(3)
                                                .text(QStringLiteral("Congregations List"))
                                                .dword(0)
                                                .dword(0)
                                                .bytes()}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(CongregationsListFileTest, EmptySlotsOfTheSimpleListAndOfTalkNumbersAreSkipped) {
    // The first of two slots is empty and the second filled, so the reader has to go on past a 0
    // and end with one row. The filled slot has name, date, coordinator, time and one more text;
    // no speakers follow in mode 0.
    auto simple = read(CongregationsFileBytes()
                           .head(130, 1)
                           .setupFrom(0, {})
                           .dword(2)
                           .dword(0)
                           .dword(1)
                           .text(QStringLiteral("North"))
                           .date(QDate(2023, 5, 7))
                           .text(QString())
                           .text(QStringLiteral("10 AM"))
                           .text(QString())
                           .bytes());
    ASSERT_EQ(simple->GetRowCount(), 1);
    EXPECT_EQ(congregation(*simple, 0).Congregation, QStringLiteral("North"));

    // Here the empty slot comes last, after a talk whose congregations and speakers are empty
    // lists.
    auto talks = read(CongregationsFileBytes()
                          .head(130, 3)
                          .setupFrom(1, {QStringLiteral("15")})
                          .dword(2)
                          .dword(1)
                          .text(QStringLiteral("15"))
                          .text(QStringLiteral("Fifteen"))
                          .texts({})
                          .texts({})
                          .dword(0)
                          .bytes());
    ASSERT_EQ(talks->GetRowCount(), 1);
    EXPECT_EQ(talk(*talks, 0).Theme, QStringLiteral("Fifteen"));
}

class CongregationsFileRoundTripTest : public CongregationsListFileTest,
                                       public ::testing::WithParamInterface<int> {};

TEST_P(CongregationsFileRoundTripTest, SavedAndReopenedGivesTheSameBytesAndGrid) {
    // One set of data serves the three modes and gives two rows in each: North and South in modes
    // 0 and 2, talks 15 and 16 in mode 1. Ann has a favourite, a talk last heard in 2020 and a
    // home talk, so that the optional parts of a row are filled too.
    addCongregation(QStringLiteral("North"), false, QDate(2023, 5, 7));
    addCongregation(QStringLiteral("South"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Ann"));
    addSpeaker(QStringLiteral("North"), QStringLiteral("Bob"));
    addTitle(15, QStringLiteral("Fifteen"));
    addTitle(16, QStringLiteral("Sixteen"), QDate(2020, 2, 2));
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Ann"), 15, 1);
    addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Ann"), 16);
    addHomeTalk(QDate(2024, 2, 4), QStringLiteral("North"), QStringLiteral("Ann"), 15);
    const QStringList selection = GetParam() == 1
                                      ? QStringList{QStringLiteral("15"), QStringLiteral("16")}
                                      : QStringList{QStringLiteral("North"), QStringLiteral("South")};
    auto setup = setupOf(GetParam(), selection);
    setup->CheckDates = true;
    // The file does not keep booked marks, so with ShowBooked on the two grids of mode 0 would
    // differ.
    setup->ShowBooked = false;
    auto document = load(std::move(setup));
    document->SetReportName(QStringLiteral("Congregations List"));
    ASSERT_EQ(document->GetRowCount(), 2);
    const QByteArray written = CongregationsStore(*document);
    auto reopened = read(written);
    EXPECT_EQ(reopened->GetVersion(), 130);
    EXPECT_EQ(reopened->GetLineCount(), document->GetLineCount());
    // Storing the reopened document again brings out a stored value that was lost or changed on
    // reading. Hex keeps a difference readable in the failure message.
    EXPECT_EQ(CongregationsStore(*reopened).toHex().toStdString(), written.toHex().toStdString());
    EXPECT_EQ(gridOf(*reopened), gridOf(*document));
}

INSTANTIATE_TEST_SUITE_P(Modes, CongregationsFileRoundTripTest, ::testing::Values(0, 1, 2),
                         [](const auto& each) { return "Mode" + std::to_string(each.param); });
