#pragma once
#include "SpeakerRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The state of one talk of the speaker entry dialog's talk grid.
enum TalkCellState {
    TalkAssignedStored = 0,   // assigned, and one of his stored talks
    TalkUnassignedStored = 1, // one of his stored talks, now unassigned
    TalkAssignedNew = 2,      // assigned here, not a stored talk
    TalkUnassignedNew = 3,    // not assigned, not a stored talk
};

// The talks of the speaker entry dialog without its window: one cell per talk
// number of the talk grid, in grid order, each with its state; the speaker's
// stored talks; and the favourites map the dialog hands to its caller.
class CSpeakerTalkChoices {
public:
    // His talks when the dialog opens, with their flags "0" or "1"; empties the
    // favourites first.
    void SetTalks(const QStringList& talks, const QStringList& favourites);
    // The grid's talk numbers in order; a stored talk starts assigned. The schedule's
    // placeholder talks get no cell.
    void AddCell(const QString& talkNumber);

    int GetCellCount() const { return int(m_cells.size()); }
    QString GetCellText(int cell) const { return m_cells.value(cell).Text; }
    TalkCellState GetState(int cell) const { return m_cells.value(cell).State; }
    static bool IsAssigned(TalkCellState state) {
        return state == TalkAssignedStored || state == TalkAssignedNew;
    }
    // Assigned and a favourite.
    bool IsUnderlined(int cell) const;
    bool IsStoredTalk(const QString& talkNumber) const;

    // A left click: assigns or unassigns, and the talk is no favourite.
    void Click(int cell);
    // A right click: an assigned talk becomes a favourite or stops being one.
    // False when the cell does not react.
    bool RightClick(int cell);

    // The assigned talks in grid order, a favourite with a leading "*".
    QString BuildTalkNumbersText() const;
    // Every comma-separated entry, without blanks around it and one leading
    // "*", must be the text of a cell; else invalid gets the entry (empty for
    // an empty entry) and the answer is false.
    bool ValidateTalkNumbersText(const QString& text, QString& invalid) const;
    // "Update Grid" for a checked text: the favourites and every cell's state
    // from the text, the added and removed talks relative to the stored ones.
    void ApplyTalkNumbersText(const QString& text);
    // The added and removed talks as the grid shows them, in grid order.
    void CollectChanges();

    const QStringList& GetAddedTalks() const { return m_arrAddedTalks; }
    const QStringList& GetRemovedTalks() const { return m_arrRemovedTalks; }
    SpeakerFavourites& GetFavourites() { return m_mapFavourites; }
    const SpeakerFavourites& GetFavourites() const { return m_mapFavourites; }

private:
    struct Cell {
        QString Text;
        TalkCellState State = TalkUnassignedNew;
    };
    bool IsFavourite(const QString& talkNumber) const;
    static QStringList Entries(const QString& text);

    QList<Cell> m_cells;
    QStringList m_arrStoredTalks;
    QStringList m_arrAddedTalks;
    QStringList m_arrRemovedTalks;
    SpeakerFavourites m_mapFavourites;
};
