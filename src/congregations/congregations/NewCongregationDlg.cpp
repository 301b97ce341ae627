/*
 * Builds the entry form, fills it from m_values and checks it on OK. DoDataExchange is the one
 * path between controls and values, in both directions, so code that changes m_values must call it
 * to show the change and code that reads m_values must call it first. The record has to be set
 * before OnInitDialog, which picks the mode. Time changes have no control of their own and live
 * only in m_values.
 */
#include "NewCongregationDlg.h"

#include "CongregationTableEdits.h"
#include "DBException.h"
#include "LabelSettings.h"
#include "LumevoApp.h"
#include "NameEdit.h"
#include "Services.h"
#include "TimeChangesDlg.h"
#include "UiText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int LongDatePictureId = 1024;

// A maxLength of 0 leaves the limit of QLineEdit itself in force, as for the congregation's notes.
// The parent owns the edit.
QLineEdit* limitedEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}
} // namespace

CNewCongregationDlg::CNewCongregationDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-congregations-add-new.html")) {
    setObjectName(QStringLiteral("NewCongregationDlg"));
    setWindowTitle(QStringLiteral("New Congregation Entry"));

    // The row of details lies above both columns of notes and memos.
    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("details"));
    // Everything in this row is a child of m_details, so disabling that one widget disables the
    // whole row.
    auto* details = new QGridLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    m_congregation = new CNameEdit(m_details);
    m_congregation->setObjectName(QStringLiteral("congregation"));
    m_congregation->setMaxLength(MaxNameLength);
    m_local = new QCheckBox(QStringLiteral("Local"), m_details);
    m_local->setObjectName(QStringLiteral("local"));
    m_coordinator = new CNameEdit(m_details);
    m_coordinator->setObjectName(QStringLiteral("coordinator"));
    m_meetingTime = new QTimeEdit(m_details);
    m_meetingTime->setObjectName(QStringLiteral("meetingTime"));
    m_meetingTimeButton = new QToolButton(m_details);
    m_meetingTimeButton->setObjectName(QStringLiteral("meetingTimeButton"));
    m_meetingTimeButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_meetingTimeButton->setToolTip(QStringLiteral("Meeting Time Manager"));
    m_lastInvited = new QDateEdit(m_details);
    m_lastInvited->setObjectName(QStringLiteral("lastInvited"));
    m_lastInvited->setCalendarPopup(true);
    // The labels are children of m_details as well and turn grey together with their fields.
    const auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), m_details);
        l->setBuddy(buddy);
        return l;
    };
    details->addWidget(label("Congregation:", m_congregation), 0, 0);
    details->addWidget(m_congregation, 1, 0);
    details->addWidget(m_local, 1, 1);
    details->addWidget(label("Coordinator:", m_coordinator), 0, 2);
    details->addWidget(m_coordinator, 1, 2);
    details->addWidget(label("Meeting Time:", m_meetingTime), 0, 3);
    auto* time = new QHBoxLayout;
    time->addWidget(m_meetingTime);
    time->addWidget(m_meetingTimeButton);
    details->addLayout(time, 1, 3);
    details->addWidget(label("Last Invited:", m_lastInvited), 0, 4);
    details->addWidget(m_lastInvited, 1, 4);
    details->setColumnStretch(0, 2);
    details->setColumnStretch(2, 2);

    // The congregation's notes and memos on the left, the coordinator's on the right.
    auto* memoBox = new QGroupBox(this);
    auto* columns = new QGridLayout(memoBox);
    m_notesLabel = new QLabel(memoBox);
    m_notesLabel->setObjectName(QStringLiteral("notesLabel"));
    m_notes = limitedEdit(memoBox, QStringLiteral("notes"), 0);
    m_coordinatorNotesLabel = new QLabel(memoBox);
    m_coordinatorNotesLabel->setObjectName(QStringLiteral("coordinatorNotesLabel"));
    m_coordinatorNotes = limitedEdit(memoBox, QStringLiteral("coordinatorNotes"), MaxCoordinatorNotesLength);
    columns->addWidget(m_notesLabel, 0, 0);
    columns->addWidget(m_notes, 1, 0);
    columns->addWidget(m_coordinatorNotesLabel, 0, 1);
    columns->addWidget(m_coordinatorNotes, 1, 1);
    // Notes take grid rows 0 and 1, so memo i has its label in row 2 + 2i and its edit below: rows
    // 2 and 3 for the first, 10 and 11 for the fifth. Object names count from 1, as in "memo1".
    for (int i = 0; i < CNewCongregationValues::MemoCount; ++i) {
        const QString n = QString::number(i + 1);
        m_memoLabels[i] = new QLabel(memoBox);
        m_memoLabels[i]->setObjectName(QStringLiteral("memoLabel") + n);
        m_memos[i] = limitedEdit(memoBox, QStringLiteral("memo") + n, MaxMemoLength);
        m_coordinatorMemoLabels[i] = new QLabel(memoBox);
        m_coordinatorMemoLabels[i]->setObjectName(QStringLiteral("coordinatorMemoLabel") + n);
        m_coordinatorMemos[i] = limitedEdit(memoBox, QStringLiteral("coordinatorMemo") + n, MaxMemoLength);
        columns->addWidget(m_memoLabels[i], 2 + 2 * i, 0);
        columns->addWidget(m_memos[i], 3 + 2 * i, 0);
        columns->addWidget(m_coordinatorMemoLabels[i], 2 + 2 * i, 1);
        columns->addWidget(m_coordinatorMemos[i], 3 + 2 * i, 1);
    }

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // OK leads to the overridden accept, so the dialog closes only after the checks there have
    // passed.
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewCongregationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewCongregationDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CNewCongregationDlg::ShowHelp);
    connect(m_meetingTimeButton, &QToolButton::clicked, this, &CNewCongregationDlg::OnMeetingTimeChanges);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_details);
    layout->addWidget(memoBox);
    layout->addWidget(buttons);
}

