/*
 * Finds the property sheet around a setup page by climbing its parents and enables OK; without a
 * sheet, nothing happens.
 */
#include "ReportSetupPage.h"

#include "MFCPropertySheet.h"

#include <QPushButton>

void CReportSetupPage::EnableSheetButton(int id) {
    constexpr int OkId = 1;
    if (id != OkId) return;
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* sheet = qobject_cast<CMFCPropertySheet*>(parent)) {
            sheet->OkButton()->setEnabled(true);
            return;
        }
    }
}
