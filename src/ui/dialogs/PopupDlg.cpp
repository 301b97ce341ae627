/*
 * Copies the caller's strings at the first show, sorts the copy and lists it above a single OK
 * button. The caller's own list keeps its order.
 */
#include "PopupDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

CPopupDlg::CPopupDlg(QWidget* parent) : CDialogBase(parent), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("PopupDlg"));
    m_list->setObjectName(QStringLiteral("strings"));
    auto* group = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPopupDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CPopupDlg::OnInitDialog() {
    if (!m_pStrings) return;
    // Sorted without regard to case, as people read a list.
    QStringList sorted = *m_pStrings;
    // Stable, so strings that differ only in case, such as "apple" and "Apple", keep the order the
    // caller gave them.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_list->addItems(sorted);
}
