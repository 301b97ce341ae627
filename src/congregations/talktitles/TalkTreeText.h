#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

struct CTalkHistoryEntry;
struct CTalkSpeakerOffer;
struct CTalkTitleRecord;

// The texts of the talk titles tree. Dates of the detail and history lines are
// in the user's default date format, date only; the outline month after the
// theme follows the run-time locale.
class CTalkTreeText {
public:
    static constexpr int DetailCount = 5;

    // "#12 Theme", with " (05/2024)" when the talk has an outline date.
    static QString TalkText(const CTalkTitleRecord& record, const QLocale& runtimeLocale);
    // Times heard, last heard, category, digital media and notes, in that order.
    static QStringList DetailTexts(const CTalkTitleRecord& record,
                                   const QLocale& userLocale = QLocale::system());
    static QString HistoryText(const CTalkHistoryEntry& entry, const QLocale& userLocale = QLocale::system());
    // A home talk still to come is shown bold.
    static bool IsHistoryBold(const CTalkHistoryEntry& entry, const QDateTime& now);
    static QString SpeakerText(const CTalkSpeakerOffer& offer);
    static QString HistorySectionText();
    static QString SpeakersSectionText();

    // The date alone, or the text of a date that is not valid.
    static QString DateText(const QDateTime& date, const QLocale& userLocale);
};
