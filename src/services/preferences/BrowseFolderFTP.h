#pragma once
#include "DialogBase.h"

#include <QIcon>

class CFtpClient;
class QTreeWidget;
class QTreeWidgetItem;

// "Browse for FTP Folder": the folders of a connected server as a tree, each
// listed when first opened. The caller connects and disconnects the client.
class CBrowseFolderFTP : public CDialogBase {
    Q_OBJECT
public:
    explicit CBrowseFolderFTP(QWidget* parent = nullptr);

    void SetFtpClient(CFtpClient* ftp) { m_ftp = ftp; }
    // The folder to open at, in the tree's form ("/a/b").
    void SetFolder(const QString& folder) { m_folder = folder; }
    // The chosen folder after OK; the one given when nothing was selected.
    QString GetFolder() const { return m_folder; }

    QTreeWidget* Tree() const { return m_tree; }
    static QString GetItemPath(const QTreeWidgetItem* item);
    void OnOK();

protected:
    void OnInitDialog() override;

private:
    void FillFolder(QTreeWidgetItem* item);
    void OpenAtFolder();
    void onSelectionChanged(QTreeWidgetItem* item);
    QTreeWidgetItem* addFolder(QTreeWidgetItem* parent, const QString& name);
    static bool isPending(const QTreeWidgetItem* item);

    CFtpClient* m_ftp = nullptr;
    QTreeWidget* m_tree;
    QString m_folder;
    QIcon m_closedIcon;
    QIcon m_openIcon;
};
