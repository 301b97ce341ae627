#pragma once
#include <QList>
#include <QString>
#include <optional>

struct CLogFont;
class CGridCtrl;
class CLumevoDoc;
class CWordSelection;
class CWordInlineShape;

// The Word export operations, as the exports call them; tests put a recorder
// in their place. Colours are stored colours (0x02BBGGRR); fonts give their
// size in points in lfHeight.
class IAutoWord {
public:
    virtual ~IAutoWord() = default;

    virtual bool IsOpen() const = 0;
    virtual void DiscardOnClose() = 0;
    virtual void SetDisplayDocs(bool display) = 0;
    virtual bool GetDisplayDocs() const = 0;
    // None when the instance is not open.
    virtual CWordSelection* GetSelection() = 0;
    virtual void ReleaseSelection() = 0;

    virtual void SetActivePrinter(const QString& printerName) = 0;
    virtual void SetPaperSettings(int wordPaperSize, int wordOrientation) = 0;
    virtual void SetWidthFactor(double percent) = 0;

    virtual void SetFont(CWordSelection* selection, const CLogFont* font, quint32 textColour,
                         quint32 backColour) = 0;
    virtual void SetAlignment(CWordSelection* selection, int wordAlignment) = 0;
    virtual void SetLineSpacing(CWordSelection* selection, int tenths) = 0;
    virtual void SetRequiredTabStops(const QList<uint>& positions, const QList<uint>& alignments) = 0;
    virtual void SetBlankLines(CWordSelection* selection, int count) = 0;
    virtual void SetBannerColour(quint32 colour) = 0;
    // Throws CWordException; the caller reports it.
    virtual void TypeTextNoSpaceAfter(CWordSelection* selection, const QString& text) = 0;
    virtual void AddPageBreak(CWordSelection* selection) = 0;
    virtual void AddPageBreak() = 0;
    virtual void AddSeperator(int lineStyle, int lineWidth, quint32 lineColour, quint32 backColour) = 0;
    // Throws CWordException; the caller reports it. None when the instance is not open.
    virtual std::optional<CWordInlineShape> AddPicture(CWordSelection* selection, const QString& path) = 0;
    virtual void SetDocFont(const CLogFont* font, quint32 colour) = 0;

    virtual void SetDocTitle(const QString& title, const CLogFont* font, quint32 colour) = 0;
    virtual void AddDocFooter(const CLogFont* font, quint32 colour) = 0;
    virtual void SetFooterTabs(CWordSelection* selection) = 0;

    // The grid as one table, cell by cell with its colours, bold text and ticks.
    virtual void AddDocTable(CGridCtrl* grid, const CLogFont* font, bool autoFit, bool showProgress) = 0;
    virtual void AddAwayTalkSlips(CLumevoDoc* doc, int* nextRow) = 0;
};
