/*
 * Keeps a document in memory and edits it through a selection in the manner of Word's object
 * model. A story is a list of blocks, each a paragraph or a table whose cells hold paragraphs, and
 * a paragraph is a list of runs with one font each. The selection combines a position, an extent
 * and a typing font: typing works at the position, formatting on what the extent covers. Cell,
 * border and picture handles point into this data, so structural edits can invalidate the raw
 * pointers among them. Arguments that fail a check raise CWordException.
 */
#include "WordDocument.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

using namespace WordConst;

CWordException::CWordException(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

namespace {
// Being noreturn lets callers use it as the last branch of a function that has to return a value.
[[noreturn]] void invalidArgument(const char* what) {
    throw CWordException(QStringLiteral("The parameter is incorrect (%1).").arg(QLatin1String(what)));
}

// Splits the paragraph's runs so that one starts at offset; returns its index.
int splitRunsAt(CWordParagraph& paragraph, int offset) {
    // With runs "Hello" and "World", offset 2 gives "He", "llo", "World" and returns 1; offset 5
    // returns 1 without a split; offset 10 returns 2, the place to append. An inserted run can
    // move the others in memory, so take pointers to runs after splitting.
    int start = 0;
    for (int i = 0; i < paragraph.runs.size(); ++i) {
        const int length = paragraph.runs[i].length();
        if (offset == start) return i;
        if (offset < start + length) {
            CWordRun tail = paragraph.runs[i];
            tail.text = tail.text.mid(offset - start);
            paragraph.runs[i].text.truncate(offset - start);
            paragraph.runs.insert(i + 1, tail);
            return i + 1;
        }
        start += length;
    }
    return int(paragraph.runs.size());
}

// Maps Word's negative border numbers to array indexes: -1 to -4 give 0 to 3 for top, left, bottom
// and right, and -5 and -6 give 4 and 5 for the inner horizontal and vertical lines.
int sideIndex(int wordBorder) {
    if (wordBorder > -1 || wordBorder < -6) invalidArgument("Borders.Item");
    return -wordBorder - 1;
}
} // namespace

// The paragraph mark is not counted; code that needs it adds 1.
int CWordParagraph::length() const {
    int total = 0;
    for (const CWordRun& run : runs)
        total += run.length();
    return total;
}

// --- Page setup ---------------------------------------------------------------

void CWordPageSetup::SetPaperSize(int paper) {
    float width = 0, height = 0;
    if (paper == wdPaperLetter) {
        width = 612.0f;
        height = 792.0f;
    } else if (paper == wdPaperA4) {
        width = 595.3f;
        height = 841.9f;
    } else {
        invalidArgument("PaperSize");
    }
    m_paperSize = paper;
    // The sizes above are for portrait, in points (612 / 72 = 8.5 inches). Swapping here makes the
    // order of setting paper and orientation irrelevant: Letter in landscape is 792 by 612 either
    // way.
    if (m_orientation == wdOrientLandscape) std::swap(width, height);
    m_pageWidth = width;
    m_pageHeight = height;
}

void CWordPageSetup::SetOrientation(int orientation) {
    if (orientation != wdOrientPortrait && orientation != wdOrientLandscape) invalidArgument("Orientation");
    // The sides are swapped only on a real change, so setting the same orientation twice does not
    // turn the page back.
    if (orientation != m_orientation) std::swap(m_pageWidth, m_pageHeight);
    m_orientation = orientation;
}

// --- Borders ----------------------------------------------------------------

void CWordBorderItem::SetLineStyle(int style) {
    if (style < 0 || style > 24) invalidArgument("LineStyle");
    for (CWordBorder* border : m_targets)
        border->lineStyle = style;
}

void CWordBorderItem::SetLineWidth(int width) {
    if (width < 2 || width > 48) invalidArgument("LineWidth");
    for (CWordBorder* border : m_targets)
        border->lineWidth = width;
}

void CWordBorderItem::SetColor(quint32 colour) {
    // Only the low 24 bits are kept, so 0xFF000000 is stored as 0.
    for (CWordBorder* border : m_targets)
        border->colour = colour & 0xFFFFFF;
}

CWordBorderItem CWordBordersRef::Item(int index) {
    CWordBorderItem item;
    // The item receives pointers to the borders, so its setters change the document directly. A
    // side without targets, such as the inner lines of a single cell, accepts a value and changes
    // nothing.
    item.m_targets = m_items[sideIndex(index)];
    return item;
}

// --- Tables -------------------------------------------------------------------

CWordCellRef::CWordCellRef(CWordSelection* selection, std::shared_ptr<CWordTable> table, int index)
    : m_selection(selection), m_table(std::move(table)), m_index(index) {}

CWordBordersRef CWordCellRef::Borders() {
    CWordTable& table = *m_table;
    // Cells are stored row by row: index 4 in a table of 3 columns is row 1, column 1, both
    // counted from 0.
    const int row = m_index / table.columns, column = m_index % table.columns;
    CWordBordersRef ref;
    for (int side = 0; side < 4; ++side)
        ref.m_items[side].append(&table.cells[m_index].borders[side]);
    // The side a neighbour shares is one border in Word.
    if (row > 0) ref.m_items[0].append(&table.cell(row - 1, column).borders[2]);
    // Each shared edge is stored twice, once in each cell. Both copies go into one item so that
    // they cannot come to differ.
    if (column > 0) ref.m_items[1].append(&table.cell(row, column - 1).borders[3]);
    if (row + 1 < table.rows) ref.m_items[2].append(&table.cell(row + 1, column).borders[0]);
    if (column + 1 < table.columns) ref.m_items[3].append(&table.cell(row, column + 1).borders[1]);
    return ref;
}

void CWordCellRef::Select() {
    CWordSelection& sel = *m_selection;
    // The table is searched for by identity because its block index changes when blocks are
    // inserted above it. The story is not stored in the handle either, so all three are searched.
    for (int story = 0; story < 3; ++story) {
        const CWordStory& s = sel.m_doc.Story(story);
        for (int block = 0; block < s.blocks.size(); ++block)
            if (s.blocks[block].table == m_table) {
                sel.moveTo({story, block, m_index, 0, 0});
                // The extent has to be set after moveTo, which resets it.
                sel.m_extent = CWordSelection::Cell;
                return;
            }
    }
    invalidArgument("Cell.Select");
}

CWordCellRef CWordTableRef::Cell(int row, int column) {
    if (row < 1 || row > m_table->rows || column < 1 || column > m_table->columns)
        invalidArgument("Table.Cell");
    // Rows and columns are counted from 1 here and from 0 in the cell list: Cell(2, 1) of a table
    // with 3 columns is index 3.
    return CWordCellRef(m_selection, m_table, (row - 1) * m_table->columns + column - 1);
}

void CWordTableRef::Select() {
    // Selecting the first cell puts the position inside the table, which the code for a table
    // extent relies on when it calls table().
    Cell(1, 1).Select();
    m_selection->m_extent = CWordSelection::Table;
}

void CWordTableRef::SetRowHeight(int row, float height) {
    if (row < 1 || row > m_table->rows || height < 0) invalidArgument("Rows.Item");
    m_table->rowHeights[row - 1] = height;
}

void CWordTableRef::SetColumnWidth(int column, float width) {
    if (column < 1 || column > m_table->columns || width <= 0) invalidArgument("Columns.Item");
    m_table->columnWidths[column - 1] = width;
}

void CWordTableRef::AutoFitColumns() {
    // Sets a flag and computes no widths; the values in columnWidths stay as they are.
    m_table->autoFit = true;
}

// --- Selection: where it stands -------------------------------------------------

CWordStory& CWordSelection::story() const {
    return m_doc.Story(m_pos.story);
}

CWordTable* CWordSelection::table() const {
    // A cell index of -1 means that the position is outside any table.
    return m_pos.cell >= 0 ? story().blocks[m_pos.block].table.get() : nullptr;
}

// The reference points into the story's lists and is good until a block or paragraph is inserted.
CWordParagraph& CWordSelection::paragraph(const CWordPosition& pos) {
    CWordBlock& block = m_doc.Story(pos.story).blocks[pos.block];
    if (pos.cell >= 0) return block.table->cells[pos.cell].paragraphs[pos.paragraph];
    return block.paragraph;
}

const CWordParagraph& CWordSelection::Paragraph() const {
    return const_cast<CWordSelection*>(this)->current();
}

CWordFont CWordSelection::fontAt(const CWordPosition& pos) {
    const CWordParagraph& p = paragraph(pos);
    int start = 0;
    for (const CWordRun& run : p.runs) {
        start += run.length();
        // The font comes from the character before the offset, as typing there would continue it.
        // With a bold "ab" and a plain "cd", offset 2 is bold and offset 3 plain. Offset 0 takes
        // the first run, and a paragraph without runs uses its mark's font.
        if (start >= std::max(pos.offset, 1)) return run.font;
    }
    return p.markFont;
}

// The common way to change position: it drops any extent and takes the typing font from the new
// place. Callers that want another font or an extent must set it afterwards.
void CWordSelection::moveTo(const CWordPosition& pos) {
    m_pos = pos;
    m_extent = None;
    m_extendCount = 0;
    m_font = fontAt(pos);
}

void CWordSelection::collapse() {
    // Unlike moveTo, this keeps the typing font. A character selection keeps its offset, which is
    // its start.
    if (m_extent == Table || m_extent == Cell || m_extent == Story) m_pos.offset = 0;
    m_extent = None;
    m_extendCount = 0;
}

void CWordSelection::seek(int storyIndex) {
    moveTo({storyIndex, 0, -1, 0, 0});
    // The first move sets the story that story() looks up; only then can its first block be
    // tested. If that block is a table, the position goes into its first cell.
    if (story().blocks[0].table) moveTo({storyIndex, 0, 0, 0, 0});
}

void CWordSelection::toStoryStart() {
    seek(m_pos.story);
}

void CWordSelection::toStoryEnd() {
    // A story always ends with a paragraph.
    const int last = int(story().blocks.size()) - 1;
    // Reads the last block as a paragraph, so whatever adds blocks must keep a paragraph at the
    // end.
    moveTo({m_pos.story, last, -1, 0, story().blocks[last].paragraph.length()});
}

CWordPosition CWordSelection::nextPosition(const CWordPosition& from) const {
    CWordPosition pos = from;
    pos.offset = 0;
    CWordStory& s = m_doc.Story(pos.story);
    if (pos.cell >= 0) {
        const CWordTable& t = *s.blocks[pos.block].table;
        if (pos.paragraph + 1 < t.cells[pos.cell].paragraphs.size()) {
            ++pos.paragraph;
        } else if (pos.cell + t.columns < t.cells.size()) {
            // Inside a table the way goes down the column, not along the row: with 3 columns and 2
            // rows, cell 1 leads to cell 4 and from there to the block below.
            pos.cell += t.columns;
            pos.paragraph = 0;
        } else {
            pos = {pos.story, pos.block + 1, -1, 0, 0};
        }
    } else if (pos.block + 1 < s.blocks.size()) {
        ++pos.block;
        if (s.blocks[pos.block].table) pos.cell = 0;
    } else {
        // At the end of the story the position comes back unchanged, offset included.
        // selectedParagraphs compares the two to find that there is nothing more.
        return from;
    }
    return pos;
}

void CWordSelection::nextParagraph(int count) {
    for (int n = 0; n < count; ++n)
        moveTo(nextPosition(m_pos));
}

void CWordSelection::previousParagraph(int count) {
    for (int n = 0; n < count; ++n) {
        CWordPosition pos = m_pos;
        pos.offset = 0;
        if (pos.cell >= 0 && pos.paragraph > 0) {
            --pos.paragraph;
        } else if (CWordTable* t = table(); t && pos.cell >= t->columns) {
            // The reverse of nextPosition within a table: one row up in the same column, to the
            // last paragraph of that cell.
            pos.cell -= t->columns;
            pos.paragraph = int(t->cells[pos.cell].paragraphs.size()) - 1;
        } else if (pos.block > 0) {
            --pos.block;
            pos.cell = -1;
            pos.paragraph = 0;
            if (const auto& above = story().blocks[pos.block].table) {
                // Coming from below, a table is entered at its last cell, whatever column the way
                // down had used.
                pos.cell = int(above->cells.size()) - 1;
                pos.paragraph = int(above->cells[pos.cell].paragraphs.size()) - 1;
            }
        } else {
            // At the first paragraph nothing moves, and offset and extent stay as they are.
            break;
        }
        moveTo(pos);
    }
}

// Returns pointers into the document, to be used before any paragraph is inserted. onlyWithMark
// leaves out paragraphs whose mark is not covered; whole cells, tables and stories cover the marks
// of their paragraphs anyway.
QList<CWordParagraph*> CWordSelection::selectedParagraphs(bool onlyWithMark) {
    QList<CWordParagraph*> result;
    auto addCell = [&](CWordCell& cell) {
        for (CWordParagraph& p : cell.paragraphs)
            result.append(&p);
    };
    switch (m_extent) {
    case None:
        if (!onlyWithMark) result.append(&current());
        break;
    case Characters: {
        // The paragraphs whose text or mark the extension reaches.
        CWordPosition pos = m_pos;
        // The count is taken from the start of the paragraph, so the offset is added once. With 5
        // characters and offset 3, extending by 3 gives 6, exactly text and mark; extending by 4
        // gives 7 and reaches 1 into the next paragraph.
        int left = m_extendCount + pos.offset;
        while (true) {
            CWordParagraph& p = paragraph(pos);
            const int withMark = p.length() + 1;
            if (!onlyWithMark || left >= withMark) result.append(&p);
            if (left <= withMark) break;
            left -= withMark;
            const CWordPosition next = nextPosition(pos);
            // The extension may be longer than the story. Without this test the loop would stay on
            // the last paragraph.
            if (next == pos) break;
            pos = next;
        }
        break;
    }
    case Story:
        for (CWordBlock& block : story().blocks) {
            if (block.table) {
                for (CWordCell& cell : block.table->cells)
                    addCell(cell);
            } else {
                result.append(&block.paragraph);
            }
        }
        break;
    case Table:
        for (CWordCell& cell : table()->cells)
            addCell(cell);
        break;
    case Cell:
        addCell(table()->cells[m_pos.cell]);
        break;
    }
    return result;
}

bool CWordSelection::markSelected() {
    return m_extent != None && !selectedParagraphs(true).isEmpty();
}

QList<CWordRun*> CWordSelection::selectedRuns() {
    QList<CWordRun*> result;
    if (m_extent == None) return result;
    if (m_extent != Characters) {
        for (CWordParagraph* p : selectedParagraphs())
            for (CWordRun& run : p->runs)
                result.append(&run);
        return result;
    }
    // Characters within the paragraph the selection starts in.
    CWordParagraph& p = current();
    const int end = std::min(p.length(), m_pos.offset + m_extendCount);
    if (end <= m_pos.offset) return result;
    // Splitting at both ends lets a change hit just the selected characters: "Hello" from 1 to 4
    // becomes "H", "ell", "o" and the middle run is returned. The start is split first, so that
    // the index for the end already counts the added run.
    const int first = splitRunsAt(p, m_pos.offset);
    const int last = splitRunsAt(p, end);
    for (int i = first; i < last; ++i)
        result.append(&p.runs[i]);
    return result;
}

// --- Selection: typing --------------------------------------------------------

void CWordSelection::insertRun(CWordRun run) {
    // Typing does not replace selected text; the new run goes in where the selection starts.
    collapse();
    CWordParagraph& p = current();
    // Any font the run arrives with is overwritten, so callers choose it through m_font.
    run.font = m_font;
    const int index = splitRunsAt(p, m_pos.offset);
    m_pos.offset += run.length();
    // Text typed in the same font joins the run before it, so "ab" and then "cd" stay one run.
    // Fields, pictures and page breaks keep runs of their own.
    if (run.kind == CWordRun::Text && index > 0 && p.runs[index - 1].kind == CWordRun::Text &&
        p.runs[index - 1].font == run.font) {
        p.runs[index - 1].text += run.text;
        return;
    }
    p.runs.insert(index, std::move(run));
}

void CWordSelection::TypeText(const QString& text) {
    QString piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // The piece contains no line break, so this inner call goes straight to insertRun and
            // does not nest further.
            if (!piece.isEmpty()) TypeText(piece);
            piece.clear();
            TypeParagraph();
            // CR LF starts one new paragraph, not two.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            continue;
        }
        piece += c;
    }
    if (piece.isEmpty()) return;
    CWordRun run;
    run.text = piece;
    insertRun(std::move(run));
}

