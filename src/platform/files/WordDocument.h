#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The document writer the Word exports drive: a document of one section with a
// main story, a header and a footer, written as RTF. Its calls are shaped like
// Word's automation members (Selection, PageSetup, View, Tables, Cell,
// InlineShapes), so an export reads as the call sequence Word would get. There
// is no line layout: a "line" of MoveUp and MoveDown is a paragraph here.
// Colours are Word colours, 0x00BBGGRR; positions and sizes are points.

// A failing call: an argument out of range, a picture that cannot be read, a
// file that cannot be written. The message is meant for the user.
class CWordException : public std::exception {
public:
    explicit CWordException(QString message);
    QString GetErrorMessage() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

namespace WordConst {
enum Unit { wdCharacter = 1, wdLine = 5, wdStory = 6, wdCell = 12 };
enum Extend { wdMove = 0, wdExtend = 1 };
enum { wdCollapseStart = 1, wdCollapseEnd = 0 };
enum { wdPageBreak = 7 };
enum { wdFieldEmpty = -1, wdFieldDate = 31 };
enum { wdLineSpaceMultiple = 5 };
enum Seek { wdSeekMainDocument = 0, wdSeekCurrentPageHeader = 9, wdSeekCurrentPageFooter = 10 };
enum Border {
    wdBorderTop = -1,
    wdBorderLeft = -2,
    wdBorderBottom = -3,
    wdBorderRight = -4,
    wdBorderHorizontal = -5,
    wdBorderVertical = -6
};
enum LineStyle {
    wdLineStyleNone = 0,
    wdLineStyleSingle = 1,
    wdLineStyleDot = 2,
    wdLineStyleDashSmallGap = 3,
    wdLineStyleDouble = 7
};
enum Paper { wdPaperLetter = 2, wdPaperA4 = 7 };
enum Orientation { wdOrientPortrait = 0, wdOrientLandscape = 1 };
} // namespace WordConst

struct CWordBorder {
    int lineStyle = WordConst::wdLineStyleNone;
    int lineWidth = 4; // eighths of a point
    quint32 colour = 0;
};
// Top, left, bottom, right; tables add inner horizontal and inner vertical.
using CWordBorders = std::array<CWordBorder, 6>;

struct CWordFont {
    QString name = QStringLiteral("Times New Roman");
    float size = 12.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 colour = 0;
    std::optional<quint32> shading;
    int language = 0; // a Windows language id; 0: the reader's own
    bool operator==(const CWordFont&) const = default;
};

struct CWordTabStop {
    float position = 0; // from the left margin
    int alignment = 0;  // 0 left, 1 centre, 2 right
};

struct CWordParagraphFormat {
    int alignment = 0; // 0 left, 1 centre, 2 right
    int lineSpacingRule = 0;
    float lineSpacing = 12.0f; // points; 12 is one line for the multiple rule
    float spaceAfter = 0.0f;
    QList<CWordTabStop> tabStops;
    CWordBorders borders;
    std::optional<quint32> shading;
};

struct CWordRun {
    enum Kind { Text, Field, PageBreak, Picture };
    Kind kind = Text;
    QString text; // the text, or a field's code
    CWordFont font;
    QString fieldResult;
    QByteArray picture;     // PNG or JPEG bytes
    QByteArray pictureType; // "png" or "jpeg"
    int pixelWidth = 0, pixelHeight = 0;
    float width = 0, height = 0; // points
    int length() const { return kind == Text ? int(text.size()) : 1; }
};

struct CWordParagraph {
    CWordParagraphFormat format;
    QList<CWordRun> runs;
    CWordFont markFont; // what text typed into the empty paragraph gets
    int length() const;
};

struct CWordCell {
    QList<CWordParagraph> paragraphs{CWordParagraph()};
    CWordBorders borders;
    std::optional<quint32> shading;
};

struct CWordTable {
    int rows = 0, columns = 0;
    QList<float> rowHeights;   // 0: as the text needs
    QList<float> columnWidths; // 0: an equal share of the text width
    QList<CWordCell> cells;    // row by row
    bool autoFit = false;
    CWordCell& cell(int row, int column) { return cells[row * columns + column]; }
};

// A paragraph of a story, or a table.
struct CWordBlock {
    CWordParagraph paragraph;
    std::shared_ptr<CWordTable> table;
};

struct CWordStory {
    QList<CWordBlock> blocks{CWordBlock()};
};

class CWordDocument;

// Word's PageSetup, in points.
class CWordPageSetup {
public:
    float TopMargin = 72, BottomMargin = 72, LeftMargin = 72, RightMargin = 72;
    float HeaderDistance = 36, FooterDistance = 36;
    int PaperSize() const { return m_paperSize; }
    void SetPaperSize(int paper);
    int Orientation() const { return m_orientation; }
    void SetOrientation(int orientation);
    float PageWidth() const { return m_pageWidth; }
    float PageHeight() const { return m_pageHeight; }

private:
    int m_paperSize = WordConst::wdPaperA4;
    int m_orientation = WordConst::wdOrientPortrait;
    float m_pageWidth = 595.3f, m_pageHeight = 841.9f;
};

// Where the selection stands: a paragraph of a story, or of a table cell.
struct CWordPosition {
    int story = 0; // 0 main, 1 header, 2 footer
    int block = 0;
    int cell = -1; // index into the table's cells, -1 outside a table
    int paragraph = 0;
    int offset = 0;
    bool operator==(const CWordPosition&) const = default;
};

class CWordSelection;

// A handle on the paragraphs or table parts a Borders object was asked of.
class CWordBorderItem {
public:
    void SetLineStyle(int style);
    void SetLineWidth(int width);
    void SetColor(quint32 colour);

private:
    friend class CWordBordersRef;
    QList<CWordBorder*> m_targets;
};

// Borders.Item(-1) to Item(-6): top, left, bottom, right, inner horizontal,
// inner vertical. Cells share their sides with their neighbours, as in Word.
class CWordBordersRef {
public:
    CWordBorderItem Item(int index);

private:
    friend class CWordSelection;
    friend class CWordCellRef;
    std::array<QList<CWordBorder*>, 6> m_items;
};

class CWordTableRef;

class CWordCellRef {
public:
    CWordBordersRef Borders();
    void Select();

private:
    friend class CWordTableRef;
    CWordCellRef(CWordSelection* selection, std::shared_ptr<CWordTable> table, int index);
    CWordSelection* m_selection;
    std::shared_ptr<CWordTable> m_table;
    int m_index;
};

class CWordTableRef {
public:
    CWordCellRef Cell(int row, int column); // 1-based
    void Select();
    void SetRowHeight(int row, float height);     // Rows.Item(row).Height
    void SetColumnWidth(int column, float width); // Columns.Item(column).Width
    void AutoFitColumns();                        // Columns.AutoFit
    int Rows() const { return m_table->rows; }
    int Columns() const { return m_table->columns; }

private:
    friend class CWordSelection;
    friend class CWordDocument;
    CWordTableRef(CWordSelection* selection, std::shared_ptr<CWordTable> table)
        : m_selection(selection), m_table(std::move(table)) {}
    CWordSelection* m_selection;
    std::shared_ptr<CWordTable> m_table;
};

class CWordInlineShape {
public:
    float Width() const { return m_run->width; }
    float Height() const { return m_run->height; }
    void SetWidth(float width) { m_run->width = width; }
    void SetHeight(float height) { m_run->height = height; }

private:
    friend class CWordSelection;
    explicit CWordInlineShape(CWordRun* run) : m_run(run) {}
    CWordRun* m_run;
};

// Word's Selection: typing, moving and the formatting of what it covers. With
// nothing selected, Font sets what is typed next, ParagraphFormat the
// paragraph, and Shading the table cell or, outside a table, the typed text.
class CWordSelection {
public:
    explicit CWordSelection(CWordDocument& document) : m_doc(document) {}

