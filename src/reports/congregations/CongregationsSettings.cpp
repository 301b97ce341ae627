/*
 * Keeps the values of the congregations list's setup page and carries them between the
 * application's settings and the report's setup record. LoadSettings and SaveSettings use the same
 * keys, while UpdateSetup turns the stored numbers into the record's flags. Lookup tables
 * translate positions in the page's lists into months, label fields and caption ids. Labels are
 * addressed by field number throughout, so the key table and the record's Labels() must keep the
 * same order.
 */
#include "CongregationsSettings.h"

#include "LumevoApp.h"

namespace {
const QString CongregationsSection = QStringLiteral("CongregationsSetup");
// Entries 0 to 11 give 1 to 12 months; entries 12, 13 and 14 jump to 18, 24 and 36.
constexpr int CongregationsMonths[CCongregationsSettings::MonthsCount] = {1, 2,  3,  4,  5,  6,  7, 8,
                                                                          9, 10, 11, 12, 18, 24, 36};
// Page entry to field: the record separator is offered last.
constexpr int CongregationsEntryFields[CCongregationsSettings::LabelEntries] = {0, 1,  2,  3,  4,  5,  6,  8,
                                                                                9, 10, 11, 12, 13, 14, 15, 7};
constexpr int CongregationsEntryCaptions[CCongregationsSettings::LabelEntries] = {
    12193,  331300, 331301, 12196,  331302, 12198,  331303, 331304,
    331305, 331306, 331307, 331308, 331309, 331310, 331311, 331312};
} // namespace

const char* const CCongregationsSetup::LabelKeys[CCongregationsSetup::LabelCount] = {
    "LabelCong",      "LabelInvited",    "LabelCoord",        "LabelTime",
    "LabelSpeakers",  "LabelTalkNo",     "LabelNone",         "LabelRecSep",
    "LabelNotes",     "LabelLastTalkNo", "LabelAvailTalks",   "LabelFavTalks",
    "LabelOldTalks1", "LabelOldTalks2",  "LabelNotAvailable", "LabelNotHeard"};

int CCongregationsSettings::MonthsOfEntry(int entry) {
    return entry >= 0 && entry < MonthsCount ? CongregationsMonths[entry] : 0;
}

// The failure value is -1 because 0 is a real field.
int CCongregationsSettings::FieldOfEntry(int entry) {
    return entry >= 0 && entry < LabelEntries ? CongregationsEntryFields[entry] : -1;
}

int CCongregationsSettings::CaptionOfEntry(int entry) {
    return entry >= 0 && entry < LabelEntries ? CongregationsEntryCaptions[entry] : 0;
}

// Fields 13 and 15 are "LabelOldTalks2" and "LabelNotHeard".
bool CCongregationsSettings::NeedsMonthsMark(int field) {
    return field == 13 || field == 15;
}

// ReportMode and Selection are not read here, so a reload leaves them as they are.
void CCongregationsSettings::LoadSettings() {
    SortBy = m_app.GetNumberSetting(CongregationsSection, QStringLiteral("SortBy"), 1);
    Order = m_app.GetNumberSetting(CongregationsSection, QStringLiteral("Order"), 0);
    CheckDates = m_app.GetNumberSetting(CongregationsSection, QStringLiteral("CheckDates"), 0) != 0;
    // CheckMonths is a position in the months list, NumMonths the count itself. The defaults
    // agree: entry 11 stands for 12 months.
    CheckMonths = m_app.GetNumberSetting(CongregationsSection, QStringLiteral("CheckMonths"), 11);
    NumMonths = m_app.GetNumberSetting(CongregationsSection, QStringLiteral("NumMonths"), 12);
    ShowBooked = m_app.GetNumberSetting(CongregationsSection, QStringLiteral("ShowBooked"), 1) != 0;
    for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
        Labels[i] =
            m_app.GetDefaultLabel(CongregationsSection, QLatin1String(CCongregationsSetup::LabelKeys[i]));
}

void CCongregationsSettings::SaveSettings() const {
    m_app.SetNumberSetting(CongregationsSection, QStringLiteral("SortBy"), SortBy);
    m_app.SetNumberSetting(CongregationsSection, QStringLiteral("Order"), Order);
    m_app.SetNumberSetting(CongregationsSection, QStringLiteral("CheckDates"), CheckDates ? 1 : 0);
    m_app.SetNumberSetting(CongregationsSection, QStringLiteral("CheckMonths"), CheckMonths);
    m_app.SetNumberSetting(CongregationsSection, QStringLiteral("NumMonths"), NumMonths);
    m_app.SetNumberSetting(CongregationsSection, QStringLiteral("ShowBooked"), ShowBooked ? 1 : 0);
    for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
        m_app.SetDefaultLabel(CongregationsSection, QLatin1String(CCongregationsSetup::LabelKeys[i]),
                              Labels[i]);
}

void CCongregationsSettings::UpdateSetup(CCongregationsSetup* setup) const {
    if (!setup) return;
    // A SortBy other than 0 or 1, such as the -1 of an unchecked button group, leaves both sort
    // flags false.
    setup->SortByCongregation = SortBy == 0;
    setup->SortByLastInvited = SortBy == 1;
    setup->SortAscending = Order == 0;
    setup->ReportMode = ReportMode;
    if (ReportMode != CCongregationsSetup::SimpleMode) setup->Selection = Selection;
    setup->CheckDates = CheckDates;
    setup->NumMonths = NumMonths;
    setup->ShowBooked = ShowBooked;
    for (int i = 0; i < CCongregationsSetup::LabelCount; ++i)
        *setup->Labels(i) = Labels[i];
}
