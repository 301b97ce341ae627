/*
 * Lists the windows of an MDI area, to activate one or close several. Fill builds the rows, each
 * holding a pointer to its window, and the two actions get from the selected rows back to the
 * windows through it. Activating ends the dialog, while closing leaves it open with a fresh list.
 */
#include "WindowsDialog.h"

#include "LumevoApp.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

CWindowsDialog::CWindowsDialog(QMdiArea& area, QWidget* parent)
    : QDialog(parent), m_area(area), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("windowsDialog"));
    const CLumevoApp* app = AfxGetApp();
    // The title comes from a menu-like text without its mnemonic and dots: "&Windows..." would
    // give "Windows". Without an application object it stays empty.
    setWindowTitle(app ? QString(app->LoadString(33121)).remove(u'&').remove(QStringLiteral("..."))
                       : QString());
    m_list->setObjectName(QStringLiteral("windowList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    // Buttons with the action role do not end the dialog by themselves; only OK emits accepted.
    m_activate = buttons->addButton(tr("&Activate"), QDialogButtonBox::ActionRole);
    m_activate->setObjectName(QStringLiteral("activateButton"));
    m_close = buttons->addButton(tr("&Close Window(s)"), QDialogButtonBox::ActionRole);
    m_close->setObjectName(QStringLiteral("closeWindowsButton"));
    buttons->addButton(QDialogButtonBox::Ok);
    connect(m_activate, &QPushButton::clicked, this, &CWindowsDialog::ActivateSelected);
    connect(m_close, &QPushButton::clicked, this, &CWindowsDialog::CloseSelected);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CWindowsDialog::ActivateSelected);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CWindowsDialog::UpdateButtons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    // Comes after the buttons are made, because Fill ends in UpdateButtons, which uses both.
    Fill();
}

void CWindowsDialog::Fill() {
    m_list->clear();
    for (QMdiSubWindow* window : m_area.subWindowList()) {
        auto* item = new QListWidgetItem(window->windowTitle(), m_list);
        // Stored as a QObject pointer, and it must be read back as exactly that type before the
        // cast to the window.
        item->setData(Qt::UserRole, QVariant::fromValue<QObject*>(window));
        // Making the row current also selects it, so the dialog opens with the active window
        // chosen and the buttons enabled.
        if (window == m_area.activeSubWindow()) m_list->setCurrentItem(item);
    }
    // Called outright, as clearing the list need not emit the selection signal; with no row
    // selected both buttons go off.
    UpdateButtons();
}

void CWindowsDialog::UpdateButtons() {
    const bool any = !m_list->selectedItems().isEmpty();
    m_activate->setEnabled(any);
    m_close->setEnabled(any);
}

// Also runs on a double click. With several rows selected only the first one reported is
// activated.
void CWindowsDialog::ActivateSelected() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) return;
    if (auto* window = qobject_cast<QMdiSubWindow*>(selected.first()->data(Qt::UserRole).value<QObject*>()))
        m_area.setActiveSubWindow(window);
    accept();
}

void CWindowsDialog::CloseSelected() {
    for (QListWidgetItem* item : m_list->selectedItems())
        if (auto* window = qobject_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<QObject*>()))
            window->close();
    // A window that refused to close, for instance over unsaved changes, is listed again.
    Fill();
}
