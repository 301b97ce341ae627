/*
 * Edits one CTimeChangesValues through a window. OnInitDialog reads the stored text into the
 * values, then copies them to the controls. After a click on the check box or a choice in the
 * count list, the controls are copied back and the greying is worked out again from the values. OK
 * copies back once more, checks the date and builds the new text, and the dialog closes only when
 * both succeed. The getters read the same values, which change while the dialog is still open, so
 * a caller should use them only after OK.
 */
#include "TimeChangesDlg.h"

#include "Services.h"
#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
constexpr int LongDatePictureId = 1024;
const QString TimeFormat = QStringLiteral("H:mm");
} // namespace

CTimeChangesDlg::CTimeChangesDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-time-changes-manager.html")),
      m_values(CServices::clock().today()) {
    setWindowTitle(QStringLiteral("Time Changes Manager"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Current meeting time is:")), 0, 0);
    m_meetingTime = new QTimeEdit;
    m_meetingTime->setObjectName(QStringLiteral("meetingTime"));
    top->addWidget(m_meetingTime, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Current meeting time date\nis valid from:")), 1, 0);
    m_validFrom = new QDateEdit;
    m_validFrom->setObjectName(QStringLiteral("validFrom"));
    m_validFrom->setCalendarPopup(true);
    top->addWidget(m_validFrom, 1, 1);
    layout->addLayout(top);

    m_noChanges =
        new QCheckBox(QStringLiteral("Congregation always meets at the same time.  No time changes."));
    m_noChanges->setObjectName(QStringLiteral("noChanges"));
    layout->addWidget(m_noChanges);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of time changes:")));
    m_count = new QComboBox;
    m_count->setObjectName(QStringLiteral("changeCount"));
    // The list starts at 2 because GetChangeCount adds 2 to the chosen index: index 0 is 2
    // changes, index 3 is 5. Changing the first entry here means changing that sum and
    // LoadTimeChanges too.
    for (int n = 2; n <= CTimeChangesValues::Rows; ++n)
        m_count->addItem(QString::number(n));
    countRow->addWidget(m_count);
    countRow->addStretch();
    layout->addLayout(countRow);

    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("Time Change")), 0, 0);
    rows->addWidget(new QLabel(QStringLiteral("Occurs After (months)")), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Meeting Time Becomes:")), 0, 2);
    for (int i = 0; i < CTimeChangesValues::Rows; ++i) {
        const QString n = QString::number(i + 1);
        m_rowLabels[i] = new QLabel(n);
        m_rowLabels[i]->setObjectName(QStringLiteral("rowLabel") + n);
        m_months[i] = new QComboBox;
        m_months[i]->setObjectName(QStringLiteral("months") + n);
        // Entry i stands for i + 1 months, so the default index 11 shows 12.
        for (int m = 1; m <= 36; ++m)
            m_months[i]->addItem(QString::number(m));
        m_times[i] = new QTimeEdit;
        m_times[i]->setObjectName(QStringLiteral("time") + n);
        rows->addWidget(m_rowLabels[i], i + 1, 0);
        rows->addWidget(m_months[i], i + 1, 1);
        rows->addWidget(m_times[i], i + 1, 2);
    }
    layout->addLayout(rows);

    auto* buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_help = buttons->addButton(QDialogButtonBox::Help);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTimeChangesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTimeChangesDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CTimeChangesDlg::ShowHelp);
    // Both signals come from the user only: setCurrentIndex does not emit activated, nor
    // setChecked clicked. DoDataExchange(false) can therefore fill the controls one by one without
    // a handler saving a half-filled window back into the values.
    connect(m_count, &QComboBox::activated, this, &CTimeChangesDlg::OnChangeCount);
    connect(m_noChanges, &QCheckBox::clicked, this, &CTimeChangesDlg::OnNoChanges);
}

void CTimeChangesDlg::OnInitDialog() {
    for (QTimeEdit* edit : m_times)
        edit->setDisplayFormat(TimeFormat);
    m_meetingTime->setDisplayFormat(TimeFormat);
    m_validFrom->setDisplayFormat(LoadUiString(LongDatePictureId));

    // A readable text replaces the meeting time given by SetMeetingTime with its own base time. An
    // empty text means no changes, so the given time stays. An unreadable one is dropped and
    // treated like an empty one after the message.
    if (!m_values.Text.isEmpty()) {
        if (!m_values.LoadTimeChanges()) {
            m_values.Text.clear();
            m_values.NoChanges = true;
            CServices::message(QStringLiteral("Failed to extract time changes information.  Resetting."),
                               MsgIcon::Error);
        }
    } else {
        m_values.NoChanges = true;
    }
    // The values must be settled before this copy, and UpdateControls comes after it because it
    // greys by the values, not by the controls.
    DoDataExchange(false);
    UpdateControls();
}

void CTimeChangesDlg::DoDataExchange(bool save) {
    CTimeChangesValues& v = m_values;
    if (save) {
        v.MeetingTime = m_meetingTime->time();
        v.ValidFrom = m_validFrom->date();
        v.NoChanges = m_noChanges->isChecked();
        v.CountIndex = m_count->currentIndex();
        for (int i = 0; i < CTimeChangesValues::Rows; ++i) {
            v.MonthsIndex[i] = m_months[i]->currentIndex();
            v.Times[i] = m_times[i]->time();
        }
        return;
    }
    m_meetingTime->setTime(v.MeetingTime);
    m_validFrom->setDate(v.ValidFrom);
    m_noChanges->setChecked(v.NoChanges);
    m_count->setCurrentIndex(v.CountIndex);
    for (int i = 0; i < CTimeChangesValues::Rows; ++i) {
        m_months[i]->setCurrentIndex(v.MonthsIndex[i]);
        m_times[i]->setTime(v.Times[i]);
    }
}

// Greys by m_values, so a handler has to call DoDataExchange(true) first or the state shown is
// that of the previous choice.
void CTimeChangesDlg::UpdateControls() {
    const bool on = !m_values.NoChanges;
    // Widgets placed through nested layouts are still direct children of the dialog, so this
    // reaches the labels, both date and time boxes and the rows. The buttons are children of their
    // box and follow its state.
    for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        widget->setEnabled(on);
    // The button box holds OK, Cancel and Help, which always stay usable.
    for (QWidget* widget : {static_cast<QWidget*>(m_ok->parentWidget()), static_cast<QWidget*>(m_noChanges)})
        widget->setEnabled(true);
    // Row i is usable when the count is at least i + 1: with 3 changes rows 0 to 2 are on, 3 and 4
    // off. This must follow the loop over all children, which has just switched each row on or off
    // as a whole.
    for (int i = 0; i < CTimeChangesValues::Rows; ++i) {
        const bool row = on && m_values.GetChangeCount() >= i + 1;
        m_rowLabels[i]->setEnabled(row);
        m_months[i]->setEnabled(row);
        m_times[i]->setEnabled(row);
    }
}

void CTimeChangesDlg::OnChangeCount() {
    DoDataExchange(true);
    UpdateControls();
}

void CTimeChangesDlg::OnNoChanges() {
    DoDataExchange(true);
    UpdateControls();
}

void CTimeChangesDlg::accept() {
    const QDateTime now = CServices::clock().now();
    DoDataExchange(true);
    // Midnight at the start of the day is compared with the present moment, so today is accepted
    // at any hour, while tomorrow is refused. The check applies with "no changes" ticked as well.
    const QDateTime validFrom(m_values.ValidFrom, QTime(0, 0));
    if (validFrom.isValid() && now.isValid() && validFrom > now) {
        CServices::message(
            QStringLiteral("The date that the current meeting time is valid from must not be set "
                           "to a date in the future."),
            MsgIcon::Error);
        return;
    }
    // On failure the dialog stays open with the user's entries, although the text in the values
    // has already been replaced. The next OK builds it afresh from the controls.
    if (!m_values.BuildTimeChanges()) {
        CServices::message(QStringLiteral("One or more meeting time changes have been set to the same time!\n"
                                          "Please re-check the details you entered."),
                           MsgIcon::Error);
        return;
    }
    CDialogBase::accept();
}
