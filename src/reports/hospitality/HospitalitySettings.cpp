/*
 * Moves the Hospitality List's period and its Display All flag between the stored settings, this
 * object and the setup record. Dates travel as separate day, month and year numbers, with -1 for
 * each part of an invalid date. LoadSettings puts a reversed period right, while saving and
 * updating the record write the fields as they stand.
 */
#include "HospitalitySettings.h"

#include "HospitalitySetup.h"
#include "LumevoApp.h"
#include "Services.h"

namespace {
const QString HospitalitySection = QStringLiteral("HospitalitySetup");

// Each part falls back by itself: year 2024, month -1 and day 5 with a fallback of 10 March 2025
// give 5 March 2024. Parts such as 31 February give an invalid date.
QDate HospitalityStoredDate(const CLumevoApp& app, const QString& prefix, const QDate& fallback) {
    const auto part = [&](const char* name, int today) {
        const int stored = app.GetNumberSetting(HospitalitySection, prefix + QLatin1String(name), -1);
        return stored == -1 ? today : stored;
    };
    return QDate(part("Year", fallback.year()), part("Month", fallback.month()), part("Day", fallback.day()));
}

// An invalid date is written as three -1 parts, so the next load turns it into the fallback date.
void HospitalityStoreDate(CLumevoApp& app, const QString& prefix, const QDate& date) {
    app.SetNumberSetting(HospitalitySection, prefix + QStringLiteral("Day"),
                         date.isValid() ? date.day() : -1);
    app.SetNumberSetting(HospitalitySection, prefix + QStringLiteral("Month"),
                         date.isValid() ? date.month() : -1);
    app.SetNumberSetting(HospitalitySection, prefix + QStringLiteral("Year"),
                         date.isValid() ? date.year() : -1);
}
} // namespace

void CHospitalitySettings::LoadSettings() {
    const QDate today = CServices::clock().today();
    StartDate = HospitalityStoredDate(m_app, QStringLiteral("From"), today);
    EndDate = HospitalityStoredDate(m_app, QStringLiteral("To"), today.addDays(1));
    // A start of 10 May with an end of 8 May gives an end of 11 May; equal dates are left alone.
    if (StartDate.isValid() && EndDate.isValid() && EndDate < StartDate) EndDate = StartDate.addDays(1);
    DisplayAll = m_app.GetNumberSetting(HospitalitySection, QStringLiteral("DisplayAll"), 0) != 0;
}

void CHospitalitySettings::SaveSettings() const {
    HospitalityStoreDate(m_app, QStringLiteral("From"), StartDate);
    HospitalityStoreDate(m_app, QStringLiteral("To"), EndDate);
    m_app.SetNumberSetting(HospitalitySection, QStringLiteral("DisplayAll"), DisplayAll ? 1 : 0);
}

void CHospitalitySettings::UpdateSetup(CHospitalitySetup* setup) const {
    if (!setup) return;
    setup->FromDay = StartDate.isValid() ? StartDate.day() : -1;
    setup->FromMonth = StartDate.isValid() ? StartDate.month() : -1;
    setup->FromYear = StartDate.isValid() ? StartDate.year() : -1;
    setup->ToDay = EndDate.isValid() ? EndDate.day() : -1;
    setup->ToMonth = EndDate.isValid() ? EndDate.month() : -1;
    setup->ToYear = EndDate.isValid() ? EndDate.year() : -1;
    setup->DisplayAll = DisplayAll;
}
