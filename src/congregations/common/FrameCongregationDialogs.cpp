/*
 * Opens the public talks dialog modally and reports whether it changed any data.
 */
#include "FrameCongregationDialogs.h"

#include "UpdatePublicTalksDlg.h"

bool CFrameCongregationDialogs::RunUpdatePublicTalks(QWidget* parent) {
    CUpdatePublicTalksDlg dialog(parent);
    dialog.DoModal();
    return dialog.IsDataChanged();
}
