/*
 * Loads and saves the values behind the "Other Settings" page and holds the rules for its
 * durations and enabled controls. Load fills a plain COtherSettings object from the application's
 * settings and labels, and Save writes it back after tidying labels and durations. The static
 * lists tie array slots to stored names and defaults by index, so parallel lists must change
 * together. The free functions at the end work on their arguments alone and touch no storage.
 */
#include "OtherSettings.h"

#include "LabelSettings.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"

#include <QRegularExpression>

namespace {
const QString OtherGroup = QStringLiteral("OtherLabels");

int number(const CLumevoApp& app, const char* name, int fallback) {
    return app.GetNumberSetting(kPreferences, QString::fromLatin1(name), fallback);
}

void setNumber(CLumevoApp& app, const char* name, int value) {
    app.SetNumberSetting(kPreferences, QString::fromLatin1(name), value);
}

// Anything outside 0 to 2 is stored as 0, "Days"; this covers the -1 that DurationIndex returns
// for unknown text.
int storedDuration(int index) {
    return index >= 0 && index <= 2 ? index : 0;
}
} // namespace

// Slots match DefaultColours and the colours array one for one. The page's PropertyData numbers
// run differently, with comment before error, so a slot cannot be found by subtracting NormalText.
const QStringList& COtherSettings::ColourValueNames() {
    static const QStringList names = {QStringLiteral("NormalTextColour"),
                                      QStringLiteral("ErrorTextColour"),
                                      QStringLiteral("CommentTextColour"),
                                      QStringLiteral("KeywordTextColour"),
                                      QStringLiteral("FunctionTextColour"),
                                      QStringLiteral("VariableTextColour"),
                                      QStringLiteral("AssTextColour"),
                                      QStringLiteral("FavTextColour"),
                                      QStringLiteral("MinisterialServantTextColour")};
    return names;
}

const std::array<quint32, COtherSettings::ColourCount>& COtherSettings::DefaultColours() {
    static const std::array<quint32, ColourCount> colours = {0x02000000, 0x02FF0000, 0x02008000,
                                                             0x02FF4040, 0x02FF00FF, 0x0240C040,
                                                             0x02FF0000, 0x020000FF, 0x02FF0000};
    return colours;
}

// The position is the number stored for a duration type and the case used by IntervalForDuration,
// so reordering would change the meaning of saved settings.
const QStringList& COtherSettings::DurationOptions() {
    static const QStringList options = {QStringLiteral("Days"), QStringLiteral("Weeks"),
                                        QStringLiteral("Months")};
    return options;
}

const QStringList& COtherSettings::MemoGroups() {
    static const QStringList groups = {QStringLiteral("CongMem"), QStringLiteral("CoordMem"),
                                       QStringLiteral("SpeakerMem")};
    return groups;
}

// Turns a memoLabels slot into its storage key: 0 gives "Memo1", 4 gives "Memo5", and 5 gives
// "Notes".
QString COtherSettings::MemoKey(int index) {
    return index < 5 ? QStringLiteral("Memo%1").arg(index + 1) : QStringLiteral("Notes");
}

// Full labels sit at even slots, each followed by its abbreviation. The same slots index
// OtherLabelDefaultIds, which supplies the fallback text.
const QStringList& COtherSettings::OtherLabelKeys() {
    static const QStringList keys = {
        QStringLiteral("CustomBrotherAssignment"),  QStringLiteral("CustomBrotherAssignmentAbbreviated"),
        QStringLiteral("CustomBrotherAssignment2"), QStringLiteral("CustomBrotherAssignmentAbbreviated2"),
        QStringLiteral("CustomBrotherAssignment3"), QStringLiteral("CustomBrotherAssignmentAbbreviated3")};
    return keys;
}

const std::array<int, 6>& COtherSettings::OtherLabelDefaultIds() {
    // "Miscellaneous #1", "Misc #1", "Miscellaneous #2", "Misc #2", "Miscellaneous #3", "Misc #3".
    static const std::array<int, 6> ids = {5085, 5086, 4, 5141, 5142, 5216};
    return ids;
}

void COtherSettings::Load(const CLumevoApp& app) {
    for (int i = 0; i < ColourCount; ++i)
        colours[size_t(i)] = quint32(
            app.GetNumberSetting(kPreferences, ColourValueNames()[i], int(DefaultColours()[size_t(i)])));
    // The fallback here comes from the application, not from a constant as with the other numbers.
    duplicate = app.GetNumberSetting(kPreferences, QStringLiteral("Duplicate"), app.GetDuplicateSetting());
    combinedDetection = number(app, "CombinedDetection", 0);
    // With nothing stored, type and unit combine to one month for home, four weeks for away and
    // one month for talks.
    homeType = number(app, "HomeType", 2);
    awayType = number(app, "AwayType", 1);
    talkType = number(app, "TalkType", 2);
    homeUnit = number(app, "HomeUnit", 1);
    awayUnit = number(app, "AwayUnit", 4);
    talkUnit = number(app, "TalkUnit", 1);
    confirmExchange = number(app, "ConfirmExchange", 0);
    includeHomeSpeaker = number(app, "IncludeHomeSpeaker", 0);
    checkUnassigned = number(app, "CheckUnassigned", 0);
    checkNumMeetings = number(app, "CheckNumMeetings", 1);
    for (int g = 0; g < 3; ++g) {
        QStringList memos;
        GetMemoLabels(MemoGroups()[g], memos, false);
        // A list shorter than five leaves the remaining labels empty. Slot 5 is filled separately
        // with the notes label, matching MemoKey.
        for (int k = 0; k < 5; ++k)
            memoLabels[size_t(g)][size_t(k)] = memos.value(k);
        memoLabels[size_t(g)][5] = GetNotesLabel(MemoGroups()[g], false);
    }
    for (int i = 0; i < 6; ++i)
        otherLabels[size_t(i)] = GetOtherLabel(OtherLabelKeys()[i], OtherLabelDefaultIds()[size_t(i)], false);
}

