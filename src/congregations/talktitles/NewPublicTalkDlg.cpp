/*
 * Shows the values of a public talk for entry or change and hands them back through members. The
 * constructor builds the window, but OnInitDialog fills it, so the talk's values and the modify
 * mode have to be set before that. DoDataExchange copies between members and widgets in either
 * direction, while the checkbox and category handlers update single members in between. On OK,
 * accept reads the widgets back, derives the category code from the chosen description and checks
 * the result; a failed check shows a message and keeps the dialog open.
 */
#include "NewPublicTalkDlg.h"

#include "NameEdit.h"
#include "Services.h"
#include "SortedList.h"
#include "TalkHistoryData.h"
#include "TalkTitleTable.h"
#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int NotSpecifiedId = 12364;
constexpr int LastHeardPictureId = 1024;
constexpr int NotUnsignedId = 61719;
// [Notes] of [Public Talk Titles] is VARCHAR(100).
constexpr int NotesLength = 100;

// The outline picker shows month and year without a day, so the default is pinned to the first: 17
// May gives 1 May, 00:00.
QDateTime FirstOfThisMonth() {
    const QDate today = CServices::clock().today();
    return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
}

// The picker's day with the time the value had.
QDateTime PickedDate(const QDateEdit* picker, const QDateTime& before) {
    // The picker hands back a day without a time. Moving 3 March 14:30 to 5 March therefore gives
    // 5 March 14:30; an invalid earlier value gives midnight.
    return QDateTime(picker->date(), before.isValid() ? before.time() : QTime(0, 0));
}

void ShowDate(QDateEdit* picker, const QDateTime& date) {
    // With an invalid date the picker keeps the day it has, and that day is what PickedDate reads
    // back later.
    if (date.isValid()) picker->setDate(date.date());
}

// An unsigned whole number, blanks around it allowed.
bool ReadUnsigned(const QLineEdit* edit, unsigned& value) {
    // The pattern keeps out signs and empty text, and toUInt then fails on a number too large for
    // unsigned. In both cases value stays as it was.
    static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]+\\s*$"));
    bool ok = digits.match(edit->text()).hasMatch();
    const unsigned number = ok ? edit->text().trimmed().toUInt(&ok) : 0;
    if (ok) value = number;
    return ok;
}
} // namespace

