#pragma once
#include <QDialog>

// "About Tessary": the version, the maker's links and the credits.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
