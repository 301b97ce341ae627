/*
 * Lets the user pick a date for a proposed talk, shows what is already on that date, and writes
 * the result. The speaker, congregation and talk are set before the dialog opens, and OnInitDialog
 * copies them into the fields. Each calendar selection updates m_dtSelected and reloads
 * m_existing, whose id tells accept whether to replace a row or add one. Database work is left to
 * CCreateAssignment, while this class catches its errors and asks the questions.
 */
#include "CreateAssignmentDlg.h"

#include "ConflictChecks.h"
#include "DBException.h"
#include "DuplicatesDlg.h"
#include "LumevoApp.h"
#include "MonthCalendarGeometry.h"
#include "MyMonthCalCtrl.h"
#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int TalkTextId = 12538;
constexpr int ToBeArrangedId = 12363;
constexpr int UnavailableId = 1694;

// Read-only instead of disabled, so the text can still be selected and copied.
QLineEdit* CreateAssignmentEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}
} // namespace

// The starting date comes from the clock service and not straight from the system. The widgets are
// created without a parent and get one when the layouts are installed.
CCreateAssignmentDlg::CCreateAssignmentDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-speaker-context-menu.html")),
      m_existingSpeaker(CreateAssignmentEdit("existingSpeaker")),
      m_existingCongregation(CreateAssignmentEdit("existingCongregation")),
      m_existingTalk(CreateAssignmentEdit("existingTalk")),
      m_existingTentative(new QCheckBox(QStringLiteral("Tentative"))),
      m_proposedSpeaker(CreateAssignmentEdit("proposedSpeaker")),
      m_proposedCongregation(CreateAssignmentEdit("proposedCongregation")),
      m_proposedTalk(CreateAssignmentEdit("proposedTalk")),
      m_proposedTentative(new QCheckBox(QStringLiteral("Tentative"))), m_calendar(new CMyMonthCalCtrl),
      m_dtSelected(CServices::clock().today()) {
    setObjectName(QStringLiteral("CreateAssignmentDlg"));
    setWindowTitle(QStringLiteral("Create assignment"));
    m_existingTentative->setObjectName(QStringLiteral("existingTentative"));
    // This box only reports the stored state; the proposed one stays enabled, as its value is
    // written by accept.
    m_existingTentative->setEnabled(false);
    m_proposedTentative->setObjectName(QStringLiteral("proposedTentative"));
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setAutoFillBackground(true);
    m_calendar->setBackgroundRole(QPalette::Button);
    // The scheduled days are read once for the life of the dialog. Without a database the map
    // stays empty and no day is bold.
    if (CLumevoApp* app = AfxGetApp(); app && app->GetDatabase())
        m_scheduledDays = CCreateAssignment::ScheduledDays(*app->GetDatabase());

    auto* existing = new QGroupBox(QStringLiteral("Existing assignment (if any) ..."));
    auto* existingForm = new QFormLayout(existing);
    existingForm->addRow(QStringLiteral("Speaker:"), m_existingSpeaker);
    existingForm->addRow(QStringLiteral("Congregation:"), m_existingCongregation);
    existingForm->addRow(QStringLiteral("Talk:"), m_existingTalk);
    existingForm->addRow(QString(), m_existingTentative);
    auto* proposed = new QGroupBox(QStringLiteral("Proposed assignment ..."));
    auto* proposedForm = new QFormLayout(proposed);
    proposedForm->addRow(QStringLiteral("Speaker:"), m_proposedSpeaker);
    proposedForm->addRow(QStringLiteral("Congregation:"), m_proposedCongregation);
    proposedForm->addRow(QStringLiteral("Talk:"), m_proposedTalk);
    proposedForm->addRow(QString(), m_proposedTentative);
    auto* details = new QVBoxLayout;
    details->addWidget(existing);
    details->addWidget(proposed);
    auto* top = new QHBoxLayout;
    top->addWidget(m_calendar);
    top->addLayout(details, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCreateAssignmentDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCreateAssignmentDlg::reject);
    connect(help, &QPushButton::clicked, this, &CCreateAssignmentDlg::ShowHelp);
    connect(m_calendar, &CMyMonthCalCtrl::selectionChanged, this, &CCreateAssignmentDlg::OnSelChangeCalendar);
    // Turning to another month changes the visible days but not the selected date, so the existing
    // talk need not be read again.
    connect(m_calendar, &CMyMonthCalCtrl::monthChanged, this, &CCreateAssignmentDlg::RefreshBoldDays);
}

// Without an application object, number 12 and theme "Faith" give "12 Faith".
QString CCreateAssignmentDlg::TalkText(const QString& number, const QString& theme) const {
    if (CLumevoApp* app = AfxGetApp()) return app->FormatString(TalkTextId, {number, theme});
    return number + u' ' + theme;
}

