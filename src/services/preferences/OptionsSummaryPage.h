#pragma once
#include "MFCPropertyPage.h"

#include <QAbstractSpinBox>

class CGridCtrl;
class CLumevoApp;

// Up and down arrows alone; each press reports a step, negative for up.
class CSummaryOrderSpin : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit CSummaryOrderSpin(QWidget* parent = nullptr);
    void stepBy(int steps) override;

Q_SIGNALS:
    void Stepped(int step);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// The "Summary Info" page of the preferences: the order of the schedule's
// summary items and which of them show.
class COptionsSummaryPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit COptionsSummaryPage(CLumevoApp& app, QWidget* parent = nullptr);

    bool OnSetActive() override;
    void OnOK() override;

    CGridCtrl* Grid() const { return m_grid; }
    // Moves the selected item one row up (negative step) or down (positive step).
    void MoveSelectedItem(int step);

private:
    void fillGrid();
    void onCellClicked(int row, int column);

    CLumevoApp& m_app;
    CGridCtrl* m_grid;
    CSummaryOrderSpin* m_spin;
    bool m_filled = false;
};
