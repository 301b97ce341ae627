/*
 * Checks the stored form of two talk reports, types 0 and 1, byte by byte. A document is built in
 * memory, stored through an archive and compared with bytes written out by hand; such bytes are
 * also loaded, their fields checked and the document stored again, so a mistake shared by reading
 * and writing can't cancel itself out. Bytes that must load go straight to Serialize through
 * load(), while files that must be refused go through open(), which leaves the message to be
 * checked.
 */
#include "ReportsFixture.h"

#include "Archive.h"
#include "TalksByCatSetup.h"
#include "TalksListSetup.h"

#include <QBuffer>
#include <QDir>

namespace {
// Compared as text with the whole list of messages, so a refused file must show this one message
// and nothing else.
constexpr int TalksFileReadError = 330954;

// The bytes of a payload put together by hand, each item in the form the file holds.
class TalksFileBytes {
public:
    // The archive is already bound to the buffer when this body runs, because members are
    // initialised first. The buffer must still be opened here, before the first write.
    TalksFileBytes() {
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::WriteOnly);
    }
    TalksFileBytes& dword(quint32 value) {
        m_archive.WriteDword(value);
        return *this;
    }
    TalksFileBytes& text(const QString& value) {
        m_archive.WriteString(value);
        return *this;
    }
    // Midnight keeps the stored day number whole: 14 April 2024 is day 45396 counted from 30
    // December 1899, with no fraction for a time.
    TalksFileBytes& date(const QDate& value) {
        m_archive.WriteDate(QDateTime(value, QTime(0, 0)));
        return *this;
    }
    TalksFileBytes& flags(std::initializer_list<quint32> values) {
        for (const quint32 value : values)
            dword(value);
        return *this;
    }
    // Taken while the archive is still open, so it relies on each write having reached the buffer
    // at once.
    QByteArray bytes() const { return m_bytes; }

private:
    // The order of these three matters: the archive points to the buffer and the buffer to the
    // bytes, so they are set up from the bytes upwards and destroyed in reverse.
    QByteArray m_bytes;
    QBuffer m_buffer;
    CArchive m_archive{&m_buffer, CArchive::store};
};

// "Talks By Category" by number: one category "Family" holding talk 12 "Love".
QByteArray TalksByCategoryGolden() {
    // Numbers take four bytes, lowest first: 82000000 is version 130 and 0c000000 is talk 12. A
    // text starts with fffeff and its length, then two bytes per character, so 11 announces the 17
    // characters of the report name. After the line count 3 come a 1 for a setup being present,
    // its two sort flags and the row count. The row and the talk each start with a 1 of the same
    // kind.
    return QByteArray::fromHex("82000000"
                               "00000000"
                               "fffeff11"
                               "540061006c006b0073002000420079002000430061007400650067006f0072007900"
                               "03000000"
                               "01000000"
                               "01000000"
                               "00000000"
                               "01000000"
                               "01000000"
                               "fffeff06"
                               "460061006d0069006c007900"
                               "01000000"
                               "01000000"
                               "0c000000"
                               "fffeff04"
                               "4c006f0076006500");
}

// A "Talks List" with only the date column and booked dates: one row booked on 14 April 2024.
QByteArray TalksListDateOnlyGolden() {
    // After the row's leading 1 come only the date and the booked number; columns switched off
    // leave no gap. The date is a zero dword and an eight-byte double: 00000000802ae640 is
    // 45396.0, the day number of 14 April 2024.
    return QByteArray::fromHex("82000000"
                               "01000000"
                               "fffeff0a"
                               "540061006c006b00730020004c00690073007400"
                               "01000000"
                               "01000000"
                               // IncludeHeard, IncludeCategory, IncludeDate, IncludeNumber, IncludeTheme
                               "00000000000000000100000000000000"
                               "00000000"
                               // ShowHorzGrid, ShowVertGrid, Ascending
                               "000000000000000001000000"
                               // SortByHeard, SortByCategory, SortByDate, SortByNumber, SortByTheme
                               "0000000000000000010000000000000000000000"
                               // ShowBooked
                               "01000000"
                               "01000000"
                               "01000000"
                               "00000000"
                               "00000000802ae640"
                               "01000000");
}
} // namespace

