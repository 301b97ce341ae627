/*
 * Turns a CWordDocument into RTF bytes and saves them to disk. The three stories are walked twice:
 * the collect functions first enter fonts and colours into two lists, then the write functions
 * emit control words that refer to those lists by index. The body is built in its own buffer and
 * joined on after the font and colour tables, so an index first handed out while writing still
 * reaches the tables. Text and font names pass through WordRtf::EscapeText, which leaves plain
 * ASCII.
 */
#include "WordDocument.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

// The RTF form of the document: one section, its page setup, the header and
// footer groups, then the main story.

namespace {
// RTF measures in twips, twenty to a point, so 12.5 points give 250. Rounding keeps a float just
// under a whole number from losing a twip.
int twips(float points) {
    return int(std::lround(points * 20.0f));
}

QByteArray number(int value) {
    return QByteArray::number(value);
}

// Blank means one paragraph with no runs, shading or visible border. A story of two empty
// paragraphs is not blank, and neither is one with no blocks at all; the mark's font and the
// spacing are not looked at.
bool isBlank(const CWordStory& story) {
    if (story.blocks.size() != 1 || story.blocks[0].table) return false;
    const CWordParagraph& p = story.blocks[0].paragraph;
    if (!p.runs.isEmpty() || p.format.shading) return false;
    for (const CWordBorder& border : p.format.borders)
        if (border.lineStyle != WordConst::wdLineStyleNone) return false;
    return true;
}

class RtfWriter {
public:
    explicit RtfWriter(const CWordDocument& doc) : m_doc(doc) {}
    QByteArray write();

private:
    int fontIndex(const QString& name);
    int colourIndex(quint32 colour);
    void collect(const CWordStory& story);
    void collectParagraph(const CWordParagraph& p);
    QByteArray fontProperties(const CWordFont& font);
    QByteArray borderProperties(const CWordBorder& border);
    void writeStory(QByteArray& out, const CWordStory& story);
    void writeParagraph(QByteArray& out, const CWordParagraph& p, bool inTable);
    void writeTable(QByteArray& out, const CWordTable& table);
    // The points between the left and right margins, which writeTable shares out among columns
    // without a width of their own.
    float textWidth() const {
        const CWordPageSetup& page = m_doc.PageSetup();
        return page.PageWidth() - page.LeftMargin - page.RightMargin;
    }

