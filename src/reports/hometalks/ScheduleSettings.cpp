/*
 * Holds the choices for the Home Talks report and moves them between the application's settings
 * and a report's setup. LoadSettings fills the members, SaveSettings writes them back under the
 * same section and names, and UpdateSetup copies them into a CScheduleSetup, which the document
 * stores and the grid reads. Dates are QDate members here but leave as separate day, month and
 * year numbers, all -1 when the date is invalid. A new option needs its line in each of these
 * three methods.
 */
#include "ScheduleSettings.h"

#include "LumevoApp.h"
#include "Services.h"

namespace {
const QString ScheduleSection = QStringLiteral("ScheduleSetup");

// Each part that is stored as -1, or not stored, is taken from the fallback on its own. A date
// saved as three times -1 thus loads as the whole fallback, while a stored day 31 beside a
// fallback month of April gives an invalid QDate.
QDate ScheduleStoredDate(const CLumevoApp& app, const QString& prefix, const QDate& fallback) {
    const auto part = [&](const char* name, int today) {
        const int stored = app.GetNumberSetting(ScheduleSection, prefix + QLatin1String(name), -1);
        return stored == -1 ? today : stored;
    };
    return QDate(part("Year", fallback.year()), part("Month", fallback.month()), part("Day", fallback.day()));
}

// An invalid date overwrites all three parts as well, so that no part of an earlier date stays
// behind to be mixed into the next load.
void ScheduleStoreDate(CLumevoApp& app, const QString& prefix, const QDate& date) {
    app.SetNumberSetting(ScheduleSection, prefix + QStringLiteral("Day"), date.isValid() ? date.day() : -1);
    app.SetNumberSetting(ScheduleSection, prefix + QStringLiteral("Month"),
                         date.isValid() ? date.month() : -1);
    app.SetNumberSetting(ScheduleSection, prefix + QStringLiteral("Year"), date.isValid() ? date.year() : -1);
}

// The test is needed because QDate itself returns 0, not -1, for the parts of an invalid date.
void ScheduleDateParts(const QDate& date, int& day, int& month, int& year) {
    day = date.isValid() ? date.day() : -1;
    month = date.isValid() ? date.month() : -1;
    year = date.isValid() ? date.year() : -1;
}
} // namespace

void CScheduleSettings::LoadSettings() {
    // Read once, so both fallbacks rest on the same day even if midnight passes during the load.
    const QDate today = CServices::clock().today();
    StartDate = ScheduleStoredDate(m_app, QStringLiteral("From"), today);
    EndDate = ScheduleStoredDate(m_app, QStringLiteral("To"), today.addDays(1));
    // A fallback can put the end before the start: with no stored start, today 10 May and a stored
    // end of 3 May, the end becomes 11 May. Equal dates stay as they are.
    if (StartDate.isValid() && EndDate.isValid() && EndDate < StartDate) EndDate = StartDate.addDays(1);
    const auto number = [&](const char* name, int fallback) {
        return m_app.GetNumberSetting(ScheduleSection, QLatin1String(name), fallback);
    };
    ShowHorzGrid = number("ShowHorzGrid", 0);
    ShowVertGrid = number("ShowVertGrid", 0);
    DisplayAll = number("DisplayAll", 0);
    IncludeAwayTalks = number("IncludeAwayTalks", 1);
    IncludeReaders = number("IncludeReaders", 1);
    IncludeChairmen = number("IncludeChairmen", 1);
    IncludeHospitality = number("IncludeHospitality", 0);
    IncludeConductor = number("IncludeConductor", 0);
    IncludeInterpreter = number("IncludeInterpreter", 0);
    IncludeHomeTalkNumber = number("IncludeHomeTalkNumber", 0);
    IncludeCustomBrotherAssignment = number("IncludeCustomBrotherAssignment", 0);
    // Settings hold an int, so a colour such as 0xFF000000 is kept as -16777216; the cast gives
    // back the same bits.
    TextColourCR = quint32(number("TextColourCR", 0x020000FF));
    HighlightTentative = number("HighlightTentative", 0);
    TentativeTextColourCR = quint32(number("TentativeTextColourCR", 0x02FF0000));
    BackRowOddColourCR = quint32(number("BackRowOddColourCR", 0x02FFFFFF));
    BackRowEvenColourCR = quint32(number("BackRowEvenColourCR", 0x02FFFFFF));
    // Index i must mean the same heading in Headings, HeadingKey and Heading, as UpdateSetup
    // copies by index alone.
    for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
        Headings[size_t(i)] = m_app.GetDefaultLabel(ScheduleSection, CScheduleSetup::HeadingKey(i));
}

