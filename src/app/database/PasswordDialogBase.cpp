#include "PasswordDialogBase.h"

#include "MessageBoxService.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Room for the caption as the title bar shows it: with the program's name after
// it, in a bold face, beside the icon and three buttons.
int CaptionWidth(const QWidget& dialog) {
    QString caption = dialog.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !caption.contains(program)) caption += QStringLiteral(" \u2014 ") + program;
    QFont font = dialog.font();
    font.setBold(true);
    const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    return QFontMetrics(font).horizontalAdvance(caption) + 4 * titleBar;
}
} // namespace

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
    // As wide as the caption needs and exactly as tall as the rows and buttons.
    layout->addStrut(CaptionWidth(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_ok->setEnabled(false);
}

QLineEdit* CPasswordDialogBase::AddPasswordRow(const QString& label, const QString& objectName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    m_form->addRow(label, edit);
    if (!m_firstEdit) m_firstEdit = edit;
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    return edit;
}

void CPasswordDialogBase::SetOkEnabled(bool enabled) {
    m_ok->setEnabled(enabled);
}

int CPasswordDialogBase::DoModal() {
    int result = IDOK;
    if (!OnOpen(result)) return result;
    UpdateOk();
    // The buttons come first in the focus chain; what the user types goes to the password.
    if (m_firstEdit) m_firstEdit->setFocus();
    PlaceInTheMiddle();
    return exec();
}

void CPasswordDialogBase::PlaceInTheMiddle() {
    // Placed here rather than left to a window manager, which may put it in a corner:
    // over the window it belongs to (the splash at start-up), else mid-screen.
    adjustSize();
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* where = owner ? owner->screen() : screen();
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry()
                         : where                     ? where->availableGeometry()
                                                     : QRect();
    if (around.isEmpty()) return;
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(around.center());
    move(frame.topLeft());
}

void CPasswordDialogBase::accept() {
    if (m_ok->isEnabled()) OnOK(); // Enter must not get past a disabled OK
}

void CPasswordDialogBase::reject() {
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
