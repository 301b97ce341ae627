#pragma once
#include <QString>
#include <QStringList>

class CDatabase;
class CLumevoApp;
class CTalksReviewSetup;

// The values of the Talks Annual Review's setup page as kept in "TalksReviewSetup",
// without the window, and the lists the page offers.
class CTalksReviewSettings {
public:
    explicit CTalksReviewSettings(CLumevoApp& app) : m_app(app) {}

    void LoadSettings();
    void SaveSettings() const;
    // Nothing without a record.
    void UpdateSetup(CTalksReviewSetup* setup) const;
    // A minimum year after the maximum year is swapped with it.
    void OrderYears();

    // The distinct years of the home talks, and the talk numbers in number order; each
    // appended as read, so an error (thrown as it comes) leaves what was read before it.
    static void ReadYears(CDatabase& database, QStringList& years);
    static void ReadTalkNumbers(CDatabase& database, QStringList& numbers);

    bool IncludeCount = false;
    bool IncludeSpeaker = false;
    bool IncludeMargin = true;
    int TalkLimit = 0;
    QString YearMin;
    QString YearMax;
    int DateSetting = 0;

private:
    CLumevoApp& m_app;
};
