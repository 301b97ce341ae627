/*
 * Turns the layout's output calls into calls on a CAutoWord document writer. AddItem collects
 * copies of a line's items, and EndLine converts their tab marks, writes the text and pictures in
 * order and empties the list for the next line. Page breaks, separators, spacing and alignment go
 * to the writer at once instead of waiting for the line's end. The alignment is also remembered,
 * because it decides whether EndLine converts tabs at all.
 */
#include "WordDC.h"

#include "AutoWord.h"
#include "LumevoApp.h"
#include "ScriptPageLayout.h"
#include "TextSnippet.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <algorithm>

namespace {

const QString WordDCWhiteSpace = QStringLiteral(" \t\r\n");
constexpr quint32 WordDCWhite = 0xFFFFFF;

// The layout's alignments are 1 left, 2 centre, 4 right; Word's 0, 1, 2.
int WordDCAlignment(int layoutAlignment) {
    // Any value other than 2 or 4 counts as left.
    if (layoutAlignment == 2) return 1;
    if (layoutAlignment == 4) return 2;
    return 0;
}

// Just these four characters count as white; a non-breaking space is treated as text.
bool WordDCIsWhite(QChar c) {
    return WordDCWhiteSpace.contains(c);
}

// Leading white space, the rest without its trailing white space, and that
// trailing white space: highlighting must not spread over the blanks.
QStringList WordDCSplitParts(const QString& text) {
    // " \tHi there " gives " \t", "Hi there" and " "; blanks between words stay in the middle
    // part. Text of blanks only goes whole into the first part, because start reaches the end and
    // leaves the other two empty.
    qsizetype start = 0;
    while (start < text.size() && WordDCIsWhite(text.at(start)))
        ++start;
    qsizetype end = text.size();
    while (end > start && WordDCIsWhite(text.at(end - 1)))
        --end;
    return {text.left(start), text.mid(start, end - start), text.mid(end)};
}

} // namespace

CWordDC::CWordDC(const QString& path, bool quiet)
    : CDCWrapper(nullptr), m_pWord(std::make_unique<CAutoWord>(path, quiet)) {}

// Destroying the writer saves the document and shows it when asked.
CWordDC::~CWordDC() = default;

void CWordDC::SetPageSetup() {
    CLumevoApp* app = AfxGetApp();
    if (!m_pWord || !app) return;
    QString printer;
    app->GetPrinterName(nullptr, printer);
    m_pWord->SetActivePrinter(printer);
    short paper = 0;
    short orientation = 0;
    app->GetPaperSizeAndOrientation(nullptr, paper, orientation);
    // Paper 1 is Letter and anything else A4; orientation 2 is landscape and anything else
    // portrait. The zeros set above therefore mean A4 portrait if the call leaves them alone.
    m_pWord->SetPaperSettings(paper == 1 ? WordConst::wdPaperLetter : WordConst::wdPaperA4,
                              orientation == 2 ? WordConst::wdOrientLandscape : WordConst::wdOrientPortrait);
}

void CWordDC::ReadDisplayPreference() {
    CLumevoApp* app = AfxGetApp();
    if (!m_pWord || !app) return;
    m_pWord->SetDisplayDocs(
        app->GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("DisplayWordDocs"), 1) != 0);
}

void CWordDC::SetTitle(const QString& title, const CLogFont* font, quint32 colour) {
    if (m_pWord) m_pWord->SetDocTitle(title, font, colour);
}

void CWordDC::AddFooter(const CLogFont* font, quint32 colour) {
    if (m_pWord) m_pWord->AddDocFooter(font, colour);
}

QFont CWordDC::CreateFont(const CLogFont& font, double) {
    // No device to scale for: the height stays as the report gives it.
    return font.ToQFont(font.lfHeight);
}

// Stores a copy, so the caller keeps its item and the tab conversion can change the text freely.
// Alignment, wrapping and rectangle are not copied, since nothing here reads them from an item. A
// null item or one of another type is ignored, so m_items holds only text and tab items.
void CWordDC::AddItem(const CLineItem* item) {
    if (!m_pWord) return;
    if (const auto* text = dynamic_cast<const CTextSnippet*>(item)) {
        CLogFont font;
        quint32 textColour = 0;
        quint32 backColour = 0;
        QString image;
        text->GetFont(font, textColour, backColour, image);
        auto copy = std::make_unique<CTextSnippet>();
        copy->SetFont(font, textColour, backColour, image);
        copy->SetText(text->Text);
        m_items.push_back(std::move(copy));
    } else if (const auto* tab = dynamic_cast<const CTabSnippet*>(item)) {
        auto copy = std::make_unique<CTabSnippet>();
        copy->SetPosition(tab->GetPosition());
        copy->SetAlignment(tab->GetAlignment());
        m_items.push_back(std::move(copy));
    }
}