void CScheduleSettings::SaveSettings() const {
    ScheduleStoreDate(m_app, QStringLiteral("From"), StartDate);
    ScheduleStoreDate(m_app, QStringLiteral("To"), EndDate);
    const auto number = [&](const char* name, int value) {
        m_app.SetNumberSetting(ScheduleSection, QLatin1String(name), value);
    };
    number("ShowHorzGrid", ShowHorzGrid);
    number("ShowVertGrid", ShowVertGrid);
    number("DisplayAll", DisplayAll);
    number("IncludeAwayTalks", IncludeAwayTalks);
    number("IncludeReaders", IncludeReaders);
    number("IncludeChairmen", IncludeChairmen);
    number("IncludeHospitality", IncludeHospitality);
    number("IncludeConductor", IncludeConductor);
    number("IncludeInterpreter", IncludeInterpreter);
    number("IncludeHomeTalkNumber", IncludeHomeTalkNumber);
    number("IncludeCustomBrotherAssignment", IncludeCustomBrotherAssignment);
    number("TextColourCR", int(TextColourCR));
    number("HighlightTentative", HighlightTentative);
    number("TentativeTextColourCR", int(TentativeTextColourCR));
    // ReadHomeTalks asks for labels under this same section and these keys when an older file
    // lacks a heading.
    for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
        m_app.SetDefaultLabel(ScheduleSection, CScheduleSetup::HeadingKey(i), Headings[size_t(i)]);
    number("BackRowOddColourCR", int(BackRowOddColourCR));
    number("BackRowEvenColourCR", int(BackRowEvenColourCR));
}

// The setup gets copies, so a later change to these settings reaches it only through another call.
// A null setup is ignored.
void CScheduleSettings::UpdateSetup(CScheduleSetup* setup) const {
    if (!setup) return;
    setup->ShowHorzGrid = ShowHorzGrid;
    setup->ShowVertGrid = ShowVertGrid;
    setup->DisplayAll = DisplayAll;
    setup->IncludeAwayTalks = IncludeAwayTalks;
    setup->IncludeReaders = IncludeReaders;
    setup->IncludeChairmen = IncludeChairmen;
    setup->IncludeHospitality = IncludeHospitality;
    setup->IncludeConductor = IncludeConductor;
    setup->IncludeInterpreter = IncludeInterpreter;
    setup->HighlightTentative = HighlightTentative;
    setup->IncludeHomeTalkNumber = IncludeHomeTalkNumber;
    setup->IncludeCustomBrotherAssignment = IncludeCustomBrotherAssignment;
    ScheduleDateParts(StartDate, setup->FromDay, setup->FromMonth, setup->FromYear);
    ScheduleDateParts(EndDate, setup->ToDay, setup->ToMonth, setup->ToYear);
    setup->TextColourCR = TextColourCR;
    setup->TentativeTextColourCR = TentativeTextColourCR;
    setup->BackRowEvenColourCR = BackRowEvenColourCR;
    setup->BackRowOddColourCR = BackRowOddColourCR;
    for (int i = 0; i < CScheduleSetup::HeadingCount; ++i)
        *setup->Heading(i) = Headings[size_t(i)];
}

// With DisplayAll set the dates don't matter and the answer is false. LoadSettings lets a stored
// pair of equal dates through, so this can hold right after loading.
bool CScheduleSettings::AsksSameDay() const {
    return !DisplayAll && StartDate == EndDate;
}
