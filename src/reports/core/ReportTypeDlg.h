#pragma once
#include "LumevoDoc.h"
#include "MFCPropertySheet.h"

#include <functional>
#include <optional>

class CLumevoApp;
class CReportTypePage;
class CReportTypeTable;

// The create-report wizard: the Report Type page and the chosen type's setup page,
// closed with OK from the setup page or with Cancel; no Apply.
class CReportTypeDlg : public CMFCPropertySheet {
    Q_OBJECT
public:
    CReportTypeDlg(CLumevoApp& app, const CReportTypeTable& types, QWidget* parent = nullptr);

    void SetCustomReportTitle(const QString& title) { m_customReportTitle = title; }
    QString GetCustomReportTitle() const { return m_customReportTitle; }
    CReportTypePage* TypePage() const { return m_typePage; }

    // Runs the wizard: the chosen type with its setup record on OK; none when cancelled,
    // the setup record then deleted.
    static std::optional<CLumevoDoc::ReportChoice> ChooseReportType(CLumevoApp& app,
                                                                    const CReportTypeTable& types,
                                                                    QWidget* parent,
                                                                    std::function<void()> redrawReports);

private:
    QString m_customReportTitle;
    CReportTypePage* m_typePage;
};
