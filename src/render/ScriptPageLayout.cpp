/*
 * Turns script commands into lines placed on a page. CalcPageGeometry works out the page's
 * rectangles, tab pitch and scale for a device and then paginates. LayoutCommand sends each
 * command to its Layout method; these change the shared render state and collect text and tab
 * snippets in its line items, until EndOfLine positions, draws and clears them and moves Y down.
 * The Layout methods answer 1 when the page is full, while LayoutCommand answers 0 for that.
 * Rectangles and the tab pitch are kept in unscaled device pixels, and Scale is applied when they
 * are used.
 */
#include "ScriptPageLayout.h"

#include "DCWrapper.h"
#include "ScriptParser.h"

#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

std::unique_ptr<CScriptCommand> ScriptPageLayoutCommand() {
    return std::make_unique<CScriptCommand>();
}

} // namespace

CScriptPageLayout::CScriptPageLayout() {
    RenderState.Reset();
}

CScriptPageLayout::~CScriptPageLayout() = default;

double CScriptPageLayout::ScreenPxPerMm() {
    // A 96-DPI screen reports whole millimetres: 3.78 pixels each.
    return 3.78;
}

// Rounds to the nearest pixel for lengths that are not negative: 5 mm at 3.78 pixels per mm and
// scale 1 is 18.9, so 19. Before a pixel density is known the millimetres come back truncated and
// unscaled.
int CScriptPageLayout::MmToPixelsX(double mm) const {
    if (PxPerMmX <= 0) return int(mm);
    return int(Scale * (mm * PxPerMmX) + 0.5);
}

int CScriptPageLayout::MmToPixelsY(double mm) const {
    if (PxPerMmY <= 0) return int(mm);
    return int(Scale * (mm * PxPerMmY) + 0.5);
}

void CScriptPageLayout::PaperSizePixels(short paperCode, short orientation, int& width, int& height) const {
    double w = 210.0;
    double h = 297.0;
    if (paperCode == 1) {
        w = 216.0;
        h = 280.0;
    }
    if (orientation == 2) std::swap(w, h);
    width = MmToPixelsX(w);
    height = MmToPixelsY(h);
}

// The cast truncates towards zero, so the half is added or taken off by sign: at scale 0.5, 3
// becomes 2 and -3 becomes -2.
int CScriptPageLayout::ScaleInt(int value) const {
    if (value > 0) return int(value * Scale + 0.5);
    if (value < 0) return int(value * Scale - 0.5);
    return 0;
}

// A left or top edge at or below zero is kept as it is. Right and bottom are built from the scaled
// size, so rounding of the corner does not change the extent.
CPageRect CScriptPageLayout::ScaleRect(const CPageRect& rect) const {
    CPageRect result;
    result.left = rect.left > 0 ? ScaleInt(rect.left) : rect.left;
    result.top = rect.top > 0 ? ScaleInt(rect.top) : rect.top;
    result.right = result.left + int(rect.Width() * Scale + 0.5);
    result.bottom = result.top + int(rect.Height() * Scale + 0.5);
    return result;
}

// The content rectangle goes out unscaled with the scale beside it. Images is a borrowed pointer
// to the cache this object owns.
CRenderMetrics CScriptPageLayout::Metrics() const {
    CRenderMetrics metrics;
    metrics.ContentRect = QRect(ContentRect.left, ContentRect.top, ContentRect.Width(), ContentRect.Height());
    metrics.Scale = Scale;
    metrics.ScreenRatioX = ScreenRatioX;
    metrics.ScreenRatioY = ScreenRatioY;
    metrics.Images = m_images.get();
    return metrics;
}