void CWordSelection::TypeParagraph() {
    collapse();
    CWordParagraph& p = current();
    // Runs from here on move to the new paragraph, which copies the format: "Hello" split at
    // offset 2 leaves "He" and gives "llo". At the end of the text the new paragraph starts empty.
    const int index = splitRunsAt(p, m_pos.offset);
    CWordParagraph next;
    next.format = p.format;
    next.markFont = m_font;
    next.runs = p.runs.mid(index);
    p.runs.erase(p.runs.begin() + index, p.runs.end());
    if (p.runs.isEmpty()) p.markFont = m_font;
    // The inserts below can move the paragraph in memory, so p must not be used after them.
    CWordPosition pos = m_pos;
    if (pos.cell >= 0) {
        auto& paragraphs = story().blocks[pos.block].table->cells[pos.cell].paragraphs;
        paragraphs.insert(pos.paragraph + 1, std::move(next));
        ++pos.paragraph;
    } else {
        CWordBlock block;
        block.paragraph = std::move(next);
        story().blocks.insert(pos.block + 1, std::move(block));
        ++pos.block;
    }
    pos.offset = 0;
    // moveTo would take the font from the text at the new position. Restoring the typing font lets
    // the user's choice carry on into the new paragraph.
    const CWordFont font = m_font;
    moveTo(pos);
    m_font = font;
}

