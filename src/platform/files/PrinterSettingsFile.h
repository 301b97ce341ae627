#pragma once
#include <QMarginsF>
#include <QPageSize>
#include <QString>

class QIODevice;

// The user's printer choice as it is carried from one run to the next.
struct CPrinterSetup {
    enum Orientation : qint16 { portrait = 1, landscape = 2 };
    // Paper numbers other layouts compare against.
    enum Paper : qint16 { paperLetter = 1, paperLegal = 5, paperA4 = 9, paperOther = 256 };

    QString printerName;
    QPageSize pageSize{QPageSize::A4};
    qint16 orientation = portrait;
    qint16 copies = 1;
    QMarginsF marginsMm; // the page margins the user chose

    qint16 PaperSize() const { return PaperFromPageSize(pageSize); }
    static qint16 PaperFromPageSize(const QPageSize& size);
    // An invalid page size for a paper number without a match.
    static QPageSize PageSizeFromPaper(qint16 paper);

    bool operator==(const CPrinterSetup& other) const;
};

// "prnsetup.dat": the text marker "ZVQ-Printer Settings", the number 100,
// then one length-prefixed block with the printer's name, page size,
// orientation, copies and margins. Every value is checked on reading: a file
// that is cut off, damaged or out of range is not used.
class CPrinterSettingsFile {
public:
    static const QString Signature;

    // False for a wrong marker or a damaged file; setup is then unchanged.
    static bool Read(QIODevice& device, CPrinterSetup& setup);
    // Throws CArchiveException when the device cannot be written.
    static void Write(QIODevice& device, const CPrinterSetup& setup);
};