class TalksReportFileTest : public ReportsTest {
protected:
    // The archive's mode alone sets the direction: the same Serialize call writes here and reads
    // in load().
    static QByteArray store(CLumevoDoc& document) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::store);
        document.Serialize(ar);
        return bytes;
    }
    // Has no handling for a failed read, so it is meant for bytes that must load. The check for
    // the end catches a reader that stops early, which the field checks alone could miss.
    std::unique_ptr<CLumevoDoc> load(const QByteArray& bytes) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        QBuffer buffer;
        // A QBuffer ignores setData() once it is open, so the bytes go in first.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        document->Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
        return document;
    }
    // Opened the way the File menu opens a file: a document, or null with the message shown.
    std::unique_ptr<CLumevoDoc> open(const QByteArray& bytes) {
        const QString file = QDir(tempDir()).filePath(QStringLiteral("talks.zvd"));
        writeAll(file, bytes);
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        if (!document->OnOpenDocument(file)) return nullptr;
        return document;
    }
    // Gives its callers one category with one talk, sorted by number, so only the talk varies. The
    // line count is set by hand, not worked out from the rows.
    std::unique_ptr<CLumevoDoc> talksByCategoryReport(int number, const QString& theme) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        document->SetReportType(0);
        document->SetReportName(QStringLiteral("Talks By Category"));
        auto setup = std::make_unique<CTalksByCatSetup>();
        setup->SortByNumber = 1;
        document->SetReportSetup(std::move(setup));
        auto row = std::make_unique<CTalkCategoryRow>();
        row->Description = QStringLiteral("Family");
        auto talk = std::make_unique<CTalkTitleRecord>();
        talk->TalkNumber = number;
        talk->Theme = theme;
        row->Talks.push_back(std::move(talk));
        document->AddRow(std::move(row));
        document->SetLineCount(3);
        return document;
    }
    // Needs a category row at index i; for another row type the cast gives null and there is
    // nothing to refer to.
    static const CTalkCategoryRow& category(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CTalkCategoryRow*>(document.GetRow(i));
    }
    static const CTalksListRow& talk(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CTalksListRow*>(document.GetRow(i));
    }
    // Fills all six row fields whatever the setup includes, so a field missing from the stored
    // bytes was left out by the setup and not because it was empty.
    std::unique_ptr<CLumevoDoc> talksListReport(const CTalksListSetup& setup) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        document->SetReportType(1);
        document->SetReportName(QStringLiteral("Talks List"));
        document->SetReportSetup(std::make_unique<CTalksListSetup>(setup));
        auto row = std::make_unique<CTalksListRow>();
        row->TimesHeard = 3;
        row->Category = QStringLiteral("Family");
        row->LastHeard = QDateTime(QDate(2024, 4, 14), QTime(0, 0));
        row->TalkNumber = 12;
        row->Theme = QStringLiteral("Love");
        row->Booked = 1;
        document->AddRow(std::move(row));
        document->SetLineCount(1);
        return document;
    }
};

TEST_F(TalksReportFileTest, TalksByCategoryIsWrittenAsGoldenBytesAndReadBack) {
    auto document = talksByCategoryReport(12, QStringLiteral("Love"));
    // Compared as hex so that a mismatch can be read in the test output.
    EXPECT_EQ(store(*document).toHex(), TalksByCategoryGolden().toHex());

    auto read = load(TalksByCategoryGolden());
    EXPECT_EQ(read->GetReportType(), 0);
    EXPECT_EQ(read->GetReportName(), QStringLiteral("Talks By Category"));
    EXPECT_EQ(read->GetLineCount(), 3);
    EXPECT_FALSE(read->IsLive());
    const auto* setup = dynamic_cast<const CTalksByCatSetup*>(read->GetReportSetup());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->SortByNumber, 1);
    EXPECT_EQ(setup->SortByTheme, 0);
    ASSERT_EQ(read->GetRowCount(), 1);
    EXPECT_EQ(category(*read, 0).Description, QStringLiteral("Family"));
    ASSERT_EQ(category(*read, 0).Talks.size(), 1u);
    EXPECT_EQ(category(*read, 0).Talks[0]->TalkNumber, 12);
    EXPECT_EQ(category(*read, 0).Talks[0]->Theme, QStringLiteral("Love"));
    EXPECT_EQ(store(*read), TalksByCategoryGolden());
}