// Breaks are replaced before the end is trimmed, so one at the end is removed too: "Notes:\r\n"
// becomes "Notes: " and then "Notes". The \r\n alternative comes first so that the pair yields one
// space, not two. Text made only of colons and spaces ends up empty, which Save handles; leading
// spaces stay.
QString COtherSettings::StoredLabel(const QString& text) {
    // The label file keeps each value on one line.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    QString label = text;
    label.replace(lineBreak, QStringLiteral(" "));
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char(' ')))
        label.chop(1);
    return label;
}

void COtherSettings::Save(CLumevoApp& app) const {
    // Colours first, in the order of the stored list's first writer.
    static const int colourOrder[ColourCount] = {7, 6, 2, 1, 0, 3, 4, 5, 8};
    // This sequence affects only the order of writing. Each slot from 0 to 8 appears once, so a
    // new colour needs an entry here as well as in the name and default lists.
    for (int i : colourOrder)
        app.SetNumberSetting(kPreferences, ColourValueNames()[i], int(colours[size_t(i)]));
    setNumber(app, "ConfirmExchange", confirmExchange);
    setNumber(app, "IncludeHomeSpeaker", includeHomeSpeaker);
    setNumber(app, "CheckUnassigned", checkUnassigned);
    setNumber(app, "CheckNumMeetings", checkNumMeetings);
    setNumber(app, "Duplicate", duplicate);
    setNumber(app, "CombinedDetection", combinedDetection);
    // Types pass through storedDuration, but units are written as they are.
    setNumber(app, "AwayType", storedDuration(awayType));
    setNumber(app, "HomeType", storedDuration(homeType));
    setNumber(app, "TalkType", storedDuration(talkType));
    setNumber(app, "AwayUnit", awayUnit);
    setNumber(app, "HomeUnit", homeUnit);
    setNumber(app, "TalkUnit", talkUnit);
    for (int g = 0; g < 3; ++g) {
        const QString& group = MemoGroups()[g];
        for (int k = 0; k < MemoKeyCount; ++k) {
            QString text = StoredLabel(memoLabels[size_t(g)][size_t(k)]);
            // Only an empty notes label gets a default, so clearing it for group 1 stores
            // "Coordinator Notes". Memo labels 0 to 4 may be stored empty.
            if (text.isEmpty() && k == 5) {
                static const QString notesDefaults[3] = {QStringLiteral("Notes"),
                                                         QStringLiteral("Coordinator Notes"),
                                                         QStringLiteral("Speaker Notes")};
                text = notesDefaults[g];
            }
            app.SetDefaultLabel(group, MemoKey(k), text);
        }
    }
    for (int i = 0; i < 6; ++i) {
        QString text = StoredLabel(otherLabels[size_t(i)]);
        // An emptied duty label falls back to its default string: slot 2 loads id 4,
        // "Miscellaneous #2".
        if (text.isEmpty()) text = app.LoadString(OtherLabelDefaultIds()[size_t(i)]);
        app.SetDefaultLabel(OtherGroup, OtherLabelKeys()[i], text);
    }
}

// Matches the whole text regardless of case, so "weeks" gives 1; text that is not an option gives
// -1.
int DurationIndex(const QString& text) {
    const QStringList& options = COtherSettings::DurationOptions();
    for (int i = 0; i < options.size(); ++i)
        if (options[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The leading numbers for weeks and months, 4 and 1, agree with the unit defaults in Load. Months
// are the default case, so an unknown index such as -1 gets their values too.
CDurationInterval IntervalForDuration(int durationIndex) {
    switch (durationIndex) {
    case 0:
        return {10, 1, 20};
    case 1:
        return {4, 1, 10};
    default:
        return {1, 1, 6};
    }
}

// Combined checking switches off the away speaker setting alone: with performCheck and
// combinedCheck both set, home speaker and talk number stay enabled. The last two results follow
// their own check boxes, whatever performCheck says.
COtherPageEnabling OtherPageEnabling(const COtherPageStates& states) {
    COtherPageEnabling enabling;
    enabling.combinedCheck = states.performCheck;
    enabling.homeSpeaker = states.performCheck;
    enabling.talkNumber = states.performCheck;
    enabling.awaySpeaker = states.performCheck && !states.combinedCheck;
    enabling.localSpeakers = states.homeTalkCheck;
    enabling.numberOfMeetings = states.talkNumberCheck;
    return enabling;
}