    void TypeText(const QString& text);
    void TypeParagraph();
    void InsertBreak(int type);
    void InsertSymbol(int characterNumber, const QString& font, bool unicode);
    void HomeKey(int unit, int extend);
    void EndKey(int unit, int extend);
    void MoveLeft(int unit, int count, int extend);
    void MoveRight(int unit, int count, int extend);
    void MoveUp(int unit, int count, int extend);
    void MoveDown(int unit, int count, int extend);
    void WholeStory();
    void Collapse(int direction);

    // Font
    void SetFontColor(quint32 colour);
    void SetFontSize(float size);
    void SetFontName(const QString& name);
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);
    void SetFontUnderline(bool underline);
    // LanguageID: the language a reader formats fields and checks spelling in.
    void SetLanguageID(int language);
    CWordFont Font() const { return m_font; }
    // Shading.BackgroundPatternColor
    void SetShading(quint32 colour);
    // The shading of what is typed next; none when the text has no shading of its own.
    std::optional<quint32> Shading() const { return m_font.shading; }
    // Takes the text's own shading off, so that the paragraph's shows again.
    void ClearShading();
    // Borders of the selected table, or of the selected paragraphs.
    CWordBordersRef Borders();
    // ParagraphFormat of the selected paragraphs; Paragraphs.Alignment is the same.
    void SetAlignment(int alignment);
    void SetLineSpacingRule(int rule);
    void SetLineSpacing(float points);
    void SetSpaceAfter(float points);
    void ClearAllTabStops();
    void AddTabStop(float position, int alignment, int leader);
    // Paragraphs.Borders
    CWordBordersRef ParagraphBorders();
    const CWordParagraph& Paragraph() const;
    // Fields.Add at the insertion point; type -1 takes the code as given, a typed field
    // takes it as its switches (a date's picture: \@ "d/M/yyyy").
    void AddField(int type, const QString& code);
    // Tables.Add at the insertion point; the selection goes into the first cell.
    CWordTableRef AddTable(int rows, int columns);
    // InlineShapes.AddPicture, embedded; PNG and JPEG as they are, other formats as PNG.
    CWordInlineShape AddPicture(const QString& fileName);