void CScriptPageLayout::CalcPageGeometry(QPaintDevice* device, QSize clientSize) {
    auto* paged = dynamic_cast<QPagedPaintDevice*>(device);
    m_printing = paged != nullptr;
    m_device = device;
    // The millimetre helpers multiply by Scale, so it has to be 1 until the rectangles, margins
    // and tab pitch below are done; otherwise the scale of an earlier call would get into them.
    Scale = 1.0;
    if (device && device->widthMM() > 0 && device->heightMM() > 0) {
        PxPerMmX = double(device->width()) / device->widthMM();
        PxPerMmY = double(device->height()) / device->heightMM();
    } else {
        PxPerMmX = PxPerMmY = ScreenPxPerMm();
    }
    int width = 0;
    int height = 0;
    PaperSizePixels(PaperSize, Orientation, width, height);
    PageRect = {0, 0, width - 1, height - 1};
    // How many times denser the device is than the screen: 23.62 pixels per mm against 3.78 gives
    // about 6.25.
    ScreenRatioX = PxPerMmX / ScreenPxPerMm();
    ScreenRatioY = PxPerMmY / ScreenPxPerMm();

    if (m_printing || clientSize.isEmpty())
        ClientArea = PageRect;
    else
        ClientArea = {0, 0, clientSize.width(), clientSize.height()};

    // On a paged device the rectangles are moved back by this offset, so that coordinates count
    // from the corner of the printable area: an offset of 100 puts the paper's left edge at -100.
    QPoint offset;
    if (paged) {
        // The printable area's corner on the paper.
        const QPageLayout layout = paged->pageLayout();
        offset = layout.paintRectPixels(device->logicalDpiX()).topLeft();
    }
    const int gx = m_printing ? 0 : MmToPixelsX(4.0);
    const int gy = m_printing ? 0 : MmToPixelsY(4.0);
    GapRect = {gx, gy, gx, gy};
    CPageRect r{PageRect.left - offset.x(), PageRect.top - offset.y(), PageRect.right - offset.x(),
                PageRect.bottom - offset.y()};
    // The sheet is the page with a gap on both sides. Taking one gap off each side then leaves the
    // paper at the page's own size, moved in by one gap.
    r.right += 2 * gx;
    r.bottom += 2 * gy;
    SheetRect = r;
    r.left += gx;
    r.top += gy;
    r.right -= gx;
    r.bottom -= gy;
    PaperRect = r;
    MarginsPx = {MmToPixelsX(MarginsMm.left()), MmToPixelsY(MarginsMm.top()), MmToPixelsX(MarginsMm.right()),
                 MmToPixelsY(MarginsMm.bottom())};
    r.left += MarginsPx.left;
    r.top += MarginsPx.top;
    r.right -= MarginsPx.right;
    r.bottom -= MarginsPx.bottom;
    ContentRect = r;

    TabPitch = MmToPixelsX(5.0);
    // Counts the whole pitches that fit in the content width; scripts see the number as a
    // variable.
    NumTabStops = TabPitch > 0 ? ContentRect.Width() / TabPitch : 0;
    if (VariableValues) VariableValues->insert(QStringLiteral("NumTabStops"), QString::number(NumTabStops));

    Scale = 1.0;
    // On screen, fitting matches the width for orientation 2 and the height otherwise: a client
    // area half as high as an upright sheet gives scale 0.5. Printing stays at 1.
    if (!m_printing && FitToPage && SheetRect.Width() > 0 && SheetRect.Height() > 0) {
        Scale = Orientation == 2 ? double(ClientArea.Width()) / SheetRect.Width()
                                 : double(ClientArea.Height()) / SheetRect.Height();
    }
    if (!m_printing) {
        LineStep = QSize(ScaleInt(MmToPixelsX(12.0)), ScaleInt(MmToPixelsY(12.0)));
        PageStep = LineStep * 8;
        const CPageRect sheet = ScaleRect(SheetRect);
        ScrollSize = QSize(sheet.Width(), sheet.Height());
    }
    // Has to come last, because the layout reads the rectangles, scale and tab pitch set above.
    Paginate(device);
}

int CScriptPageLayout::LineWidth() const {
    return int(ContentRect.Width() * Scale + 0.5);
}

int CScriptPageLayout::LeftEdge() const {
    return int(ContentRect.left * Scale + 0.5);
}

// The footer height comes off after scaling, so it is in scaled pixels already: a content bottom
// of 1000 at scale 0.5 with a footer of 40 gives 460.
int CScriptPageLayout::BottomLimit() const {
    const double reserved = PrintFooter ? FooterHeight : 0.0;
    return int(ContentRect.bottom * Scale - reserved + 0.5);
}

