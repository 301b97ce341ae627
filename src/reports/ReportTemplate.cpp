/*
 * Owns the open report documents and ties each one's life to its windows. OnFileNew sets up a
 * document, lets it start, and only then gives it a view and a window. When a view is destroyed,
 * OnViewDestroyed drops the document if no other view is left. The remaining methods pass a
 * request on to the documents in the order they were opened.
 */
#include "ReportTemplate.h"

#include "LumevoApp.h"
#include "LumevoDoc.h"
#include "LumevoView.h"
#include "ReportTypeDlg.h"

#include <QMdiSubWindow>

CReportTemplate::CReportTemplate(CLumevoApp& app, CReportTypeTable types)
    : m_app(app), m_types(std::move(types)) {}

CReportTemplate::~CReportTemplate() {
    // A report window still open goes with its document, so that no view is left without one.
    QList<QWidget*> windows;
    // The windows are gathered first and deleted after the loop, so that no view goes while the
    // lists are being walked.
    for (const std::unique_ptr<CLumevoDoc>& document : m_documents) {
        for (IReportView* view : document->Views()) {
            auto* widget = dynamic_cast<QWidget*>(view);
            if (!widget) continue;
            // Without this, deleting the view would call OnViewDestroyed, which could erase from
            // m_documents during the teardown.
            disconnect(widget, nullptr, this, nullptr);
            // A view in a sub-window goes as a child of that window; one without is deleted
            // itself.
            auto* window = qobject_cast<QMdiSubWindow*>(widget->parentWidget());
            windows << (window ? static_cast<QWidget*>(window) : widget);
        }
    }
    // Has to happen in the destructor's body, since m_documents, and the documents with it, is
    // destroyed after it.
    qDeleteAll(windows);
}

// The index is checked while still signed, so -1 gives null and is not turned into a huge
// position.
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

// Stops at the first document whose SaveModified returns false. Those before it have been dealt
// with already, and those after it are not asked.
bool CReportTemplate::SaveAllModified() {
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

void CReportTemplate::OnFileNew() {
    if (!m_host) return;
    auto document = std::make_unique<CLumevoDoc>(m_app, m_types);
    QWidget* parent = m_host->DialogParent();
    // The chooser and the statistics updater are in place before OnNewDocument is called.
    document->SetReportChooser([this, parent] {
        return CReportTypeDlg::ChooseReportType(m_app, m_types, parent, [this] { UpdateAllViews(); });
    });
    if (m_updateStatistics) document->SetStatisticsUpdater(m_updateStatistics);
    // Until it is moved into the list, the document belongs to this function, so a refused start
    // simply deletes it.
    if (!document->OnNewDocument()) return;

    // The plain pointer stays good when the list grows, because only the owning pointers move and
    // not the document.
    CLumevoDoc* opened = document.get();
    m_documents.push_back(std::move(document));
    auto* view = new CLumevoView(*opened);
    // The document closes with its last view.
    connect(view, &QObject::destroyed, this, [this, opened] { OnViewDestroyed(opened); });
    // Titled before the window is, which takes the view's title as it becomes active.
    view->setWindowTitle(opened->GetTitle());
    QWidget* window = m_host->AddReportWindow(view, opened);
    window->setWindowTitle(opened->GetTitle());
    connect(opened, &CLumevoDoc::TitleChanged, window, &QWidget::setWindowTitle);
    view->OnInitialUpdate();
}

// Relies on the view being out of Views() by the time QObject signals its destruction. Erasing the
// entry deletes the document, so the pointer must not be used afterwards.
void CReportTemplate::OnViewDestroyed(CLumevoDoc* document) {
    if (!document->Views().isEmpty()) return;
    const auto found =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [document](const std::unique_ptr<CLumevoDoc>& each) { return each.get() == document; });
    if (found != m_documents.end()) m_documents.erase(found);
}
