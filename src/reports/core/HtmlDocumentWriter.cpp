/*
 * Writes an XHTML page piece by piece into a text file. Open starts the file, the tag, text and
 * element methods append to it in the order they are called, and Close finishes it. Nothing here
 * keeps track of open tags, so the caller has to close them in the right order.
 */
#include "HtmlDocumentWriter.h"

#include "TextFileWrite.h"

CHtmlDocumentWriter::CHtmlDocumentWriter() = default;

CHtmlDocumentWriter::~CHtmlDocumentWriter() {
    // Finishes a file the caller has left open.
    Close();
}

void CHtmlDocumentWriter::Open(const QString& path) {
    // A file still open from an earlier call is finished before the next one is started.
    Close();
    m_file = std::make_unique<CTextFileWrite>(path, CTextFileBase::Utf8);
}

void CHtmlDocumentWriter::Close() {
    // A second call finds no file and returns, so the destructor may follow an explicit Close.
    if (!m_file) return;
    m_file->Close();
    m_file.reset();
}

bool CHtmlDocumentWriter::IsOpen() const {
    return m_file && m_file->IsOpen();
}

void CHtmlDocumentWriter::WriteEndl() {
    if (IsOpen()) m_file->Write(u"\r\n");
}

void CHtmlDocumentWriter::WriteDocType() {
    WriteText(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"),
              true);
}

void CHtmlDocumentWriter::WriteHtmlTag(bool bClose) {
    WriteText(bClose ? QStringLiteral("</html>")
                     : QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
              true);
}

void CHtmlDocumentWriter::WriteContentTypeMeta() {
    WriteText(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"),
              true);
}

// An opening tag stays on the line of what follows, except for a list. The name may carry
// attributes, as the div methods pass them, and goes between the brackets as it is.
void CHtmlDocumentWriter::WriteTag(const QString& name, bool bClose) {
    if (!IsOpen()) return;
    m_file->Write(bClose ? QStringLiteral("</%1>").arg(name) : QStringLiteral("<%1>").arg(name));
    // A list starts its items on lines of their own.
    if (bClose || name == QLatin1String("ul")) WriteEndl();
}

// An empty text with bNewLine set still ends the line.
void CHtmlDocumentWriter::WriteText(const QString& text, bool bNewLine) {
    if (!IsOpen()) return;
    if (!text.isEmpty()) m_file->Write(text);
    if (bNewLine) WriteEndl();
}

void CHtmlDocumentWriter::WriteElement(const QString& tag, const QString& text) {
    if (!IsOpen()) return;
    m_file->Write(QStringLiteral("<%1>").arg(tag));
    WriteText(text, false);
    m_file->Write(QStringLiteral("</%1>").arg(tag));
    WriteEndl();
}

void CHtmlDocumentWriter::WriteLines(const QString& text) {
    QStringList lines;
    SplitLines(text, lines);
    for (const QString& line : lines)
        WriteText(line, true);
}

void CHtmlDocumentWriter::SplitLines(const QString& text, QStringList& lines) {
    lines.clear();
    // An empty text gives one piece, so WriteLines writes a line with a single blank for it.
    for (const QString& piece : text.split(u'\n'))
        lines << (piece.isEmpty() ? QStringLiteral(" ") : piece);
}

// Closing comes first and ignores the other arguments. bBefore matters only together with
// bPageBreak.
void CHtmlDocumentWriter::WriteDivById(const QString& id, bool bClose, bool bPageBreak, bool bBefore) {
    if (bClose) {
        WriteTag(QStringLiteral("div"), true);
        return;
    }
    if (bPageBreak)
        WriteTag(
            QStringLiteral("div id=\"%1\" style=\"%2: always;\"")
                .arg(id, bBefore ? QStringLiteral("page-break-before") : QStringLiteral("page-break-after")),
            false);
    else if (!id.isEmpty())
        WriteTag(QStringLiteral("div id=\"%1\"").arg(id), false);
    else
        WriteTag(QStringLiteral("div"), false);
}

// Opens only; the div is closed through WriteDivById with bClose set.
void CHtmlDocumentWriter::WriteDivByClass(const QString& cls, bool bPageBreak, bool bBefore) {
    if (!bPageBreak)
        WriteTag(QStringLiteral("div class=\"%1\"").arg(cls), false);
    else if (bBefore)
        WriteTag(QStringLiteral("div class=\"%1\" style=\"page-break-before: always;\"").arg(cls), false);
    else
        WriteTag(QStringLiteral("div class=\"%1\" style=\"page-break-after: always;\"").arg(cls), false);
}
