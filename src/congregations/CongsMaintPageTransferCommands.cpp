// Import and Export of the page. Until they are built the buttons do nothing.
#include "CongsMaintPage.h"

void CCongsMaintPage::OnImport() {}
void CCongsMaintPage::OnExport() {}
