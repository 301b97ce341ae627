/*
 * Builds two texts for calendar days: a day record's tool tip and the key a day is filed under.
 */
#include "JournalRecord.h"

#include "UiText.h"

namespace {
constexpr int NoneStringId = 12003;
}

void CJournalRecord::BuildTooltipText() {
    const QString none = LoadUiString(NoneStringId);
    m_strTooltip.clear();
    // The ids set the number of entries; value(i) gives an empty string where a parallel list is
    // shorter.
    for (qsizetype i = 0; i < m_arrDayJournalIDs.size(); ++i) {
        if (!m_strTooltip.isEmpty()) m_strTooltip += QStringLiteral("\r\n");
        const QString congregation = m_arrDayCongregations.value(i);
        if (congregation != none) m_strTooltip += congregation + QStringLiteral(": ");
        const QString entry = m_arrDayEntries.value(i);
        // With the limit of 50, an entry of 50 characters stays whole and one of 51 becomes 53
        // with the dots.
        m_strTooltip += entry.size() > TooltipEntryLength
                            ? entry.left(TooltipEntryLength) + QStringLiteral("...")
                            : entry;
    }
}

QString JournalDayKey(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