// Puts the state at the top left of the content area. The line tops are dropped so that a LINE
// command cannot reach back to lines of another page.
void CScriptPageLayout::StartPageLayout(CScriptRenderState& state) const {
    state.X = int(ContentRect.left * Scale + 0.5);
    state.Y = ContentRect.top * Scale;
    state.BandTop = int(state.Y + 0.5);
    state.LineTops.clear();
}

// Replaces the open snippet, and with it any text it still holds; CloseSnippet moves that text
// into the line first.
void CScriptPageLayout::RestartSnippet(CScriptRenderState& state, const QString& imageFile) const {
    state.CurrentSnippet = std::make_unique<CTextSnippet>();
    state.CurrentSnippet->SetFont(state.Font, state.TextColour, state.HighlightColour, imageFile);
}

// Afterwards both LineItems and CurrentSnippet exist, which EndOfLine and LayoutTab rely on when
// they use them without a check. An empty snippet is added as well.
void CScriptPageLayout::CloseSnippet(CScriptRenderState& state) const {
    if (!state.LineItems) state.LineItems = std::make_unique<LineItemArray>();
    if (state.CurrentSnippet) state.LineItems->push_back(std::move(state.CurrentSnippet));
    RestartSnippet(state);
}

// Answers 1 when the command fitted, was null or has a type not handled here, and 0 when the page
// was full.
int CScriptPageLayout::LayoutCommand(CScriptCommand* command) {
    if (!command) return 1;
    CScriptRenderState& state = RenderState;
    state.CurrentCommand = command;
    int full = 0;
    switch (command->GetType()) {
    case SCRIPT_FONT:
        full = LayoutFont(state);
        break;
    case SCRIPT_SEPARATOR:
        full = LayoutSeparator(state);
        break;
    case SCRIPT_LINESPACING:
        full = LayoutLineSpacing(state);
        break;
    case SCRIPT_TEXT:
        full = LayoutText(state);
        break;
    case SCRIPT_COLOUR:
        full = LayoutColour(state);
        break;
    case SCRIPT_TAB:
        full = LayoutTab(state);
        break;
    case SCRIPT_BLANK:
        full = LayoutBlank(state);
        break;
    case SCRIPT_EOL:
        full = EndOfLine(state);
        break;
    case SCRIPT_ENDPAGE:
        full = LayoutEndPage(state);
        break;
    case SCRIPT_LINE:
        LayoutLine(state);
        break;
    default:
        break;
    }
    // LayoutText queues the pieces of a split text here. Each one is moved out before it is laid
    // out, because the nested call runs this same loop and takes the rest in order. The queue is
    // emptied even after one piece finds the page full.
    while (!PendingCommands.empty()) {
        std::unique_ptr<CScriptCommand> next = std::move(PendingCommands.front());
        PendingCommands.erase(PendingCommands.begin());
        if (!LayoutCommand(next.get())) full = 1;
    }
    // The nested calls left this pointing at queued commands that are destroyed by now.
    state.CurrentCommand = command;
    return full ? 0 : 1;
}

// Runs a helper command in the middle of another one. The Layout methods read CurrentCommand, so
// it is swapped for the call and put back. Unlike LayoutCommand this answers 1 for a full page and
// leaves the pending queue alone.
int CScriptPageLayout::EndLineWith(CScriptRenderState& state, CScriptCommand* command) {
    CScriptCommand* previous = state.CurrentCommand;
    state.CurrentCommand = command;
    int full = 0;
    switch (command->GetType()) {
    case SCRIPT_FONT:
        full = LayoutFont(state);
        break;
    case SCRIPT_TEXT:
        full = LayoutText(state);
        break;
    default:
        full = EndOfLine(state);
        break;
    }
    state.CurrentCommand = previous;
    return full;
}

void CScriptPageLayout::AppendToLine(CScriptRenderState& state, const QString& text, bool paragraph) {
    if (!state.CurrentSnippet) RestartSnippet(state);
    state.CurrentSnippet->AppendText(text);
    if (paragraph) state.CurrentSnippet->SetLayout(1, state.Alignment);
}

