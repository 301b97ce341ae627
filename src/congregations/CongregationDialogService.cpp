/*
 * Runs the public talks update dialog and reports whether data changed.
 */
#include "CongregationDialogService.h"

#include "UpdatePublicTalksDlg.h"

bool CCongregationDialogService::RunUpdatePublicTalks(QWidget* parent) {
    CUpdatePublicTalksDlg dialog(parent);
    dialog.DoModal();
    return dialog.IsDataChanged();
}
