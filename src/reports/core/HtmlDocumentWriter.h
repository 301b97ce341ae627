#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class CTextFileWrite;

// Writes XHTML markup into a UTF-8 text file with its byte-order mark, lines
// ended by CR LF. Every write does nothing while no file is open.
class CHtmlDocumentWriter {
public:
    CHtmlDocumentWriter();
    ~CHtmlDocumentWriter();
    CHtmlDocumentWriter(const CHtmlDocumentWriter&) = delete;
    CHtmlDocumentWriter& operator=(const CHtmlDocumentWriter&) = delete;

    // Creates or truncates the file; it replaces the old one when closed.
    void Open(const QString& path);
    void Close();
    bool IsOpen() const;

    void WriteDocType();
    void WriteHtmlTag(bool bClose);
    void WriteContentTypeMeta();
    void WriteTag(const QString& name, bool bClose);
    void WriteText(const QString& text, bool bNewLine);
    void WriteElement(const QString& tag, const QString& text);

    void WriteHeadTag(bool bClose) { WriteTag(QStringLiteral("head"), bClose); }
    void WriteBodyTag(bool bClose) { WriteTag(QStringLiteral("body"), bClose); }
    void WriteTableTag(bool bClose) { WriteTag(QStringLiteral("table"), bClose); }
    void WriteTbodyTag(bool bClose) { WriteTag(QStringLiteral("tbody"), bClose); }
    void WriteTheadTag(bool bClose) { WriteTag(QStringLiteral("thead"), bClose); }
    void WriteTitleTag(bool bClose) { WriteTag(QStringLiteral("title"), bClose); }
    void WriteTrTag(bool bClose) { WriteTag(QStringLiteral("tr"), bClose); }
    void WriteUlTag(bool bClose) { WriteTag(QStringLiteral("ul"), bClose); }

    void WriteTitle(const QString& text) { WriteElement(QStringLiteral("title"), text); }
    void WriteHeading1(const QString& text) { WriteElement(QStringLiteral("h1"), text); }
    void WriteParagraph(const QString& text) { WriteElement(QStringLiteral("p"), text); }

    void WriteLines(const QString& text);
    // Splits at every line feed; an empty piece is kept as one blank.
    static void SplitLines(const QString& text, QStringList& lines);

    void WriteDivById(const QString& id, bool bClose, bool bPageBreak, bool bBefore);
    void WriteDivByClass(const QString& cls, bool bPageBreak, bool bBefore);

private:
    void WriteEndl();

    std::unique_ptr<CTextFileWrite> m_file;
};