// Works in two passes: the first measures the items and places them from the left edge, the second
// draws them once it is known that the line fits. Ending a line goes through here for almost every
// command, so the state it leaves is the start of the next line.
int CScriptPageLayout::EndOfLine(CScriptRenderState& state) {
    CloseSnippet(state);
    LineItemArray& items = *state.LineItems;
    // Merging comes before the positions are sized, since both lists are read with the same index.
    MergeLineSnippets(items);

    CDCWrapper* output = state.Output;
    const CRenderMetrics metrics = Metrics();
    const int left = LeftEdge();
    const double pitch = ScaledPitch();
    int total = 0;
    int height = 0;
    QString lineText;
    int groupAlignment = 1;
    int groupWidth = 0;
    bool groupOpen = false;
    std::vector<size_t> group;
    std::vector<QPoint> positions(items.size());
    // Text after a tab forms a group that is aligned on the tab's stop. A group 101 pixels wide
    // moves left by 50 when centred (2), by 101 when right aligned, and stays put for alignment 1.
    const auto closeGroup = [&]() {
        const int shift = groupAlignment == 1   ? 0
                          : groupAlignment == 2 ? -int(unsigned(groupWidth) >> 1)
                                                : -groupWidth;
        for (size_t index : group)
            positions[index].rx() += shift;
        group.clear();
        groupWidth = 0;
        groupOpen = false;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        // Positions are kept in 16 bits each, as a packed point.
        positions[i] = QPoint(qint16(state.X), qint16(int(state.Y + 0.5)));
        if (auto* snippet = dynamic_cast<CTextSnippet*>(items[i].get())) {
            if (!groupOpen) groupOpen = true;
            group.push_back(i);
            if (output) output->AddItem(snippet);
            // While only measuring, the wrapper's DrawText can give a plain run the width 0; the
            // height is what decides whether the line fits.
            const QRect extent = snippet->Measure(output, metrics);
            state.X += extent.width();
            total += extent.width();
            groupWidth += extent.width();
            height = std::max(height, extent.height());
            lineText += snippet->Text;
        } else if (auto* tab = dynamic_cast<CTabSnippet*>(items[i].get()); tab && state.Alignment == 1) {
            if (output) output->AddItem(tab);
            // A positive position counts stops onward from the current one, a negative one counts
            // from the left edge. With left 60, pitch 19 and X at 100, two whole pitches are
            // behind, so position 1 goes to 3 * 19 + 60 = 117, and so does position -3.
            const int p = tab->GetPosition();
            if (pitch > 0 && p > 0)
                state.X = int((int((state.X - left) / pitch) + p) * pitch + left + 0.5);
            else if (p < 0)
                state.X = int(0.5 - p * pitch) + left;
            // The group before the tab must be closed under its own alignment before the tab sets
            // the one for the text that follows.
            if (groupOpen) closeGroup();
            groupAlignment = tab->GetAlignment();
        }
    }
    if (groupOpen) closeGroup();

    const int lineWidth = LineWidth();
    // Shifts the whole line when it is drawn: 200 pixels of text on a 600 pixel line start 200
    // further right when centred and 400 when right aligned. Tabs are skipped in such lines.
    const int offset = state.Alignment == 1   ? 0
                       : state.Alignment == 2 ? (lineWidth - total) / 2
                                              : lineWidth - total;

    // Line spacing is in tenths of the line height: spacing 15 with height 20 at Y 700 ends at
    // 730, which may equal the limit but not pass it.
    const int full = int(state.LineSpacing * height / 10.0 + state.Y + 0.5) > BottomLimit() ? 1 : 0;
    // Nothing has been drawn and Y has not moved, so the items stay in the line for the next page.
    if (full && StopsWhenFull()) return 1;

    if (output && !output->IsMeasuringOnly()) {
        // Painted before the text so that it lies behind it. It starts at BandTop, where the
        // previous line's text ended, and so also covers the extra line spacing in between.
        if (!IsWhite(state.BannerColour) && !lineText.isEmpty()) {
            const QColor banner = ColorFromStored(state.BannerColour);
            const QPen pen = output->SelectPen(QPen(banner, 1));
            const QBrush brush = output->SelectBrush(QBrush(banner));
            output->Rectangle(QRect(QPoint(left, state.BandTop),
                                    QPoint(left + lineWidth - 1, int(height + state.Y + 0.5) - 1)));
            output->SelectPen(pen);
            output->SelectBrush(brush);
        }
    }
    if (output) output->SetBannerColour(state.BannerColour);
    if (output && !output->IsMeasuringOnly()) {
        if (!lineText.isEmpty()) {
            for (size_t i = 0; i < items.size(); ++i) {
                auto* snippet = dynamic_cast<CTextSnippet*>(items[i].get());
                if (snippet && !snippet->Text.isEmpty())
                    snippet->Draw(output, metrics, positions[i].x() + offset, positions[i].y());
            }
        }
    }
    items.clear();
    state.CurrentSnippet->SetText(QString());
    state.CurrentSnippet->SetLayout(0, state.Alignment);
    // The next line begins with the state's current font and colours and without an image file.
    state.CurrentSnippet->SetFont(state.Font, state.TextColour, state.HighlightColour, QString());

    state.X = left;
    // The band starts below the line's own height while Y moves on by the spaced height; the next
    // banner fills the difference.
    state.BandTop = int(state.Y + height);
    // Lines without height leave no entry, so LINE commands do not count them when they reach
    // back.
    if (height > 0) state.LineTops.push_back(state.Y);
    state.Y += state.LineSpacing * height / 10.0;
    if (output) output->EndLine(lineText);
    return full;
}