    // A reference, not a copy: the document must outlive the writer. ToRtf uses the writer within
    // one expression, so that holds there.
    const CWordDocument& m_doc;
    // The position in this list is the number that \f refers to, so entries may only be appended
    // once an index has been handed out.
    QStringList m_fonts;
    QList<quint32> m_colours;
};

// Looking a name up also registers it. The comparison is case-sensitive, so "Arial" and "arial"
// get two entries.
int RtfWriter::fontIndex(const QString& name) {
    // A semicolon would end the font table entry early.
    QString clean = name;
    clean.remove(QLatin1Char(';'));
    qsizetype index = m_fonts.indexOf(clean);
    if (index < 0) {
        m_fonts.append(clean);
        index = m_fonts.size() - 1;
    }
    return int(index);
}

int RtfWriter::colourIndex(quint32 colour) {
    // Only the three colour bytes count; values that differ in the top byte alone share one entry.
    colour &= 0xFFFFFF;
    qsizetype index = m_colours.indexOf(colour);
    if (index < 0) {
        m_colours.append(colour);
        index = m_colours.size() - 1;
    }
    return int(index) + 1; // entry 0 is the automatic colour
}

// Registers what writeParagraph will ask for. Colours of borders without a line are entered too,
// which costs an unused table entry and nothing else.
void RtfWriter::collectParagraph(const CWordParagraph& p) {
    auto font = [this](const CWordFont& f) {
        fontIndex(f.name);
        colourIndex(f.colour);
        if (f.shading) colourIndex(*f.shading);
    };
    font(p.markFont);
    for (const CWordRun& run : p.runs)
        font(run.font);
    for (const CWordBorder& border : p.format.borders)
        colourIndex(border.colour);
    if (p.format.shading) colourIndex(*p.format.shading);
}

void RtfWriter::collect(const CWordStory& story) {
    for (const CWordBlock& block : story.blocks) {
        if (!block.table) {
            collectParagraph(block.paragraph);
            continue;
        }
        // Cells hold paragraphs rather than blocks, so a table cannot nest and no recursion is
        // needed.
        for (const CWordCell& cell : block.table->cells) {
            for (const CWordParagraph& p : cell.paragraphs)
                collectParagraph(p);
            for (const CWordBorder& border : cell.borders)
                colourIndex(border.colour);
            if (cell.shading) colourIndex(*cell.shading);
        }
    }
}

QByteArray RtfWriter::fontProperties(const CWordFont& font) {
    // \fs counts half points, so a size of 10.5 is written as 21.
    QByteArray out = "\\f" + number(fontIndex(font.name)) + "\\fs" + number(int(std::lround(font.size * 2)));
    if (font.bold) out += "\\b";
    if (font.italic) out += "\\i";
    if (font.underline) out += "\\ul";
    out += "\\cf" + number(colourIndex(font.colour));
    // \chshdng0 sets the shading pattern to nothing, which lets the background colour show by
    // itself.
    if (font.shading) out += "\\chshdng0\\chcbpat" + number(colourIndex(*font.shading));
    if (font.language > 0) out += "\\lang" + number(font.language);
    return out;
}

// The caller writes the control word for the side first and leaves out borders of style none,
// which would otherwise fall to the default here and come out as a single line.
QByteArray RtfWriter::borderProperties(const CWordBorder& border) {
    QByteArray style;
    switch (border.lineStyle) {
    case WordConst::wdLineStyleDot:
        style = "\\brdrdot";
        break;
    case WordConst::wdLineStyleDashSmallGap:
        style = "\\brdrdashsm";
        break;
    case WordConst::wdLineStyleDouble:
        style = "\\brdrdb";
        break;
    default:
        style = "\\brdrs";
        break;
    }
    // \brdrw is in twips, so the factor 2.5 reads lineWidth as eighths of a point: 4 is half a
    // point and gives 10.
    return style + "\\brdrw" + number(int(std::lround(border.lineWidth * 2.5))) + "\\brdrcf" +
           number(colourIndex(border.colour));
}

// Writes the properties and runs but not the paragraph's end. The caller adds \par or \cell, since
// only it knows which one belongs there.
void RtfWriter::writeParagraph(QByteArray& out, const CWordParagraph& p, bool inTable) {
    const CWordParagraphFormat& f = p.format;
    // RTF carries formatting over from the paragraph before, so both kinds are reset first. The
    // reset also clears \intbl, which is why each table paragraph states it again.
    out += "\\pard\\plain";
    if (inTable) out += "\\intbl";
    static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    // An alignment outside 0 to 3 is clamped, so 7 is written as justified instead of reading past
    // the array.
    out += kAlign[qBound(0, f.alignment, 3)];
    // With \slmult1 the value is a multiple of single spacing, where 240 is one line: 18 points
    // give 360, one and a half lines. Other rules write nothing and leave the reader's default.
    if (f.lineSpacingRule == WordConst::wdLineSpaceMultiple)
        out += "\\sl" + number(twips(f.lineSpacing)) + "\\slmult1";
    out += "\\sa" + number(twips(f.spaceAfter));
    static const char* const kSides[] = {"\\brdrt", "\\brdrl", "\\brdrb", "\\brdrr"};
    // The order of kSides has to match the order of the borders array: top, left, bottom, right.
    for (int side = 0; side < 4; ++side)
        if (f.borders[side].lineStyle != WordConst::wdLineStyleNone)
            out += kSides[side] + borderProperties(f.borders[side]);
    if (f.shading) out += "\\cbpat" + number(colourIndex(*f.shading));
    // The alignment word applies to the \tx that follows it, so it must come first. Other
    // alignment values get a left tab, the RTF default.
    for (const CWordTabStop& tab : f.tabStops) {
        if (tab.alignment == 1) out += "\\tqc";
        if (tab.alignment == 2) out += "\\tqr";
        out += "\\tx" + number(twips(tab.position));
    }
    // The mark's font sets the height of an empty paragraph.
    out += fontProperties(p.markFont) + ' ';
    for (const CWordRun& run : p.runs) {
        const QByteArray font = fontProperties(run.font);
        switch (run.kind) {
        case CWordRun::Text:
            // The braces keep the run's font from reaching the next run. The space ends the last
            // control word; without it the text "5" after \cf1 would be read as \cf15.
            out += '{' + font + ' ' + WordRtf::EscapeText(run.text) + '}';
            break;
        case CWordRun::PageBreak:
            out += "\\page ";
            break;
        case CWordRun::Field: {
            QString code = run.text;
            // The document has one section, so its page count is the document's,
            // which readers compute for NUMPAGES.
            qsizetype start = 0;
            // Leading spaces are skipped but kept in the code: " SECTIONPAGES " gives start 1 and
            // becomes " NUMPAGES ". Anything after the name, such as switches, stays as well.
            while (start < code.size() && code[start].isSpace())
                ++start;
            if (code.mid(start, 12).compare(QLatin1String("SECTIONPAGES"), Qt::CaseInsensitive) == 0)
                code.replace(start, 12, QStringLiteral("NUMPAGES"));
            out += "{\\field{\\*\\fldinst{" + font + ' ' + WordRtf::EscapeText(code) + "}}{\\fldrslt{" +
                   font + ' ' + WordRtf::EscapeText(run.fieldResult) + "}}}";
            break;
        }
        case CWordRun::Picture:
            // \picw and \pich are in pixels, the goal sizes in twips. The line break ends
            // \pichgoal, so the first hex digits of the picture are not taken as part of its
            // number.
            out += "{\\pict\\" + run.pictureType + "blip\\picw" + number(run.pixelWidth) + "\\pich" +
                   number(run.pixelHeight) + "\\picwgoal" + number(twips(run.width)) + "\\pichgoal" +
                   number(twips(run.height)) + '\n' + run.picture.toHex() + '}';
            break;
        }
    }
}

void RtfWriter::writeTable(QByteArray& out, const CWordTable& table) {
    float share = 0;
    int unset = 0;
    float used = 0;
    for (float width : table.columnWidths) {
        if (width > 0)
            used += width;
        else
            ++unset;
    }
    // Columns without a width split what the others leave: with 450 points of text and widths 150,
    // 0, 0, each gets 150. When the set widths already fill the line the share is 0, not negative.
    if (unset > 0) share = std::max(0.0f, textWidth() - used) / float(unset);

    static const char* const kSides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
    for (int row = 0; row < table.rows; ++row) {
        // \trowd clears the previous row's properties, so each row states its whole definition.
        QByteArray definition = "\\trowd\\trgaph108\\trleft0";
        if (table.rowHeights[row] > 0) definition += "\\trrh" + number(twips(table.rowHeights[row]));
        if (table.autoFit) definition += "\\trautofit1";
        float right = 0;
        for (int column = 0; column < table.columns; ++column) {
            // Cells are stored row by row: with 3 columns, row 1 and column 2 is cell 5. The list
            // must hold rows times columns entries.
            const CWordCell& cell = table.cells[row * table.columns + column];
            for (int side = 0; side < 4; ++side)
                if (cell.borders[side].lineStyle != WordConst::wdLineStyleNone)
                    definition += kSides[side] + borderProperties(cell.borders[side]);
            if (cell.shading) definition += "\\clcbpat" + number(colourIndex(*cell.shading));
            const float width = table.columnWidths[column] > 0 ? table.columnWidths[column] : share;
            // \cellx takes the cell's right edge, not its width: widths of 100 and 150 points give
            // 2000 and 5000. Rounding the running sum keeps errors from adding up. Borders and
            // shading come before it because \cellx closes the cell's definition.
            right += width;
            definition += "\\cellx" + number(twips(right));
        }
        out += definition + '\n';
        for (int column = 0; column < table.columns; ++column) {
            const CWordCell& cell = table.cells[row * table.columns + column];
            // The cell's last paragraph ends with \cell instead of \par. As \cell is written only
            // there, a cell must hold at least one paragraph for the row to keep its cell count.
            for (qsizetype i = 0; i < cell.paragraphs.size(); ++i) {
                writeParagraph(out, cell.paragraphs[i], true);
                out += i + 1 < cell.paragraphs.size() ? "\\par\n" : "\\cell\n";
            }
        }
        // The definition is repeated before \row, so a reader finds the same properties at either
        // end of the row.
        out += definition + "\\row\n";
    }
}

void RtfWriter::writeStory(QByteArray& out, const CWordStory& story) {
    for (qsizetype i = 0; i < story.blocks.size(); ++i) {
        const CWordBlock& block = story.blocks[i];
        if (block.table) {
            writeTable(out, *block.table);
            continue;
        }
        writeParagraph(out, block.paragraph, false);
        // The last paragraph's mark is the end of the story.
        if (i + 1 < story.blocks.size()) out += "\\par\n";
    }
}

QByteArray RtfWriter::write() {
    // Registered before anything else so that it gets index 0, the default font that \deff0 names.
    fontIndex(QStringLiteral("Times New Roman"));
    for (int story = 0; story < 3; ++story)
        collect(m_doc.Story(story));

    QByteArray body;
    const CWordPageSetup& page = m_doc.PageSetup();
    const bool landscape = page.Orientation() == WordConst::wdOrientLandscape;
    QByteArray section = "\\sectd";
    if (landscape) section += "\\lndscpsxn";
    section += "\\pgwsxn" + number(twips(page.PageWidth())) + "\\pghsxn" + number(twips(page.PageHeight())) +
               "\\marglsxn" + number(twips(page.LeftMargin)) + "\\margrsxn" +
               number(twips(page.RightMargin)) + "\\margtsxn" + number(twips(page.TopMargin)) + "\\margbsxn" +
               number(twips(page.BottomMargin)) + "\\headery" + number(twips(page.HeaderDistance)) +
               "\\footery" + number(twips(page.FooterDistance));
    body += section + '\n';
    // An untouched header or footer is left out, so it takes no room on the page.
    if (!isBlank(m_doc.Story(1))) {
        body += "{\\header ";
        writeStory(body, m_doc.Story(1));
        // writeStory leaves its last paragraph open, and this \par closes it inside the group.
        body += "\\par}\n";
    }
    if (!isBlank(m_doc.Story(2))) {
        body += "{\\footer ";
        writeStory(body, m_doc.Story(2));
        body += "\\par}\n";
    }
    // The main story follows the header and footer groups, which have to stand before the
    // section's text.
    writeStory(body, m_doc.Story(0));

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
        out += "{\\f" + number(int(i)) + "\\fnil " + WordRtf::EscapeText(m_fonts[i]) + ";}";
    // The semicolon straight after \colortbl is the empty entry 0, which shifts the listed colours
    // to start at 1.
    out += "}\n{\\colortbl;";
    // Red sits in the lowest byte: 0xFF8000 is written as red 0, green 128, blue 255.
    for (quint32 colour : m_colours)
        out += "\\red" + number(colour & 0xFF) + "\\green" + number((colour >> 8) & 0xFF) + "\\blue" +
               number((colour >> 16) & 0xFF) + ';';
    out += "}\n\\paperw" + number(twips(page.PageWidth())) + "\\paperh" + number(twips(page.PageHeight())) +
           "\\margl" + number(twips(page.LeftMargin)) + "\\margr" + number(twips(page.RightMargin)) +
           "\\margt" + number(twips(page.TopMargin)) + "\\margb" + number(twips(page.BottomMargin));
    if (landscape) out += "\\landscape";
    out += '\n' + body + "}\n";
    return out;
}
} // namespace

QByteArray WordRtf::EscapeText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7F) {
            // Other control characters are dropped, line feeds among them, so a line break inside
            // a run's text does not appear in the output.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // \u takes a signed 16-bit number; '?' is what a reader without Unicode shows.
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

QByteArray CWordDocument::ToRtf() const {
    return RtfWriter(*this).write();
}

void CWordDocument::SaveAs(const QString& path) const {
    // QSaveFile writes to a temporary file and renames it on commit. If an exception leaves this
    // function first, the file already at the path stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CWordException(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    const QByteArray rtf = ToRtf();
    // A short write skips the commit, because the first failing test ends the condition.
    if (file.write(rtf) != rtf.size() || !file.commit())
        throw CWordException(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
}
