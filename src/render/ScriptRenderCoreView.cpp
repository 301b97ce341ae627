/*
 * Draws the current page and answers questions about the script's text, its state at an editor
 * line and the tab column under a point. A page is drawn by replaying its stored commands through
 * the layout code, with RenderState carrying position and font and pointing at a temporary output.
 * The page's saved start state stands in for the pages before it, so a page can be drawn alone.
 * Drawing also sets TabPitch and NumTabStops, which the tab lookup relies on afterwards. The text
 * and state queries walk the executed commands and the editor lines instead, without drawing.
 */
#include "DCWrapper.h"
#include "DisplayPage.h"
#include "ScriptEditorLines.h"
#include "ScriptRenderCore.h"

#include <QPainter>
#include <cmath>

namespace {

// Right-to-left: everything is drawn through a mirroring transform except text, which is
// placed at its mirrored spot and drawn the right way round.
class ScriptRenderMirroredOutput : public CDCWrapper {
public:
    using CDCWrapper::CDCWrapper;
    // Measuring calls go straight to the base class, since a size does not depend on mirroring.
    // When drawing, the caller's rectangle stays unchanged because a mapped copy is used.
    int DrawText(const QString& text, QRect& rect, int format) override {
        QPainter* painter = GetDC();
        if (!painter || (format & DT_CALCRECT)) return CDCWrapper::DrawText(text, rect, format);
        const QTransform mirrored = painter->transform();
        // Maps the rectangle before the transform is reset. If x becomes 100 - x, a box starting
        // at 10 and 20 wide lands at 70 with the same width.
        QRect placed = mirrored.mapRect(rect);
        painter->save();
        painter->resetTransform();
        const int height = CDCWrapper::DrawText(text, placed, format);
        painter->restore();
        return height;
    }
};

// Right and bottom count as part of the rectangle, as in QRect's two-corner constructor: left 0
// and right 9 give a width of 10.
QRect ScriptRenderQRect(const CPageRect& rect) {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

} // namespace

void CScriptRenderCore::DrawPage(QPainter& painter, bool printing, bool rightToLeft) {
    painter.save();
    if (rightToLeft) {
        // Mirrored about the sheet, as a right-to-left device lays it out.
        const CPageRect paper = ScaleRect(PaperRect);
        // The extra 1 is there because right is the last pixel inside. With left 0 and right 99,
        // pixel 0 spans 0 to 1 and lands on 99 to 100, which is pixel 99.
        painter.translate(paper.left + paper.right + 1, 0);
        painter.scale(-1, 1);
    }
    const QPen dashed(QColor(0xE0, 0xE0, 0xE0), 1, Qt::DashLine);
    const QPen dotted(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine);

    // The guides follow the unscaled pitch, whatever the view scale. A TAB SET on an
    // earlier page still holds here.
    const CDisplayPage* shown = GetPage(CurrentPage);
    // Scale is a member that the helpers read, so it is set to 1 for this calculation and must be
    // put back before anything is drawn.
    const double scale = Scale;
    Scale = 1.0;
    TabPitch = shown && shown->StartTabPitch > 0 ? shown->StartTabPitch : MmToPixelsX(5.0);
    // Whole stops only: a width of 600 with a pitch of 38 gives 15. A pitch of zero gives no stops
    // instead of a division by zero.
    NumTabStops = TabPitch > 0 ? ContentRect.Width() / TabPitch : 0;
    if (VariableValues) VariableValues->insert(QStringLiteral("NumTabStops"), QString::number(NumTabStops));
    Scale = scale;

    // A one-pixel pen draws one pixel beyond the given width and height, so both are cut by 1 to
    // keep the border inside the rectangle.
    const auto outline = [&painter](const QRect& rect) {
        painter.drawRect(
            QRect(rect.left(), rect.top(), std::max(0, rect.width() - 1), std::max(0, rect.height() - 1)));
    };
    if (!printing) {
        CPageRect surround{SheetRect.left - 1, SheetRect.top - 1, SheetRect.right + 1, SheetRect.bottom + 1};
        surround = ScaleRect(surround);
        // The grey area reaches at least to the edge of the client area, so no part to the right
        // of or below the sheet is left unpainted.
        surround.right = std::max(surround.right, ClientArea.right);
        surround.bottom = std::max(surround.bottom, ClientArea.bottom);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x80, 0x80, 0x80));
        painter.drawRect(ScriptRenderQRect(surround));
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        outline(ScriptRenderQRect(ScaleRect(PaperRect)));
    }
    // Drawn after the paper because the white brush fills the content area too; the guides then go
    // on top.
    if (EditorMode) {
        painter.setPen(dotted);
        painter.setBrush(Qt::white);
        outline(ScriptRenderQRect(ScaleRect(ContentRect)));
        painter.setPen(dashed);
        // The test for a positive pitch also keeps the loop from running forever, as x would not
        // advance with a pitch of 0.
        for (int x = ContentRect.left + TabPitch; TabPitch > 0 && ScaleInt(x) < ScaleInt(ContentRect.right);
             x += TabPitch)
            painter.drawLine(ScaleInt(x), ScaleInt(ContentRect.top), ScaleInt(x),
                             ScaleInt(ContentRect.bottom + 1));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);

    StartPageLayout(RenderState);
    // The screen is drawn at the resolution its pages were measured at, not the window's.
    const QPaintDevice* reference = printing ? nullptr : ScreenReference();
    std::unique_ptr<CDCWrapper> output =
        rightToLeft ? std::make_unique<ScriptRenderMirroredOutput>(&painter, reference)
                    : std::make_unique<CDCWrapper>(&painter, reference);
    // A borrowed pointer to a local object; it has to be cleared before this function returns.
    RenderState.Output = output.get();
    if (CDisplayPage* page = GetPage(CurrentPage)) {
        RenderState.ClearLine();
        RenderState.AssignFrom(page->StartState);
        if (PrintHeader) {
            // The header is laid out with its own font and position, so the body's state is saved
            // first and restored after it. The body then starts HeaderHeight further down.
            CScriptRenderState copy;
            copy.Reset();
            copy.AssignFrom(RenderState);
            ApplyPrinterFont(false, RenderState);
            AddPageHeader(RenderState);
            RenderState.ClearLine();
            RenderState.AssignFrom(copy);
            RenderState.Y += HeaderHeight;
            // Rounds to the nearest pixel: 100.4 gives 100 and 100.5 gives 101.
            RenderState.BandTop = int(RenderState.Y + 0.5);
        }
        // Marks the commands as a replay of a finished page. The flag is a member, so it must be
        // lowered again after the loop.
        ReplayingPage = 1;
        for (int i = 0; i < page->GetCommandCount(); ++i)
            LayoutCommand(page->GetCommand(i));
        ReplayingPage = 0;
        if (PrintFooter) {
            CScriptRenderState copy;
            copy.Reset();
            copy.AssignFrom(RenderState);
            // A line still open is drawn even past the bottom before the footer goes on.
            CScriptCommand endOfLine;
            endOfLine.SetEndOfLine();
            // Raised just while the open line is closed, and lowered before the footer itself is
            // added.
            LayingOutFooter = 1;
            EndLineWith(RenderState, &endOfLine);
            LayingOutFooter = 0;
            ApplyPrinterFont(true, RenderState);
            AddPageFooter(RenderState);
            RenderState.ClearLine();
            RenderState.AssignFrom(copy);
        }
    }
    RenderState.ClearLine();
    RenderState.Output = nullptr;
    painter.restore();
}