// The values set here are the defaults for a new talk and reach the widgets only through
// DoDataExchange(false). The widgets have the dialog as parent, so Qt deletes them with it.
CNewPublicTalkDlg::CNewPublicTalkDlg(QWidget* parent)
    : CDialogBase(parent, QStringLiteral("zvq-add-modify-talks.html")),
      m_lastHeard(CTalkHistoryData::NeverDate()), m_outlineDate(FirstOfThisMonth()),
      m_excludeFrom(CServices::clock().now()), m_number(new CNameEdit(this)), m_category(new QComboBox(this)),
      m_timesHeard(new QLineEdit(this)), m_theme(new QLineEdit(this)), m_notes(new QLineEdit(this)),
      m_digitalMedia(new QCheckBox(QStringLiteral("Has digital media"), this)),
      m_lastHeardPicker(new QDateEdit(this)),
      m_neverHeard(new QCheckBox(QStringLiteral("Tal&k never heard before"), this)),
      m_outlinePicker(new QDateEdit(this)),
      m_noOutlineDate(new QCheckBox(QStringLiteral("No outline date"), this)),
      m_exclude(new QCheckBox(QStringLiteral("Exclude Public Talk"), this)),
      m_excludeFromPicker(new QDateEdit(this)) {
    setObjectName(QStringLiteral("NewPublicTalkDlg"));
    setWindowTitle(QStringLiteral("New Public Talk"));
    m_number->setObjectName(QStringLiteral("talkNumber"));
    m_category->setObjectName(QStringLiteral("category"));
    m_timesHeard->setObjectName(QStringLiteral("timesHeard"));
    // The validator limits typing to digits but allows an empty box, so ReadUnsigned still has to
    // check the text on OK.
    m_timesHeard->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_timesHeard));
    m_theme->setObjectName(QStringLiteral("theme"));
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setMaxLength(NotesLength);
    m_digitalMedia->setObjectName(QStringLiteral("hasDigitalMedia"));
    m_lastHeardPicker->setObjectName(QStringLiteral("lastHeard"));
    m_lastHeardPicker->setCalendarPopup(true);
    m_neverHeard->setObjectName(QStringLiteral("neverHeard"));
    m_outlinePicker->setObjectName(QStringLiteral("outlineDate"));
    m_noOutlineDate->setObjectName(QStringLiteral("noOutlineDate"));
    m_exclude->setObjectName(QStringLiteral("exclude"));
    m_excludeFromPicker->setObjectName(QStringLiteral("excludeFrom"));
    m_excludeFromPicker->setCalendarPopup(true);

    auto* details = new QGroupBox(QStringLiteral("Details ..."), this);
    auto* grid = new QGridLayout(details);
    // The buddy receives the focus when the letter marked with & is pressed, so each label must
    // name the widget it stands beside.
    auto label = [details](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), details);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("&Number:", m_number), 0, 0);
    grid->addWidget(m_number, 0, 1);
    grid->addWidget(label("&Category:", m_category), 0, 2);
    grid->addWidget(m_category, 0, 3);
    grid->addWidget(label("Num&ber of times heard:", m_timesHeard), 1, 0);
    grid->addWidget(m_timesHeard, 1, 1);
    grid->addWidget(label("T&heme:", m_theme), 2, 0);
    grid->addWidget(m_theme, 2, 1, 1, 3);
    grid->addWidget(label("Notes:", m_notes), 3, 0);
    grid->addWidget(m_notes, 3, 1, 1, 3);
    grid->addWidget(m_digitalMedia, 4, 1);
    grid->addWidget(label("&Last date heard:", m_lastHeardPicker), 5, 0);
    grid->addWidget(m_lastHeardPicker, 5, 1);
    grid->addWidget(m_neverHeard, 6, 1);
    grid->addWidget(label("Outline date:", m_outlinePicker), 5, 2);
    grid->addWidget(m_outlinePicker, 5, 3);
    grid->addWidget(m_noOutlineDate, 6, 3);

    auto* availability = new QGroupBox(QStringLiteral("Availability ..."), this);
    auto* row = new QHBoxLayout(availability);
    row->addWidget(m_exclude);
    auto* fromLabel = new QLabel(QStringLiteral("Exclude Public Talk from:"), availability);
    fromLabel->setBuddy(m_excludeFromPicker);
    row->addWidget(fromLabel);
    row->addWidget(m_excludeFromPicker);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewPublicTalkDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewPublicTalkDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CNewPublicTalkDlg::ShowHelp);
    // The clicked signal comes from the user's action and not from setChecked. Filling the boxes
    // in DoDataExchange therefore does not run these handlers, which would replace the loaded
    // dates.
    connect(m_neverHeard, &QCheckBox::clicked, this, &CNewPublicTalkDlg::OnNeverHeardClicked);
    connect(m_noOutlineDate, &QCheckBox::clicked, this, &CNewPublicTalkDlg::OnNoOutlineDateClicked);
    connect(m_exclude, &QCheckBox::clicked, this, &CNewPublicTalkDlg::OnExcludeClicked);
    // Likewise activated is sent for a choice by the user, not for setCurrentIndex, so filling the
    // dialog leaves m_strCategory alone.
    connect(m_category, &QComboBox::activated, this, &CNewPublicTalkDlg::OnSelchangeCategory);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details);
    layout->addWidget(availability);
    layout->addWidget(buttons);
}

// Changes the members only; the picker and its checkbox follow at the next DoDataExchange(false).
void CNewPublicTalkDlg::SetLastHeard(const QDateTime& date, bool neverHeard) {
    m_lastHeard = date;
    m_bNeverHeard = neverHeard;
}

