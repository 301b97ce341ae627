/*
 * Loads an item order and per-item visibility flags from the settings, and falls back to the
 * defaults for both lists as soon as either is unusable. Read compares the raw text lengths first,
 * then parses, then lets IsValid judge the numbers.
 */
#include "SummaryInfoSettings.h"

#include "LumevoApp.h"
#include "PreferencesSection.h"

#include <QSet>

namespace {
const QString DefaultOrder = QStringLiteral("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18");
const QString DefaultVisible = QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
} // namespace

CSummaryInfoSettings CSummaryInfoSettings::Defaults() {
    CSummaryInfoSettings settings;
    for (int id = 0; id < ItemCount; ++id) {
        settings.order.push_back(id);
        settings.visible.push_back(1);
    }
    return settings;
}

bool CSummaryInfoSettings::IsValid() const {
    if (order.size() != ItemCount || visible.size() != ItemCount) return false;
    QSet<int> seen;
    for (int id : order) {
        // With the size already known to be 19, ids within 0 to 18 and no repeats mean that none
        // is missing.
        if (id < 0 || id >= ItemCount || seen.contains(id)) return false;
        seen.insert(id);
    }
    return true;
}

CSummaryInfoSettings CSummaryInfoSettings::Read(const CLumevoApp& app) {
    // The list reader swaps a list of another length for its default on its own; the other
    // list would then be kept and the two no longer belong together.
    const QString orderText =
        app.GetStringSetting(kPreferences, QStringLiteral("SummeryInfoOrder"), DefaultOrder);
    const QString visibleText =
        app.GetStringSetting(kPreferences, QStringLiteral("SummeryInfoVisible"), DefaultVisible);
    // Any order of the ids 0 to 18 has the default's length: 10 one-digit and 9 two-digit numbers
    // with 18 blanks make 46 characters.
    if (orderText.size() != DefaultOrder.size() || visibleText.size() != DefaultVisible.size())
        return Defaults();
    CSummaryInfoSettings settings;
    app.GetNumberListSetting(kPreferences, QStringLiteral("SummeryInfoOrder"), settings.order, DefaultOrder);
    app.GetNumberListSetting(kPreferences, QStringLiteral("SummeryInfoVisible"), settings.visible,
                             DefaultVisible);
    // A text of the right length can still repeat an id, which only this check notices.
    return settings.IsValid() ? settings : Defaults();
}
