/*
 * Owns the open report documents and ties each to a window the host provides. New and opened
 * reports both come from MakeDocument and, once filled, go through OpenWindow, which stores the
 * document, builds its view and connects the two lifetimes. A document leaves the list when its
 * last view is destroyed, and the event filter can hold a window open when its report is not to be
 * lost. Printing a file bypasses all this with a temporary document and view.
 */
#include "ReportTemplate.h"

#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "QtPrinterSystem.h"
#include "ReportTypeDlg.h"
#include "RequiredVariablesPane.h"
#include "Services.h"
#include "WishListDlg.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPrinter>

namespace {
constexpr int TemplateFileFilter = 330950;
constexpr int OpenCaption = 330952;
const char* const DocumentProperty = "reportDocument";
} // namespace

CReportTemplate::CReportTemplate(CLumevoApp& app, CReportTypeTable types)
    : m_app(app), m_types(std::move(types)) {}

CReportTemplate::~CReportTemplate() {
    // A report window still open goes with its document, so that no view is left without one.
    QList<QWidget*> windows;
    // The windows are only collected here and deleted after the loop, because a view that goes
    // away changes the list being walked.
    for (const std::unique_ptr<CLumevoDoc>& document : m_documents) {
        for (IReportView* view : document->Views()) {
            auto* widget = dynamic_cast<QWidget*>(view);
            if (!widget) continue;
            // Without this, deleting the view would call OnViewDestroyed, which erases from
            // m_documents while the template is being torn down.
            disconnect(widget, nullptr, this, nullptr);
            auto* window = qobject_cast<QMdiSubWindow*>(widget->parentWidget());
            // Deleting the subwindow deletes the view inside it, so just one of the two may go
            // into the list.
            windows << (window ? static_cast<QWidget*>(window) : widget);
        }
    }
    qDeleteAll(windows);
}

CLumevoDoc* CReportTemplate::GetDocument(int index) const {
    return index >= 0 && index < GetDocumentCount() ? m_documents[size_t(index)].get() : nullptr;
}

void CReportTemplate::UpdateAllViews() {
    for (const std::unique_ptr<CLumevoDoc>& document : m_documents)
        document->UpdateAllViews();
}

bool CReportTemplate::IsAnyModified() const {
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [](const std::unique_ptr<CLumevoDoc>& document) { return document->IsModified(); });
}

void CReportTemplate::ClearModified() {
    for (const std::unique_ptr<CLumevoDoc>& document : m_documents)
        document->SetModifiedFlag(false);
}

bool CReportTemplate::SaveAllModified() {
    // Each modified report is asked about in turn; Cancel stops at once.
    for (const std::unique_ptr<CLumevoDoc>& document : m_documents)
        if (document->IsModified() && !document->SaveModified()) return false;
    return true;
}

void CReportTemplate::RefreshReports() {
    bool first = true;
    for (const std::unique_ptr<CLumevoDoc>& document : m_documents) {
        // The statistics come up to date once, with the first report.
        document->RefreshReport(first);
        first = false;
        document->UpdateAllViews();
    }
}

std::unique_ptr<CLumevoDoc> CReportTemplate::MakeDocument() {
    auto document = std::make_unique<CLumevoDoc>(m_app, m_types);
    if (m_updateStatistics) document->SetStatisticsUpdater(m_updateStatistics);
    return document;
}

// The callback looks at m_host when it runs, not now, so the host may be set or cleared after the
// list was made.
ITalkRequestList* CReportTemplate::CreateTalkRequestList(QWidget* frame) {
    // A new assignment reloads the live reports and then the list, once the menu has closed.
    auto* window = new CWishListDlg(m_app, frame, [this] {
        if (m_host) m_host->PostRefreshReports();
    });
    window->hide();
    return window;
}

void CReportTemplate::OnFileNew() {
    if (!m_host) return;
    std::unique_ptr<CLumevoDoc> document = MakeDocument();
    QWidget* parent = m_host->DialogParent();
    document->SetReportChooser([this, parent] {
        return CReportTypeDlg::ChooseReportType(m_app, m_types, parent, [this] { UpdateAllViews(); });
    });
    // When this fails, the document is destroyed with its unique_ptr, before a window or
    // m_documents has heard of it. OpenDocumentFile drops a failed document the same way.
    if (!document->OnNewDocument()) return;
    OpenWindow(std::move(document));
}

