/*
 * Runs the create-report wizard as a modal sheet and packs the chosen type, its setup record and
 * the title into a ReportChoice. The sheet lives only inside ChooseReportType, so everything the
 * caller needs is taken from it before the return.
 */
#include "ReportTypeDlg.h"

#include "LumevoApp.h"
#include "ReportTypePage.h"

#include <QPushButton>

namespace {
constexpr int ChooseReportTypeCaption = 12002;
constexpr int CustomReportNameId = 12240;
} // namespace

CReportTypeDlg::CReportTypeDlg(CLumevoApp& app, const CReportTypeTable& types, QWidget* parent)
    : CMFCPropertySheet(ChooseReportTypeCaption, parent, 0),
      m_customReportTitle(app.LoadString(CustomReportNameId)),
      m_typePage(new CReportTypePage(app, types, *this)) {
    setObjectName(QStringLiteral("ReportTypeDlg"));
    ApplyButton()->hide();
    AddPage(m_typePage);
    // Start adds the setup page behind the type page, so the type page has to be in the sheet
    // already.
    m_typePage->Start();
}

std::optional<CLumevoDoc::ReportChoice>
CReportTypeDlg::ChooseReportType(CLumevoApp& app, const CReportTypeTable& types, QWidget* parent,
                                 std::function<void()> redrawReports) {
    CReportTypeDlg sheet(app, types, parent);
    sheet.TypePage()->SetRedrawReports(std::move(redrawReports));
    if (sheet.DoModal() != IDOK) return std::nullopt;
    CLumevoDoc::ReportChoice choice;
    choice.type = sheet.TypePage()->GetReportType();
    // Moves the record out, since the sheet still owns it and is destroyed on return.
    choice.setup = sheet.TypePage()->TakeReportSetup();
    choice.customTitle = sheet.GetCustomReportTitle();
    return choice;
}