void CWordSelection::InsertBreak(int type) {
    if (type != wdPageBreak) invalidArgument("InsertBreak");
    CWordRun run;
    run.kind = CWordRun::PageBreak;
    insertRun(std::move(run));
}

void CWordSelection::InsertSymbol(int characterNumber, const QString& font, bool unicode) {
    // Keeps the low 16 bits, so a character number passed as a negative 16-bit value works: -3844
    // becomes 0xF0FC.
    const char16_t code = char16_t(characterNumber & 0xFFFF);
    CWordRun run;
    const CWordFont typing = m_font;
    // Wingdings' check mark lives in the private use area; the heavy check mark
    // of the surrounding font shows wherever Wingdings is missing.
    if (unicode && font.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0 && code == 0xF0FC) {
        run.text = QChar(0x2714);
    } else {
        run.text = QChar(code);
        // insertRun stamps m_font on the run, so the symbol's font is set there for a moment; the
        // saved font is put back after the insert.
        m_font.name = font;
    }
    insertRun(std::move(run));
    m_font = typing;
}

void CWordSelection::AddField(int type, const QString& code) {
    QString fieldCode;
    if (type == wdFieldDate)
        fieldCode =
            code.trimmed().isEmpty() ? QStringLiteral("DATE") : QStringLiteral("DATE ") + code.trimmed();
    else if (type == wdFieldEmpty)
        fieldCode = code;
    else
        invalidArgument("Fields.Add");
    CWordRun run;
    run.kind = CWordRun::Field;
    run.text = fieldCode;
    // Only the first word decides the result, in any letter case. A field with another keyword
    // keeps its code and gets no result text here.
    const QString keyword = fieldCode.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (keyword == QLatin1String("DATE")) {
        // Word's date pictures use the letters of Qt's date formats.
        static const QRegularExpression pictureSwitch(QStringLiteral("\\@\\s*\"([^\"]*)\""));
        // A code of DATE \@ "d MMMM yyyy" captures d MMMM yyyy as the format; without such a
        // switch the locale's short date is used. The result is fixed text from the moment of
        // insertion.
        const QRegularExpressionMatch picture = pictureSwitch.match(fieldCode);
        run.fieldResult = picture.hasMatch() ? QLocale().toString(m_doc.Today(), picture.captured(1))
                                             : QLocale().toString(m_doc.Today(), QLocale::ShortFormat);
    } else if (keyword == QLatin1String("PAGE") || keyword == QLatin1String("NUMPAGES") ||
               keyword == QLatin1String("SECTIONPAGES"))
        run.fieldResult = QStringLiteral("1");
    insertRun(std::move(run));
}