int CScriptPageLayout::LayoutText(CScriptRenderState& state) {
    CScriptCommand* command = state.CurrentCommand;
    // Read in place: a copy of each of the many texts costs more than laying it out.
    const QString& text = command->m_strText;
    const int paragraph = command->m_nKind;
    const QString marker = QStringLiteral("$TAB");
    // Splits the text at each marker into text and tab commands for the pending queue, which
    // LayoutCommand works off afterwards. "A$TAB 3 B" becomes the text "A", a tab parsed from "3"
    // and the text "B". Paragraph texts are not split.
    if (!paragraph && text.contains(marker)) {
        const auto queueText = [&](const QString& piece) {
            // The piece goes into a copy, since the command itself has to stay whole to be laid
            // out again.
            auto copy = std::make_unique<CScriptCommand>(*command);
            copy->SetText(piece, piece, 0);
            PendingCommands.push_back(std::move(copy));
        };
        QString rest = text;
        for (qsizetype at = rest.indexOf(marker); at >= 0; at = rest.indexOf(marker)) {
            queueText(rest.left(at));
            rest = rest.mid(at + marker.size()).trimmed();
            qsizetype end = 0;
            while (end < rest.size() && !QStringLiteral(" \t\r\n").contains(rest.at(end)))
                ++end;
            const QString word = rest.left(end).toUpper();
            // After the word SET no tab is queued; the word itself is dropped from the text either
            // way.
            if (word != QStringLiteral("SET")) {
                auto tab = ScriptPageLayoutCommand();
                CScriptParser::ParseTab(tab.get(), word);
                PendingCommands.push_back(std::move(tab));
            }
            rest = rest.mid(end).trimmed();
        }
        if (!rest.isEmpty()) queueText(rest);
        return 0;
    }
    // The line in progress is ended first. When that finds the page full, nothing of the paragraph
    // has been added yet.
    if (paragraph && EndOfLine(state)) return 1;
    AppendToLine(state, text, paragraph != 0);
    if (paragraph && EndOfLine(state)) {
        // The paragraph is laid out again whole on the next page: keep it once.
        if (StopsWhenFull()) state.LineItems->clear();
        return 1;
    }
    return 0;
}

