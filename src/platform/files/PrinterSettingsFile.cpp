/*
 * Saves a printer choice to a device and loads it back in two layers. Write turns the setup into a
 * byte block with writeBlock, then puts the marker, the format number and the block's length in
 * front of it. Read undoes the outer layer first and passes the block to readBlock, which runs a
 * second archive over just those bytes and checks each value. The caller's setup is assigned in
 * one step after the last check, so a rejected file leaves it as it was.
 */
#include "PrinterSettingsFile.h"
#include "Archive.h"

#include <QBuffer>
#include <QSizeF>
#include <cmath>

namespace {
constexpr quint32 kFileVersion = 100;
constexpr double kMaxPageMm = 10000.0;
constexpr double kMaxMarginMm = 1000.0;
constexpr qint16 kMaxCopies = 9999;
constexpr qsizetype kMaxNameLength = 1024;

// Infinities and NaN fail here, so a damaged double cannot slip through as a size or margin. Both
// bounds are accepted.
bool inRange(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// The order and width of these writes are the block's format. readBlock takes the values back in
// the same sequence, so a field changed here has to change there too.
QByteArray writeBlock(const CPrinterSetup& setup) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    ar.WriteString(setup.printerName);
    const QSizeF size = setup.pageSize.size(QPageSize::Millimeter);
    ar.WriteInt32(setup.pageSize.id());
    ar.WriteDouble(size.width());
    ar.WriteDouble(size.height());
    ar.WriteInt16(setup.orientation);
    ar.WriteInt16(setup.copies);
    ar.WriteDouble(setup.marginsMm.left());
    ar.WriteDouble(setup.marginsMm.top());
    ar.WriteDouble(setup.marginsMm.right());
    ar.WriteDouble(setup.marginsMm.bottom());
    return bytes;
}

bool readBlock(const QByteArray& bytes, CPrinterSetup& setup) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    CPrinterSetup read;
    read.printerName = ar.ReadString();
    const qint32 id = ar.ReadInt32();
    const double width = ar.ReadDouble();
    const double height = ar.ReadDouble();
    read.orientation = ar.ReadInt16();
    read.copies = ar.ReadInt16();
    const double left = ar.ReadDouble();
    const double top = ar.ReadDouble();
    const double right = ar.ReadDouble();
    const double bottom = ar.ReadDouble();
    // Bytes left over after the last margin mean the block has another layout, so it is refused
    // along with an empty or overlong name.
    if (!ar.AtEnd() || read.printerName.isEmpty() || read.printerName.size() > kMaxNameLength) return false;
    if (id < 0 || id > QPageSize::LastPageSize) return false;
    if (!inRange(width, 1.0, kMaxPageMm) || !inRange(height, 1.0, kMaxPageMm)) return false;
    if (read.orientation != CPrinterSetup::portrait && read.orientation != CPrinterSetup::landscape)
        return false;
    if (read.copies < 1 || read.copies > kMaxCopies) return false;
    for (const double margin : {left, top, right, bottom})
        if (!inRange(margin, 0.0, kMaxMarginMm)) return false;
    // The stored width and height matter for a custom id alone. For a standard id the size comes
    // from the id, and the two numbers have merely been range-checked.
    read.pageSize = id == QPageSize::Custom ? QPageSize(QSizeF(width, height), QPageSize::Millimeter,
                                                        QString(), QPageSize::ExactMatch)
                                            : QPageSize(QPageSize::PageSizeId(id));
    if (!read.pageSize.isValid()) return false;
    read.marginsMm = QMarginsF(left, top, right, bottom);
    setup = read;
    return true;
}
} // namespace

const QString CPrinterSettingsFile::Signature = QStringLiteral("ZVQ-Printer Settings");

// The match is by page id, so a custom size with A4's measurements need not give 9; an id outside
// the three cases gives 256.
qint16 CPrinterSetup::PaperFromPageSize(const QPageSize& size) {
    switch (size.id()) {
    case QPageSize::Letter:
        return paperLetter;
    case QPageSize::Legal:
        return paperLegal;
    case QPageSize::A4:
        return paperA4;
    default:
        return paperOther;
    }
}

QPageSize CPrinterSetup::PageSizeFromPaper(qint16 paper) {
    switch (paper) {
    case paperLetter:
        return QPageSize(QPageSize::Letter);
    case paperLegal:
        return QPageSize(QPageSize::Legal);
    case paperA4:
        return QPageSize(QPageSize::A4);
    default:
        return QPageSize();
    }
}

// Page sizes count as equal when their measurements agree, whatever their names.
bool CPrinterSetup::operator==(const CPrinterSetup& other) const {
    return printerName == other.printerName && pageSize.isEquivalentTo(other.pageSize) &&
           orientation == other.orientation && copies == other.copies && marginsMm == other.marginsMm;
}

bool CPrinterSettingsFile::Read(QIODevice& device, CPrinterSetup& setup) {
    CArchive ar(&device, CArchive::load);
    try {
        if (ar.ReadString() != Signature) return false;
        ar.ReadDword(); // the format number, 100
        const quint32 length = ar.ReadDword();
        const QByteArray block = ar.ReadBytes(length);
        // The outer archive must also be used up: bytes behind the block make the file invalid
        // before the block is parsed.
        return ar.AtEnd() && readBlock(block, setup);
    } catch (const CArchiveException&) {
        return false;
    }
}

void CPrinterSettingsFile::Write(QIODevice& device, const CPrinterSetup& setup) {
    // The block is built in memory first because its length has to be written ahead of it.
    const QByteArray block = writeBlock(setup);
    CArchive ar(&device, CArchive::store);
    ar.WriteString(Signature);
    ar.WriteDword(kFileVersion);
    ar.WriteDword(quint32(block.size()));
    ar.WriteBytes(block);
}