CWordTableRef CWordSelection::AddTable(int rows, int columns) {
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63) invalidArgument("Tables.Add");
    // A table inside a table cell is refused.
    if (m_pos.cell >= 0) invalidArgument("Tables.Add");
    collapse();
    auto newTable = std::make_shared<CWordTable>();
    newTable->rows = rows;
    newTable->columns = columns;
    // 0 stands for a height or width that has not been set.
    newTable->rowHeights = QList<float>(rows, 0.0f);
    newTable->columnWidths = QList<float>(columns, 0.0f);
    newTable->cells = QList<CWordCell>(rows * columns);
    // A new table has single borders all round, as Word gives it.
    for (CWordCell& cell : newTable->cells)
        for (int side = 0; side < 4; ++side)
            cell.borders[side].lineStyle = wdLineStyleSingle;

    // The table goes before the insertion point's paragraph, whose text before
    // the insertion point stays above the table.
    if (m_pos.offset > 0) {
        // Splits the paragraph and moves to its second half, so the table lands between them:
        // "abcd" at offset 2 gives "ab", the table, "cd".
        TypeParagraph();
    }
    CWordBlock block;
    block.table = newTable;
    // The insert pushes the current paragraph one block down, so m_pos now names the table with
    // cell -1. Selecting the first cell below makes the position valid again.
    story().blocks.insert(m_pos.block, std::move(block));
    CWordTableRef ref(this, newTable);
    ref.Cell(1, 1).Select();
    // Drops the cell extent but stays in the cell, so typing continues in the first cell.
    collapse();
    return ref;
}

