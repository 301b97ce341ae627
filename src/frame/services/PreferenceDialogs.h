#pragma once
#include <QString>

class QWidget;

// How the preferences sheet ended.
enum class PreferencesResult {
    Cancelled,
    Accepted,
    // A new data folder was saved; the program must restart to use it.
    Restart,
};

// The preferences sheet and the Outlook dialog that the main frame opens.
class IPreferenceDialogs {
public:
    virtual ~IPreferenceDialogs() = default;
    // The preferences sheet (caption, start page 0). On Accepted, with the General
    // page's background choice: mode 0 to 4 and the picture file.
    virtual PreferencesResult RunPreferences(QWidget* parent, const QString& caption, int& backgroundMode,
                                             QString& customBackground) = 0;
    // Sends talks and contacts to Outlook.
    virtual void RunSendToOutlook(QWidget* parent) = 0;
};
