/*
 * Builds the text lines that the wizard lists and words the change about to be made. The talks are
 * read day by day; each one becomes a choosable line followed by two detail lines, and only the
 * choosable line carries a talk pointer. Those pointers are borrowed from the records the data
 * holds, so a list of lines must not outlive them. For a chosen talk and a target date,
 * RearrangeActionFor picks the action and RearrangeActionText turns it into a sentence.
 */
#include "RearrangeLines.h"

#include "LumevoApp.h"
#include "UiText.h"

namespace {
const QString kRearrangePrefix = QStringLiteral("     ");
constexpr int AwayTalkLineId = 12283;
constexpr int TentativeId = 12323;

// Joined by hand: a name holding "%1" must stay as it is.
QString Bracketed(const QString& text, const QString& inBrackets) {
    return text + QStringLiteral(" (") + inBrackets + QLatin1Char(')');
}

// Without an application object the loaded template is returned as it is, with the inserts left
// out.
QString RearrangeFormat(int id, const QList<CTextInsert>& inserts) {
    if (CLumevoApp* app = AfxGetApp()) return app->FormatString(id, inserts);
    return LoadUiString(id);
}

// n is the talk's number within its day, counted from 1 by each caller. The heading is indented
// once and the two detail lines twice, so they read as belonging to it.
void AppendAwayTalk(QList<CRearrangeLine>& lines, CRearrangeRecord* talk, int n, bool withTentative) {
    QString heading = RearrangeFormat(AwayTalkLineId, {kRearrangePrefix, n});
    if (withTentative && talk->Tentative)
        heading += QStringLiteral(" (") + LoadUiString(TentativeId) + QLatin1Char(')');
    lines.append({heading, RearrangeChoosableImage, talk});
    lines.append({kRearrangePrefix + kRearrangePrefix + Bracketed(talk->Speaker, talk->Congregation),
                  RearrangeDetailImage, nullptr});
    lines.append(
        {kRearrangePrefix + kRearrangePrefix + Bracketed(talk->Theme, QString::number(talk->TalkNumber)),
         RearrangeDetailImage, nullptr});
}
} // namespace

QList<CRearrangeLine> RearrangeTalkLines(const CRearrangeData& data, int listType) {
    QList<CRearrangeLine> lines;
    if (listType == RearrangeAwayOnly) {
        for (const auto& day : data.AwayDays()) {
            // front() on an empty day would be undefined behaviour, so such a day is skipped
            // before its date line is made.
            if (day->empty()) continue;
            lines.append({CRearrangeData::DateKey(day->front()->Date.date()), RearrangeDetailImage, nullptr});
            int n = 0;
            for (const auto& talk : *day)
                AppendAwayTalk(lines, talk.get(), ++n, false);
        }
        return lines;
    }
    for (const auto& home : data.HomeTalks()) {
        const QString key = CRearrangeData::DateKey(home->Date.date());
        lines.append({key, RearrangeChoosableImage, home.get()});
        lines.append(
            {kRearrangePrefix + Bracketed(home->Speaker, home->Congregation), RearrangeDetailImage, nullptr});
        lines.append({kRearrangePrefix + Bracketed(home->Theme, QString::number(home->TalkNumber)),
                      RearrangeDetailImage, nullptr});
        // Only the combined list goes on to the away talks, so those on a date without a home talk
        // appear in the away-only list alone.
        if (listType != RearrangeHomeAndAway) continue;
        if (const RearrangeDay* day = data.AwayTalksOn(key)) {
            int n = 0;
            for (const auto& talk : *day)
                AppendAwayTalk(lines, talk.get(), ++n, false);
        }
    }
    return lines;
}

QList<CRearrangeLine> RearrangePartnerLines(const RearrangeDay* day) {
    QList<CRearrangeLine> lines;
    if (!day || day->empty()) return lines;
    lines.append({CRearrangeData::DateKey(day->front()->Date.date()), RearrangeDetailImage, nullptr});
    int n = 0;
    for (const auto& talk : *day)
        AppendAwayTalk(lines, talk.get(), ++n, true);
    return lines;
}

// The source's own date gets no special treatment here; RearrangeActionText catches that case.
// RearrangeSwapAway is never returned: a day with away talks gives RearrangeAwayOntoAway.
int RearrangeActionFor(const CRearrangeData& data, const CRearrangeRecord& source, const QDate& target) {
    const QString key = CRearrangeData::DateKey(target);
    if (source.Kind == CRearrangeRecord::HomeTalk)
        return data.HomeTalkOn(key) ? RearrangeSwapHome : RearrangeMoveHome;
    return data.AwayTalksOn(key) ? RearrangeAwayOntoAway : RearrangeMoveAway;
}

QString RearrangeActionText(int action, const CRearrangeRecord& source, const QDate& target) {
    // 12103 is the text for no action. It stays in force for the source's own day and for an
    // action without a case below, such as RearrangeNothing, and is loaded plain because it gets
    // no dates.
    int id = 12103;
    if (source.Date.date() != target) {
        switch (action) {
        case RearrangeMoveHome:
            id = 12140;
            break;
        case RearrangeSwapHome:
            id = 12144;
            break;
        case RearrangeMoveAway:
            id = 12142;
            break;
        case RearrangeSwapAway:
            id = 12143;
            break;
        case RearrangeAwayOntoAway:
            id = 12147;
            break;
        default:
            break;
        }
    }
    if (id == 12103) return LoadUiString(id);
    return RearrangeFormat(id,
                           {CRearrangeData::DateKey(source.Date.date()), CRearrangeData::DateKey(target)});
}

QString RearrangeAssignmentText(const CRearrangeRecord& talk) {
    return QString::number(talk.TalkNumber) + QStringLiteral(" - ") +
           Bracketed(talk.Speaker, talk.Congregation);
}