void CNewCongregationDlg::OnInitDialog() {
    m_lastInvited->setDisplayFormat(LoadUiString(LongDatePictureId));
    m_meetingTime->setDisplayFormat(QStringLiteral("H:mm"));
    // The starting time of a new entry; in memo mode the record's time replaces it below.
    m_values.MeetingTime = QTime(10, 0);

    QStringList labels;
    GetMemoLabels(QStringLiteral("CongMem"), labels, true);
    // value() gives an empty text when fewer than five labels come back, where indexing would run
    // past the end.
    for (int i = 0; i < CNewCongregationValues::MemoCount; ++i)
        m_memoLabels[i]->setText(labels.value(i));
    GetMemoLabels(QStringLiteral("CoordMem"), labels, true);
    for (int i = 0; i < CNewCongregationValues::MemoCount; ++i)
        m_coordinatorMemoLabels[i]->setText(labels.value(i));
    m_notesLabel->setText(GetNotesLabel(QStringLiteral("CongMem"), true));
    m_coordinatorNotesLabel->setText(GetNotesLabel(QStringLiteral("CoordMem"), true));

    // The record is loaded after the defaults and before the exchange, so its values win and are
    // the ones shown.
    if (m_pRecord) {
        setWindowTitle(QStringLiteral("Edit Congregation and Coordinator Memo Data"));
        m_values.LoadFromRecord(*m_pRecord);
        DisableDetailControls();
    }
    DoDataExchange(false);
}

// TimeChanges is left alone in both directions; OnMeetingTimeChanges is what sets it in this
// dialog.
void CNewCongregationDlg::DoDataExchange(bool save) {
    CNewCongregationValues& v = m_values;
    if (save) {
        v.Congregation = m_congregation->text();
        v.Local = m_local->isChecked() ? 1 : 0;
        v.Coordinator = m_coordinator->text();
        // A time that is not valid leaves the previous one in place.
        if (m_meetingTime->time().isValid()) v.MeetingTime = m_meetingTime->time();
        // The control holds a date only, so the value is stored as midnight of that day.
        v.LastInvited = QDateTime(m_lastInvited->date(), QTime(0, 0));
        v.Notes = m_notes->text();
        v.CoordinatorNotes = m_coordinatorNotes->text();
        for (int i = 0; i < CNewCongregationValues::MemoCount; ++i) {
            v.Memos[i] = m_memos[i]->text();
            v.CoordinatorMemos[i] = m_coordinatorMemos[i]->text();
        }
        return;
    }
    m_congregation->setText(v.Congregation);
    // Any value but 0 ticks the box, and saving turns it into 1: a record's -1 comes back as 1.
    m_local->setChecked(v.Local != 0);
    m_coordinator->setText(v.Coordinator);
    m_meetingTime->setTime(v.MeetingTime);
    m_lastInvited->setDate(v.LastInvited.date());
    m_notes->setText(v.Notes);
    m_coordinatorNotes->setText(v.CoordinatorNotes);
    for (int i = 0; i < CNewCongregationValues::MemoCount; ++i) {
        m_memos[i]->setText(v.Memos[i]);
        m_coordinatorMemos[i]->setText(v.CoordinatorMemos[i]);
    }
}

void CNewCongregationDlg::DisableDetailControls() {
    m_details->setEnabled(false);
}

void CNewCongregationDlg::OnMeetingTimeChanges() {
    // What has been typed so far is saved first; otherwise the exchange at the end would put the
    // older values back over it.
    DoDataExchange(true);
    CTimeChangesDlg dialog(this);
    dialog.SetTimeChanges(m_values.TimeChanges);
    // The single meeting time is passed on only while there are no time changes.
    if (m_values.TimeChanges.isEmpty()) dialog.SetMeetingTime(m_values.MeetingTime);
    // Cancel keeps the time changes and the meeting time as they were on entry.
    if (dialog.DoModal() != IDOK) return;
    m_values.TimeChanges = dialog.GetTimeChanges();
    dialog.GetMeetingTime(m_values.MeetingTime);
    DoDataExchange(false);
    // The time can be typed directly only while no time changes exist; emptying them in the dialog
    // makes the field editable again.
    m_meetingTime->setEnabled(m_values.TimeChanges.isEmpty());
}

// The checks run in turn and stop at the first failure, which shows a message, puts the focus on
// the field and leaves the dialog open because the base class is not reached.
void CNewCongregationDlg::accept() {
    // The checks look at m_values, so the controls must be read before them.
    DoDataExchange(true);
    if (m_values.Congregation.isEmpty()) {
        CServices::message(QStringLiteral("Please specify a congregation."), MsgIcon::Error);
        m_congregation->setFocus();
        return;
    }
    CLumevoApp* app = AfxGetApp();
    // In memo mode the congregation is already in the table, and this test would refuse its own
    // name.
    if (!m_pRecord && app) {
        try {
            if (CCongregationTableEdits::NameExists(*app->GetDatabase(), m_values.Congregation)) {
                CServices::message(QStringLiteral("This entry already exists in the database."),
                                   MsgIcon::Error);
                m_congregation->setFocus();
                return;
            }
        } catch (const CDBException& e) {
            // A failed lookup is shown and the remaining check still runs; it does not by itself
            // keep the dialog open.
            CServices::message(e.m_strError, MsgIcon::Error);
        }
    }
    if (m_values.Coordinator.isEmpty()) {
        CServices::message(QStringLiteral("Please specify a talk coordinator."), MsgIcon::Error);
        m_coordinator->setFocus();
        return;
    }
    CDialogBase::accept();
}
