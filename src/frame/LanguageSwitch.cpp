#include "LanguageSwitch.h"

#include "LanguageTable.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QDir>

namespace {
constexpr int kRestartLater = 12296;
constexpr int kRestartingNow = 12186;
constexpr int kNoLanguageModule = 330150;
} // namespace

void CLanguageSwitch::OnLanguage(int language) {
    // Without its module the restart would only bring back the English texts.
    if (!m_app.IsLanguageAvailable(language)) {
        const QString module = QDir::toNativeSeparators(
            QDir(m_app.GetProgramFolder()).filePath(CLanguageTable::ModuleFileName(language)));
        CServices::message(
            m_app.FormatString(kNoLanguageModule, {module, CLanguageTable::DisplayName(language)}),
            MsgIcon::Warning, MsgButtons::Ok, kNoLanguageModule);
        return;
    }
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