// Changes just the properties whose mask bit is set: 1 italic, 2 underline, 4 weight, 16
// alignment, 32 size, 64 face. The face name $IMAGE instead puts an image on a line of its own and
// then brings back the earlier face and size.
int CScriptPageLayout::LayoutFont(CScriptRenderState& state) {
    CScriptCommand* command = state.CurrentCommand;
    QString name;
    quint8 size = 0;
    quint8 style = 0;
    quint8 alignment = 0;
    quint16 mask = 0;
    command->GetFont(name, size, style, alignment, mask);
    // Read before the mask is applied, as the image case needs the values from before this
    // command.
    const QString keptFace = state.Font.lfFaceName;
    const quint8 keptSize = quint8(state.Font.lfHeight & 0xFF);
    if (mask & 32) {
        state.Font.lfHeight = size;
        state.FontSize = size;
    }
    if (mask & 1) state.Font.lfItalic = (style & 1) != 0;
    if (mask & 2) state.Font.lfUnderline = (style & 2) != 0;
    if (mask & 4) state.Font.lfWeight = (style & 4) ? 700 : 400;
    if (mask & 64) state.Font.lfFaceName = name.left(CLogFont::MaxFaceNameLength);
    if (mask & 16) {
        state.Alignment = alignment;
        if (state.Output) state.Output->SetAlignment(alignment);
    }
    const bool image = state.Font.lfFaceName == QStringLiteral("$IMAGE");
    int full = 0;
    if (image) {
        auto eol = ScriptPageLayoutCommand();
        eol->SetEndOfLine();
        full |= EndLineWith(state, eol.get());
    }
    // CloseSnippet already opens a new snippet; the second start gives it the command's parameter
    // text as its image file.
    CloseSnippet(state);
    RestartSnippet(state, command->GetParameterText());
    if (image) {
        auto text = ScriptPageLayoutCommand();
        // The asterisk stands in the line for the image: EndOfLine draws no snippet whose text is
        // empty.
        text->SetText(QStringLiteral("*"), QStringLiteral("*"), 0);
        full |= EndLineWith(state, text.get());
        auto font = ScriptPageLayoutCommand();
        // Mask 96 is 32 + 64, so size and face alone are restored. This comes before the line
        // ends, so that the next line's snippet starts in the normal face.
        font->SetFont(keptFace, keptSize, 0, 0, 96, QString());
        full |= EndLineWith(state, font.get());
        auto eol = ScriptPageLayoutCommand();
        eol->SetEndOfLine();
        full |= EndLineWith(state, eol.get());
    }
    return full;
}

int CScriptPageLayout::LayoutColour(CScriptRenderState& state) {
    quint8 target = 0;
    quint32 colour = 0;
    state.CurrentCommand->GetColour(target, colour);
    if (target == 1)
        state.TextColour = colour;
    else if (target == 2)
        state.HighlightColour = colour;
    else if (target == 4)
        state.BannerColour = colour;
    // Text gathered so far goes into the line with its own snippet; the new one opens with the
    // changed colours.
    CloseSnippet(state);
    return 0;
}

int CScriptPageLayout::LayoutLineSpacing(CScriptRenderState& state) {
    state.LineSpacing = state.CurrentCommand->GetLineSpacing();
    if (state.Output) state.Output->SetLineSpacing(state.LineSpacing);
    return 0;
}

// Handles two kinds of command: a measured one sets the pitch of the tab stops and adds nothing to
// the line, any other adds a tab to the line.
int CScriptPageLayout::LayoutTab(CScriptRenderState& state) {
    CScriptCommand* command = state.CurrentCommand;
    if (command->m_bTabMeasured) {
        // Pitches are in unscaled device pixels.
        const double scale = Scale;
        Scale = 1.0;
        const double v = command->m_dTabValue;
        // For a content width of 600, 10 PERCENT gives a pitch of 60 and a COUNT of 8 gives 75.
        // Unknown units, or a count that is not above zero, leave the pitch unchanged.
        const QString units = command->Extra().m_strTabUnits;
        const int width = ContentRect.Width();
        if (units == QStringLiteral("DEFAULT"))
            TabPitch = MmToPixelsX(5.0);
        else if (units == QStringLiteral("MILLIMETRES"))
            TabPitch = MmToPixelsX(v);
        else if (units == QStringLiteral("PIXELS"))
            TabPitch = int(v + 0.5);
        else if (units == QStringLiteral("PERCENT"))
            TabPitch = int(width * (v / 100) + 0.5);
        else if (units == QStringLiteral("COUNT") && v > 0)
            TabPitch = int(width / v);
        Scale = scale;
        NumTabStops = TabPitch > 0 ? width / TabPitch : 0;
        const QString stops = QString::number(NumTabStops);
        if (VariableValues) VariableValues->insert(QStringLiteral("NumTabStops"), stops);
        command->m_mapVariableValues.insert(QStringLiteral("NumTabStops"), stops);
        if (state.Output && width > 0) state.Output->SetTabPitch(TabPitch * 100.0 / width);
        return 0;
    }
    bool absolute = false;
    quint8 position = 0;
    quint8 alignment = 1;
    command->GetTab(absolute, position, alignment);
    CloseSnippet(state);
    auto tab = std::make_unique<CTabSnippet>();
    // The sign carries the kind of tab to EndOfLine: negative is counted from the left edge,
    // positive from where the text has got to.
    tab->SetPosition(absolute ? -int(position) : int(position));
    tab->SetAlignment(alignment);
    state.LineItems->push_back(std::move(tab));
    RestartSnippet(state);
    return 0;
}

