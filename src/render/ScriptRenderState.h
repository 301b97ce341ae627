#pragma once
#include "LogFont.h"
#include "TextSnippet.h"

#include <QRect>
#include <memory>
#include <vector>

class CDCWrapper;
class CScriptCommand;

// Everything the layout knows about the text in progress. Call Reset before first use.
struct CScriptRenderState {
    CDCWrapper* Output = nullptr; // not owned
    QRect Bounds;
    int X = 0;
    double Y = 0.0;
    int BandTop = 0;
    CLogFont Font;
    int FontSize = 12;
    quint32 TextColour = 0x02000000;
    quint32 HighlightColour = 0x02FFFFFF;
    quint32 BannerColour = 0x02FFFFFF;
    int Alignment = 1;
    unsigned LineSpacing = 10;
    std::unique_ptr<CTextSnippet> CurrentSnippet;
    std::unique_ptr<LineItemArray> LineItems;
    CScriptCommand* CurrentCommand = nullptr; // not owned
    std::vector<double> LineTops;

    void Reset();
    // The state without the line in progress; the output stays as it is.
    CScriptRenderState& AssignFrom(const CScriptRenderState& source);
    void ClearLine();
};