void CNewPublicTalkDlg::SetOutlineDate(const QDateTime& date, bool noOutlineDate) {
    m_outlineDate = date;
    m_bNoOutlineDate = noOutlineDate;
}

bool CNewPublicTalkDlg::TalkNumberExists(int talkNumber) {
    return CTalkTitleTable::TalkNumberExists(talkNumber);
}

void CNewPublicTalkDlg::OnInitDialog() {
    // The first of two fills: it sets the checkboxes that UpdateDateControls reads below. The
    // category cannot be shown yet, as the list is still empty.
    DoDataExchange(false);
    m_number->setEnabled(!m_bModifyMode);
    // Change Talk Number is the way to renumber a talk.
    if (m_bModifyMode) setWindowTitle(QStringLiteral("Modify Public Talk"));
    m_outlinePicker->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    m_lastHeardPicker->setDisplayFormat(LoadUiString(LastHeardPictureId));
    m_excludeFromPicker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_number->SetNoAutoCapitals(true);

    const QString notSpecified = LoadUiString(NotSpecifiedId);
    // Entered by hand, so the list has an entry even when the table gives no categories.
    m_descriptionToCode.insert(notSpecified, QStringLiteral("NS"));
    m_codeToDescription.insert(QStringLiteral("NS"), notSpecified);
    CSortedList::AddString(m_category, notSpecified);
    QList<QPair<QString, QString>> categories;
    CTalkTitleTable::ReadCategories(categories);
    for (const auto& [code, description] : categories) {
        // A row with this same text would add a second entry and replace the code "NS" in the
        // description map.
        if (description == notSpecified) continue;
        // On OK the description is the key back to the code, so descriptions have to be unique.
        m_descriptionToCode.insert(description, code);
        m_codeToDescription.insert(code, description);
        CSortedList::AddString(m_category, description);
    }
    UpdateDateControls();
    // A code without a description of its own falls back to "Not Specified", so that
    // OK always has an entry to read.
    const QString select =
        m_bModifyMode ? m_codeToDescription.value(m_strCategory, notSpecified) : notSpecified;
    // Looked up by its text once the list is complete, not by the order in which the codes were
    // read. The second fill then selects it.
    m_nCategoryIndex = CSortedList::FindStringExact(m_category, select);
    DoDataExchange(false);
}

bool CNewPublicTalkDlg::DoDataExchange(bool save) {
    if (!save) {
        m_number->setText(QString::number(m_nTalkNumber));
        m_theme->setText(m_strTheme);
        m_notes->setText(m_strNotes);
        m_category->setCurrentIndex(m_nCategoryIndex);
        m_timesHeard->setText(QString::number(m_nTimesHeard));
        ShowDate(m_lastHeardPicker, m_lastHeard);
        m_neverHeard->setChecked(m_bNeverHeard);
        ShowDate(m_outlinePicker, m_outlineDate);
        m_noOutlineDate->setChecked(m_bNoOutlineDate);
        m_digitalMedia->setChecked(m_bHasDigitalMedia);
        m_exclude->setChecked(m_bExclude);
        ShowDate(m_excludeFromPicker, m_excludeFrom);
        return true;
    }
    // The numbers are read before the other fields, so a bad one leaves theme, notes and dates in
    // the members unchanged. If only the times heard are bad, the talk number has already been
    // stored. The cast gives both pairs the same type, which the braced list needs.
    for (auto [edit, value] : {std::pair{static_cast<QLineEdit*>(m_number), &m_nTalkNumber},
                               std::pair{m_timesHeard, &m_nTimesHeard}}) {
        if (!ReadUnsigned(edit, *value)) {
            CServices::message(LoadUiString(NotUnsignedId), MsgIcon::Warning, MsgButtons::Ok, NotUnsignedId);
            edit->setFocus();
            return false;
        }
    }
    m_strTheme = m_theme->text();
    m_strNotes = m_notes->text();
    m_nCategoryIndex = m_category->currentIndex();
    // Dates are read back even from a disabled picker, so the day a checkbox handler put there
    // returns to the member with its time.
    m_lastHeard = PickedDate(m_lastHeardPicker, m_lastHeard);
    m_bNeverHeard = m_neverHeard->isChecked();
    m_outlineDate = PickedDate(m_outlinePicker, m_outlineDate);
    m_bNoOutlineDate = m_noOutlineDate->isChecked();
    m_bHasDigitalMedia = m_digitalMedia->isChecked();
    m_bExclude = m_exclude->isChecked();
    m_excludeFrom = PickedDate(m_excludeFromPicker, m_excludeFrom);
    return true;
}

