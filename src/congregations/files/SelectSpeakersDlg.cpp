/*
 * Offers a copied list of names for multiple selection and turns the selection into row numbers
 * when OK is pressed. SetSpeakerList must come before OnInitDialog, which fills the list widget
 * from the copy.
 */
#include "SelectSpeakersDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

CSelectSpeakersDlg::CSelectSpeakersDlg(QWidget* parent) : CDialogBase(parent) {
    setWindowTitle(QStringLiteral("Select Speakers..."));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("speakers"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectSpeakersDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectSpeakersDlg::reject);
}

// Copies the texts, so the source list is not needed afterwards; a null list leaves no names to
// offer.
void CSelectSpeakersDlg::SetSpeakerList(const QListWidget* list) {
    m_names.clear();
    for (int i = 0; list && i < list->count(); ++i)
        m_names.push_back(list->item(i)->text());
}

void CSelectSpeakersDlg::OnInitDialog() {
    m_list->clear();
    m_list->addItems(m_names);
    m_list->selectAll();
}

void CSelectSpeakersDlg::accept() {
    m_selection.clear();
    for (const QListWidgetItem* item : m_list->selectedItems())
        m_selection.push_back(m_list->row(item));
    // selectedItems() promises no order: rows returned as 4, 0, 2 become 0, 2, 4.
    std::sort(m_selection.begin(), m_selection.end());
    // With nothing selected the base accept is not called, so the dialog stays open.
    if (!m_selection.isEmpty()) CDialogBase::accept();
}
