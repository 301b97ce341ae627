/*
 * Runs the options sheet modally and reports how it ended, and hands the Outlook command to the
 * callback that was set.
 */
#include "FramePreferenceDialogs.h"

#include "OptionsSheet.h"

PreferencesResult CFramePreferenceDialogs::RunPreferences(QWidget* parent, const QString& caption,
                                                          int& backgroundMode, QString& customBackground) {
    COptionsSheet sheet(m_app, caption, parent, 0);
    const int result = sheet.DoModal();
    // A restart request outranks the way the sheet closed. Here and on Cancelled, both output
    // parameters keep the caller's values.
    if (sheet.IsRestartRequested()) return PreferencesResult::Restart;
    if (result != QDialog::Accepted) return PreferencesResult::Cancelled;
    customBackground = sheet.GetCustomBackground();
    backgroundMode = sheet.GetBackgroundMode();
    return PreferencesResult::Accepted;
}

void CFramePreferenceDialogs::RunSendToOutlook(QWidget* parent) {
    if (m_sendToOutlook) m_sendToOutlook(parent);
}
