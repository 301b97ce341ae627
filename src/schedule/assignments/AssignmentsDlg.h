#pragma once
#include "AssignmentRows.h"
#include "AutoAssignment.h"
#include "ResizingDialog.h"

#include <QString>

class CGridCtrl;
class CLegendConflictSample;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

// "Assignments": the home dates of a range in a grid with a column per duty of
// the local brothers. Names are chosen in each cell's list or by "Auto Assign";
// "Show Conflicts" colours every name a date uses twice; OK writes the duties
// of every shown date. A tick box in each date cell locks the date.
class CAssignmentsDlg : public CResizingDialog {
    Q_OBJECT
public:
    // The result when no duty has a brother.
    static constexpr int NoBrothersResult = 8;

    explicit CAssignmentsDlg(QWidget* parent = nullptr);

    // NoBrothersResult, after saying so, when no duty has a brother.
    int DoModal() override;
    void accept() override;
    void reject() override;

    void OnDisplayEntries();
    void OnAutoAssign();
    void OnShowConflicts();
    void OnUndo();
    void OnPrint();
    void OnHelp();
    void OnSelchangeAssignment();
    void OnGridClick(int row, int column);
    void OnGridBeginEdit(int row, int column);
    void PushUndoSnapshot();
    void ResetConflictColours();
    void UpdateAssignmentControls();

    CGridCtrl* Grid() const { return m_grid; }
    const CAssignmentRows& Rows() const { return m_rows; }
    bool IsChanged() const { return m_bChanged; }

protected:
    void OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool FillAssignmentList();
    void SetupGrid();
    void LoadEntries();
    // The rows into the grid: everything, the duty texts alone, the marks alone.
    void ShowRows();
    void ShowDutyTexts();
    void ShowMarks();
    void ShowRowCells(int row);
    int SelectedDuty() const;
    void OnGridEndEdit(int row, int column);
    void OnStartDateChange();
    void OnEndDateChange();

    CAssignmentRows m_rows;
    CAutoAssignment::BrothersByDuty m_brothers;
    CAssignmentSnapshots m_snapshots;
    QString m_strLocalCongregation;
    bool m_bChanged = false;
    bool m_bListFilled = false;
    bool m_bListUsable = false;

    QDateEdit* m_startDate;
    QDateEdit* m_endDate;
    QPushButton* m_displayEntries;
    QComboBox* m_assignment;
    QComboBox* m_startingName;
    QCheckBox* m_includeAllDates;
    QCheckBox* m_ignoreLocalSpeakers;
    QCheckBox* m_avoidConflicts;
    QComboBox* m_weeks;
    QPushButton* m_autoAssign;
    CGridCtrl* m_grid;
    QPushButton* m_showConflicts;
    CLegendConflictSample* m_legend;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_print;
    QPushButton* m_undo;
    QPushButton* m_help;
};
