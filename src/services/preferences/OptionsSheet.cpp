/*
 * Puts five preferences pages into one sheet, all built on the same application object, and passes
 * the background queries on to the general page. That page alone is kept as a member, because the
 * sheet also needs its restart signal.
 */
#include "OptionsSheet.h"

#include "OptionsBackupPage.h"
#include "OptionsGeneralPage.h"
#include "OptionsGoogleCalendarPage.h"
#include "OptionsOtherPage.h"
#include "OptionsSummaryPage.h"

#include <QPushButton>

COptionsSheet::COptionsSheet(CLumevoApp& app, const QString& caption, QWidget* parent, int selectPage)
    : CMFCPropertySheet(caption, parent, selectPage), m_general(new COptionsGeneralPage(app)) {
    setObjectName(QStringLiteral("OptionsSheet"));
    AddPage(m_general);
    AddPage(new COptionsSummaryPage(app));
    AddPage(new COptionsGoogleCalendarPage(app));
    AddPage(new COptionsBackupPage(app));
    AddPage(new COptionsOtherPage(app));
    ApplyButton()->hide();
    // The pages not yet stored store nothing: the sheet just ends.
    m_general->SetRestartHandler([this] {
        // The flag is set before done() ends the sheet, since Rejected by itself looks like an
        // ordinary cancel.
        m_restartRequested = true;
        QDialog::done(QDialog::Rejected);
    });
}

int COptionsSheet::GetBackgroundMode() const {
    return m_general->GetBackgroundMode();
}

QString COptionsSheet::GetCustomBackground() const {
    return m_general->GetCustomBackground();
}
