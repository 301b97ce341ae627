/*
 * Builds the common frame of a password dialog: a form that takes rows through AddPasswordRow, the
 * OK and Cancel buttons, and a Help button when there is a topic. DoModal runs OnOpen first and
 * shows the dialog only if that agrees. Each text change calls UpdateOk, and accept passes control
 * to OnOK only while OK is enabled.
 */
#include "PasswordDialogBase.h"

#include "MessageBoxService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPasswordDialogBase::CPasswordDialogBase(IDatabasePasswordHost& host, const QString& caption,
                                         const QString& helpTopic, QWidget* parent)
    : QDialog(parent), m_host(host), m_helpTopic(helpTopic) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    layout->addWidget(new QLabel(QStringLiteral("Passwords are case sensitive."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    if (!m_helpTopic.isEmpty()) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        help->setObjectName(QStringLiteral("helpButton"));
        connect(buttons, &QDialogButtonBox::helpRequested, this, &CPasswordDialogBase::ShowHelp);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &CPasswordDialogBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPasswordDialogBase::reject);
    layout->addWidget(buttons);
    // OK starts disabled, as the form has no rows yet; UpdateOk runs from DoModal and on each text
    // change.
    m_ok->setEnabled(false);
}

QLineEdit* CPasswordDialogBase::AddPasswordRow(const QString& label, const QString& objectName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    m_form->addRow(label, edit);
    // textChanged also fires when code sets the text, so filling a row in advance updates OK too.
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    return edit;
}

void CPasswordDialogBase::SetOkEnabled(bool enabled) {
    m_ok->setEnabled(enabled);
}

int CPasswordDialogBase::DoModal() {
    // An OnOpen that returns false without touching result makes DoModal return IDOK with no
    // dialog shown.
    int result = IDOK;
    if (!OnOpen(result)) return result;
    UpdateOk();
    return exec();
}

void CPasswordDialogBase::accept() {
    if (m_ok->isEnabled()) OnOK(); // Enter must not get past a disabled OK
}

void CPasswordDialogBase::reject() {
    // Ends with IDCANCEL instead of QDialog's own Rejected, which is 0; Escape comes through here
    // too.
    done(IDCANCEL);
}

void CPasswordDialogBase::keyPressEvent(QKeyEvent* event) {
    if (!m_helpTopic.isEmpty() && event->matches(QKeySequence::HelpContents)) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CPasswordDialogBase::ShowHelp() {
    m_host.ShowHelpTopic(m_helpTopic);
}
