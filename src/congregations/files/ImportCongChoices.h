#pragma once
#include "CongregationRecord.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

// What the import review dialog hands to the exchange-file import: the speaker
// names to insert, update and delete (exact names, letter case counts), the
// memo choices and the congregation values shown.
struct CImportCongChoices {
    static constexpr int MemoCount = 5;
    // Entry j belongs to this database's memo field j + 1: 0 leaves the field
    // alone ("<Exclude>"), m takes the sender's memo m.
    using MemoMap = std::array<int, MemoCount>;

    QSet<QString> InsertNames;
    QSet<QString> UpdateNames;
    QSet<QString> DeleteNames;
    MemoMap CongMemoMap{1, 2, 3, 4, 5};
    MemoMap SpeakerMemoMap{1, 2, 3, 4, 5};
    MemoMap CoordMemoMap{1, 2, 3, 4, 5};
    // Name, coordinator, notes, meeting time, changes, link, coordinator notes
    // and the sender's five congregation and five coordinator memos.
    CCongregationRecord Congregation;

    // Sorts the file's speaker names into update (an existing speaker of exactly
    // that name) and insert, and the existing names the file lacks into delete;
    // each list in the list boxes' order.
    static void ClassifySpeakers(const QStringList& fileNames, const QStringList& existingNames,
                                 QStringList& insert, QStringList& update, QStringList& remove);

    // The memos' tool-tip text: line i is label i without its trailing colons and
    // blanks, ": " and value i; lines joined by CR LF.
    static QString MemoToolTipText(const QStringList& labels, const QStringList& values);
};
