/*
 * Builds the display texts of the talk tree from records, history entries and speaker offers,
 * without touching the tree itself. Fixed English formats are mixed with texts loaded by id, and
 * both are filled by CStringTable::Format. Dates pass through DateText, except a valid outline
 * date, which TalkText shortens to month and year. The functions keep no state, so they can be
 * called in any order.
 */
#include "TalkTreeText.h"

#include "DateFormatter.h"
#include "StringTable.h"
#include "TalkTitleLoader.h"
#include "TalkTitleRecord.h"
#include "UiText.h"

namespace {
// The texts behind these ids are used as they are or as formats. A format's place holders must fit
// the arguments given below: speaker and congregation for NotAvailableLineId, the speaker alone
// for MinisterialServantId.
constexpr int HistorySectionId = 12541;
constexpr int NotAvailableLineId = 12540;
constexpr int MinisterialServantId = 12581;
} // namespace

QString CTalkTreeText::DateText(const QDateTime& date, const QLocale& userLocale) {
    if (!date.isValid()) return QStringLiteral("Invalid DateTime");
    return userLocale.toString(date.date(), QLocale::ShortFormat);
}

QString CTalkTreeText::TalkText(const CTalkTitleRecord& record, const QLocale& runtimeLocale) {
    QString text = CStringTable::Format(QStringLiteral("#%d %s"), {record.TalkNumber, record.Theme});
    // The flag decides, not the date: an invalid outline date without the flag shows as " (Invalid
    // DateTime)".
    if (!record.NoOutlineDate) {
        const QString month = record.OutlineDate.isValid()
                                  ? CDateFormatter::StrfTime(record.OutlineDate, QStringLiteral("%m/%Y"),
                                                             runtimeLocale, CDateFormatter::CodeSet::Date)
                                  : DateText(record.OutlineDate, runtimeLocale);
        text += CStringTable::Format(QStringLiteral(" (%s)"), {month});
    }
    return text;
}

QStringList CTalkTreeText::DetailTexts(const CTalkTitleRecord& record, const QLocale& userLocale) {
    // The number of entries has to stay equal to DetailCount.
    return {
        CStringTable::Format(QStringLiteral("Number of times heard: %d"), {record.TimesHeard}),
        record.NeverHeard ? QStringLiteral("Last date heard: Talk never heard before")
                          : CStringTable::Format(QStringLiteral("Last date heard: %s"),
                                                 {DateText(record.LastHeard, userLocale)}),
        CStringTable::Format(QStringLiteral("Category: %s"), {record.CategoryDescription}),
        CStringTable::Format(QStringLiteral("Has digital media: %s"),
                             {record.DigitalMedia ? QStringLiteral("Yes") : QStringLiteral("No")}),
        CStringTable::Format(QStringLiteral("Notes: %s"), {record.Notes}),
    };
}

QString CTalkTreeText::HistoryText(const CTalkHistoryEntry& entry, const QLocale& userLocale) {
    return CStringTable::Format(QStringLiteral("%s, %s (%s)"),
                                {DateText(entry.LastGiven, userLocale), entry.Speaker, entry.Congregation});
}

bool CTalkTreeText::IsHistoryBold(const CTalkHistoryEntry& entry, const QDateTime& now) {
    // Compares date and time, strictly: an entry for today at 00:00 is already past by noon and
    // not bold.
    return entry.LastGiven.isValid() && now.isValid() && entry.LastGiven > now;
}

QString CTalkTreeText::SpeakerText(const CTalkSpeakerOffer& offer) {
    // The speaker's name is wrapped first and then put into the line, so a ministerial servant who
    // is not available gets both markings.
    const QString speaker = offer.MinisterialServant
                                ? CStringTable::Format(LoadUiString(MinisterialServantId), {offer.Speaker})
                                : offer.Speaker;
    if (offer.NotAvailable)
        return CStringTable::Format(LoadUiString(NotAvailableLineId), {speaker, offer.Congregation});
    return CStringTable::Format(QStringLiteral("%s - %s"), {speaker, offer.Congregation});
}

QString CTalkTreeText::HistorySectionText() {
    return LoadUiString(HistorySectionId);
}

QString CTalkTreeText::SpeakersSectionText() {
    return QStringLiteral("Speakers who give this talk");
}
