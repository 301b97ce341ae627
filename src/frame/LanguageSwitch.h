#pragma once
#include <functional>

class CLumevoApp;

// The language commands: the new language is stored at once and takes effect
// when the program has restarted, which happens now unless the user cancels
// saving the open reports. A language whose module is missing is refused.
class CLanguageSwitch {
public:
    CLanguageSwitch(CLumevoApp& app, std::function<void()> clearReportsModified,
                    std::function<void()> restart)
        : m_app(app), m_clearReportsModified(std::move(clearReportsModified)), m_restart(std::move(restart)) {
    }

    void OnLanguage(int language);

private:
    CLumevoApp& m_app;
    std::function<void()> m_clearReportsModified;
    std::function<void()> m_restart;
};
