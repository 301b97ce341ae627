/*
 * Frees a report setup; the caller's pointer is null afterwards.
 */
#include "LumevoApp.h"
#include "ReportSetup.h"

void CLumevoApp::DeleteReportSetup(std::unique_ptr<CReportSetup>& setup) {
    setup.reset();
}