CWordInlineShape CWordSelection::AddPicture(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CWordException(
            QStringLiteral("The picture %1 cannot be opened: %2").arg(fileName, file.errorString()));
    // Reading and decoding finish before the document is touched, so a picture that fails leaves
    // it unchanged.
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    const QImage image = reader.read();
    if (image.isNull())
        throw CWordException(
            QStringLiteral("The picture %1 cannot be read: %2").arg(fileName, reader.errorString()));
    CWordRun run;
    run.kind = CWordRun::Picture;
    if (format == "png" || format == "jpeg" || format == "jpg") {
        // PNG and JPEG data is kept byte for byte, which avoids a second compression. Other
        // formats are stored as PNG.
        run.picture = bytes;
        run.pictureType = format == "png" ? QByteArray("png") : QByteArray("jpeg");
    } else {
        QBuffer png(&run.picture);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        run.pictureType = "png";
    }
    run.pixelWidth = image.width();
    run.pixelHeight = image.height();
    // A picture without a resolution counts as 96 dots per inch, about 3780 per metre.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    // Pixels become metres, inches and then points: 192 pixels at 96 dots per inch are 2 inches or
    // 144 points.
    run.width = float(image.width() / dpmX / 0.0254 * 72.0);
    run.height = float(image.height() / dpmY / 0.0254 * 72.0);
    insertRun(std::move(run));
    CWordParagraph& p = current();
    // insertRun left the offset just behind the picture, so the run before that place is the
    // picture. The returned pointer is good until the paragraph's runs change.
    const int index = splitRunsAt(p, m_pos.offset) - 1;
    return CWordInlineShape(&p.runs[index]);
}

