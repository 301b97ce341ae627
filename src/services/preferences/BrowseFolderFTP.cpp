/*
 * Shows a server's folders as a tree that is filled in piece by piece. A new folder starts with a
 * placeholder child and a pending mark; expanding or selecting it leads to FillFolder, which moves
 * the server into that folder and puts its real subfolders in place of the placeholder.
 * OnInitDialog lists the root and then walks down to the preset folder, so the client and the
 * folder must be set before it runs. OnOK turns the selected item back into a path.
 */
#include "BrowseFolderFTP.h"

#include "FtpClient.h"
#include "MessageBoxService.h"
#include "PersistentWaitCursor.h"

#include <QApplication>
#include <QCollator>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Marks a folder whose content has not been listed yet; gives it an expand button.
const QString kPlaceholder = QStringLiteral("Dummy");
constexpr int kPendingRole = Qt::UserRole;
} // namespace

CBrowseFolderFTP::CBrowseFolderFTP(QWidget* parent) : CDialogBase(parent), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("BrowseFolderFTP"));
    setWindowTitle(QStringLiteral("Browse for FTP Folder"));
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setIconSize(QSize(16, 16));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    resize(320, 360);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBrowseFolderFTP::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBrowseFolderFTP::reject);
    // OpenAtFolder relies on this handler: its setExpanded call lists a pending folder through
    // here before the children are searched.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (isPending(item)) FillFolder(item);
        item->setIcon(0, m_openIcon);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, m_closedIcon); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { onSelectionChanged(item); });
}

void CBrowseFolderFTP::OnInitDialog() {
    QStyle* style = QApplication::style();
    m_closedIcon = style->standardIcon(QStyle::SP_DirClosedIcon);
    m_openIcon = style->standardIcon(QStyle::SP_DirOpenIcon);
    auto* root = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("/")});
    root->setIcon(0, m_closedIcon);
    // The root has no placeholder, so it is not pending; onSelectionChanged knows it by being the
    // only top-level item and childless.
    root->setData(0, kPendingRole, false);
    // The tree holds the root alone, so selecting it lists it.
    m_tree->setCurrentItem(root);
    // An empty path or "/" needs no walk, as the root is already shown. When the server refuses
    // the folder, the root stays selected.
    if (m_folder.isEmpty() || m_folder == QStringLiteral("/") || !m_ftp || !m_ftp->ChangeRemoteDir(m_folder))
        return;
    OpenAtFolder();
}

// Walks from the root one name at a time. For "/a/b" the names are "a" and "b": "a" is found under
// the root and expanded at level 1, then "b" is found or added, expanded at level 2 and selected.
void CBrowseFolderFTP::OpenAtFolder() {
    const QStringList names = m_folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty()) return;
    QTreeWidgetItem* item = m_tree->topLevelItem(0);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < item->childCount() && !found; ++i)
        if (item->child(i)->text(0) == names.first()) found = item->child(i);
    // A first name missing from the root's listing ends the walk; only deeper names are added when
    // absent.
    if (!found) return;
    item = found;
    for (qsizetype level = 1;; ++level) {
        item->setExpanded(true); // lists it
        if (level == names.size()) break;
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == names[level]) next = item->child(i);
        // The server changed to the folder, so it is there even when the listing did not show it.
        item = next ? next : addFolder(item, names[level]);
    }
    m_tree->setCurrentItem(item);
}

QTreeWidgetItem* CBrowseFolderFTP::addFolder(QTreeWidgetItem* parent, const QString& name) {
    auto* child = new QTreeWidgetItem(parent, QStringList{name});
    child->setIcon(0, m_closedIcon);
    child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // Must be the first child, because FillFolder removes the child at index 0.
    new QTreeWidgetItem(child, QStringList{kPlaceholder});
    child->setData(0, kPendingRole, true);
    return child;
}

bool CBrowseFolderFTP::isPending(const QTreeWidgetItem* item) {
    return item && item->data(0, kPendingRole).toBool();
}

void CBrowseFolderFTP::onSelectionChanged(QTreeWidgetItem* item) {
    if (!item) return;
    if (isPending(item) || (m_tree->topLevelItemCount() == 1 && m_tree->topLevelItem(0)->childCount() == 0)) {
        FillFolder(item);
        // After a successful listing the item is no longer pending, so the expand handler only
        // changes the icon.
        item->setExpanded(true);
    }
}

void CBrowseFolderFTP::FillFolder(QTreeWidgetItem* item) {
    const CPersistentWaitCursor wait;
    if (!m_ftp || !m_ftp->IsConnected()) return;
    // The count and names are asked for without a path, so the server has to be in this folder
    // first.
    m_ftp->ChangeRemoteDir(GetItemPath(item));
    const int count = m_ftp->GetDirCount();
    if (count < 0) return; // stays pending, with its expand button
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (!m_ftp->GetIsDirectory(i)) continue;
        const QString name = m_ftp->GetFilename(i);
        // A name holding "/" cannot be one folder of the server, and "." and ".."
        // are not folders below this one.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QStringLiteral(".") ||
            name == QStringLiteral(".."))
            continue;
        names << name;
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // The root arrives here without a placeholder, so a child is taken away only from a pending
    // item.
    const bool wasPending = isPending(item);
    if (wasPending) delete item->takeChild(0);
    for (const QString& name : names)
        addFolder(item, name);
    item->setData(0, kPendingRole, false);
    // From here on a folder without subfolders loses its expand button.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// The root's own text is the leading "/", so it is taken off before joining: "/", "a", "b" gives
// "/a/b", not "//a/b", and the root alone gives "/". A null item gives an empty string.
QString CBrowseFolderFTP::GetItemPath(const QTreeWidgetItem* item) {
    QStringList names;
    for (; item; item = item->parent())
        names.prepend(item->text(0));
    if (names.isEmpty()) return QString();
    const QString root = names.takeFirst();
    return root + names.join(QLatin1Char('/'));
}

void CBrowseFolderFTP::OnOK() {
    // The current item can be unselected; then the folder given beforehand is kept.
    if (QTreeWidgetItem* item = m_tree->currentItem(); item && item->isSelected())
        m_folder = GetItemPath(item);
    done(IDOK);
}