TEST_F(TalksReportFileTest, TalksByCategoryNonePlaceholderKeepsMinusOne) {
    auto document = talksByCategoryReport(-1, QStringLiteral("(None)"));
    const QByteArray bytes = store(*document);
    // The talk's leading 1 and its number are searched for together, -1 being ffffffff as an
    // unsigned dword. Reading has to turn that back into -1 and not 4294967295.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("01000000ffffffff")));
    auto read = load(bytes);
    EXPECT_EQ(category(*read, 0).Talks[0]->TalkNumber, -1);
    EXPECT_EQ(category(*read, 0).Talks[0]->Theme, QStringLiteral("(None)"));
}

TEST_F(TalksReportFileTest, TalksByCategoryEmptyEntriesMakeNothing) {
    TalksFileBytes file;
    // The three flags are the setup's leading 1, SortByNumber 0 and SortByTheme 1.
    file.dword(130).dword(0).text(QStringLiteral("Talks By Category")).dword(3).flags({1, 0, 1});
    // Three row entries: empty, a category whose first talk entry is empty, empty.
    file.dword(3).dword(0).dword(1).text(QStringLiteral("Family")).dword(2).dword(0);
    // Completes the category with its second talk entry, then adds the empty third row. A 0 is a
    // whole entry with no fields behind it, so the reader must go on to the next leading number at
    // once. Of three rows and two talks, one of each remains.
    file.dword(1).dword(7).text(QStringLiteral("Joy")).dword(0);
    auto read = load(file.bytes());
    ASSERT_EQ(read->GetRowCount(), 1);
    ASSERT_EQ(category(*read, 0).Talks.size(), 1u);
    EXPECT_EQ(category(*read, 0).Talks[0]->TalkNumber, 7);
    EXPECT_EQ(dynamic_cast<const CTalksByCatSetup*>(read->GetReportSetup())->SortByTheme, 1);
}

TEST_F(TalksReportFileTest, TalksByCategoryWithoutSetupIsRefused) {
    TalksFileBytes file;
    // The zeros are the line count, the absent setup and the row count, so the file is complete
    // and the refusal doesn't come from running out of bytes.
    file.dword(130).dword(0).text(QStringLiteral("Talks By Category")).dword(0).dword(0).dword(0);
    EXPECT_EQ(open(file.bytes()), nullptr);
    EXPECT_EQ(messageIds(), QStringList{QString::number(TalksFileReadError)});
}

TEST_F(TalksReportFileTest, TalksListWithOnlyTheDateHoldsDateAndBookedPerRow) {
    CTalksListSetup setup;
    // ShowBooked adds a number to the row just as an Include flag does; without it the row would
    // hold the date alone.
    setup.IncludeDate = setup.Ascending = setup.SortByDate = setup.ShowBooked = 1;
    auto document = talksListReport(setup);
    EXPECT_EQ(store(*document).toHex(), TalksListDateOnlyGolden().toHex());

    auto read = load(TalksListDateOnlyGolden());
    ASSERT_EQ(read->GetRowCount(), 1);
    EXPECT_EQ(talk(*read, 0).LastHeard, QDateTime(QDate(2024, 4, 14), QTime(0, 0)));
    EXPECT_EQ(talk(*read, 0).Booked, 1);
    // The built row had the theme "Love", but without a theme column it never reached the file.
    EXPECT_EQ(talk(*read, 0).Theme, QString());
    EXPECT_EQ(store(*read), TalksListDateOnlyGolden());
}

