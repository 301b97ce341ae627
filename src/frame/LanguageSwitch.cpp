#include "LanguageSwitch.h"

#include "LumevoApp.h"
#include "Services.h"

namespace {
constexpr int kRestartLater = 12296;
constexpr int kRestartingNow = 12186;
} // namespace

void CLanguageSwitch::OnLanguage(int language) {
    m_app.SetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Language"), language);
    if (!m_app.SaveAllModified()) {
        CServices::message(m_app.LoadString(kRestartLater), MsgIcon::Information, MsgButtons::Ok,
                           kRestartLater);
        return;
    }
    // The close that the restart brings must not ask about them again.
    m_clearReportsModified();
    CServices::message(m_app.LoadString(kRestartingNow), MsgIcon::Information, MsgButtons::Ok,
                       kRestartingNow);
    m_restart();
}
