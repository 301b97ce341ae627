#pragma once
#include "ScriptRenderCore.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <memory>

class CScriptViewPagerBar;
class QPrinter;

// The window of a custom report's pages: one page at a time on its grey surround,
// printed, previewed and copied as text. The core does the run and the layout.
class CScriptRenderView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CScriptRenderView(QWidget* parent = nullptr);
    ~CScriptRenderView() override;

    CScriptRenderCore& Core() { return *m_core; }
    const CScriptRenderCore& Core() const { return *m_core; }
    void SetPagerBar(CScriptViewPagerBar* bar) { PagerBar = bar; }

    // Shows the page (index from 0) and tells the bar.
    void SetCurrentPage(int page);
    int GetCurrentPage() const { return m_core->CurrentPage; }
    void SetFitToPage(bool fit);
    // Page geometry and pagination again for the window as it is now.
    void Relayout();
    // The print preferences again, then Relayout.
    void RecalcPageLayout();
    void CopyToClipboard();
    void GetStateAtLine(int line, CScriptRenderState& state, QString& table, QString& indent, quint8& sqlLoop,
                        QString& sql) const {
        m_core->GetStateAtLine(line, state, table, indent, sqlLoop, sql);
    }

    // Print with the dialog, or at once on the application's printer (direct).
    void OnFilePrint(bool direct);
    void OnFilePrintPreview();
    // Paginates on the printer, prints the pages of its range and lays the screen out again.
    // False, after saying why, when the printer would not take the job.
    bool PrintTo(QPrinter& printer);
    // Database language 26 draws right to left.
    static bool IsRightToLeft();

Q_SIGNALS:
    // In editor mode the script window follows horizontal scrolling and mouse moves.
    void HorizontalScrolled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int OnBeginPrinting(QPrinter& printer);
    void OnEndPrinting();
    void UpdateScrollBars();

    std::unique_ptr<CScriptRenderCore> m_core;
    CScriptViewPagerBar* PagerBar = nullptr;
    int SavedPage = 0;
};
