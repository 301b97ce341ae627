/*
 * Lists the languages by display name and keeps the language index apart from the row, since
 * sorting moves the rows. The prompt class runs the steps in their needed order: preset, exec,
 * then reading the choice.
 */
#include "MDBLanguageDlg.h"

#include "ComboFill.h"
#include "LanguageTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

CMDBLanguageDlg::CMDBLanguageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MDBLanguageDlg"));
    setWindowTitle(QStringLiteral("Database Language"));

    auto* group = new QGroupBox(QStringLiteral("Select language..."), this);
    m_languages = new QComboBox(group);
    m_languages->setObjectName(QStringLiteral("languageList"));
    m_languages->setMaxVisibleItems(15);
    FillLanguageCombo(*m_languages);
    m_languages->model()->sort(0);
    // Leaves no row selected, so that one shows only after SetLanguage has found it or the user
    // has picked it.
    m_languages->setCurrentIndex(-1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_languages);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMDBLanguageDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CMDBLanguageDlg::SetLanguage(int language) {
    // Kept even when no row has that name: accept then finds no selection and the preset is
    // returned.
    m_nLanguage = language;
    const int row = m_languages->findText(CLanguageTable::DisplayName(language), Qt::MatchExactly);
    if (row >= 0) m_languages->setCurrentIndex(row);
}

void CMDBLanguageDlg::accept() {
    if (m_languages->currentIndex() >= 0) m_nLanguage = m_languages->currentData().toInt();
    QDialog::accept();
}

bool CMDBLanguageDlgPrompt::AskDatabaseLanguage(int& language) {
    CMDBLanguageDlg dialog(m_parent);
    dialog.SetLanguage(language);
    // Closing without OK leaves the caller's value untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    language = dialog.GetLanguage();
    return true;
}
