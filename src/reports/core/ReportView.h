#pragma once

// A view of a report document as the document reaches it: redrawn after the rows,
// the setup or the fonts changed, and serving the report's printing and copying.
class IReportView {
public:
    virtual ~IReportView() = default;
    // Rebuilds what the view shows from the document.
    virtual void OnUpdate() = 0;
    // Print with its dialog, or at once on the printer chosen last (direct).
    virtual void OnFilePrint(bool direct) = 0;
    virtual void OnFilePrintPreview() = 0;
    virtual bool CanCopy() const = 0;
    virtual void OnEditCopy() = 0;
    // Writes the report to a file the user names.
    virtual void OnFileExport() = 0;
    // Closes the report's window, and with it the view.
    virtual void CloseFrame() = 0;
};
