#pragma once
#include "AutoWordInterface.h"
#include "WordDocument.h"

#include <memory>

class CAwayTalkReportRecord;
class CAwayTalksSetup;

// One Word export: a new document in our document writer, written at its
// selection by the operations below and saved as RTF under the path given at
// construction when the object is destroyed. Each operation reports its own
// failure in a box and returns, so the export goes on with its next call.
class CAutoWord : public IAutoWord {
public:
    CAutoWord(const QString& path, bool quiet);
    ~CAutoWord() override;
    CAutoWord(const CAutoWord&) = delete;
    CAutoWord& operator=(const CAutoWord&) = delete;

    static float CmToPoints(float cm) { return cm * 28.35f; }
    static float PointsToCm(float points) { return points / 28.35f; }
    // The colour without its top byte, as Word takes it.
    static quint32 ToWordColour(quint32 colour) { return colour & 0x00FFFFFF; }
    static void ReportError(const QString& message, const QString& operationName);

    bool IsOpen() const override { return m_bOpen; }
    void DiscardOnClose() override { m_bSaveOnClose = false; }
    void SetDisplayDocs(bool display) override { m_bDisplayDocs = display; }
    bool GetDisplayDocs() const override { return m_bDisplayDocs; }
    CWordSelection* GetSelection() override;
    void ReleaseSelection() override { m_pSelection = nullptr; }

    void SetActivePrinter(const QString& printerName) override;
    QString GetActivePrinter() const { return m_strActivePrinter; }
    void SetPaperSettings(int wordPaperSize, int wordOrientation) override;
    void SetWidthFactor(double percent) override;
    float GetWidthFactor() const { return m_fWidthFactor; }

    void SetFont(CWordSelection* selection, const CLogFont* font, quint32 textColour,
                 quint32 backColour) override;
    void SetAlignment(CWordSelection* selection, int wordAlignment) override;
    void SetLineSpacing(CWordSelection* selection, int tenths) override;
    void SetRequiredTabStops(const QList<uint>& positions, const QList<uint>& alignments) override;
    void SetBlankLines(CWordSelection* selection, int count) override;
    void SetBannerColour(quint32 colour) override;
    void TypeTextNoSpaceAfter(CWordSelection* selection, const QString& text) override;
    void AddPageBreak(CWordSelection* selection) override;
    void AddPageBreak() override;
    void AddSeperator(int lineStyle, int lineWidth, quint32 lineColour, quint32 backColour) override;
    std::optional<CWordInlineShape> AddPicture(CWordSelection* selection, const QString& path) override;
    void SetDocFont(const CLogFont* font, quint32 colour) override;

    void SetDocTitle(const QString& title, const CLogFont* font, quint32 colour) override;
    void AddDocFooter(const CLogFont* font, quint32 colour) override;
    void SetFooterTabs(CWordSelection* selection) override;

    void AddDocTable(CGridCtrl* grid, const CLogFont* font, bool autoFit, bool showProgress) override;
    void AutoFitTable(CWordTableRef& table);

    // One page of away-talk slips: a 4 x 4 table whose corner cells hold the
    // slips of the rows from *nextRow on and whose middle rows and columns are
    // the cutting gutter. *nextRow moves past the rows written.
    void AddAwayTalkSlips(CLumevoDoc* doc, int* nextRow) override;
    void GetSlipSizes(float* slipWidth, float* slipHeight, float* gap);
    void SetSlipsTableSizes(CWordTableRef& table);
    // row and column are 1-based.
    void SetSlipBorders(CWordCellRef& cell, int row, int column, bool hasSlip);
    void SetSlipInfo(CWordCellRef& cell, CAwayTalksSetup* setup, CAwayTalkReportRecord* row);

    // The document being written, while the instance is open.
    CWordDocument* Document() { return m_document.get(); }

private:
    // Runs the operation's calls; a writer failure is reported under its name.
    template <typename Calls> void Guarded(const char* operationName, Calls&& calls);
    static CWordSelection& Use(CWordSelection* selection);
    void SetHeadingFont(CWordSelection& selection, const CLogFont* font, quint32 colour);

    bool m_bDisplayDocs = false;
    bool m_bOpen = false;
    QString m_strPath;
    bool m_bSaveOnClose = true;
    float m_fWidthFactor = 1.0f;
    CWordSelection* m_pSelection = nullptr;
    QString m_strActivePrinter;
    std::unique_ptr<CWordDocument> m_document;
};
