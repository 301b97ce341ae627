#pragma once
#include <QDialog>

class QListWidget;
class QMdiArea;
class QPushButton;

// The "Windows..." dialog: the open document windows, to activate or close.
class CWindowsDialog : public QDialog {
    Q_OBJECT

public:
    CWindowsDialog(QMdiArea& area, QWidget* parent);

private:
    void Fill();
    void ActivateSelected();
    void CloseSelected();
    // Activate and Close act on the selection: without one they are off.
    void UpdateButtons();

    QMdiArea& m_area;
    QListWidget* m_list;
    QPushButton* m_activate = nullptr;
    QPushButton* m_close = nullptr;
};
