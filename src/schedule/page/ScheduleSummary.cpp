/*
 * Turns a talk entry into label and value rows by walking the settings' order and skipping hidden
 * items. CountSummaryRows makes the same walk without building texts, so a change to which rows
 * appear has to be made there and in BuildRows alike. The item id ties the parts together: it is
 * the position in ItemLabels' list, the case in ItemValue and, from 14 on, the memo position plus
 * 14.
 */
#include "ScheduleSummary.h"

#include "DBException.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "UiText.h"

namespace {
constexpr int TentativeId = 12171;
constexpr int MemoCount = 5;

bool IsNoName(const QString& name) {
    return name.isEmpty() || name == QStringLiteral(" ");
}

// An id without a setting gives the default zero and counts as hidden.
bool Shows(const CSummaryInfoSettings& settings, int id) {
    return settings.visible.value(id) != 0;
}

QString Tentative(int tentative) {
    return tentative ? LoadUiString(TentativeId) : QString();
}

QString ItemValue(const CTalkEntryRecord& entry, int id, const TalkThemeMap& themes,
                  const QStringList& memos) {
    // Item 3 has no case because BuildRows lists the away talks itself. Ids 14 to 18 fall through
    // to memos 0 to 4, and an id beyond them gives an empty text.
    switch (id) {
    case 0:
        return entry.Speaker + Tentative(entry.Tentative);
    case 1:
        return CScheduleSummary::TalkText(entry.TalkNumber, themes);
    case 2:
        return entry.Congregation;
    case 4:
        return entry.Chairman;
    case 5:
        return entry.Reader;
    case 6:
        return entry.Conductor;
    case 7:
        return entry.Hospitality;
    case 8:
        return entry.VideoConferenceHost;
    case 9:
        return entry.VideoConferenceCoHost;
    case 10:
        return entry.Interpreter;
    case 11:
        return entry.Miscellaneous;
    case 12:
        return entry.Miscellaneous2;
    case 13:
        return entry.Miscellaneous3;
    default:
        return memos.value(id - 14);
    }
}
} // namespace

int CScheduleSummary::CountSummaryRows(const CTalkEntryRecord* entry, int entryMode,
                                       const CSummaryInfoSettings& settings) {
    if (!entry) return 0;
    int rows = 0;
    // With items 0, 3 and 5 shown and two away talks, this gives 1 + 4 + 1 = 6 rows, or 4 in entry
    // mode 1.
    for (int id : settings.order) {
        if (!Shows(settings, id)) continue;
        if (id == AwayTalksItem)
            rows += 2 * int(entry->AwayTalks.size());
        else if (entryMode != 1)
            ++rows;
    }
    return rows;
}

QString CScheduleSummary::TalkText(int talkNumber, const TalkThemeMap& themes) {
    const auto found = themes.constFind(quint16(talkNumber));
    // A title can be missing in two ways: no map entry, or an entry that holds no value.
    const bool titled = found != themes.cend() && found->has_value();
    // A placeholder stands for no talk: its title alone, without the number.
    if (CTalkThemes::IsPlaceholderTalk(talkNumber)) return titled ? **found : QString();
    const QString theme = titled ? **found : QStringLiteral("???");
    return QStringLiteral("%1 (%2)").arg(theme, QString::number(talkNumber));
}

QList<SummaryRow> CScheduleSummary::BuildRows(const CTalkEntryRecord& entry, int entryMode,
                                              const CSummaryInfoSettings& settings,
                                              const TalkThemeMap& themes, const QStringList& labels,
                                              const QStringList& memos) {
    QList<SummaryRow> rows;
    for (int id : settings.order) {
        if (!Shows(settings, id) || (entryMode == 1 && id != AwayTalksItem)) continue;
        if (id != AwayTalksItem) {
            rows.push_back({labels.value(id), ItemValue(entry, id, themes, memos)});
            continue;
        }
        for (size_t i = 0; i < entry.AwayTalks.size(); ++i) {
            const CAwayTalkRecord& away = *entry.AwayTalks[i];
            // A talk without a brother still gets its two rows, the first with an empty value,
            // which keeps the total equal to CountSummaryRows.
            const QString who = away.Brother.isEmpty()
                                    ? QString()
                                    : QStringLiteral("%1, %2").arg(away.Brother, away.Congregation) +
                                          Tentative(away.Tentative);
            // replace changes the string it is called on, so it works on a copy and the label
            // keeps its "%d" for the next talk. Index 0 shows as 1.
            rows.push_back(
                {QString(labels.value(id)).replace(QStringLiteral("%d"), QString::number(i + 1)), who});
            rows.push_back({QString(), TalkText(away.TalkNumber, themes)});
        }
    }
    return rows;
}

QStringList CScheduleSummary::ItemLabels() {
    QStringList labels;
    // The order is fixed by the item ids: these eleven fill positions 0 to 10, the three custom
    // labels 11 to 13 and the memo labels 14 to 18.
    for (int id : {12163, 12164, 12165, 12166, 12167, 12168, 12169, 12170, 12620, 12621, 5059})
        labels << LoadUiString(id);
    labels << GetOtherLabel(QStringLiteral("CustomBrotherAssignmentAbbreviated"), 5086, true)
           << GetOtherLabel(QStringLiteral("CustomBrotherAssignmentAbbreviated2"), 5141, true)
           << GetOtherLabel(QStringLiteral("CustomBrotherAssignmentAbbreviated3"), 5216, true);
    QStringList memoLabels;
    GetMemoLabels(QStringLiteral("SpeakerMem"), memoLabels, true);
    // A memo the user has not named gets no label rather than a lone colon.
    for (int i = 0; i < MemoCount; ++i)
        labels << (memoLabels.value(i) == QStringLiteral(":") ? QString() : memoLabels.value(i));
    return labels;
}

QStringList CScheduleSummary::GetSpeakerMemos(const QString& speaker, const QString& congregation) {
    const QStringList none(MemoCount, QString());
    CLumevoApp* app = AfxGetApp();
    if (IsNoName(speaker) || IsNoName(congregation) || !app || !app->GetDatabase()) return none;
    try {
        CRecordset recordset(app->GetDatabase());
        recordset.Open(CRecordset::snapshot,
                       QStringLiteral("SELECT memo1, memo2, memo3, memo4, memo5 FROM [Congregation Speakers] "
                                      "WHERE Congregation='%1' AND Speaker='%2'")
                           .arg(CLumevoApp::MakeSqlText(congregation), CLumevoApp::MakeSqlText(speaker)),
                       CRecordset::readOnly);
        if (recordset.IsEOF()) return none;
        // The list is local to the try block, so an exception halfway through yields five blanks
        // and not a shorter list.
        QStringList memos;
        for (int i = 1; i <= MemoCount; ++i)
            memos << recordset.GetFieldValue(QStringLiteral("memo%1").arg(i));
        return memos;
    } catch (const CDBException&) {
        return none;
    }
}