// Builds plain text from the executed commands. Text and tabs gather in line, which moves to the
// result when a line end or a blank command comes.
QString CScriptRenderCore::GetCopyText() const {
    QString result;
    QString line;
    for (const CScriptCommand* command : m_executed) {
        if (!command) continue;
        switch (command->GetType()) {
        case SCRIPT_TEXT:
            line += command->GetCommentText();
            break;
        case SCRIPT_TAB: {
            // A measured tab adds no character to the copied text.
            if (command->m_bTabMeasured) break;
            bool absolute = false;
            quint8 position = 0;
            quint8 alignment = 0;
            command->GetTab(absolute, position, alignment);
            // An absolute tab becomes one tab character, a relative one as many as its position: 3
            // gives three.
            line += absolute ? QString(QLatin1Char('\t')) : QString(position, QLatin1Char('\t'));
            break;
        }
        case SCRIPT_BLANK:
            result += line + QStringLiteral("\r\n");
            line.clear();
            // The break above ends the current line, so a count of 2 writes three breaks in all.
            for (int i = 0; i < command->GetBlankCount(); ++i)
                result += QStringLiteral("\r\n");
            break;
        case SCRIPT_EOL:
            result += line + QStringLiteral("\r\n");
            line.clear();
            break;
        default:
            break;
        }
    }
    // Text after the last line end is kept, without a break behind it.
    return result + line;
}