// A tick disables the outline and last-heard pickers but enables the exclusion picker. The state
// is taken from the boxes, not the members, so they must be filled first.
void CNewPublicTalkDlg::UpdateDateControls() {
    m_outlinePicker->setEnabled(!m_noOutlineDate->isChecked());
    m_lastHeardPicker->setEnabled(!m_neverHeard->isChecked());
    m_excludeFromPicker->setEnabled(m_exclude->isChecked());
}

void CNewPublicTalkDlg::OnNeverHeardClicked() {
    m_bNeverHeard = m_neverHeard->isChecked();
    // The former date is not kept: ticking the box and clearing it again ends at the present day
    // and time.
    m_lastHeard = m_bNeverHeard ? CTalkHistoryData::NeverDate() : CServices::clock().now();
    ShowDate(m_lastHeardPicker, m_lastHeard);
    m_lastHeardPicker->setEnabled(!m_bNeverHeard);
}

void CNewPublicTalkDlg::OnNoOutlineDateClicked() {
    m_bNoOutlineDate = m_noOutlineDate->isChecked();
    // Works as for the never-heard box; after clearing, the member holds the full present date, of
    // which the picker shows month and year.
    m_outlineDate = m_bNoOutlineDate ? CTalkHistoryData::NeverDate() : CServices::clock().now();
    ShowDate(m_outlinePicker, m_outlineDate);
    m_outlinePicker->setEnabled(!m_bNoOutlineDate);
}

// Leaves m_excludeFrom and the picker's day alone, so a chosen day survives clearing the box and
// ticking it again.
void CNewPublicTalkDlg::OnExcludeClicked() {
    m_bExclude = m_exclude->isChecked();
    UpdateDateControls();
}

void CNewPublicTalkDlg::OnSelchangeCategory() {
    m_nCategoryIndex = m_category->currentIndex();
    // An index of -1 means nothing is selected, and the code then stays as it was. On OK accept
    // derives the code afresh from the text shown.
    if (m_nCategoryIndex >= 0) m_strCategory = m_descriptionToCode.value(m_category->currentText());
}

void CNewPublicTalkDlg::accept() {
    // The members are overwritten before the checks below, so after a refused OK they already hold
    // the entered values.
    if (!DoDataExchange(true)) return;
    m_strCategoryDescription = m_category->currentText();
    m_strCategory = m_descriptionToCode.value(m_strCategoryDescription);
    // ReadUnsigned takes "0" as a number, so zero has to be refused here.
    if (m_nTalkNumber == 0) {
        CServices::message(QStringLiteral("Please specify a talk number."), MsgIcon::Error);
        return;
    }
    // When modifying, the talk's own number is already in the table, and this check would refuse
    // the change.
    if (!m_bModifyMode && TalkNumberExists(int(m_nTalkNumber))) {
        CServices::message(QStringLiteral("This entry already exists in the database."), MsgIcon::Error);
        return;
    }
    if (m_strTheme.isEmpty()) {
        CServices::message(QStringLiteral("Please specify a talk theme."), MsgIcon::Error);
        return;
    }
    CDialogBase::accept();
}
