// The speaker commands of the page: new, modify, delete, moving to another
// congregation and availability. Until they are built the buttons do nothing.
#include "CongsMaintPage.h"

void CCongsMaintPage::OnNewSpeaker() {}
void CCongsMaintPage::OnModifySpeaker() {}
void CCongsMaintPage::OnDeleteSpeaker() {}
void CCongsMaintPage::OnChangeCongregation() {}
void CCongsMaintPage::OnAvailability() {}