// The line text is only tested for being empty; what gets written comes from the collected items.
// An empty line writes nothing but still drops its items, so they cannot leak into the next one.
void CWordDC::EndLine(const QString& lineText) {
    if (m_pWord && !lineText.isEmpty()) {
        // Word gets tab stops only in a left-aligned line; elsewhere the tabs are dropped.
        if (m_nAlignment == 0) {
            // Relative tabs must go first: ApplyLineTabStops erases every tab mark it meets, and
            // would drop these without leaving any blanks.
            ConvertRelativeTabs();
            ApplyLineTabStops();
        }
        WriteLine();
    }
    ClearItems();
}

void CWordDC::AddPageBreak() {
    if (!m_pWord) return;
    if (CWordSelection* selection = m_pWord->GetSelection()) {
        m_pWord->AddPageBreak(selection);
        m_pWord->ReleaseSelection();
    }
}

// The flags are tested from the lowest bit up and the first one set wins; with none set the line
// is single.
int CWordDC::SeparatorLineStyle(quint8 style) {
    if (style & 0x10) return WordConst::wdLineStyleSingle;
    if (style & 0x20) return WordConst::wdLineStyleDot;
    if (style & 0x40) return WordConst::wdLineStyleDashSmallGap;
    if (style & 0x80) return WordConst::wdLineStyleDouble;
    return WordConst::wdLineStyleSingle;
}

// A double line gets a smaller width than the other styles: 0x02 gives 18 eighths, or 2.25 points,
// while 0x82 gives 12, or 1.5 points. The thinnest width, half a point, is the same for both and
// is also the fallback.
int CWordDC::SeparatorLineWidth(quint8 style) {
    const bool twoLines = (style & 0x80) != 0;
    if (style & 0x01) return 4;
    if (style & 0x02) return twoLines ? 12 : 18;
    if (style & 0x04) return twoLines ? 24 : 36;
    return 4;
}

// The width in per cent is not used: the writer is given only style, thickness and colours.
void CWordDC::AddSeparator(quint8 style, quint8, quint32 colour, quint32 bannerColour) {
    if (m_pWord)
        m_pWord->AddSeperator(SeparatorLineStyle(style), SeparatorLineWidth(style), colour, bannerColour);
}

void CWordDC::SetAlignment(int alignment) {
    if (!m_pWord) return;
    if (CWordSelection* selection = m_pWord->GetSelection()) {
        const int wordAlignment = WordDCAlignment(alignment);
        m_pWord->SetAlignment(selection, wordAlignment);
        m_pWord->ReleaseSelection();
        // Remembered only once the writer has been given the alignment, so EndLine decides about
        // tabs by what was really passed on.
        m_nAlignment = wordAlignment;
    }
}

void CWordDC::SetBannerColour(quint32 colour) {
    if (m_pWord) m_pWord->SetBannerColour(colour);
}

void CWordDC::SetLineSpacing(unsigned tenths) {
    if (!m_pWord) return;
    if (CWordSelection* selection = m_pWord->GetSelection()) {
        m_pWord->SetLineSpacing(selection, int(tenths));
        m_pWord->ReleaseSelection();
    }
}

void CWordDC::SetTabPitch(double percent) {
    if (m_pWord) m_pWord->SetWidthFactor(percent);
}

// Uses the pixel count and the screen's resolution, not any resolution stored in the file: at 4
// pixels per millimetre, 200 pixels make 50 mm.
QSizeF CWordDC::GetImageSizeMm(const QString& path) {
    QImage image;
    if (CTextSnippet::ImageFileExists(path)) image = QImageReader(path).read();
    if (image.isNull()) return QSizeF(1.0, 1.0);
    const double pxPerMm = CScriptPageLayout::ScreenPxPerMm();
    return QSizeF(image.width() / pxPerMm, image.height() / pxPerMm);
}

