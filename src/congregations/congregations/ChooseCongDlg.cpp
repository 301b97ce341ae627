/*
 * Lets the user pick one name out of a copy of another list's texts. The caller passes the names
 * and the name to preselect before the dialog runs, and OnInitDialog sorts them into the list.
 * From then on each change of row rewrites m_strSelection, which the caller reads afterwards.
 */
#include "ChooseCongDlg.h"

#include "SortedList.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

CChooseCongDlg::CChooseCongDlg(QWidget* parent) : CDialogBase(parent) {
    setWindowTitle(QStringLiteral("Choose Congregation"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("congregations"));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChooseCongDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChooseCongDlg::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &CChooseCongDlg::OnSelChangeList);
}

void CChooseCongDlg::SetCongregationList(const QListWidget* list) {
    m_arrCongregations.clear();
    for (int i = 0; list && i < list->count(); ++i)
        m_arrCongregations << list->item(i)->text();
}

void CChooseCongDlg::OnInitDialog() {
    const QString preselect = m_strSelection;
    // Cleared first, since setCurrentRow below refills it through OnSelChangeList; if no item
    // begins with the wanted name, the selection stays empty.
    m_strSelection.clear();
    for (const QString& name : m_arrCongregations)
        CSortedList::AddString(m_list, name);
    const int found = CSortedList::FindString(m_list, preselect);
    if (found >= 0) m_list->setCurrentRow(found);
}

void CChooseCongDlg::OnSelChangeList() {
    const QListWidgetItem* item = m_list->currentItem();
    m_strSelection = item ? item->text() : QString();
}
