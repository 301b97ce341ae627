/*
 * Asks for a cut-off day and deletes the home and away talks dated before it. The button leads to
 * OnPurge, which takes the day from the picker, has DeleteHistory run both deletions in one
 * transaction, and compacts the database only after they have been committed. The dialog then
 * closes, whether or not anything was deleted.
 */
#include "PurgeDatabaseDlg.h"

#include "DBException.h"
#include "Database.h"
#include "DatabaseTransaction.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPickerFormat = 1024; // "MMMM dd yyyy"
constexpr int kPurged = 12149;
} // namespace

// The cut-off starts at today by the clock service, and the picker is created from it, so purging
// without touching the date removes everything dated before today.
CPurgeDatabaseDlg::CPurgeDatabaseDlg(CLumevoApp& app, QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-purge-database.html")), m_app(app),
      m_cutOff(CServices::clock().today()) {
    setObjectName(QStringLiteral("PurgeDatabaseDlg"));
    setWindowTitle(QStringLiteral("Purge Database"));
    auto* group = new QGroupBox(QStringLiteral("Purge settings..."), this);
    m_picker = new QDateEdit(m_cutOff, group);
    m_picker->setObjectName(QStringLiteral("cutOffDate"));
    m_picker->setCalendarPopup(true);
    m_picker->setDisplayFormat(m_app.LoadString(kPickerFormat));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Purge talk history older than:"), group));
    row->addWidget(m_picker, 1);
    auto* note = new QLabel(
        QStringLiteral("Note:\nPurging records in this way will reduce the history available for reports."),
        group);
    note->setWordWrap(true);
    auto* warning = new QLabel(QStringLiteral("This operation cannot be undone."), group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(row);
    groupLayout->addWidget(note);
    groupLayout->addWidget(warning);

    auto* buttons = new QDialogButtonBox(this);
    auto* purge = buttons->addButton(QStringLiteral("&Purge"), QDialogButtonBox::AcceptRole);
    purge->setObjectName(QStringLiteral("purgeButton"));
    purge->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    connect(purge, &QPushButton::clicked, this, &CPurgeDatabaseDlg::OnPurge);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &CDialogBase::ShowHelp);
}

// Sets the picker as well as the field, because OnPurge reads the day back from the picker.
void CPurgeDatabaseDlg::SetCutOff(const QDate& day) {
    m_cutOff = day;
    m_picker->setDate(day);
}

void CPurgeDatabaseDlg::OnPurge() {
    m_cutOff = m_picker->date();
    const CDatabase* database = m_app.GetDatabase();
    // DeleteHistory uses the database pointer without a check of its own, so both tests must come
    // before it in this condition.
    if (database && database->IsOpen() && DeleteHistory()) {
        m_app.CompactDatabase(false);
        CServices::message(m_app.LoadString(kPurged), MsgIcon::Information, MsgButtons::Ok, kPurged);
    }
    done(IDOK);
}

bool CPurgeDatabaseDlg::DeleteHistory() {
    // The text goes into the statements without added quotes, so it has to be a complete date
    // literal. The comparison is strict: a cut-off of 1 March 2024 deletes 29 February and keeps 1
    // March.
    const QString day = CLumevoApp::FormatSqlDate(m_cutOff);
    CDatabase& database = *m_app.GetDatabase();
    try {
        // Both tables or neither: a half-purged history would skew every report.
        CDatabaseTransaction transaction(database);
        database.ExecuteSQL(QStringLiteral("DELETE FROM [Home Talks] WHERE [Last Given] < %1").arg(day));
        database.ExecuteSQL(QStringLiteral("DELETE FROM [Away Talks] WHERE [Talk Date] < %1").arg(day));
        // An exception from either statement skips this line, and the handler shows its text and
        // returns false, which also spares the compacting.
        transaction.Commit();
        return true;
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return false;
    }
}