    CWordPosition Position() const { return m_pos; }
    bool IsCollapsed() const { return m_extent == None; }

private:
    friend class CWordDocument;
    friend class CWordTableRef;
    friend class CWordCellRef;
    enum Extent { None, Characters, Story, Table, Cell };

    CWordParagraph& paragraph(const CWordPosition& pos);
    CWordParagraph& current() { return paragraph(m_pos); }
    CWordStory& story() const;
    CWordTable* table() const;
    QList<CWordParagraph*> selectedParagraphs(bool onlyWithMark = false);
    QList<CWordRun*> selectedRuns();
    CWordFont fontAt(const CWordPosition& pos);
    bool markSelected();
    void insertRun(CWordRun run);
    void moveTo(const CWordPosition& pos);
    void collapse();
    void seek(int story);
    CWordPosition nextPosition(const CWordPosition& from) const;
    void nextParagraph(int count);
    void previousParagraph(int count);
    void toStoryStart();
    void toStoryEnd();
    void applyFont(const std::function<void(CWordFont&)>& change);

    CWordDocument& m_doc;
    CWordPosition m_pos;
    Extent m_extent = None;
    int m_extendCount = 0; // characters to the right, with Characters
    CWordFont m_font;
};

class CWordDocument {
public:
    CWordDocument();
    CWordDocument(const CWordDocument&) = delete;
    CWordDocument& operator=(const CWordDocument&) = delete;

    CWordSelection& Selection() { return m_selection; }
    CWordPageSetup& PageSetup() { return m_pageSetup; }
    const CWordPageSetup& PageSetup() const { return m_pageSetup; }
    // View.SeekView: 0 main document, 9 the page header, 10 the page footer. Back
    // in the main document the selection is where it was left.
    void SetSeekView(int view);
    int SeekView() const { return m_seekView; }
    void SetViewType(int type) { m_viewType = type; }
    // Tables.Item, 1-based, of the main story.
    CWordTableRef Table(int index);
    int TableCount() const;

    // The date a DATE field shows until the reader updates it.
    void SetToday(const QDate& date) { m_today = date; }
    QDate Today() const { return m_today; }

    QByteArray ToRtf() const;
    // SaveAs: written to a temporary name and renamed into place, so a failure
    // leaves an older file of that name whole.
    void SaveAs(const QString& path) const;

    CWordStory& Story(int index) { return m_stories[index]; }
    const CWordStory& Story(int index) const { return m_stories[index]; }

private:
    std::array<CWordStory, 3> m_stories;
    CWordPageSetup m_pageSetup;
    CWordSelection m_selection;
    int m_seekView = WordConst::wdSeekMainDocument;
    std::optional<CWordPosition> m_mainPosition; // where the main story was left
    int m_viewType = 0;
    QDate m_today;
};

namespace WordRtf {
// Text for an RTF group: backslash, braces and tabs escaped, other control
// characters dropped, everything beyond ASCII as \u, so no text can make a
// control word or a group of its own.
QByteArray EscapeText(const QString& text);
} // namespace WordRtf
