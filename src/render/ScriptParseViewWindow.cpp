/*
 * Puts a render view above a pager bar and forwards calls from the script editor and the report
 * window to the render view or its core. Setters store their data in the core without laying pages
 * out; inserting or deleting commands and changed variable values are followed by a relayout here.
 * After other changes the caller asks for one through RecalcLayout or RecalcPageLayout. Page keys,
 * scroll signals and variable notifications are queued, so their work starts only after the
 * current event has been handled.
 */
#include "ScriptParseViewWindow.h"

#include "CustomReportExport.h"
#include "ScriptEditorLines.h"
#include "ScriptRenderView.h"
#include "ScriptViewPagerBar.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// These ids must equal the ones passed to OnCommand and IsCommandEnabled; any other id is reported
// there as not belonging to this view.
constexpr int ParseViewFileExport = 32776;
constexpr int ParseViewFilePrint = 57607;
constexpr int ParseViewFilePrintDirect = 57608;
constexpr int ParseViewFilePrintPreview = 57609;
constexpr int ParseViewEditCopy = 57634;
} // namespace

CScriptParseView::CScriptParseView(QWidget* parent)
    : QWidget(parent), m_renderView(new CScriptRenderView(this)), m_pagerBar(new CScriptViewPagerBar(this)) {
    setObjectName(QStringLiteral("ScriptParseView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the render view all spare height, while the pager bar keeps its own.
    layout->addWidget(m_renderView, 1);
    layout->addWidget(m_pagerBar);
    // View and bar hold each other, and the bar has its page and render view before
    // OnInitialUpdate runs.
    m_renderView->SetPagerBar(m_pagerBar);
    m_pagerBar->SetCurrentPage(0);
    m_pagerBar->SetRenderView(m_renderView);
    m_pagerBar->OnInitialUpdate();
    // Keys the bar's buttons leave come up to this view.
    installEventFilter(this);
    m_renderView->installEventFilter(this);
    // The viewport is a widget of its own, so a filter on the render view alone would miss events
    // delivered to it.
    m_renderView->viewport()->installEventFilter(this);
    m_renderView->Core().VarValuesNotify = this;
    // Queued, so listeners hear of the scroll after the render view has finished it.
    connect(m_renderView, &CScriptRenderView::HorizontalScrolled, this, &CScriptParseView::HorizontalScrolled,
            Qt::QueuedConnection);
}

// Both child widgets have this view as parent, so Qt deletes them.
CScriptParseView::~CScriptParseView() = default;

bool CScriptParseView::eventFilter(QObject* watched, QEvent* event) {
    // With an editor attached, the page keys go through unfiltered.
    if (event->type() == QEvent::KeyPress && !m_editorPane) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Without an editor the page keys turn the report's pages.
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The page turn is queued so that it does not run inside the key event's delivery.
            // Returning true then consumes the key, otherwise the watched widget would handle it
            // too.
            QMetaObject::invokeMethod(m_pagerBar,
                                      key == Qt::Key_PageUp ? &CScriptViewPagerBar::OnPrevious
                                                            : &CScriptViewPagerBar::OnNext,
                                      Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CScriptParseView::AttachEditor(QWidget* scriptListBox, ICustomScriptEditorPane* editor,
                                    QDockWidget* variablesPane) {
    // Neither pointer is owned. Passing a null editor gives the page keys back to the pager bar.
    m_scriptListBox = scriptListBox;
    m_editorPane = editor;
    // The editor's line list is reached through whichever of the two offers it.
    IScriptEditorLines* lines = dynamic_cast<IScriptEditorLines*>(editor);
    if (!lines) lines = dynamic_cast<IScriptEditorLines*>(scriptListBox);
    // The cast yields null for a pane that does not implement IRequiredVariables; the core then
    // has no variables pane, though UsePane can still show the dock.
    m_renderView->Core().AttachEditor(lines, dynamic_cast<IRequiredVariables*>(variablesPane));
    UsePane(variablesPane);
}

// Gives the core a hook that brings the pane forward, or removes the hook when there is no pane.
void CScriptParseView::UsePane(QDockWidget* pane) {
    if (!pane) {
        m_renderView->Core().ShowVariablesPane = nullptr;
        return;
    }
    // The hook can outlive the pane, so it holds a QPointer, which turns null when the pane is
    // deleted.
    QPointer<QDockWidget> shown(pane);
    m_renderView->Core().ShowVariablesPane = [shown] {
        if (!shown) return;
        shown->show();
        // A dock that is tabbed with others may be visible yet covered, so show alone is not
        // enough.
        shown->raise();
    };
}

void CScriptParseView::OnVarValuesChanged(quintptr, qintptr) {
    // Posted on: the render view handles it once this call has returned.
    QPointer<CScriptRenderView> view(m_renderView);
    QMetaObject::invokeMethod(
        m_renderView,
        [view] {
            if (!view) return;
            // The core takes the new values first, so the relayout works from them.
            view->Core().OnVarValuesChanged();
            view->Relayout();
        },
        Qt::QueuedConnection);
}

void CScriptParseView::SetDateRange(const QString& periodStart, const QString& periodEnd) {
    m_renderView->Core().SetDateRange(periodStart, periodEnd);
}

int CScriptParseView::InsertScriptLines(QStringList& lines, CScriptCommand* before, CScriptCommand** first,
                                        bool checkVariables) {
    const int result = m_renderView->Core().InsertScriptLines(lines, before, first, checkVariables);
    // The pages are laid out again whatever the core's result is, and the result is handed back
    // unchanged.
    m_renderView->Relayout();
    return result;
}

void CScriptParseView::DeleteCommands(const QList<CScriptCommand*>& commands) {
    m_renderView->Core().DeleteCommands(commands);
    m_renderView->Relayout();
}

// No relayout follows here, nor in RemoveVariable and PostEditCommand, unlike inserting or
// deleting commands.
void CScriptParseView::UpdateVariable(CScriptCommand* command) {
    m_renderView->Core().UpdateVariable(command);
}

void CScriptParseView::RemoveVariable(const QList<int>& editorLines) {
    m_renderView->Core().RemoveVariable(editorLines);
}

void CScriptParseView::PostEditCommand(CScriptCommand* command, bool post) {
    m_renderView->Core().PostEditCommand(command, post);
}

int CScriptParseView::GetNumTabStops() const {
    return m_renderView->Core().NumTabStops;
}

void CScriptParseView::GetStateAtLine(int line, CScriptRenderState& state, QString& table, QString& indent,
                                      quint8& sqlLoop, QString& sql) const {
    m_renderView->GetStateAtLine(line, state, table, indent, sqlLoop, sql);
}

void CScriptParseView::SetPageSetup(short paperSize, short orientation, const QMargins& marginsMm) {
    m_renderView->Core().SetPageSetup(paperSize, orientation, QMarginsF(marginsMm));
}

void CScriptParseView::SetFitToPage(bool fit) {
    m_renderView->SetFitToPage(fit);
}

void CScriptParseView::ClearScript() {
    m_renderView->Core().ClearScript();
    // Only schedules a repaint; the pages are not laid out again.
    m_renderView->viewport()->update();
}

void CScriptParseView::SetReportData(CDatabase* database, const TalkThemeMap* themes,
                                     const QHash<QString, QString>* times,
                                     const QHash<QString, QString>* changes,
                                     const QHash<QString, QString>* overrides, const QString& startDate,
                                     const QString& endDate) {
    // The core keeps the database and map pointers without copying what they point to, so these
    // must stay alive while the core uses them.
    m_renderView->Core().SetReportData(database, themes, times, changes, overrides, startDate, endDate);
}

void CScriptParseView::SetLocalCongregation(const QString& congregation) {
    m_renderView->Core().SetLocalCongregation(congregation);
}

void CScriptParseView::SetReportTitle(const QString& title) {
    m_renderView->Core().SetReportTitle(title);
}

// Replaces the core's pane and the show hook together, leaving the attached editor as it is. The
// core's pointer is a plain one, so pass null before the pane is destroyed.
void CScriptParseView::SetVariablesPane(QDockWidget* pane) {
    m_renderView->Core().SetVariablesPane(dynamic_cast<IRequiredVariables*>(pane));
    UsePane(pane);
}

void CScriptParseView::RecalcLayout() {
    m_renderView->Relayout();
}

void CScriptParseView::GetVariableNames(QStringList& names) const {
    m_renderView->Core().GetVariableNames(names);
}

void CScriptParseView::SetEditorMode(bool editorMode) {
    m_renderView->Core().SetEditorMode(editorMode ? 1 : 0);
}

void CScriptParseView::SetScriptText(const QString& text) {
    // Only stores the text; parsing waits for ParseScript.
    m_renderView->Core().SetScriptText(text);
}

void CScriptParseView::DetachVariableMaps(std::unique_ptr<ScriptVariableMap>& prompts,
                                          std::unique_ptr<ScriptVariableMap>& values,
                                          std::unique_ptr<ScriptVariableMap>& choices) {
    m_renderView->Core().DetachVariableMaps(&prompts, &values, &choices);
}

void CScriptParseView::SetVariableValues(std::unique_ptr<ScriptVariableMap> values) {
    m_renderView->Core().SetVariableValues(std::move(values));
}

void CScriptParseView::SetVariableChoices(std::unique_ptr<ScriptVariableMap> choices) {
    m_renderView->Core().SetVariableChoices(std::move(choices));
}

void CScriptParseView::ParseScript() {
    m_renderView->Core().ParseScript();
}

void CScriptParseView::RecalcPageLayout() {
    m_renderView->RecalcPageLayout();
}

void CScriptParseView::Serialize(CArchive& ar) {
    // A load of bad input throws CArchiveException through this call, and the core keeps its
    // previous list. No relayout follows a successful load.
    m_renderView->Core().Serialize(ar);
}

bool CScriptParseView::OnCommand(int id) {
    switch (id) {
    case ParseViewFilePrint:
    case ParseViewFilePrintDirect:
        // One call serves both ids: ParseViewFilePrintDirect passes true, ParseViewFilePrint
        // passes false.
        m_renderView->OnFilePrint(id == ParseViewFilePrintDirect);
        return true;
    case ParseViewFilePrintPreview:
        m_renderView->OnFilePrintPreview();
        return true;
    case ParseViewEditCopy:
        m_renderView->CopyToClipboard();
        return true;
    case ParseViewFileExport:
        if (IsCustomReportExportEnabled()) ExportCustomReport(m_renderView->Core(), this);
        // The command counts as handled even when export is disabled, so the caller does not offer
        // it elsewhere.
        return true;
    default:
        return false;
    }
}

// An empty result means the id is not this view's, which differs from false, a known but disabled
// command. The ids here must stay in step with OnCommand.
std::optional<bool> CScriptParseView::IsCommandEnabled(int id) const {
    switch (id) {
    case ParseViewFilePrint:
    case ParseViewFilePrintDirect:
    case ParseViewFilePrintPreview:
    case ParseViewEditCopy:
        return true;
    case ParseViewFileExport:
        return IsCustomReportExportEnabled();
    default:
        return std::nullopt;
    }
}

bool CScriptParseView::PrintTo(QPrinter& printer) {
    return m_renderView->PrintTo(printer);
}
