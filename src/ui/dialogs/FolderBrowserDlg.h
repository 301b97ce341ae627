#pragma once
#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

// The folder picker: a tree of folders, optionally under a root, with an
// optional edit box for the path. OK is live only while the choice is an
// existing folder and not a shortcut.
class CFolderBrowserDlg : public QDialog {
public:
    CFolderBrowserDlg(QWidget* parent, const QString& caption, const QString& rootFolder, bool editBox);

    // Selects the folder in the tree, as the initial folder.
    void SelectFolder(const QString& path);
    // The chosen folder after OK.
    const QString& SelectedPath() const { return m_path; }

    static bool IsChoosable(const QString& path);

    void accept() override;

private:
    void OnCurrentChanged();
    void SetCandidate(const QString& path);

    QFileSystemModel* m_model;
    QTreeView* m_tree;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok;
    QString m_candidate;
    QString m_path;
};
