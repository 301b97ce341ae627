/*
 * Supplies captions for memo, notes and other named fields from the application's label store.
 * Notes and other labels fall back to a default text when the store has none, while memo labels
 * stay empty. The combo helper joins the memo and notes readers into one list.
 */
#include "LabelSettings.h"

#include "LumevoApp.h"

#include <QComboBox>

namespace {
QString readLabel(const QString& group, const QString& key) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->GetDefaultLabel(group, key) : QString();
}

void stripTrailingSpace(QString& text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
}

bool isMemoGroup(const QString& group) {
    return group == QLatin1String("CongMem") || group == QLatin1String("SpeakerMem") ||
           group == QLatin1String("CoordMem");
}
} // namespace

void GetMemoLabels(const QString& group, QStringList& labels, bool colon) {
    // An unknown group leaves the list empty, not with its earlier content.
    labels.clear();
    if (!isMemoGroup(group)) return;
    for (int n = 1; n <= 5; ++n) {
        // Five entries are added for a known group even when some are empty, so position n - 1 is
        // always memo n.
        QString text = readLabel(group, QStringLiteral("Memo%1").arg(n));
        if (colon) {
            // Trailing colons and spaces are removed together before one colon is added: "Phone :
            // " becomes "Phone:". An empty label becomes ":".
            while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            text += QLatin1Char(':');
        }
        labels << text;
    }
}

QString GetNotesLabel(const QString& group, bool colon) {
    // No string-table ids are known for these defaults.
    QString fallback;
    if (group == QLatin1String("CongMem"))
        fallback = QStringLiteral("Notes");
    else if (group == QLatin1String("SpeakerMem"))
        fallback = QStringLiteral("Speaker Notes");
    else if (group == QLatin1String("CoordMem"))
        fallback = QStringLiteral("Coordinator Notes");
    else
        return QStringLiteral("Notes");

    QString text = readLabel(group, QStringLiteral("Notes"));
    // The fallback is set in before the colon step, so a default text is given its colon like a
    // stored one.
    if (text.isEmpty()) text = fallback;
    if (colon) {
        stripTrailingSpace(text);
        text += QLatin1Char(':');
    }
    return text;
}

QString GetOtherLabel(const QString& name, int defaultId, bool colon) {
    QString text = readLabel(QStringLiteral("OtherLabels"), name);
    if (text.isEmpty()) {
        const CLumevoApp* app = AfxGetApp();
        // Without an application object there is no string table either, and the text stays empty.
        text = app ? app->LoadString(defaultId) : QString();
    }
    if (colon) {
        stripTrailingSpace(text);
        text += QLatin1Char(':');
    }
    return text;
}

void AddMemoLabelsToCombo(const QString& group, QComboBox& combo) {
    QStringList labels;
    GetMemoLabels(group, labels, false);
    // Notes come last, so in a combo that was empty a known group has its memos at positions 0 to
    // 4 and notes at 5. An unknown group adds only "Notes".
    labels << GetNotesLabel(group, false);
    combo.addItems(labels);
}