// --- Selection: moving --------------------------------------------------------

void CWordSelection::HomeKey(int unit, int) {
    if (unit == wdStory) {
        toStoryStart();
    } else if (unit == wdLine) {
        // There is no line layout here, so a line is the whole paragraph and Home goes to its
        // start.
        collapse();
        moveTo({m_pos.story, m_pos.block, m_pos.cell, m_pos.paragraph, 0});
    } else {
        invalidArgument("HomeKey");
    }
}

void CWordSelection::EndKey(int unit, int) {
    if (unit == wdStory) {
        toStoryEnd();
    } else if (unit == wdLine) {
        collapse();
        CWordPosition pos = m_pos;
        pos.offset = current().length();
        moveTo(pos);
    } else {
        invalidArgument("EndKey");
    }
}

void CWordSelection::MoveRight(int unit, int count, int extend) {
    if (count < 0) invalidArgument("MoveRight");
    if (unit == wdCell) {
        CWordTable* t = table();
        // Cells are counted along the rows, so a step from the last cell of a row enters the next
        // row. A move beyond the table is an error and leaves the position alone.
        if (!t || m_pos.cell + count >= t->cells.size()) invalidArgument("MoveRight");
        moveTo({m_pos.story, m_pos.block, m_pos.cell + count, 0, 0});
        return;
    }
    if (unit != wdCharacter) invalidArgument("MoveRight");
    if (extend == wdExtend) {
        // Repeated extending adds up, while any other extent is given up first. The count is not
        // cut at the end of the text; the methods that read it do that.
        if (m_extent != Characters) {
            collapse();
            m_extent = Characters;
        }
        m_extendCount += count;
        return;
    }
    collapse();
    for (int n = 0; n < count; ++n) {
        if (m_pos.offset < current().length()) {
            ++m_pos.offset;
            m_font = fontAt(m_pos);
        } else {
            // Passing the paragraph mark takes one step of the count. In a table the next
            // paragraph can be in the cell below, as nextPosition defines it.
            nextParagraph(1);
        }
    }
}

void CWordSelection::MoveLeft(int unit, int count, int) {
    if (count < 0) invalidArgument("MoveLeft");
    if (unit == wdCell) {
        if (!table() || m_pos.cell < count) invalidArgument("MoveLeft");
        moveTo({m_pos.story, m_pos.block, m_pos.cell - count, 0, 0});
        return;
    }
    if (unit != wdCharacter) invalidArgument("MoveLeft");
    collapse();
    for (int n = 0; n < count; ++n) {
        if (m_pos.offset > 0) {
            --m_pos.offset;
            m_font = fontAt(m_pos);
        } else {
            const CWordPosition before = m_pos;
            previousParagraph(1);
            // An unchanged position means the start of the story, so the remaining steps are
            // dropped.
            if (m_pos == before) break;
            // previousParagraph stops at offset 0, but a step left over the mark has to arrive
            // behind the last character.
            EndKey(wdLine, wdMove);
        }
    }
}

void CWordSelection::MoveUp(int unit, int count, int) {
    if (unit != wdLine || count < 0) invalidArgument("MoveUp");
    collapse();
    previousParagraph(count);
}

void CWordSelection::MoveDown(int unit, int count, int) {
    if (unit != wdLine || count < 0) invalidArgument("MoveDown");
    // Has to be tested before collapse, which forgets that the table was selected. The count is
    // not used in this case.
    if (m_extent == Table) {
        // Down from a selected table is the paragraph below it.
        moveTo({m_pos.story, m_pos.block + 1, -1, 0, 0});
        return;
    }
    collapse();
    nextParagraph(count);
}

void CWordSelection::WholeStory() {
    // Goes first because it clears the extent.
    toStoryStart();
    m_extent = Story;
}