std::unique_ptr<CTextSnippet> CWordDC::MakeLeadingText(const QString& text) const {
    auto leading = std::make_unique<CTextSnippet>();
    // The blanks and tabs in front of a line would otherwise start in the writer's default font.
    for (const auto& item : m_items) {
        const auto* snippet = dynamic_cast<const CTextSnippet*>(item.get());
        // An image item's font height is a percentage, so its font is no use for text.
        if (!snippet || snippet->IsImage()) continue;
        CLogFont font;
        quint32 textColour = 0;
        quint32 backColour = 0;
        QString image;
        snippet->GetFont(font, textColour, backColour, image);
        leading->SetFont(font, textColour, WordDCWhite, QString());
        break;
    }
    // Reached without a font when the line holds no text besides images and tabs.
    if (!leading->Font) leading->SetFont(CLogFont(), 0, WordDCWhite, QString());
    leading->SetText(text);
    return leading;
}

// Replaces each tab of position n above 0 by 4n spaces, so 2 gives 8, added to the text item
// before it. Tabs in front of the first text item are gathered into a new item at the start of the
// line. Tabs at 0 or below stay for ApplyLineTabStops.
void CWordDC::ConvertRelativeTabs() {
    QString leading;
    CTextSnippet* lastText = nullptr;
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (auto* text = dynamic_cast<CTextSnippet*>(it->get())) {
            lastText = text;
            ++it;
            continue;
        }
        // The cast needs no check, because AddItem stores nothing but text and tab items.
        const auto* tab = static_cast<const CTabSnippet*>(it->get());
        if (tab->GetPosition() <= 0) {
            ++it;
            continue;
        }
        const QString blanks(tab->GetPosition() * 4, QLatin1Char(' '));
        if (lastText)
            lastText->AppendText(blanks);
        else
            leading += blanks;
        // Erasing moves the owning pointers, not the items, so lastText stays valid; the returned
        // iterator is already at the next item.
        it = m_items.erase(it);
    }
    // Inserted after the loop, since inserting would invalidate its iterator.
    if (!leading.isEmpty()) m_items.insert(m_items.begin(), MakeLeadingText(leading));
}

// Sorts the parts of the line by their tab stops from left to right, as ApplyLineTabStops accepts
// only rising stops. What precedes the first absolute tab stays in front. A tab to stop 5 with "B"
// followed by a tab to stop 2 with "A" comes out as A, then B.
void CWordDC::OrderTabGroups() {
    const auto stopOf = [](const std::unique_ptr<CLineItem>& item) {
        const auto* tab = dynamic_cast<const CTabSnippet*>(item.get());
        return tab && tab->GetPosition() < 0 ? -tab->GetPosition() : 0;
    };
    std::vector<std::unique_ptr<CLineItem>> head;
    std::vector<std::vector<std::unique_ptr<CLineItem>>> groups;
    for (auto& item : m_items) {
        // Each group starts with its own absolute tab, so the sort below can take the stop from
        // front().
        if (stopOf(item) > 0) groups.emplace_back();
        if (groups.empty())
            head.push_back(std::move(item));
        else
            groups.back().push_back(std::move(item));
    }
    // Groups to the same stop keep their order.
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const auto& a, const auto& b) { return stopOf(a.front()) < stopOf(b.front()); });
    m_items = std::move(head);
    for (auto& group : groups)
        for (auto& item : group)
            m_items.push_back(std::move(item));
}

// Turns absolute tabs into tab characters and collects the matching stops and alignments for the
// writer. Positions are negative, so "further right" means a smaller number: for -3, -3, -7 the
// second -3 is dropped and stops 3 and 7 remain. Needs m_pWord, which EndLine has checked.
void CWordDC::ApplyLineTabStops() {
    OrderTabGroups();
    QString leading;
    CTextSnippet* current = nullptr;
    int last = 0;
    QList<uint> positions;
    QList<uint> alignments;
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (auto* text = dynamic_cast<CTextSnippet*>(it->get())) {
            current = text;
            ++it;
            continue;
        }
        const auto* tab = static_cast<const CTabSnippet*>(it->get());
        const int p = tab->GetPosition();
        // Only a stop further right than the previous one makes a tab.
        if (p < 0 && p < last) {
            positions.append(uint(-p));
            alignments.append(uint(WordDCAlignment(tab->GetAlignment())));
            if (current)
                current->AppendText(QStringLiteral("\t"));
            else
                leading += QLatin1Char('\t');
            last = p;
        }
        // Every tab mark goes, whether or not it made a tab, so text after a dropped one follows
        // on directly.
        it = m_items.erase(it);
    }
    if (!leading.isEmpty()) m_items.insert(m_items.begin(), MakeLeadingText(leading));
    // The stops are set before WriteLine types the tab characters that use them.
    if (!positions.isEmpty()) m_pWord->SetRequiredTabStops(positions, alignments);
}

