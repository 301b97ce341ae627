/*
 * Shows who last gave a talk before a date. The talk number and date must be set before the dialog
 * opens, because OnInitDialog runs the query and fills the list once.
 */
#include "LastGivenByDlg.h"

#include "DBException.h"
#include "LastGivenByList.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNoDataFoundId = 12361;
} // namespace

CLastGivenByDlg::CLastGivenByDlg(QWidget* parent)
    : CDialogBase(parent), m_list(new QListWidget), m_dtDate(CServices::clock().now()) {
    // The XXX in the title below holds the place of the talk number until OnInitDialog puts it in.
    setObjectName(QStringLiteral("LastGivenByDlg"));
    setWindowTitle(QStringLiteral("Talk XXX Last Given By..."));
    if (CLumevoApp* app = AfxGetApp()) m_pDatabase = app->GetDatabase();
    m_list->setObjectName(QStringLiteral("lastGiven"));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &CLastGivenByDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(340, 280);
}

void CLastGivenByDlg::OnInitDialog() {
    // Without a talk number there is no query, and the list and title stay as they are.
    if (m_strTalkNumber.isEmpty()) return;
    QStringList lines;
    try {
        ReadLastGivenBy(m_pDatabase, m_strTalkNumber, m_dtDate, lines);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    // Lines read before a database error are still shown.
    m_list->addItems(lines);
    setWindowTitle(windowTitle().replace(QStringLiteral("XXX"), m_strTalkNumber));
    // Tested on the list itself, so the notice also appears after an error that left no lines.
    if (m_list->count() == 0) m_list->addItem(LoadUiString(kNoDataFoundId));
}