void CWordSelection::Collapse(int direction) {
    if (direction == wdCollapseStart || m_extent == None) {
        collapse();
        return;
    }
    if (m_extent == Story) {
        toStoryEnd();
    } else if (m_extent == Table) {
        moveTo({m_pos.story, m_pos.block + 1, -1, 0, 0});
    } else {
        // The count is saved because collapse resets it. Replaying it as single moves finds the
        // end even when the selection runs over several paragraphs.
        const int count = m_extendCount;
        collapse();
        MoveRight(wdCharacter, count, wdMove);
    }
}

// --- Selection: formatting ----------------------------------------------------

void CWordSelection::applyFont(const std::function<void(CWordFont&)>& change) {
    // The typing font changes in any case, so text typed next has the new look even when nothing
    // is selected.
    change(m_font);
    if (m_extent == None) {
        // An empty paragraph has no run to remember the font, so its mark does. fontAt finds it
        // there when the insertion point returns.
        if (current().runs.isEmpty()) change(current().markFont);
        return;
    }
    for (CWordRun* run : selectedRuns())
        change(run->font);
    // A paragraph mark changes only when the selection covers it, so formatting a word leaves the
    // font of an empty line typed later alone.
    for (CWordParagraph* p : selectedParagraphs(true))
        change(p->markFont);
}

void CWordSelection::SetFontColor(quint32 colour) {
    applyFont([colour](CWordFont& f) { f.colour = colour & 0xFFFFFF; });
}

void CWordSelection::SetFontSize(float size) {
    // Written as a negated range so that NaN, which fails each comparison, is refused too.
    if (!(size >= 1.0f && size <= 1638.0f)) invalidArgument("Font.Size");
    applyFont([size](CWordFont& f) { f.size = size; });
}

void CWordSelection::SetFontName(const QString& name) {
    if (name.trimmed().isEmpty()) invalidArgument("Font.Name");
    applyFont([&name](CWordFont& f) { f.name = name; });
}

void CWordSelection::SetFontBold(bool bold) {
    applyFont([bold](CWordFont& f) { f.bold = bold; });
}

void CWordSelection::SetFontItalic(bool italic) {
    applyFont([italic](CWordFont& f) { f.italic = italic; });
}

void CWordSelection::SetFontUnderline(bool underline) {
    applyFont([underline](CWordFont& f) { f.underline = underline; });
}

void CWordSelection::SetLanguageID(int language) {
    if (language < 0 || language > 0xFFFF) invalidArgument("LanguageID");
    applyFont([language](CWordFont& f) { f.language = language; });
}

void CWordSelection::SetShading(quint32 colour) {
    colour &= 0xFFFFFF;
    switch (m_extent) {
    case None:
        // Without a selection, shading in a table belongs to the cell. Elsewhere it becomes part
        // of the typing font.
        if (CWordTable* t = table())
            t->cells[m_pos.cell].shading = colour;
        else
            applyFont([colour](CWordFont& f) { f.shading = colour; });
        break;
    case Table:
        for (CWordCell& cell : table()->cells)
            cell.shading = colour;
        break;
    case Cell:
        table()->cells[m_pos.cell].shading = colour;
        break;
    case Characters:
    case Story:
        // A selected paragraph mark shades the whole paragraph.
        for (CWordParagraph* p : selectedParagraphs(true))
            p->format.shading = colour;
        // The runs are shaded as well as the paragraphs, so a selection that stops before the mark
        // still shows on its characters.
        for (CWordRun* run : selectedRuns())
            run->font.shading = colour;
        break;
    }
}

void CWordSelection::ClearShading() {
    // Resets the shading of characters and marks; shading set on a cell or a paragraph stays.
    applyFont([](CWordFont& f) { f.shading.reset(); });
}

CWordBordersRef CWordSelection::ParagraphBorders() {
    CWordBordersRef ref;
    // A paragraph counts when the selection merely touches it, and each of the six items then
    // holds that side of all these paragraphs.
    for (CWordParagraph* p : selectedParagraphs())
        for (int side = 0; side < 6; ++side)
            ref.m_items[side].append(&p->format.borders[side]);
    return ref;
}

