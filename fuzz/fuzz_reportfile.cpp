// Reads outside bytes as a report file through every payload the report types hold:
// a document or the read error, never a crash. What was read must write and read
// back to the same contents.
#include "Archive.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "ReportTypes.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

namespace {
QByteArray storeReport(CLumevoDoc& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    document.Serialize(ar);
    return bytes;
}

bool loadReport(const QByteArray& bytes, CLumevoDoc& document) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        CArchive ar(&buffer, CArchive::load);
        document.Serialize(ar);
        return true;
    } catch (const CArchiveException&) {
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CLumevoApp* const app = new CLumevoApp;
    static const CReportTypeTable types = CReportTypeTable::Standard();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CLumevoDoc document(*app, types);
    if (!loadReport(bytes, document)) return 0;
    // Only savable contents of a known type are written back.
    if (!types.Find(document.GetReportType()) || !document.OnUpdateFileSave()) return 0;
    CLumevoDoc again(*app, types);
    if (!loadReport(storeReport(document), again)) std::abort();
    if (again.GetReportType() != document.GetReportType() || again.GetRowCount() != document.GetRowCount() ||
        again.GetReportName() != document.GetReportName() || again.GetLineCount() != document.GetLineCount())
        std::abort();
    return 0;
}
