/*
 * Gives indexed access to the report title and column headings and to a matching key name for
 * each, so that callers can loop over them.
 */
#include "ScheduleSetup.h"

#include <array>

QString* CScheduleSetup::Heading(int index) {
    const std::array<QString*, HeadingCount> headings = {
        &ReportTitle,        &HeadingDate,      &HeadingSpeaker,     &HeadingTheme,
        &HeadingFrom,        &HeadingChairman,  &HeadingReader,      &HeadingAwaySpeaker,
        &HeadingHospitality, &HeadingConductor, &HeadingInterpreter, &HeadingCustomBrotherAssignment};
    // An index of -1 or 12 gives null, so test the result before using it.
    return index >= 0 && index < HeadingCount ? headings[size_t(index)] : nullptr;
}

// Keep this list in step with Heading: index 3 has to mean HeadingTheme in both.
QString CScheduleSetup::HeadingKey(int index) {
    static const char* const keys[HeadingCount] = {
        "ReportTitle",        "HeadingDate",      "HeadingSpeaker",     "HeadingTheme",
        "HeadingFrom",        "HeadingChairman",  "HeadingReader",      "HeadingAwaySpeaker",
        "HeadingHospitality", "HeadingConductor", "HeadingInterpreter", "HeadingCustomBrotherAssignment"};
    return index >= 0 && index < HeadingCount ? QString::fromLatin1(keys[index]) : QString();
}
