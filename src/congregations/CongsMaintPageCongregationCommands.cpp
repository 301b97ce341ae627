// The congregation commands of the page: new, rename, delete, memos, last
// invited dates and finding. Until they are built the buttons do nothing.
#include "CongsMaintPage.h"

void CCongsMaintPage::OnNewCongregation() {}
void CCongsMaintPage::OnModifyCongregation() {}
void CCongsMaintPage::OnDeleteCongregation() {}
void CCongsMaintPage::OnMemo() {}
void CCongsMaintPage::OnUpdateTable() {}
void CCongsMaintPage::OnFind() {}
void CCongsMaintPage::OnFindNext() {}
