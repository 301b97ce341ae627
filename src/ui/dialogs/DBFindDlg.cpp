/*
 * Builds a form with one radio button and one field for each kind of search, plus a match rule.
 * OnInitDialog fills the fields from the members and picks the first allowed kind, selectKind
 * keeps just the chosen field enabled, and accept copies the input back and checks it before the
 * dialog closes. The caller sets the allowed kinds before the dialog is shown and reads the
 * results through the getters.
 */
#include "DBFindDlg.h"

#include "Services.h"
#include "UiText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int DatePictureId = 1024;
constexpr int NotANumberId = 61712;
} // namespace

CDBFindDlg::CDBFindDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-find-entries.html")), m_findDate(CServices::clock().now()),
      m_kinds(new QButtonGroup(this)), m_text(new QLineEdit(this)), m_number(new QLineEdit(this)),
      m_date(new QDateTimeEdit(this)), m_match(new QComboBox(this)) {
    setObjectName(QStringLiteral("DBFindDlg"));
    setWindowTitle(QStringLiteral("Find"));

    const char* radioTexts[] = {"Find this &text:", "Find this &number:", "Find this &date:"};
    const char* radioNames[] = {"findTextChoice", "findNumberChoice", "findDateChoice"};
    QWidget* fields[] = {m_text, m_number, m_date};
    auto* grid = new QGridLayout;
    // The kind serves as array index, button id and grid row alike, so the FindType values must
    // stay 0, 1 and 2 in this order.
    for (int kind = Text; kind <= Date; ++kind) {
        auto* radio = new QRadioButton(QString::fromLatin1(radioTexts[kind]), this);
        radio->setObjectName(QString::fromLatin1(radioNames[kind]));
        m_kinds->addButton(radio, kind);
        grid->addWidget(radio, kind, 0);
        grid->addWidget(fields[kind], kind, 1);
    }
    m_text->setObjectName(QStringLiteral("findText"));
    m_number->setObjectName(QStringLiteral("findNumber"));
    // Digits only, which also keeps out a minus sign; an empty field still passes, so accept has
    // to check the number again.
    m_number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_number));
    m_date->setObjectName(QStringLiteral("findDate"));
    m_date->setCalendarPopup(true);
    m_match->setObjectName(QStringLiteral("matchList"));
    m_match->addItems({QStringLiteral("Whole Field"), QStringLiteral("Any Part of Field"),
                       QStringLiteral("Start of Field")});
    auto* matchLabel = new QLabel(QStringLiteral("&Match:"), this);
    matchLabel->setBuddy(m_match);
    grid->addWidget(matchLabel, 3, 0);
    grid->addWidget(m_match, 3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    QPushButton* find = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    find->setObjectName(QStringLiteral("findButton"));
    find->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDBFindDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDBFindDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CDBFindDlg::ShowHelp);
    // idClicked comes from clicks and not from setChecked, which is why OnInitDialog calls
    // selectKind itself.
    connect(m_kinds, &QButtonGroup::idClicked, this, &CDBFindDlg::selectKind);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CDBFindDlg::OnInitDialog() {
    m_date->setDisplayFormat(LoadUiString(DatePictureId));
    m_date->setDateTime(m_findDate);
    m_text->setText(m_strFindText);
    m_number->setText(QString::number(m_nFindNumber));
    m_match->setCurrentIndex(m_nMatch);
    for (int kind = Text; kind <= Date; ++kind)
        m_kinds->button(kind)->setEnabled(m_allowed[kind]);
    // The lowest allowed kind wins: with text switched off and number and date on, the dialog
    // starts on the number.
    for (int kind = Text; kind <= Date; ++kind) {
        if (!m_allowed[kind]) continue;
        m_kinds->button(kind)->setChecked(true);
        selectKind(kind);
        break;
    }
}

void CDBFindDlg::selectKind(int kind) {
    m_nFindType = kind;
    m_text->setEnabled(kind == Text);
    m_number->setEnabled(kind == Number);
    m_date->setEnabled(kind == Date);
    m_match->setEnabled(kind != Date);
    // A date has no partial match, so the rule goes to Whole Field and stays there when the user
    // switches back to text or number.
    if (kind == Date) m_match->setCurrentIndex(0);
    QWidget* fields[] = {m_text, m_number, m_date};
    // Comes after the enabling above, because a disabled widget does not take the focus.
    fields[kind]->setFocus();
}

void CDBFindDlg::accept() {
    m_nMatch = m_match->currentIndex();
    m_findDate = m_date->dateTime();
    m_strFindText = m_text->text();
    // Find with an empty text does nothing and leaves the dialog open.
    if (m_nFindType == Text && m_strFindText.isEmpty()) return;
    if (m_nFindType == Number) {
        bool isInteger = false;
        // Fails on an empty field and on values beyond the int range, such as 9999999999.
        const int number = m_number->text().toInt(&isInteger);
        if (!isInteger) {
            CServices::message(LoadUiString(NotANumberId), MsgIcon::Warning, MsgButtons::Ok, NotANumberId);
            m_number->setFocus();
            return;
        }
        m_nFindNumber = number;
        // 0 and 10000 only beep and keep the dialog open; 1 and 9999 are accepted.
        if (number < MinNumber || number > MaxNumber) {
            QApplication::beep();
            return;
        }
    }
    CDialogBase::accept();
}
