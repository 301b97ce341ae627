#pragma once
#include "ReportView.h"

#include <QDateTime>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class CAwayTalkReportRecord;
class CGridCtrl;
class IAutoWord;
class CLumevoDoc;
class CScheduleSetup;
class QPainter;
class QPrinter;
class QScrollArea;

// The view of a standard report: a grid that the type's filler rebuilds from the
// document's rows, printed and previewed through the grid's printing and copied as
// text. A report drawn as slips has no grid; the view then prints the slips.
class CLumevoView : public QWidget, public IReportView {
    Q_OBJECT
public:
    explicit CLumevoView(CLumevoDoc& document, QWidget* parent = nullptr);
    ~CLumevoView() override;

    CLumevoDoc& GetDocument() const { return m_document; }
    CGridCtrl* Grid() const { return m_grid; }
    bool IsSlipsMode() const { return m_slipsMode; }
    // Slips mode: what the slips are drawn on, one group of four below the other.
    QWidget* SlipsCanvas() const { return m_slipsCanvas; }
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    // The cell fonts of the fillers, made anew at every refill.
    const QFont& NormalFont() const { return m_normalFont; }
    const QFont& BoldFont() const { return m_boldFont; }
    const QFont& UnderlineFont() const { return m_underlineFont; }

    // Once the view is in its window: the grid, or slips mode by the setup record.
    void OnInitialUpdate();

    // IReportView
    void OnUpdate() override;
    void OnFilePrint(bool direct) override;
    void OnFilePrintPreview() override;
    bool CanCopy() const override { return m_grid != nullptr; }
    void OnEditCopy() override;
    void OnFileExport() override;
    void CloseFrame() override;

    // The report onto the printer, pages as the printer's range says (all when none); false,
    // once the reason is shown, when the printer did not take the job.
    bool PrintTo(QPrinter& printer);
    int OnBeginPrinting(QPainter& painter);
    void OnPrint(QPainter& painter, int page);
    void OnEndPrinting();
    // The slips of a printed page, or with page 0 every group on screen.
    void DrawSlips(QPainter& painter, int page);

    // 0 on the same calendar day; else 1 when either is invalid; else -1 or 1 by order.
    static int CompareDates(const QDateTime& a, const QDateTime& b);
    // Every row of the grid, heading included: cells joined by tabs, each row ended by CR LF.
    static QString GridText(const CGridCtrl& grid);

    // Grid fillers
    void FillHospitalityListGrid();
    void FillTalksByCategoryGrid();
    void FillTalksListGrid();
    // The Talks List's date sort: the rows that the two cells' item data point to, by the
    // calendar day of their dates.
    static int CompareRowDates(qint64 first, qint64 second);

    // Home Talks
    void FillHomeTalksGrid();
    // The even colour for an even index, the odd one for an odd index; CLR_DEFAULT without a setup.
    static quint32 GetRowBackColour(const CScheduleSetup* setup, int index);
    void SetRowBackColour(int row, int firstCol, int count, quint32 colour);

    // Congregations List
    void FillCongregationsGrid();
    void FillCongregationsSimple();
    void FillCongregationsByTalk();
    void FillCongregationsByCongregation();
    // The items joined with ", ", n to a line; no line for no items.
    static void JoinInLines(const QStringList& items, QStringList& lines, int n);

    // Away Talks
    // The grid; without one, with a painter, the slips of the page (0: every group on screen).
    void FillAwayTalksGrid(QPainter* painter = nullptr, int page = 0);
    void DrawAwayTalkSlip(QPainter& painter, const QRect& area, int slot, const CAwayTalkReportRecord* row);
    // Draws the cut lines of the group and leaves area where they run.
    void DrawSlipCutGuides(QPainter& painter, QRect& area);
    void DrawSlipGroupSeparator(QPainter& painter, const QRect& area);
    // Talks Summary
    void FillTalksSummaryGrid();
    // Talks Annual Review
    void FillTalksReviewGrid();

    // Exports
    using AutoWordFactory = std::function<std::unique_ptr<IAutoWord>(const QString& path)>;
    // What the Word exports write through; an empty one restores the document writer.
    static void SetAutoWordFactory(AutoWordFactory factory);
    // The file dialog's filters for this report, in their order; none for slips without Word.
    QStringList ExportFilters() const;
    void ExportTabDelimited(const QString& path);
    void ExportDif(const QString& path);
    void ExportXhtml(const QString& path);
    void ExportWordDocument(const QString& path);
    void ExportSlipsToWord(const QString& path);
    // A cell as DIF string lines: quotes doubled, one line per line feed, quoted at both ends.
    static QStringList DifValue(const QString& text);
    // A cell as XHTML content: trailing blanks gone, markup escaped, line feeds as breaks.
    static QString XhtmlCellText(const QString& text);
    // The page's title: the report name, or the setup's title for the types titled by it.
    QString ExportTitle() const;

private:
    void MakeCellFonts();

    CLumevoDoc& m_document;
    CGridCtrl* m_grid = nullptr;
    QScrollArea* m_slipsArea = nullptr;
    QWidget* m_slipsCanvas = nullptr;
    // A custom report's script view, shown in place of the grid; the document owns it.
    QWidget* m_scriptView = nullptr;
    bool m_slipsMode = false;
    int m_pageCount = 0;
    int m_currentPage = 0;
    QFont m_normalFont;
    QFont m_boldFont;
    QFont m_underlineFont;
};