// Works out what holds at an editor line by walking the commands from the top through that line,
// without running the script. Without an editor list, the reset state and empty strings are
// returned.
void CScriptRenderCore::GetStateAtLine(int line, CScriptRenderState& state, QString& table, QString& indent,
                                       quint8& sqlLoop, QString& sql) const {
    CScriptRenderState reset;
    reset.Reset();
    state.ClearLine();
    state.AssignFrom(reset);
    table.clear();
    indent.clear();
    sql.clear();
    sqlLoop = 0;
    if (EditorList) {
        QStringList tables;
        QStringList statements;
        const CScriptCommand* lastNonEmpty = nullptr;
        // The given line is included, and a line past the end is cut to the last one. A negative
        // line leaves nothing to walk.
        const int lines = std::min(EditorList->GetLineCount(), line + 1);
        for (int i = 0; i < lines; ++i) {
            const CScriptCommand* command = EditorList->GetLineCommand(i);
            if (command) {
                const int type = command->GetType();
                if (type == SCRIPT_FONT) {
                    QString name;
                    quint8 size = 0;
                    quint8 style = 0;
                    quint8 align = 0;
                    quint16 mask = 0;
                    command->GetFont(name, size, style, align, mask);
                    if (name != QLatin1String("$IMAGE")) {
                        // The mask tells which settings the command carries; the others keep their
                        // value from earlier lines. Mask 5 with style 4 sets bold and turns italic
                        // off, but leaves face, size, underline and alignment alone.
                        if (mask & 64) state.Font.lfFaceName = name.left(CLogFont::MaxFaceNameLength);
                        if (mask & 32) state.FontSize = size;
                        if (mask & 4) state.Font.lfWeight = (style & 4) ? 700 : 400;
                        if (mask & 1) state.Font.lfItalic = (style & 1) != 0;
                        if (mask & 2) state.Font.lfUnderline = (style & 2) != 0;
                        if (mask & 16) state.Alignment = align;
                    }
                } else if (type == SCRIPT_LOOP && !command->IsBlockEnd() && !command->IsFromInclude()) {
                    QString name;
                    QStringList stored;
                    QStringList validated;
                    QString sortField;
                    bool ascending = false;
                    bool noDateRange = false;
                    command->GetLoop(name, stored, validated, sortField, ascending, noDateRange);
                    table = name;
                    tables.append(name);
                    // Such blocks go on the table stack but not on the statement stack, so the
                    // block end must test the same three flags to keep both stacks in step. A
                    // plain table loop pushes an empty statement, which hides an outer SQL
                    // statement until that loop ends.
                    if (!command->m_bIf && !command->m_bCountedLoop && !command->m_bOptionLoop) {
                        sql = command->m_bSqlLoop ? command->GetParameterText() : QString();
                        statements.append(sql);
                    }
                } else if (type == SCRIPT_LOOP && command->IsBlockEnd()) {
                    // An end without a matching start is tolerated: nothing is popped from an
                    // empty stack.
                    if (!tables.isEmpty()) tables.removeLast();
                    table = tables.isEmpty() ? QString() : tables.last();
                    if (!command->m_bIf && !command->m_bCountedLoop && !command->m_bOptionLoop) {
                        if (!statements.isEmpty()) statements.removeLast();
                        sql = statements.isEmpty() ? QString() : statements.last();
                    }
                } else if (type == SCRIPT_LINESPACING) {
                    state.LineSpacing = command->GetLineSpacing();
                } else if (type == SCRIPT_COLOUR) {
                    quint8 target = 0;
                    quint32 colour = 0;
                    command->GetColour(target, colour);
                    if (target == 1) state.TextColour = colour;
                    if (target == 2) state.HighlightColour = colour;
                    if (target == 4) state.BannerColour = colour;
                }
            }
            const QString text = EditorList->GetLineText(i);
            if (!text.isEmpty()) {
                int tabs = 0;
                while (tabs < text.size() && text.at(tabs) == QLatin1Char('\t'))
                    ++tabs;
                // Lines without text do not count, so the indent is that of the last line with
                // text.
                indent = text.left(tabs);
                lastNonEmpty = command;
            }
        }
        // What follows an opening line belongs one level deeper: a loop indented by one tab gives
        // two.
        if (lastNonEmpty && lastNonEmpty->GetType() == SCRIPT_LOOP && !lastNonEmpty->IsBlockEnd())
            indent += QLatin1Char('\t');
    }
    // A statement still in force at the end replaces the loop's table name with this fixed one.
    if (!sql.isEmpty()) {
        sqlLoop = 1;
        table = QStringLiteral("Congregations");
    }
}

// Turns a view position into a tab column, or -1 outside the range. With scale 2, left edge 50 and
// pitch 40, x = 260 gives (130 - 50) / 40 = 2.
int CScriptRenderCore::TabIndexAt(double x) const {
    if (TabPitch <= 0 || Scale <= 0) return -1;
    // Rounding down matters left of the content: -0.5 becomes -1 and is refused, where a plain
    // cast would give column 0.
    const int n = int(std::floor((x / Scale - ContentRect.left) / TabPitch));
    // The upper limit is included because the last column may be narrower than the pitch: at width
    // 600 and pitch 38, column 15 covers the rest from 570.
    return n >= 0 && n <= NumTabStops ? n : -1;
}
