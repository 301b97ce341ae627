#pragma once
#include <QDialog>

class QListWidget;
class QMdiArea;

// The "Windows..." dialog: the open document windows, to activate or close.
class CWindowsDialog : public QDialog {
    Q_OBJECT

public:
    CWindowsDialog(QMdiArea& area, QWidget* parent);

private:
    void Fill();
    void ActivateSelected();
    void CloseSelected();

    QMdiArea& m_area;
    QListWidget* m_list;
};
