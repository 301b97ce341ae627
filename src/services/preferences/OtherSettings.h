#pragma once
#include <QString>
#include <QStringList>
#include <array>

class CLumevoApp;

// The Other Settings page's values: colours, duplicate detection and start-up
// checks in "Preferences", and the user's labels in the label store of the
// current database language; read and written as one record.
struct COtherSettings {
    // The nine colours, in the page's order: normal, error, comment, keyword,
    // function and variable text of the script editor, assigned and favourite
    // talk numbers, ministerial servants.
    static constexpr int ColourCount = 9;
    static const QStringList& ColourValueNames();
    static const std::array<quint32, ColourCount>& DefaultColours();
    // The Duration options, stored by their index.
    static const QStringList& DurationOptions();
    // The three label groups and, per group, the keys "Memo1" to "Memo5" and "Notes".
    static const QStringList& MemoGroups();
    static constexpr int MemoKeyCount = 6;
    static QString MemoKey(int index);
    // The six custom duty labels, names and abbreviations in turn, and their defaults.
    static const QStringList& OtherLabelKeys();
    static const std::array<int, 6>& OtherLabelDefaultIds();

    std::array<quint32, ColourCount> colours = DefaultColours();
    int duplicate = 0;
    int combinedDetection = 0;
    // Duration indexes; one outside 0-2 shows empty and is stored as 0.
    int homeType = 2;
    int awayType = 1;
    int talkType = 2;
    int homeUnit = 1;
    int awayUnit = 4;
    int talkUnit = 1;
    int confirmExchange = 0;
    int includeHomeSpeaker = 0;
    int checkUnassigned = 0;
    int checkNumMeetings = 1;
    // Per group: the five memo labels, then Notes.
    std::array<std::array<QString, MemoKeyCount>, 3> memoLabels;
    std::array<QString, 6> otherLabels;

    void Load(const CLumevoApp& app);
    void Save(CLumevoApp& app) const;

    // A label as it is stored: line breaks become blanks, trailing colons and blanks go.
    static QString StoredLabel(const QString& text);
};

// The Duration index of an option's text, ignoring case; -1 for any other text.
int DurationIndex(const QString& text);

// The Interval a Duration brings: its value and the range of its arrows.
struct CDurationInterval {
    int value = 1;
    int minimum = 1;
    int maximum = 6;
    bool operator==(const CDurationInterval&) const = default;
};
CDurationInterval IntervalForDuration(int durationIndex);

// Which duplicate-detection and start-up properties can be changed.
struct COtherPageStates {
    bool performCheck = false;
    bool combinedCheck = false;
    bool homeTalkCheck = false;
    bool talkNumberCheck = false;
};
struct COtherPageEnabling {
    bool combinedCheck = false;
    bool homeSpeaker = false;
    bool awaySpeaker = false;
    bool talkNumber = false;
    bool localSpeakers = false;
    bool numberOfMeetings = false;
    bool operator==(const COtherPageEnabling&) const = default;
};
COtherPageEnabling OtherPageEnabling(const COtherPageStates& states);
