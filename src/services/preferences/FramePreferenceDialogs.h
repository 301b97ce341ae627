#pragma once
#include "PreferenceDialogs.h"

#include <functional>

class CLumevoApp;

// The main frame's Preferences and Send to Microsoft Outlook commands.
class CFramePreferenceDialogs : public IPreferenceDialogs {
public:
    explicit CFramePreferenceDialogs(CLumevoApp& app) : m_app(app) {}

    PreferencesResult RunPreferences(QWidget* parent, const QString& caption, int& backgroundMode,
                                     QString& customBackground) override;
    void RunSendToOutlook(QWidget* parent) override;
    // What sends talks and contacts to Outlook; nothing happens while none is set.
    void SetSendToOutlook(std::function<void(QWidget*)> send) { m_sendToOutlook = std::move(send); }

private:
    CLumevoApp& m_app;
    std::function<void(QWidget*)> m_sendToOutlook;
};
