#include "FrameCloseSequence.h"

#include "LumevoApp.h"
#include "Services.h"
#include "SettingsStore.h"

namespace {
constexpr int kCloseScriptEditorFirst = 306;
}

bool CFrameCloseSequence::OnClose() {
    if (m_host.IsScriptWindowOpen()) {
        CServices::message(m_app.LoadString(kCloseScriptEditorFirst), MsgIcon::Information, MsgButtons::Ok,
                           kCloseScriptEditorFirst);
        return false;
    }
    if (!m_app.SaveAllModified()) return false;
    ShutDown();
    // The documents have been asked once; the windows' own closing does not ask again.
    m_app.SetAskBeforeSave(false);
    return true;
}

void CFrameCloseSequence::ShutDown() {
    {
        // The list's settings and placement go to the settings file in one write, not one each.
        CSettingsStore::Batch batch(m_app.Settings());
        const bool visible = m_host.TalkRequestListExists() && m_host.IsTalkRequestListVisible();
        m_app.SetNumberSetting(QStringLiteral("TalkWishList"), QStringLiteral("ShowWindow"), visible ? 1 : 0);
        if (visible) m_host.HideTalkRequestList();
        if (m_host.TalkRequestListExists()) m_host.DestroyTalkRequestList();
    }
    m_host.RemoveTrayIcon();
    if (!m_host.IsRestarting()) m_host.BackupAtShutdown();
}