CWordBordersRef CWordSelection::Borders() {
    CWordTable* t = table();
    // An insertion point in a cell, without the cell selected, means the borders of the paragraph.
    if (!t || (m_extent != Table && m_extent != Cell)) return ParagraphBorders();
    CWordBordersRef ref;
    if (m_extent == Cell)
        return CWordTableRef(this, story().blocks[m_pos.block].table)
            .Cell(m_pos.cell / t->columns + 1, m_pos.cell % t->columns + 1)
            .Borders();
    for (int row = 0; row < t->rows; ++row)
        for (int column = 0; column < t->columns; ++column) {
            CWordBorders& b = t->cell(row, column).borders;
            // Edges on the rim go to items 0 to 3, all others to the inner items 4 and 5. In a
            // table of two rows, the bottom of row 0 and the top of row 1 both land in item 4, so
            // the two copies of the line change together.
            ref.m_items[row == 0 ? 0 : 4].append(&b[0]);
            ref.m_items[column == 0 ? 1 : 5].append(&b[1]);
            ref.m_items[row + 1 == t->rows ? 2 : 4].append(&b[2]);
            ref.m_items[column + 1 == t->columns ? 3 : 5].append(&b[3]);
        }
    return ref;
}

void CWordSelection::SetAlignment(int alignment) {
    // The check precedes the loop, so a refused value changes no paragraph. Paragraph formats also
    // apply with no selection, to the paragraph of the insertion point.
    if (alignment < 0 || alignment > 3) invalidArgument("Alignment");
    for (CWordParagraph* p : selectedParagraphs())
        p->format.alignment = alignment;
}

void CWordSelection::SetLineSpacingRule(int rule) {
    if (rule < 0 || rule > 5) invalidArgument("LineSpacingRule");
    for (CWordParagraph* p : selectedParagraphs())
        p->format.lineSpacingRule = rule;
}

void CWordSelection::SetLineSpacing(float points) {
    // Stored beside the spacing rule; neither setter adjusts the other's value.
    if (!(points >= 0.0f && points <= 1584.0f)) invalidArgument("LineSpacing");
    for (CWordParagraph* p : selectedParagraphs())
        p->format.lineSpacing = points;
}

void CWordSelection::SetSpaceAfter(float points) {
    if (!(points >= 0.0f && points <= 1584.0f)) invalidArgument("SpaceAfter");
    for (CWordParagraph* p : selectedParagraphs())
        p->format.spaceAfter = points;
}

void CWordSelection::ClearAllTabStops() {
    for (CWordParagraph* p : selectedParagraphs())
        p->format.tabStops.clear();
}

void CWordSelection::AddTabStop(float position, int alignment, int) {
    if (!(position >= 0.0f && position <= 1584.0f) || alignment < 0 || alignment > 2)
        invalidArgument("TabStops.Add");
    for (CWordParagraph* p : selectedParagraphs()) {
        auto& tabs = p->format.tabStops;
        // A stop within 0.05 points of the new one is replaced, so adding 72.03 to a list with 72
        // leaves one stop there and its alignment is the new one.
        tabs.removeIf([position](const CWordTabStop& t) { return qAbs(t.position - position) < 0.05f; });
        const auto at = std::find_if(tabs.begin(), tabs.end(),
                                     [position](const CWordTabStop& t) { return t.position > position; });
        // Inserting before the first larger position keeps the list sorted: 72 goes between 36 and
        // 144. When none is larger, it is appended.
        tabs.insert(at, CWordTabStop{position, alignment});
    }
}

// --- Document -------------------------------------------------------------------

CWordDocument::CWordDocument() : m_selection(*this), m_today(QDate::currentDate()) {}

void CWordDocument::SetSeekView(int view) {
    int story = 0;
    if (view == wdSeekMainDocument)
        story = 0;
    else if (view == wdSeekCurrentPageHeader)
        story = 1;
    else if (view == wdSeekCurrentPageFooter)
        story = 2;
    else
        invalidArgument("SeekView");
    m_seekView = view;
    // The place in the main text is saved only on leaving it, so going from header to footer does
    // not overwrite it.
    if (m_selection.m_pos.story == 0 && story != 0) m_mainPosition = m_selection.m_pos;
    if (story == 0 && m_mainPosition) {
        // Returning to the main text restores the insertion point but no extent, since moveTo
        // clears it.
        m_selection.moveTo(*m_mainPosition);
        m_mainPosition.reset();
    } else if (story != m_selection.m_pos.story) {
        // A header or footer is entered at its start. Asking for the story that is already active
        // moves nothing.
        m_selection.seek(story);
    }
}

int CWordDocument::TableCount() const {
    int count = 0;
    // Only the main text is counted; tables in the header and footer are left out, here and in
    // Table.
    for (const CWordBlock& block : m_stories[0].blocks)
        if (block.table) ++count;
    return count;
}

CWordTableRef CWordDocument::Table(int index) {
    int count = 0;
    // The index starts at 1, and the counter rises at table blocks alone. An index of 0 or beyond
    // the last table reaches the exception below.
    for (const CWordBlock& block : m_stories[0].blocks)
        if (block.table && ++count == index) return CWordTableRef(&m_selection, block.table);
    invalidArgument("Tables.Item");
}
