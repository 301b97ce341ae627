/*
 * Carries the setup page's values between the application's stored settings and a report's setup
 * record. LoadSettings fills the members and brings the year and meeting day into range, the page
 * then edits them, SaveSettings writes them back under the same names, and UpdateSetup copies them
 * into the record. The chosen dates travel to the record but are neither loaded nor saved here.
 */
#include "TalkSummarySettings.h"

#include "LumevoApp.h"
#include "Services.h"
#include "TalkSummarySetup.h"

namespace {
const QString TalkSummarySection = QStringLiteral("TalksSummarySetup");
}

// The position of a key is also the index into Labels, and UpdateSetup relies on the same order,
// so a key moved here must be moved there too.
const std::array<QString, CTalkSummarySettings::LabelCount>& CTalkSummarySettings::LabelKeys() {
    static const std::array<QString, LabelCount> keys = {
        QStringLiteral("ReportTitle"),        QStringLiteral("HeadingDate"),
        QStringLiteral("HeadingHomeSpeaker"), QStringLiteral("HeadingHomeTalkNo"),
        QStringLiteral("HeadingHomeCong"),    QStringLiteral("HeadingAwaySpeaker"),
        QStringLiteral("HeadingAwayTalkNo"),  QStringLiteral("HeadingAwayCong")};
    return keys;
}

void CTalkSummarySettings::LoadSettings() {
    const auto number = [&](const char* entry, int fallback) {
        return m_app.GetNumberSetting(TalkSummarySection, QLatin1String(entry), fallback);
    };
    ShowHorzGrid = number("ShowHorzGrid", 0) != 0;
    ShowVertGrid = number("ShowVertGrid", 0) != 0;
    Year = number("TalkYear", CServices::clock().now().toUTC().date().year());
    // The page turns the year into a combo box index by subtracting FirstYear, so a year outside
    // 1980 to 2050 would have no entry; it becomes 1980.
    if (Year < FirstYear || Year > LastYear) Year = FirstYear;
    MeetingDayIndex = number("TalkMeetingDay", 0);
    // A day the page never writes would name no weekday.
    if (MeetingDayIndex < 0 || MeetingDayIndex > 6) MeetingDayIndex = 0;
    HighlightTentative = number("HighlightTentative", 0) != 0;
    // The settings hold plain ints, so the colour is cast to int on saving and back to quint32
    // here, which keeps its bits even when the stored number is negative.
    TentativeColour = quint32(number("TentativeTextColourCR", int(0x02FF0000)));
    for (int i = 0; i < LabelCount; ++i)
        Labels[i] = m_app.GetDefaultLabel(TalkSummarySection, LabelKeys()[i]);
}

void CTalkSummarySettings::SaveSettings() const {
    const auto store = [&](const char* entry, int value) {
        m_app.SetNumberSetting(TalkSummarySection, QLatin1String(entry), value);
    };
    store("ShowHorzGrid", ShowHorzGrid ? 1 : 0);
    store("ShowVertGrid", ShowVertGrid ? 1 : 0);
    store("TalkYear", Year);
    store("TalkMeetingDay", MeetingDayIndex);
    store("HighlightTentative", HighlightTentative ? 1 : 0);
    store("TentativeTextColourCR", int(TentativeColour));
    for (int i = 0; i < LabelCount; ++i)
        m_app.SetDefaultLabel(TalkSummarySection, LabelKeys()[i], Labels[i]);
}

void CTalkSummarySettings::UpdateSetup(CTalkSummarySetup* setup, bool allSelected) const {
    if (!setup) return;
    setup->ShowHorzGrid = ShowHorzGrid;
    setup->ShowVertGrid = ShowVertGrid;
    // The index counts Sunday as 0 while the record counts it as 1, so Saturday goes over as 6 + 1
    // = 7.
    setup->TalkMeetingDay = MeetingDayIndex + 1;
    setup->TalkYear = Year;
    setup->HighlightTentative = HighlightTentative;
    setup->TentativeTextColourCR = TentativeColour;
    setup->MeetingDates = Dates;
    setup->AllDatesSelected = allSelected;
    // The indices follow the order of LabelKeys.
    setup->ReportTitle = Labels[0];
    setup->HeadingDate = Labels[1];
    setup->HeadingHomeSpeaker = Labels[2];
    setup->HeadingHomeTalkNo = Labels[3];
    setup->HeadingHomeCong = Labels[4];
    setup->HeadingAwaySpeaker = Labels[5];
    setup->HeadingAwayTalkNo = Labels[6];
    setup->HeadingAwayCong = Labels[7];
}
