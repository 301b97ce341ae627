/*
 * Keeps the annual review's choices between sessions and supplies the lists they are chosen from.
 * LoadSettings and SaveSettings use the same keys in one section, UpdateSetup turns the values
 * into what the report uses, and the two static readers query the database. The years are held as
 * text, as the lists show them, and become numbers when they are compared or handed over.
 */
#include "TalksReviewSettings.h"

#include "LumevoApp.h"
#include "Recordset.h"
#include "TalksReviewSetup.h"

namespace {
const QString TalksReviewSection = QStringLiteral("TalksReviewSetup");

// The decimal value a text starts with; 0 when it starts with none.
int TalksReviewLeadingNumber(const QString& text) {
    // Spaces around the text are dropped and one sign is allowed, so " 2015x" gives 2015. A lone
    // sign, or a number too large for an int, makes toInt fail and gives 0.
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+'))) ++end;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    return trimmed.left(end).toInt();
}
} // namespace

// With nothing stored, the margin is on and the other extras are off. The limit 0 and the empty
// years mean that nothing was chosen yet, and the page replaces them from its lists.
void CTalksReviewSettings::LoadSettings() {
    IncludeCount = m_app.GetNumberSetting(TalksReviewSection, QStringLiteral("IncludeCount"), 0) != 0;
    IncludeSpeaker = m_app.GetNumberSetting(TalksReviewSection, QStringLiteral("IncludeSpeaker"), 0) != 0;
    IncludeMargin = m_app.GetNumberSetting(TalksReviewSection, QStringLiteral("IncludeMargin"), 1) != 0;
    TalkLimit = m_app.GetNumberSetting(TalksReviewSection, QStringLiteral("TalkLimit"), 0);
    YearMin = m_app.GetStringSetting(TalksReviewSection, QStringLiteral("YearMin"), QString());
    YearMax = m_app.GetStringSetting(TalksReviewSection, QStringLiteral("YearMax"), QString());
    DateSetting = m_app.GetNumberSetting(TalksReviewSection, QStringLiteral("DateSetting"), 0);
}

void CTalksReviewSettings::SaveSettings() const {
    m_app.SetNumberSetting(TalksReviewSection, QStringLiteral("IncludeCount"), IncludeCount ? 1 : 0);
    m_app.SetNumberSetting(TalksReviewSection, QStringLiteral("IncludeSpeaker"), IncludeSpeaker ? 1 : 0);
    m_app.SetNumberSetting(TalksReviewSection, QStringLiteral("IncludeMargin"), IncludeMargin ? 1 : 0);
    m_app.SetNumberSetting(TalksReviewSection, QStringLiteral("TalkLimit"), TalkLimit);
    m_app.SetStringSetting(TalksReviewSection, QStringLiteral("YearMin"), YearMin);
    m_app.SetStringSetting(TalksReviewSection, QStringLiteral("YearMax"), YearMax);
    m_app.SetNumberSetting(TalksReviewSection, QStringLiteral("DateSetting"), DateSetting);
}

void CTalksReviewSettings::UpdateSetup(CTalksReviewSetup* setup) const {
    if (!setup) return;
    setup->IncludeCount = IncludeCount;
    setup->IncludeSpeaker = IncludeSpeaker;
    setup->IncludeMargin = IncludeMargin;
    setup->TalkLimit = TalkLimit;
    setup->DateSetting = DateSetting;
    setup->YearMin = TalksReviewLeadingNumber(YearMin);
    setup->YearMax = TalksReviewLeadingNumber(YearMax);
}

void CTalksReviewSettings::OrderYears() {
    // The numbers are compared but the texts are swapped: "2021" and "2015" become "2015" and
    // "2021". Equal years stay as they are.
    if (TalksReviewLeadingNumber(YearMin) > TalksReviewLeadingNumber(YearMax)) std::swap(YearMin, YearMax);
}

void CTalksReviewSettings::ReadYears(CDatabase& database, QStringList& years) {
    CRecordset recordset(&database);
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT DISTINCT Year([Home Talks].[Last Given]) AS [Year] FROM [Home Talks]"),
        CRecordset::readOnly);
    // The loop does not run when the recordset is not open, so the list then stays as it was
    // given.
    for (; recordset.IsOpen() && !recordset.IsEOF(); recordset.MoveNext())
        years.append(recordset.GetFieldValue(QStringLiteral("Year")));
}

// The order set here matters to the page, which takes the last number as the highest limit.
void CTalksReviewSettings::ReadTalkNumbers(CDatabase& database, QStringList& numbers) {
    CRecordset recordset(&database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [Talk Number] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
                   CRecordset::readOnly);
    for (; recordset.IsOpen() && !recordset.IsEOF(); recordset.MoveNext())
        numbers.append(recordset.GetFieldValue(QStringLiteral("Talk Number")));
}
