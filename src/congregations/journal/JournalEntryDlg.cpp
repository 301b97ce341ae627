/*
 * Edits one journal entry through member values that stand between the caller and the controls.
 * ValuesToControls carries the members into the controls; ControlsToValues carries them back, on
 * OK and at each click on the calendar check box. When the dialog opens, OnInitDialog fills the
 * two lists and sets what may be changed, in an order that keeps the preset values. Both flags of
 * SetEditMode are read there, so it has to be called before the dialog runs.
 */
#include "JournalEntryDlg.h"

#include "DBException.h"
#include "JournalMemoDefaults.h"
#include "JournalOptionsDlg.h"
#include "LumevoApp.h"
#include "Services.h"
#include "SortedList.h"
#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int NoneStringId = 12003;
constexpr int LongDatePictureId = 1024;
constexpr int EditCaptionId = 12556;
} // namespace

// The calendar date starts as the current moment; its time of day stays with the entry even when
// another day is picked.
CJournalEntryDlg::CJournalEntryDlg(QWidget* pParent)
    : CDialogBase(pParent), m_dtCalendarDate(CServices::clock().now()), m_congregation(new QComboBox),
      m_memo(new QComboBox), m_important(new QCheckBox(QStringLiteral("Flag as Important"))),
      m_showOnCalendar(new QCheckBox(QStringLiteral("Display as tooltip on calendar"))),
      m_calendarDate(new QDateEdit), m_options(new QPushButton(QStringLiteral("Options"))) {
    setObjectName(QStringLiteral("JournalEntryDlg"));
    setWindowTitle(QStringLiteral("Add Journal Entry"));
    m_congregation->setObjectName(QStringLiteral("congregation"));
    m_memo->setObjectName(QStringLiteral("memo"));
    m_memo->setEditable(true);
    // Typing a memo must not add it to the list of default texts.
    m_memo->setInsertPolicy(QComboBox::NoInsert);
    m_important->setObjectName(QStringLiteral("important"));
    m_showOnCalendar->setObjectName(QStringLiteral("showOnCalendar"));
    m_calendarDate->setObjectName(QStringLiteral("calendarDate"));
    m_calendarDate->setCalendarPopup(true);
    m_options->setObjectName(QStringLiteral("options"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Congregation:"), m_congregation);
    fields->addRow(QStringLiteral("Memo:"), m_memo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_important);
    layout->addWidget(m_showOnCalendar);
    layout->addWidget(m_calendarDate);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(m_options, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    connect(buttons, &QDialogButtonBox::accepted, this, &CJournalEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CJournalEntryDlg::reject);
    connect(m_showOnCalendar, &QCheckBox::clicked, this, &CJournalEntryDlg::OnCalendarFlag);
    connect(m_options, &QPushButton::clicked, this, &CJournalEntryDlg::OnOptions);
}

CJournalEntryDlg::~CJournalEntryDlg() = default;

void CJournalEntryDlg::SetEditMode(bool bEdit, bool bFixedCalendarDate) {
    m_bEdit = bEdit;
    m_bFixedCalendarDate = bFixedCalendarDate;
}

void CJournalEntryDlg::OnInitDialog() {
    // The congregation list is still empty here, so SelectCongregation does nothing yet. The memo
    // text set now lasts through LoadMemoDefaults, which puts back what the box held.
    ValuesToControls();

    QStringList congregations;
    if (CLumevoApp* app = AfxGetApp()) app->FillCongregationList(&congregations, nullptr);
    for (const QString& name : congregations)
        CSortedList::AddString(m_congregation, name);
    // Put in after the sorted names, so that it stands first whatever its text is and has index 0
    // for a new entry.
    m_congregation->insertItem(0, LoadUiString(NoneStringId));

    m_calendarDate->setDisplayFormat(LoadUiString(LongDatePictureId));
    m_calendarDate->setEnabled(m_bCalendarFlag && !m_bFixedCalendarDate);
    m_showOnCalendar->setEnabled(!m_bFixedCalendarDate);

    LoadMemoDefaults();
    // The limit holds for text set by code as well as for typing, so after OK GetEntry gives at
    // most MaxEntryLength characters.
    m_memo->lineEdit()->setMaxLength(MaxEntryLength);

    if (m_bEdit) {
        setWindowTitle(LoadUiString(EditCaptionId));
        // The second pass is needed because only now does the list hold names among which the
        // entry's congregation can be selected.
        ValuesToControls();
    } else {
        // A new entry starts at the "none" item; a congregation set by the caller is not used
        // outside edit mode.
        m_congregation->setCurrentIndex(0);
    }
}

void CJournalEntryDlg::ValuesToControls() {
    SelectCongregation();
    m_memo->setEditText(m_strEntry);
    m_important->setChecked(m_bImportant);
    m_showOnCalendar->setChecked(m_bCalendarFlag);
    m_calendarDate->setDate(m_dtCalendarDate.date());
}

void CJournalEntryDlg::SelectCongregation() {
    if (m_congregation->count() == 0) return;
    // With two items in the list and a name not among them, the name is added as index 2 and
    // selected. An empty name that is not found leaves the index negative, so nothing is selected.
    int index = CSortedList::FindStringExact(m_congregation, m_strCongregation);
    // A name the list lacks (such as the "(None)" of another language) is kept
    // rather than lost on OK.
    if (index < 0 && !m_strCongregation.isEmpty()) {
        m_congregation->addItem(m_strCongregation);
        index = m_congregation->count() - 1;
    }
    m_congregation->setCurrentIndex(index);
}

void CJournalEntryDlg::ControlsToValues() {
    m_strCongregation = m_congregation->currentText();
    m_strEntry = m_memo->currentText();
    m_bImportant = m_important->isChecked();
    m_bCalendarFlag = m_showOnCalendar->isChecked();
    // The picker shows the day only; the time of day stays as it was.
    if (!m_bFixedCalendarDate) m_dtCalendarDate = QDateTime(m_calendarDate->date(), m_dtCalendarDate.time());
}

void CJournalEntryDlg::LoadMemoDefaults() {
    // Filling an empty combo box selects its first item; the text typed stays.
    const QString typed = m_memo->currentText();
    try {
        for (const JournalMemoDefault& memo : CJournalMemoDefaults::Load())
            CSortedList::AddString(m_memo, memo.text);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    // Index -1 also empties the edit field, so the text has to be put back after it.
    m_memo->setCurrentIndex(-1);
    m_memo->setEditText(typed);
}

void CJournalEntryDlg::OnCalendarFlag() {
    // Brings m_bCalendarFlag up to date before the date field is enabled by it. The other members
    // take over their controls' state too, even if the dialog is cancelled later.
    ControlsToValues();
    if (!m_bFixedCalendarDate) m_calendarDate->setEnabled(m_bCalendarFlag);
}

void CJournalEntryDlg::OnOptions() {
    CJournalOptionsDlg options(this);
    if (options.DoModal() != IDOK) return;
    // Clearing the combo box empties its edit field as well, so LoadMemoDefaults would find no
    // text to keep. It is saved before the clearing and set again at the end.
    const QString typed = m_memo->currentText();
    m_memo->clear();
    LoadMemoDefaults();
    m_memo->setEditText(typed);
}

void CJournalEntryDlg::accept() {
    // The members must be current before the base class ends the dialog, since the caller reads
    // them through the getters afterwards.
    ControlsToValues();
    CDialogBase::accept();
}
