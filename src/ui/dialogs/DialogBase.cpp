/*
 * Runs first-time set-up from the show path and routes help and cancel through the shared base.
 */
#include "DialogBase.h"

#include "LumevoApp.h"
#include "MessageBoxService.h"

#include <QKeyEvent>

CDialogBase::CDialogBase(QWidget* parent, const QString& helpTopic)
    : QDialog(parent), m_helpTopic(helpTopic) {}

void CDialogBase::setVisible(bool visible) {
    if (visible && !m_initialised) {
        // Set before the call, so a setVisible(true) made from inside OnInitDialog cannot run the
        // set-up a second time.
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CDialogBase::reject() {
    done(IDCANCEL);
}

void CDialogBase::ShowHelp() {
    if (m_helpTopic.isEmpty()) return;
    if (CLumevoApp* app = AfxGetApp()) app->ShowHelpTopic(m_helpTopic);
}

void CDialogBase::keyPressEvent(QKeyEvent* event) {
    if (!m_helpTopic.isEmpty() && event->matches(QKeySequence::HelpContents)) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}
