#pragma once
#include "ReportDocuments.h"
#include "ReportTypes.h"
#include "ReportWindows.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class CLumevoApp;
class CLumevoDoc;
class CLumevoView;

// The report template: the open report documents in opening order, each in a
// window of the main frame around its view.
class CReportTemplate : public QObject, public IReportDocuments, public IReportWindows {
    Q_OBJECT
public:
    explicit CReportTemplate(CLumevoApp& app, CReportTypeTable types = CReportTypeTable::Standard());
    ~CReportTemplate() override;

    const CReportTypeTable& Types() const { return m_types; }
    CLumevoDoc* GetDocument(int index) const;
    // What brings the statistics up to date in a refresh; the application's unless set.
    void SetStatisticsUpdater(std::function<void()> updater) { m_updateStatistics = std::move(updater); }
    // Redraws every view of every open report.
    void UpdateAllViews() override;

    // IReportDocuments
    int GetDocumentCount() const override { return int(m_documents.size()); }
    bool IsAnyModified() const override;
    void ClearModified() override;
    bool SaveAllModified() override;
    void RefreshReports() override;
    void OnFileNew() override;
    void OnFileOpen() override;
    bool OpenDocumentFile(const QString& path) override;
    bool PrintDocumentFile(const QString& path, const QString& printerName) override;

    // IReportWindows
    void SetHost(IReportHost* host) override { m_host = host; }
    bool Offers(ReportFeature feature) const override {
        return feature == ReportFeature::ReportFiles || feature == ReportFeature::TalkRequestList;
    }
    ITalkRequestList* CreateTalkRequestList(QWidget* frame) override;
    QDockWidget* CreateRequiredVariablesPane(QWidget* frame) override;

protected:
    // A report window's close box asks to save its modified report.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<CLumevoDoc> MakeDocument();
    // Shows the document in a window of its own; the template keeps it while the window is open.
    void OpenWindow(std::unique_ptr<CLumevoDoc> document);
    void OnViewDestroyed(CLumevoDoc* document);

    CLumevoApp& m_app;
    CReportTypeTable m_types;
    IReportHost* m_host = nullptr;
    std::function<void()> m_updateStatistics;
    std::vector<std::unique_ptr<CLumevoDoc>> m_documents;
};
