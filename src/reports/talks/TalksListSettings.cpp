/*
 * Keeps the talks list's options as integers and moves them between the stored settings and the
 * report's setup record. One table of names, members and defaults drives both loading and saving,
 * so the two cannot drift apart. UpdateSetup copies the options and splits the sort column into
 * separate flags, and CheckSortColumn moves the sort to a column that is still included.
 */
#include "TalksListSettings.h"

#include "LumevoApp.h"
#include "TalksListSetup.h"

namespace {
const QString TalksListSection = QStringLiteral("TalksListSetup");

struct TalksListStoredValue {
    const char* name;
    // A pointer to a member, so one loop can reach any of the integer fields through this->*.
    int CTalksListSettings::*member;
    int fallback;
};

// The stored values with their names and defaults.
constexpr TalksListStoredValue TalksListValues[] = {
    {"IncludeNumber", &CTalksListSettings::IncludeNumber, 1},
    {"IncludeTheme", &CTalksListSettings::IncludeTheme, 1},
    {"IncludeCategory", &CTalksListSettings::IncludeCategory, 1},
    {"IncludeDate", &CTalksListSettings::IncludeDate, 1},
    {"IncludeHeard", &CTalksListSettings::IncludeHeard, 1},
    {"SortBy", &CTalksListSettings::SortBy, 0},
    {"Order", &CTalksListSettings::Order, 0},
    {"ShowHorzGrid", &CTalksListSettings::ShowHorzGrid, 0},
    {"ShowVertGrid", &CTalksListSettings::ShowVertGrid, 0},
    {"ShowBooked", &CTalksListSettings::ShowBooked, 1},
};
} // namespace

void CTalksListSettings::LoadSettings() {
    for (const TalksListStoredValue& value : TalksListValues)
        this->*value.member =
            m_app.GetNumberSetting(TalksListSection, QLatin1String(value.name), value.fallback);
}

void CTalksListSettings::SaveSettings() const {
    for (const TalksListStoredValue& value : TalksListValues)
        m_app.SetNumberSetting(TalksListSection, QLatin1String(value.name), this->*value.member);
}

void CTalksListSettings::UpdateSetup(CTalksListSetup* setup) const {
    if (!setup) return;
    setup->IncludeNumber = IncludeNumber;
    setup->IncludeTheme = IncludeTheme;
    setup->IncludeCategory = IncludeCategory;
    setup->IncludeDate = IncludeDate;
    setup->IncludeHeard = IncludeHeard;
    // At most one of the five flags is 1; a SortBy of -1 sets them all to 0.
    setup->SortByNumber = SortBy == Number ? 1 : 0;
    setup->SortByTheme = SortBy == Theme ? 1 : 0;
    setup->SortByCategory = SortBy == Category ? 1 : 0;
    setup->SortByDate = SortBy == Date ? 1 : 0;
    setup->SortByHeard = SortBy == Heard ? 1 : 0;
    setup->Ascending = Order == 0 ? 1 : 0;
    setup->ShowHorzGrid = ShowHorzGrid;
    setup->ShowVertGrid = ShowVertGrid;
    setup->ShowBooked = ShowBooked;
}

bool CTalksListSettings::IsIncluded(int column) const {
    switch (column) {
    case Number:
        return IncludeNumber != 0;
    case Theme:
        return IncludeTheme != 0;
    case Category:
        return IncludeCategory != 0;
    case Date:
        return IncludeDate != 0;
    case Heard:
        return IncludeHeard != 0;
    default:
        return false;
    }
}

void CTalksListSettings::CheckSortColumn() {
    // A value outside the columns, -1 among them, is left as it is.
    if (SortBy < 0 || SortBy >= ColumnCount || IsIncluded(SortBy)) return;
    // If Date (3) is excluded and only Theme (1) is included, the steps try 4, 0 and 1 and stop at
    // Theme. The loop ends before ColumnCount because that step would come back to the column
    // already found excluded.
    for (int step = 1; step < ColumnCount; ++step) {
        const int next = (SortBy + step) % ColumnCount;
        if (IsIncluded(next)) {
            SortBy = next;
            return;
        }
    }
    SortBy = -1;
}
