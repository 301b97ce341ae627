/*
 * Fills a drop-down list with the texts of the page's congregation list, looks the imported name
 * up in it and keeps the OK button in step with the choice. The name and the list must be set
 * before OnInitDialog runs, which preselects an update when the name is found. After that, each
 * user action copies the controls into the members and then recomputes which controls are enabled.
 */
#include "ImportCongSelectDlg.h"

#include "SortedList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CImportCongSelectDlg::CImportCongSelectDlg(QWidget* parent) : CDialogBase(parent) {
    setWindowTitle(QStringLiteral("Import Congregation"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Congregation:")));
    m_nameEdit = new QLineEdit;
    m_nameEdit->setObjectName(QStringLiteral("name"));
    m_nameEdit->setReadOnly(true);
    layout->addWidget(m_nameEdit);
    m_updateCheck = new QCheckBox(QStringLiteral("Update existing congregation"));
    m_updateCheck->setObjectName(QStringLiteral("updateExisting"));
    layout->addWidget(m_updateCheck);
    layout->addWidget(new QLabel(QStringLiteral("Select Congregation:")));
    m_cbCongregations = new QComboBox;
    m_cbCongregations->setObjectName(QStringLiteral("congregations"));
    layout->addWidget(m_cbCongregations);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CImportCongSelectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImportCongSelectDlg::reject);
    // clicked and activated fire on user action only, so the values that DoDataExchange(false)
    // puts into the controls don't call these handlers.
    connect(m_updateCheck, &QCheckBox::clicked, this, &CImportCongSelectDlg::OnUpdateExisting);
    connect(m_cbCongregations, &QComboBox::activated, this, &CImportCongSelectDlg::OnSelChangeCongregation);
}

void CImportCongSelectDlg::OnInitDialog() {
    m_cbCongregations->clear();
    for (int i = 0; m_pCongregations && i < m_pCongregations->count(); ++i)
        CSortedList::AddString(m_cbCongregations, m_pCongregations->item(i)->text());
    m_cbCongregations->setCurrentIndex(-1);
    // The position is searched in the filled drop-down list, since m_nCongregation is an index
    // into that list and not into the page's.
    const int existing = CSortedList::FindStringExact(m_cbCongregations, m_strName);
    if (existing >= 0) {
        m_bUpdate = true;
        m_nCongregation = existing;
        m_strCongregation = m_strName;
    }
    // The controls must hold the values first, because UpdateControls reads the current index from
    // the drop-down list.
    DoDataExchange(false);
    UpdateControls();
}

void CImportCongSelectDlg::DoDataExchange(bool save) {
    if (save) {
        m_nCongregation = m_cbCongregations->currentIndex();
        m_bUpdate = m_updateCheck->isChecked();
        return;
    }
    m_cbCongregations->setCurrentIndex(m_nCongregation);
    m_nameEdit->setText(m_strName);
    m_updateCheck->setChecked(m_bUpdate);
}

// An update needs a chosen congregation, a new import needs a name that is not listed. With a
// listed name, clearing the check box therefore disables OK until it is ticked again.
void CImportCongSelectDlg::UpdateControls() {
    m_cbCongregations->setEnabled(m_bUpdate);
    if (m_bUpdate)
        m_ok->setEnabled(m_cbCongregations->currentIndex() >= 0);
    else
        m_ok->setEnabled(CSortedList::FindStringExact(m_cbCongregations, m_strName) < 0);
}

void CImportCongSelectDlg::OnUpdateExisting() {
    DoDataExchange(true);
    UpdateControls();
}

// Only a pick by the user or the match in OnInitDialog sets m_strCongregation. Clearing the check
// box leaves it as it is, so it counts only together with IsUpdateExisting.
void CImportCongSelectDlg::OnSelChangeCongregation() {
    DoDataExchange(true);
    m_strCongregation = m_cbCongregations->currentText();
    UpdateControls();
}
