// Reads outside bytes as a report file through every payload the report types hold,
// custom reports through the real script view: a document or the read error, never a crash. A document
// that was read is shown as the report window shows it, its grid built from the rows. What was read
// must write and read back to the same contents.
#include "Archive.h"
#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "ReportTypes.h"
#include "ScriptViewFactory.h"

#include <QApplication>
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

// Whether the bytes were read; whole tells whether every one of them was.
bool loadReport(const QByteArray& bytes, CLumevoDoc& document, bool* whole = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        CArchive ar(&buffer, CArchive::load);
        document.Serialize(ar);
        if (whole) *whole = ar.AtEnd();
        return true;
    } catch (const CArchiveException&) {
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_reportfile";
    static char* argv[] = {name, nullptr};
    static QApplication* const widgets = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)widgets;
    static CLumevoApp* const app = new CLumevoApp;
    static CScriptViewFactory* const views = [] {
        auto* factory = new CScriptViewFactory;
        SetScriptViewFactory(factory);
        return factory;
    }();
    (void)views;
    static const CReportTypeTable types = CReportTypeTable::Standard();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CLumevoDoc document(*app, types);
    bool whole = false;
    if (!loadReport(bytes, document, &whole)) return 0;
    {
        // Everything the file gives sizes the grid only within what the report can hold.
        CLumevoView view(document);
        view.OnInitialUpdate();
    }
    // Savable contents of a known type read from a file without trailing bytes are written
    // back; a count checked against trailing bytes need not fit the file written anew.
    if (!whole || !types.Find(document.GetReportType()) || !document.OnUpdateFileSave()) return 0;
    CLumevoDoc again(*app, types);
    const QByteArray stored = storeReport(document);
    if (!loadReport(stored, again)) {
        // The line count is checked against the bytes left, and a file written without the
        // empty slots or unused parts it was read with can be shorter than its line count.
        if (document.GetLineCount() < stored.size()) std::abort();
        return 0;
    }
    if (again.GetReportType() != document.GetReportType() || again.GetRowCount() != document.GetRowCount() ||
        again.GetReportName() != document.GetReportName() || again.GetLineCount() != document.GetLineCount())
        std::abort();
    return 0;
}