TEST_F(TalksReportFileTest, TalksListRowFieldsComeInTheFileOrder) {
    CTalksListSetup setup;
    setup.IncludeNumber = setup.IncludeTheme = setup.IncludeCategory = setup.IncludeDate =
        setup.IncludeHeard = 1;
    setup.SortByTheme = setup.ShowHorzGrid = setup.ShowBooked = 1;
    auto document = talksListReport(setup);
    TalksFileBytes file;
    file.dword(130).dword(1).text(QStringLiteral("Talks List")).dword(1).dword(1);
    // Five Include flags, all on; horizontal grid on, vertical grid and ascending off; of the five
    // sort flags only the last, by theme; then ShowBooked.
    file.flags({1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1});
    // Row count and leading 1, then times heard, category, date, number, theme and booked.
    // Neighbouring values differ, so a swapped pair would change the bytes.
    file.dword(1).dword(1).dword(3).text(QStringLiteral("Family")).date(QDate(2024, 4, 14)).dword(12);
    file.text(QStringLiteral("Love")).dword(1);
    EXPECT_EQ(store(*document).toHex(), file.bytes().toHex());

    auto read = load(file.bytes());
    const CTalksListRow& row = talk(*read, 0);
    EXPECT_EQ(row.TimesHeard, 3);
    EXPECT_EQ(row.Category, QStringLiteral("Family"));
    EXPECT_EQ(row.TalkNumber, 12);
    EXPECT_EQ(row.Theme, QStringLiteral("Love"));
    EXPECT_EQ(row.Booked, 1);
    const auto* readSetup = dynamic_cast<const CTalksListSetup*>(read->GetReportSetup());
    EXPECT_EQ(readSetup->SortByTheme, 1);
    EXPECT_EQ(readSetup->ShowHorzGrid, 1);
    EXPECT_EQ(readSetup->ShowVertGrid, 0);
}

TEST_F(TalksReportFileTest, TalksListBeforeBookedDatesReadsNothingBooked) {
    TalksFileBytes old;
    old.dword(101).dword(1).text(QStringLiteral("Talks List")).dword(2).dword(1);
    // Thirteen flags: no ShowBooked.
    old.flags({0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0});
    // No booked number follows either date. A reader expecting one would take the second row's
    // leading 1 for it and lose its place.
    old.dword(2).dword(1).date(QDate(2019, 5, 5)).dword(1).date(QDate(2024, 4, 14));
    auto read = load(old.bytes());
    EXPECT_EQ(read->GetVersion(), 101);
    EXPECT_EQ(dynamic_cast<const CTalksListSetup*>(read->GetReportSetup())->ShowBooked, 0);
    ASSERT_EQ(read->GetRowCount(), 2);
    EXPECT_EQ(talk(*read, 0).Booked, 0);
    EXPECT_EQ(talk(*read, 1).LastHeard.date(), QDate(2024, 4, 14));

    // Saving uses version 130 and not the 101 that was read. The setup gains a fourteenth flag,
    // ShowBooked 0, and because it is off the rows stay as they were.
    TalksFileBytes current;
    current.dword(130).dword(1).text(QStringLiteral("Talks List")).dword(2).dword(1);
    current.flags({0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0});
    current.dword(2).dword(1).date(QDate(2019, 5, 5)).dword(1).date(QDate(2024, 4, 14));
    EXPECT_EQ(store(*read).toHex(), current.bytes().toHex());
    EXPECT_EQ(store(*load(current.bytes())), current.bytes());
}

TEST_F(TalksReportFileTest, TalksListWithoutSetupIsRefused) {
    TalksFileBytes file;
    file.dword(130).dword(1).text(QStringLiteral("Talks List")).dword(0).dword(0).dword(0);
    EXPECT_EQ(open(file.bytes()), nullptr);
    EXPECT_EQ(messageIds(), QStringList{QString::number(TalksFileReadError)});
}