// Call this before the dialog opens, because OnInitDialog copies the text just once. The number is
// kept apart from the text for the conflict check and the write.
void CCreateAssignmentDlg::SetTalk(int talkNumber, const QString& theme) {
    m_nTalkNumber = talkNumber;
    m_strTalk = TalkText(QString::number(talkNumber), theme);
}

void CCreateAssignmentDlg::OnInitDialog() {
    m_proposedSpeaker->setText(m_strSpeaker);
    m_proposedCongregation->setText(m_strCongregation);
    m_proposedTalk->setText(m_strTalk);
    // The range begins at the starting date, so a new talk is not placed before it; the far end is
    // in practice no limit.
    m_calendar->SetRange(m_dtSelected, QDate(9999, 12, 31));
    m_calendar->SetCurSel(m_dtSelected);
    // Called directly, so the fields are filled whether or not SetCurSel sends a selection signal.
    LoadExisting();
    RefreshBoldDays();
}

void CCreateAssignmentDlg::OnSelChangeCalendar(const QDate& date) {
    // The date must be stored first, since LoadExisting reads it from the member.
    m_dtSelected = date;
    LoadExisting();
    RefreshBoldDays();
}

void CCreateAssignmentDlg::LoadExisting() {
    // Reset before reading, so a failed read cannot leave the previous date's id behind for accept
    // to update.
    m_existing = CExistingAssignment();
    CLumevoApp* app = AfxGetApp();
    if (app && app->GetDatabase()) {
        try {
            m_existing = CCreateAssignment::ReadExisting(*app->GetDatabase(), m_dtSelected);
        } catch (const CDBException& e) {
            CServices::message(e.m_strError, MsgIcon::Error);
        }
    }
    // A free date is shown as talk 1000 with the ToBeArrangedId text, and the default record
    // blanks the other fields.
    if (m_existing.id == -1) {
        m_existingTalk->setText(TalkText(QStringLiteral("1000"), LoadUiString(ToBeArrangedId)));
    } else {
        m_existingTalk->setText(TalkText(m_existing.talkNumber, m_existing.theme));
    }
    m_existingSpeaker->setText(m_existing.speaker);
    m_existingCongregation->setText(m_existing.congregation);
    m_existingTentative->setChecked(m_existing.tentative);
}

void CCreateAssignmentDlg::RefreshBoldDays() {
    // The corner cells of the month grid give the first and last dates on view, which may belong
    // to the neighbouring months. The first day of the week comes from the calendar's locale,
    // because it shifts those corners.
    const CMonthCalendarGeometry geometry(m_calendar->rect(), m_calendar->ShownYear(),
                                          m_calendar->ShownMonth(), m_calendar->locale().firstDayOfWeek());
    const QDate first = geometry.DateAt(0, 0);
    const QDate last = geometry.DateAt(CMonthCalendarGeometry::Rows - 1, CMonthCalendarGeometry::Columns - 1);
    m_calendar->SetBoldDays(CCreateAssignment::BoldDays(m_scheduledDays, first, last));
}

// Nothing is written until each question that comes up has been answered with Yes. Any other
// answer returns with the dialog still open, so another date can be chosen.
void CCreateAssignmentDlg::accept() {
    CLumevoApp* app = AfxGetApp();
    if (!app || !app->GetDatabase()) return;
    // One copy of the date serves the questions, the conflict check and the write, so all of them
    // concern the same day.
    const QDate date = m_dtSelected;
    try {
        if (CCreateAssignment::IsUnavailable(*app->GetDatabase(), m_strSpeaker, m_strCongregation, date)) {
            const QString question = app->FormatString(
                UnavailableId, {m_strSpeaker, QLocale::system().toString(date, QLocale::ShortFormat)});
            if (CServices::message(question, MsgIcon::Question, MsgButtons::YesNo, UnavailableId) != IDYES)
                return;
        }
        // A setting of 0 turns the conflict check off. Otherwise the check collects its findings
        // in lines, and an empty list means there is nothing to ask.
        if (app->GetDuplicateSetting() != 0) {
            QStringList lines;
            CheckHomeTalkConflicts(m_strSpeaker, m_strCongregation, m_nTalkNumber,
                                   QDateTime(date, QTime(0, 0)), lines, false);
            if (!lines.isEmpty()) {
                CDuplicatesDlg conflicts(this);
                conflicts.SetLines(lines);
                if (conflicts.DoModal() != IDYES) return;
            }
        }
        // With an id other than -1 the talk already on the date is overwritten by the proposed
        // one; with -1 a new row is added.
        CCreateAssignment::Write(*app->GetDatabase(), m_existing.id, date, m_strSpeaker, m_strCongregation,
                                 m_nTalkNumber, m_proposedTentative->isChecked());
    } catch (const CDBException& e) {
        // After a database error the dialog stays open with its entries, so the user can try again
        // or cancel.
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    // Reached only after the write succeeded, so IDOK tells the caller that the talk is stored.
    done(IDOK);
}
