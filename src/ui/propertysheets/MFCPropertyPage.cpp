/*
 * Supplies a page's default answers to its sheet and tracks whether the page has unsaved changes.
 */
#include "MFCPropertyPage.h"

#include "LumevoApp.h"

CMFCPropertyPage::CMFCPropertyPage(const QString& caption, const QString& helpTopic, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_helpTopic(helpTopic) {}

bool CMFCPropertyPage::OnApply() {
    OnOK();
    SetModified(false);
    return true;
}

void CMFCPropertyPage::OnHelp() {
    if (m_helpTopic.isEmpty()) return;
    if (CLumevoApp* app = AfxGetApp()) app->ShowHelpTopic(m_helpTopic);
}

// Signals only a real change of state, so repeated calls while the user types cost the sheet
// nothing.
void CMFCPropertyPage::SetModified(bool modified) {
    if (m_modified == modified) return;
    m_modified = modified;
    Q_EMIT ModifiedChanged(modified);
}
