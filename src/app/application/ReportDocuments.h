#pragma once
#include <QString>

// The report template's open documents, as the application object and the main
// frame see them. The report documents provide it; until they exist no report
// can be opened and none is open.
class IReportDocuments {
public:
    virtual ~IReportDocuments() = default;
    virtual int GetDocumentCount() const = 0;
    // Whether any open report has unsaved changes.
    virtual bool IsAnyModified() const = 0;
    virtual void ClearModified() = 0;
    // Asks about every modified report whether to save it; false when the user cancelled.
    virtual bool SaveAllModified() = 0;
    // Reloads every open report from the database and redraws it.
    virtual void RefreshReports() = 0;
    // Redraws every view of every open report from what it holds (after a font change).
    virtual void UpdateAllViews() = 0;
    // File New and File Open of the report documents.
    virtual void OnFileNew() = 0;
    virtual void OnFileOpen() = 0;
    // Opens a report file in a window of its own; false when it could not be read.
    virtual bool OpenDocumentFile(const QString& path) = 0;
    // Prints a report file without a print dialog and without a window, on the named
    // printer or, when the name is empty, on the default one; false when it was not printed.
    virtual bool PrintDocumentFile(const QString& /*path*/, const QString& /*printerName*/) { return false; }
};