// A count of zero does not even end the line in progress.
int CScriptPageLayout::LayoutBlank(CScriptRenderState& state) {
    const int count = state.CurrentCommand->GetBlankCount();
    if (count == 0) return 0;
    if (EndOfLine(state)) return 1;
    for (int i = 0; i < count; ++i) {
        // The single space gives the line text to measure, so a blank line is as high as the
        // current font makes it.
        AppendToLine(state, QStringLiteral(" "), false);
        if (EndOfLine(state)) return 1;
    }
    return 0;
}

int CScriptPageLayout::LayoutEndPage(CScriptRenderState& state) {
    const int full = EndOfLine(state);
    // The break goes to the output only when the last line found room on the page.
    if (!full && state.Output) state.Output->AddPageBreak();
    return full;
}

// Ends the line in progress and draws a centred rule with a gap of 2 mm above and below. Room is
// checked twice, after the upper gap and again for the rule's own thickness.
int CScriptPageLayout::LayoutSeparator(CScriptRenderState& state) {
    quint8 widthPercent = 0;
    quint8 style = 0;
    state.CurrentCommand->GetSeparator(widthPercent, style);
    if (EndOfLine(state)) return 1;
    const double gap = 2 * PxPerMmY * Scale;
    state.Y += gap;
    int full = int(state.Y + 0.5) > BottomLimit() ? 1 : 0;
    if (full && StopsWhenFull()) return 1;

    const int left = LeftEdge();
    const int lineWidth = LineWidth();
    // 50 percent of a 600 pixel line gives a rule of 300, starting 150 pixels in from the left
    // edge.
    const int width = int(unsigned(widthPercent) * unsigned(lineWidth) / 100u);
    const int x1 = (lineWidth - width) / 2 + left;
    const int x2 = x1 + width;
    Qt::PenStyle penStyle = Qt::SolidLine;
    // Bits 16 and 128 keep the rule solid whatever the dash bit 64 and the dot bit 32 say.
    if (!(style & (16 | 128))) {
        if (style & 64)
            penStyle = Qt::DashLine;
        else if (style & 32)
            penStyle = Qt::DotLine;
    }
    // In millimetres; bit 128, the double rule, adds 0.75 to make room for the space between its
    // two lines.
    double thickness = 0.25;
    if (style & 1)
        thickness = 0.25;
    else if (style & 2)
        thickness = 1.25;
    else if (style & 4)
        thickness = 2.25;
    if (style & 128) thickness += 0.75;
    const int top = int(state.Y + 0.5);
    // The last row of the rule, itself included: 1.25 mm at 3.78 pixels per mm and scale 1 is 5
    // rows, from top to top + 4.
    const int bottom = top - 1 + MmToPixelsY(thickness);
    if (bottom > BottomLimit()) {
        full = 1;
        if (StopsWhenFull()) return 1;
    }
    CDCWrapper* output = state.Output;
    if (output) {
        if (!IsWhite(state.BannerColour)) {
            const QColor banner = ColorFromStored(state.BannerColour);
            const QPen pen = output->SelectPen(QPen(banner, 1));
            const QBrush brush = output->SelectBrush(QBrush(banner));
            output->Rectangle(QRect(QPoint(left, state.BandTop),
                                    QPoint(left + lineWidth - 1, bottom + int(gap + 0.5) - 1)));
            output->SelectPen(pen);
            output->SelectBrush(brush);
        }
        QPen linePen(ColorFromStored(state.TextColour), 1, penStyle);
        linePen.setCapStyle(Qt::FlatCap);
        const QPen pen = output->SelectPen(linePen);
        const quint32 back = output->SetBkColor(state.BannerColour);
        QPainter* painter = output->GetDC();
        // A document target may have no painter, so the mode is read and restored only where there
        // is one.
        const Qt::BGMode mode = painter ? painter->backgroundMode() : Qt::TransparentMode;
        // The gaps of dotted and dashed lines take the banner colour.
        if (painter) painter->setBackgroundMode(Qt::OpaqueMode);
        const int thin = MmToPixelsY(0.25);
        for (int y = top; y <= bottom; ++y) {
            // Leaves out the middle rows of a double rule. At 3.78 pixels per mm a 1 mm rule has 4
            // rows and thin is 1, so rows 0 and 3 are drawn and 1 and 2 stay empty.
            if ((style & 128) && y - top >= thin && bottom - y >= thin) continue;
            output->MoveTo(x1, y);
            output->LineTo(x2, y);
        }
        if (painter) painter->setBackgroundMode(mode);
        output->SetBkColor(back);
        output->SelectPen(pen);
    }
    state.Y = bottom + gap;
    state.BandTop = int(state.Y);
    if (output) output->AddSeparator(style, widthPercent, state.TextColour, state.BannerColour);
    return full;
}