void CWordDC::WriteLine() {
    // Centred and right-aligned lines still hold their tab marks here; the cast passes over them.
    for (const auto& item : m_items)
        if (const auto* snippet = dynamic_cast<const CTextSnippet*>(item.get())) WriteSnippet(*snippet);
    if (CWordSelection* selection = m_pWord->GetSelection()) {
        m_pWord->SetBlankLines(selection, 1);
        m_pWord->ReleaseSelection();
    }
}

void CWordDC::WriteSnippet(const CTextSnippet& snippet) {
    CWordSelection* selection = m_pWord->GetSelection();
    if (!selection) return;
    try {
        if (snippet.IsImage()) {
            WritePicture(snippet);
        } else {
            CLogFont font;
            quint32 textColour = 0;
            quint32 backColour = 0;
            QString image;
            snippet.GetFont(font, textColour, backColour, image);
            // The shading found before typing is put back at the end, so this text's background
            // does not carry over to what follows.
            const std::optional<quint32> kept = selection->Shading();
            // Typing goes in where the selection starts: the fonts below are for
            // the typed parts, never for a paragraph mark the banner left selected.
            selection->Collapse(WordConst::wdCollapseStart);
            // The writer selects nothing backwards, so each part's font is set
            // where it is typed; the document is the same.
            for (const QString& part : WordDCSplitParts(UnescapeLineBreaks(snippet.Text))) {
                if (part.isEmpty()) continue;
                const bool blank = std::all_of(part.begin(), part.end(), WordDCIsWhite);
                if (!blank) {
                    m_pWord->SetFont(selection, &font, textColour, backColour);
                } else {
                    m_pWord->SetFont(selection, &font, textColour, kept.value_or(WordDCWhite));
                    // Without earlier shading, white was passed only to give SetFont a colour; it
                    // is cleared again so that the blanks stay unshaded.
                    if (!kept) selection->ClearShading();
                }
                m_pWord->TypeTextNoSpaceAfter(selection, part);
            }
            if (kept)
                selection->SetShading(*kept);
            else
                selection->ClearShading();
        }
    } catch (const CWordException&) {
        // The item is left unfinished; the line goes on with its next item.
    }
    // Reached after a caught writer error too, so the selection is given back either way.
    m_pWord->ReleaseSelection();
}

// Puts in the picture, or cross.bmp from the program folder when its file is missing; if that is
// missing too, nothing is written.
void CWordDC::WritePicture(const CTextSnippet& snippet) {
    if (snippet.ImageFile.isEmpty()) return;
    QString path = CTextSnippet::ResolveImagePath(snippet.ImageFile);
    bool cross = false;
    if (!CTextSnippet::ImageFileExists(path)) {
        CLumevoApp* app = AfxGetApp();
        if (!app) return;
        path = QDir(app->GetProgramFolder()).filePath(QStringLiteral("cross.bmp"));
        cross = true;
        if (!CTextSnippet::ImageFileExists(path)) return;
    }
    std::optional<CWordInlineShape> shape = m_pWord->AddPicture(m_pWord->GetSelection(), path);
    if (!shape) return;
    const QSizeF mm = GetImageSizeMm(path);
    // The cross stands for a missing picture at its own size.
    const double factor = cross ? 1.0 : snippet.GetFontHeight() / 100.0;
    // Millimetres become points at 72 to the inch, scaled by the item's per cent size: 50.8 mm at
    // 50 per cent gives 72 points. Width and height share one factor, which keeps the proportions.
    shape->SetWidth(float(mm.width() / 25.4 * 72.0 * factor));
    shape->SetHeight(float(mm.height() / 25.4 * 72.0 * factor));
}
