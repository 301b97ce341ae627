/*
 * Writes printer settings to memory and reads them back, then makes sure that spoiled files are
 * refused. The file is a marker, a number, the length of a block and the block with the settings.
 * write and read wrap the real calls; fileWithBlock and fileWith build the same layout by hand, so
 * that a single value can be wrong while everything around it stays right. The last test covers
 * the mapping between page sizes and paper numbers.
 */
#include "PrinterSettingsFile.h"
#include "Archive.h"

#include <QBuffer>
#include <QSizeF>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The name has a letter outside ASCII and one margin a fraction, so a loss of either shows in the
// comparison.
CPrinterSetup sampleSetup() {
    CPrinterSetup setup;
    setup.printerName = QStringLiteral("Büro Laser");
    setup.pageSize = QPageSize(QPageSize::Legal);
    setup.orientation = CPrinterSetup::landscape;
    setup.copies = 3;
    setup.marginsMm = QMarginsF(10, 12.5, 10, 20);
    return setup;
}

QByteArray write(const CPrinterSetup& setup) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CPrinterSettingsFile::Write(buffer, setup);
    return bytes;
}

// The caller passes its own setup, so a test can see whether a refused file has changed it.
bool read(const QByteArray& bytes, CPrinterSetup& setup) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return CPrinterSettingsFile::Read(buffer, setup);
}

// The file with its block made by hand, so that single values can be spoiled.
QByteArray fileWithBlock(const std::function<void(CArchive&)>& fill) {
    // The block is filled first because its length stands before it in the file.
    QByteArray block;
    QBuffer inner(&block);
    inner.open(QIODevice::WriteOnly);
    CArchive blockArchive(&inner, CArchive::store);
    fill(blockArchive);
    QByteArray bytes;
    QBuffer outer(&bytes);
    outer.open(QIODevice::WriteOnly);
    CArchive ar(&outer, CArchive::store);
    ar.WriteString(CPrinterSettingsFile::Signature);
    ar.WriteDword(100);
    // Taken from the real size, so a block with an extra byte still has a matching length and is
    // refused for its contents.
    ar.WriteDword(quint32(block.size()));
    ar.WriteBytes(block);
    return bytes;
}

// The defaults make a file that reads well; each bad case changes one of them. The types matter as
// much as the values, since the archive writes each field by its type.
struct Fields {
    QString name = QStringLiteral("P");
    qint32 id = QPageSize::A4;
    double width = 210, height = 297;
    qint16 orientation = 1, copies = 1;
    double left = 0, top = 0, right = 0, bottom = 0;
};

QByteArray fileWith(const Fields& f) {
    return fileWithBlock([&](CArchive& ar) {
        // This is the order of the fields in the file, and the hand-made block has to follow it.
        ar << f.name << f.id << f.width << f.height << f.orientation << f.copies << f.left << f.top << f.right
           << f.bottom;
    });
}

} // namespace

TEST(PrinterSettingsFileTest, StartsWithTheMarkerAndRoundTrips) {
    const QByteArray bytes = write(sampleSetup());
    // The last byte, hex 14, is the marker's length of 20 characters. With 4 bytes here, 40 for
    // the text and 4 for the number 100, the head is 48 bytes long.
    QByteArray head = QByteArray::fromHex("fffeff14");
    for (const QChar c : CPrinterSettingsFile::Signature)
        head += char(c.unicode()) + QByteArray(1, '\0');
    head += QByteArray::fromHex("64000000");
    EXPECT_EQ(bytes.left(48).toHex(), head.toHex());

    CPrinterSetup back;
    ASSERT_TRUE(read(bytes, back));
    EXPECT_EQ(back, sampleSetup());

    CPrinterSetup custom = sampleSetup();
    // ExactMatch keeps the size from being moved to a standard page close to it.
    custom.pageSize = QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    ASSERT_TRUE(read(write(custom), back));
    EXPECT_EQ(back.pageSize.size(QPageSize::Millimeter), QSizeF(100, 150));
}

TEST(PrinterSettingsFileTest, DamagedFilesAreRefusedAndLeaveTheSetupAlone) {
    const QByteArray good = write(sampleSetup());
    QByteArray wrongMarker = good;
    // Skips the 4 leading bytes and 19 characters of two bytes each, which is the low byte of the
    // last letter.
    wrongMarker[4 + 2 * 19] = 'z'; // "ZVQ-Printer Settingz"
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    Fields noName, badPage, badOrientation, noCopies, manyCopies, nanMargin, negativeMargin, hugePage;
    noName.name.clear();
    badPage.id = QPageSize::LastPageSize + 1;
    badOrientation.orientation = 3;
    noCopies.copies = 0;
    manyCopies.copies = 10000;
    nanMargin.top = std::nan("");
    negativeMargin.left = -1;
    hugePage.width = 1e9;
    // The block length sits at bytes 48 to 51; ffffff7f there claims 2147483647 bytes.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"wrong marker", wrongMarker},
        {"8-bit marker", QByteArray("\x14ZVQ-Printer Settings")},
        {"trailing bytes", good + "x"},
        {"block longer than the file", good.left(48) + QByteArray::fromHex("ffffff7f") + good.mid(52)},
        {"block with extra bytes", fileWithBlock([](CArchive& ar) {
             ar << QStringLiteral("P") << qint32(QPageSize::A4) << 210.0 << 297.0 << qint16(1) << qint16(1)
                << 0.0 << 0.0 << 0.0 << 0.0 << quint8(0);
         })},
        {"empty name", fileWith(noName)},
        {"unknown page size", fileWith(badPage)},
        {"orientation 3", fileWith(badOrientation)},
        {"no copies", fileWith(noCopies)},
        {"too many copies", fileWith(manyCopies)},
        {"margin not a number", fileWith(nanMargin)},
        {"negative margin", fileWith(negativeMargin)},
        {"huge page", fileWith(hugePage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from known values, so a field overwritten before the refusal would show.
        CPrinterSetup setup = sampleSetup();
        EXPECT_FALSE(read(c.bytes, setup));
        EXPECT_EQ(setup, sampleSetup());
    }
    CPrinterSetup setup;
    EXPECT_TRUE(read(fileWith(Fields{}), setup)); // the same maker, unspoiled
    // Every shorter length is tried, so a cut inside any field has to be noticed.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(read(good.left(cut), setup));
    }
}

TEST(PrinterSettingsFileTest, PaperNumbers) {
    struct Case {
        QPageSize::PageSizeId id;
        qint16 paper;
    };
    const Case cases[] = {{QPageSize::Letter, 1}, {QPageSize::Legal, 5}, {QPageSize::A4, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(CPrinterSetup::PaperFromPageSize(QPageSize(c.id)), c.paper);
        EXPECT_EQ(CPrinterSetup::PageSizeFromPaper(c.paper).id(), c.id);
    }
    // A3 has no number of its own in this mapping, and 8, the Windows number for A3, gives no page
    // either.
    EXPECT_EQ(CPrinterSetup::PaperFromPageSize(QPageSize(QPageSize::A3)), CPrinterSetup::paperOther);
    EXPECT_FALSE(CPrinterSetup::PageSizeFromPaper(8).isValid());
}
