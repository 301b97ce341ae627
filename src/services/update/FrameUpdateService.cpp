/*
 * Each command is handed to a CUpdateCheck built for that one call, so no state carries over
 * between commands.
 */
#include "FrameUpdateService.h"

#include "UpdateCheck.h"

void CFrameUpdateService::OnCheckForUpdates(IUpdateFrame& frame) {
    CUpdateCheck(m_app).OnCheckForUpdates(frame);
}

void CFrameUpdateService::OnUseLocalHelp(IUpdateFrame& frame) {
    CUpdateCheck(m_app).OnUseLocalHelp(frame);
}
