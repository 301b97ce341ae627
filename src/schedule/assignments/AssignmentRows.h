#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One row of the Assignments grid below its heading.
struct CAssignmentRow {
    std::array<QString, 11> cells;
    // The lock box, the image of cell 0.
    int image = 0;
    // Item data: [Home Talks].id on cell 0, the date's number of away talks on cell 2.
    qint64 id = 0;
    qint64 awayCount = 0;
    // A home row's duty cells are lists; after the row was locked and opened
    // again they offer the brothers without "(None)".
    bool noneOffered = true;
    // The first row of a date; the rows of its further away talks are not.
    bool dateRow = false;
    std::array<bool, 11> marked{};
};

// The rows of the Assignments dialog without a window: the home dates of a
// range with their away talks and duties, as the grid shows them. Rows are
// counted as in the grid, row 1 being the first below the heading.
class CAssignmentRows {
public:
    enum Column { DateColumn = 0, HomeSpeakerColumn = 1, AwaySpeakerColumn = 2, FirstDutyColumn = 3 };
    enum LockImage { NoBox = 0, OpenBox = 1, LockedBox = 2 };
    static constexpr int ColumnCount = 11;
    static constexpr int DutyCount = 8;
    // Duty indexes; the duty's column is its index plus 3.
    enum Duty {
        Interpreter = 0,
        Chairman = 1,
        Reader = 2,
        Conductor = 3,
        Hospitality = 4,
        Miscellaneous = 5,
        Host = 6,
        CoHost = 7
    };
    static int DutyColumn(int duty) { return duty + FirstDutyColumn; }

    explicit CAssignmentRows(const QString& none = QStringLiteral("(None)")) : m_none(none) {}

    const QString& None() const { return m_none; }
    // Rows below the heading.
    int Count() const { return int(m_rows.size()); }
    bool IsRow(int row) const { return row >= 1 && row <= Count(); }
    CAssignmentRow& Row(int row) { return m_rows[size_t(row - 1)]; }
    const CAssignmentRow& Row(int row) const { return m_rows[size_t(row - 1)]; }
    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    // Appends an empty row and returns its number.
    int AddRow();
    void Clear();
    void ClearMarks();

    // A single blank or nothing is no name.
    QString NameOrNone(const QString& name) const;

    // The home rows in date order, placeholder dates left out.
    std::vector<int> m_homeRows;
    // [Congregation] of each home row that has a home speaker.
    QHash<int, QString> m_speakerCongregation;

private:
    QString m_none;
    std::vector<CAssignmentRow> m_rows;
};

// The texts of the duty cells of every row, one step of the dialog's undo.
using AssignmentSnapshot = std::vector<std::array<QString, CAssignmentRows::DutyCount>>;

// The undo stack of the Assignments dialog: a snapshot is kept only when it
// differs from the one on top, so edit starts without a change cost nothing.
class CAssignmentSnapshots {
public:
    static AssignmentSnapshot Take(const CAssignmentRows& rows);
    // True when the snapshot was kept.
    bool Push(const CAssignmentRows& rows);
    // Writes the top snapshot's texts back and removes it; false when there is none.
    bool Pop(CAssignmentRows& rows);
    bool IsEmpty() const { return m_stack.empty(); }
    int Size() const { return int(m_stack.size()); }
    void Clear() { m_stack.clear(); }

private:
    std::vector<AssignmentSnapshot> m_stack;
};
