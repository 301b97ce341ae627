#pragma once
#include <QString>

// Reads a written document back the way a user would see it: LibreOffice turns
// it into a PDF, poppler gives its text and page facts. Tests skip when either
// tool is missing.
struct OfficeReadBack {
    static bool Available();
    // The PDF made from the document in outFolder; empty when the conversion failed.
    static QString ConvertToPdf(const QString& document, const QString& outFolder);
    // pdftotext -layout of the whole file.
    static QString PdfText(const QString& pdf);
    // pdfinfo's output.
    static QString PdfInfo(const QString& pdf);
    // The number of pages pdfinfo reports; -1 when it cannot tell.
    static int PdfPages(const QString& pdf);
    // The text of one page, 1-based.
    static QString PdfPageText(const QString& pdf, int page);
};