void CReportTemplate::OnFileOpen() {
    if (!m_host) return;
    const QString path = CServices::fileDialog().getOpenFileName(m_app.LoadString(OpenCaption), QString(),
                                                                 m_app.LoadString(TemplateFileFilter));
    if (!path.isEmpty()) OpenDocumentFile(path);
}

bool CReportTemplate::OpenDocumentFile(const QString& path) {
    if (!m_host) return false;
    // Every open makes a new document; its contents come entirely from the file.
    std::unique_ptr<CLumevoDoc> document = MakeDocument();
    if (!document->OnOpenDocument(path)) return false;
    OpenWindow(std::move(document));
    return true;
}

// Works without a host. The document never joins m_documents, so no window is opened and no
// question about saving is asked. The view is declared after the document because it refers to it
// and must be destroyed first.
bool CReportTemplate::PrintDocumentFile(const QString& path, const QString& printerName) {
    CLumevoDoc document(m_app, m_types);
    if (!document.OnOpenDocument(path)) return false;
    CLumevoView view(document);
    view.OnInitialUpdate();
    IPrinterSystem& printers = m_app.GetPrinterSystem();
    const QString name = printerName.isEmpty() ? printers.defaultPrinterName() : printerName;
    QPrinter printer(QPrinter::HighResolution);
    // A printer without a stored default setup keeps the settings QPrinter starts with.
    if (const std::optional<CPrinterSetup> setup = printers.defaultSetup(name))
        CQtPrinterSystem::ApplySetup(*setup, printer);
    printers.SelectPrinter(printer, name);
    return view.PrintTo(printer);
}

// The callers have checked m_host, which is used here without a test. The document must be in
// m_documents before its window exists, since OnViewDestroyed and eventFilter both look it up
// there. The plain pointer stays valid after the move, as the object itself does not move.
void CReportTemplate::OpenWindow(std::unique_ptr<CLumevoDoc> document) {
    CLumevoDoc* opened = document.get();
    m_documents.push_back(std::move(document));
    auto* view = new CLumevoView(*opened);
    // The document closes with its last view.
    connect(view, &QObject::destroyed, this, [this, opened] { OnViewDestroyed(opened); });
    // Titled before the window is, which takes the view's title as it becomes active.
    view->setWindowTitle(opened->GetTitle());
    QWidget* window = m_host->AddReportWindow(view, opened);
    window->setWindowTitle(opened->GetTitle());
    // Lets eventFilter get from the window back to its document.
    window->setProperty(DocumentProperty, QVariant::fromValue(static_cast<void*>(opened)));
    window->installEventFilter(this);
    connect(opened, &CLumevoDoc::TitleChanged, window, &QWidget::setWindowTitle);
    view->OnInitialUpdate();
}

bool CReportTemplate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || !m_app.IsAskBeforeSave())
        return QObject::eventFilter(watched, event);
    auto* document = static_cast<CLumevoDoc*>(watched->property(DocumentProperty).value<void*>());
    // The stored pointer is compared with the live documents before it is used, so a window whose
    // document is gone, or that never had one, closes without a question.
    const bool known =
        std::any_of(m_documents.begin(), m_documents.end(),
                    [document](const std::unique_ptr<CLumevoDoc>& each) { return each.get() == document; });
    if (!known || document->SaveModified()) return QObject::eventFilter(watched, event);
    // SaveModified returned false, so the close is refused: the event is ignored and returning
    // true keeps it from reaching the window.
    event->ignore();
    return true;
}

void CReportTemplate::OnViewDestroyed(CLumevoDoc* document) {
    // The signal comes from QObject's destructor, after the view's own has run, so only the
    // document can be used here. While another view remains, the document stays.
    if (!document->Views().isEmpty()) return;
    const auto found =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [document](const std::unique_ptr<CLumevoDoc>& each) { return each.get() == document; });
    // Erasing the entry destroys the document, so the pointer must not be used afterwards.
    if (found != m_documents.end()) m_documents.erase(found);
}

QDockWidget* CReportTemplate::CreateRequiredVariablesPane(QWidget* frame) {
    return new CRequiredVariablesPane(m_app, frame);
}
