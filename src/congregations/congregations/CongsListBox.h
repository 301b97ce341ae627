#pragma once
#include <QListWidget>

struct CCongregationRecord;

// The congregation list of the Congregations page: names, each item carrying
// its congregation's record as a non-owning pointer (Qt::UserRole, a void*;
// the page owns the records). Mode 0 keeps the names in the sorted-list order,
// mode 1 by last invited date, earliest first.
class CCongsListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CCongsListBox(QWidget* parent = nullptr);

    int GetSortMode() const { return m_nSortMode; }
    // Moves nothing until Resort.
    void SetSortMode(int mode) { m_nSortMode = mode; }
    // Rebuilds the list in the current mode, keeping the selected congregation
    // selected; its new row, or -1 when the list is empty or none was selected.
    int Resort();

    // Adds in name order (mode 0) or at the end (mode 1); returns the row.
    int AddCongregation(CCongregationRecord* record);
    CCongregationRecord* GetRecord(int row) const;
    // The selected row, or -1.
    int GetCurSel() const;
    // Selects the row alone; -1 selects nothing.
    void SetCurSel(int row);

private:
    int m_nSortMode = 0;
};

// Earlier valid last invited dates first; otherwise the names by their
// characters, upper-case before lower-case. Negative, zero or positive.
int CompareCongregationsByLastInvited(const CCongregationRecord* const* a,
                                      const CCongregationRecord* const* b);
