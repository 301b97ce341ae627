/*
 * Lets the user pick an existing folder from a tree or, when asked for, by typing a path. Both
 * ways end in SetCandidate, which stores the path and switches OK on or off. Only accept turns the
 * candidate into the result, so SelectedPath stays empty after a cancel on a fresh dialog.
 */
#include "FolderBrowserDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 10;
constexpr int kEditGap = 5;
} // namespace

CFolderBrowserDlg::CFolderBrowserDlg(QWidget* parent, const QString& caption, const QString& rootFolder,
                                     bool editBox)
    : QDialog(parent), m_model(new QFileSystemModel(this)), m_tree(new QTreeView(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("FolderBrowserDlg"));
    // The caption carries the prompt.
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Browse For Folder") : caption);

    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setRootPath(rootFolder);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Column 0 holds the folder name; the other columns of the file system model are of no use
    // here.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    // Without a root folder the tree starts at the top of the file system.
    if (!rootFolder.isEmpty()) m_tree->setRootIndex(m_model->index(rootFolder));
    // Must come after setModel, which gives the view a new selection model; a connection to the
    // earlier one would never fire.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CFolderBrowserDlg::OnCurrentChanged);

    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setFixedSize(cancel->sizeHint());
    cancel->setFixedSize(cancel->sizeHint());
    connect(m_ok, &QPushButton::clicked, this, &CFolderBrowserDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFolderBrowserDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // The gaps are added by hand below, so the layout's own spacing must not add to them.
    layout->setSpacing(0);
    if (editBox) {
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(QStringLiteral("folderEdit"));
        // textEdited reports typing only, so the setText in OnCurrentChanged does not come back
        // through here.
        connect(m_edit, &QLineEdit::textEdited, this, &CFolderBrowserDlg::SetCandidate);
        layout->addWidget(m_edit);
        layout->addSpacing(kEditGap);
    }
    layout->addWidget(m_tree, 1);
    layout->addSpacing(kMargin);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kMargin);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(360, 420);
}

bool CFolderBrowserDlg::IsChoosable(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // isDir follows a link to its target, so a link to a folder passes it and has to be ruled out
    // separately.
    return info.isDir() && !info.isSymLink() && !info.isShortcut();
}

// Moving the current index fires OnCurrentChanged, which fills the edit box and enables OK for a
// choosable folder. A path the model does not know leaves the selection as it was.
void CFolderBrowserDlg::SelectFolder(const QString& path) {
    const QModelIndex index = m_model->index(path);
    if (!index.isValid()) return;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void CFolderBrowserDlg::OnCurrentChanged() {
    const QString path = m_model->filePath(m_tree->currentIndex());
    if (m_edit) m_edit->setText(QDir::toNativeSeparators(path));
    SetCandidate(path);
}

void CFolderBrowserDlg::SetCandidate(const QString& path) {
    m_candidate = QDir::fromNativeSeparators(path.trimmed());
    m_ok->setEnabled(IsChoosable(m_candidate));
}

void CFolderBrowserDlg::accept() {
    // Checked again because the folder may have been removed since OK was enabled.
    if (!IsChoosable(m_candidate)) return;
    // A typed relative path is resolved against the current directory, and parts such as "a/../b"
    // are reduced to "b".
    m_path = QDir::cleanPath(QFileInfo(m_candidate).absoluteFilePath());
    QDialog::accept();
}
