#pragma once
#include <QList>
#include <QString>
#include <array>

class CLumevoApp;
class CTalkSummarySetup;

// The values of the Talks Summary's setup page as kept in "TalksSummarySetup" and
// its labels, without the window.
class CTalkSummarySettings {
public:
    static constexpr int FirstYear = 1980;
    static constexpr int LastYear = 2050;
    static constexpr int LabelCount = 8;
    // The label keys, in the order of the heading box.
    static const std::array<QString, LabelCount>& LabelKeys();

    explicit CTalkSummarySettings(CLumevoApp& app) : m_app(app) {}

    void LoadSettings();
    void SaveSettings() const;
    // Nothing without a record; allSelected tells whether every listed date was chosen.
    void UpdateSetup(CTalkSummarySetup* setup, bool allSelected) const;

    int Year = FirstYear;
    // 0 = Sunday ... 6 = Saturday.
    int MeetingDayIndex = 0;
    bool ShowHorzGrid = false;
    bool ShowVertGrid = false;
    bool HighlightTentative = false;
    quint32 TentativeColour = 0x02FF0000;
    std::array<QString, LabelCount> Labels;
    // The chosen dates, yyyymmdd.
    QList<quint32> Dates;

private:
    CLumevoApp& m_app;
};