// Draws the box between two corners, each given as a cell and an offset in millimetres, and then
// ends the line. It answers 0 even when the page is full.
int CScriptPageLayout::LayoutLine(CScriptRenderState& state) {
    CScriptCommand* command = state.CurrentCommand;
    const int left = LeftEdge();
    const double pitch = ScaledPitch();
    const auto corner = [&](QPoint cell, QPoint offset) {
        const int x = int(cell.x() * pitch + 0.5) + int(offset.x() * PxPerMmX * Scale + 0.5) + left;
        int y = int(state.Y);
        // A negative row counts back over the lines already placed: with tops 100, 120 and 140,
        // row -2 gives 120. Going back further than there are lines stops at the first one; zero
        // or more means the current Y.
        const int back = cell.y();
        if (back < 0 && !state.LineTops.empty()) {
            const size_t count = state.LineTops.size();
            const size_t steps = size_t(-back);
            y = int(steps <= count ? state.LineTops[count - steps] : state.LineTops.front());
        }
        y += int(offset.y() * PxPerMmY * Scale + 0.5);
        return QPoint(x, y);
    };
    const QPoint from = corner(command->Extra().m_ptFromCell, command->Extra().m_ptFromOffset);
    const QPoint to = corner(command->Extra().m_ptToCell, command->Extra().m_ptToOffset);
    if (CDCWrapper* output = state.Output) {
        const Qt::PenStyle penStyle = command->m_nKind == 1   ? Qt::DotLine
                                      : command->m_nKind == 2 ? Qt::DashLine
                                                              : Qt::SolidLine;
        const QPen pen = output->SelectPen(QPen(ColorFromStored(state.TextColour), 1, penStyle));
        const quint32 back = output->SetBkColor(state.BannerColour);
        // Goes round the four sides and back to the start. Corners with the same x or y make this
        // a single straight line.
        output->MoveTo(from.x(), from.y());
        output->LineTo(to.x(), from.y());
        output->LineTo(to.x(), to.y());
        output->LineTo(from.x(), to.y());
        output->LineTo(from.x(), from.y());
        output->SetBkColor(back);
        output->SelectPen(pen);
    }
    EndOfLine(state);
    return 0;
}

// Lowers the percentage when the image would be wider than the line and otherwise leaves it alone,
// also when the file is absent or cannot be read.
void CScriptPageLayout::FitImagePercent(const QString& imageFile, quint8& percent) const {
    const QString path = CTextSnippet::ResolveImagePath(imageFile);
    if (!CTextSnippet::ImageFileExists(path)) return;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || !reader.canRead()) return;
    // With scale and screen ratio 1, an image 1200 pixels wide at 100 percent on a line of 600
    // comes down to 100 * 600 / 1200 = 50 percent.
    const int w = int(Scale * (size.width() * ScreenRatioX) + 0.5) * percent / 100;
    const int lineWidth = LineWidth();
    if (w > lineWidth && w > 0) percent = quint8(percent * lineWidth / w);
}
