/*
 * Sets up, copies and empties the state that the layout carries along. Reset and AssignFrom both
 * leave a snippet and an item list in place, while ClearLine leaves both pointers null, so one of
 * the other two must run before they are used again. None of the three touches Output.
 */
#include "ScriptRenderState.h"

void CScriptRenderState::Reset() {
    Bounds = QRect();
    X = 0;
    Y = 0.0;
    BandTop = 0;
    Font = CLogFont();
    Font.lfHeight = 12;
    Font.lfWeight = 400;
    Font.lfFaceName = QStringLiteral("Arial");
    FontSize = 12;
    TextColour = 0x02000000;
    HighlightColour = 0x02FFFFFF;
    BannerColour = 0x02FFFFFF;
    Alignment = 1;
    LineSpacing = 10;
    if (!CurrentSnippet) CurrentSnippet = std::make_unique<CTextSnippet>();
    CurrentSnippet->SetFont(Font, 0x02000000, 0x02FFFFFF, QString());
    if (!LineItems) LineItems = std::make_unique<LineItemArray>();
    CurrentCommand = nullptr;
    LineTops.clear();
}

CScriptRenderState& CScriptRenderState::AssignFrom(const CScriptRenderState& source) {
    Bounds = source.Bounds;
    X = source.X;
    Y = source.Y;
    BandTop = source.BandTop;
    Font = source.Font;
    FontSize = source.FontSize;
    TextColour = source.TextColour;
    HighlightColour = source.HighlightColour;
    BannerColour = source.BannerColour;
    Alignment = source.Alignment;
    LineSpacing = source.LineSpacing;
    CurrentCommand = nullptr;
    // The new snippet is filled before the old one is replaced, so a state assigned to itself
    // still keeps its font. Only the look is carried over, not the text.
    auto snippet = std::make_unique<CTextSnippet>();
    if (source.CurrentSnippet) {
        CLogFont font;
        quint32 text = 0;
        quint32 back = 0;
        QString image;
        source.CurrentSnippet->GetFont(font, text, back, image);
        snippet->SetFont(font, text, back, image);
    }
    CurrentSnippet = std::move(snippet);
    LineItems = std::make_unique<LineItemArray>();
    if (&source != this) LineTops = source.LineTops;
    return *this;
}

void CScriptRenderState::ClearLine() {
    CurrentSnippet.reset();
    LineItems.reset();
}
