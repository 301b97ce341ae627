/*
 * Builds the setup page of the congregations list and keeps its controls, the settings object and
 * the report's setup record in step. Handlers call ReadControls to bring the controls into
 * m_settings, change what the event concerns, and then refresh the page with UpdateControls or
 * WriteControls where needed. OnSetActive loads the settings and the two choice lists;
 * OnKillActive checks the selection and then writes both the record and the stored settings.
 * CreateSetup has to run before the page is left, because it supplies the record that OnKillActive
 * updates. The label being edited is tracked by m_labelEntry, its combo position, and m_labelText,
 * its current text.
 */
#include "CongsSetupPage.h"

#include "CongregationsSetup.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int NothingSelected = 12056;
constexpr int LabelNeedsMonths = 12209;

QButtonGroup* CongsRadioGroup(QWidget* owner, QVBoxLayout* layout, const QStringList& texts,
                              const QStringList& names) {
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new QRadioButton(texts[i]);
        button->setObjectName(names[i]);
        // The id is the button's position, so checkedId() is directly the value kept in the
        // settings: "Last invited date" is 1, and the mode ids 0 to 2 equal SimpleMode,
        // ByTalkNumberMode and ByCongregationMode. Reordering the texts would change what stored
        // numbers mean.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

// Reads one column of every row; a failure keeps what was read before it.
void CongsReadColumn(CLumevoApp& app, const QString& sql, const QString& column, QStringList& out) {
    // Emptied first because the lists are read again at each activation and would otherwise hold
    // their entries twice.
    out.clear();
    try {
        CRecordset recordset(app.GetDatabase());
        recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            out << recordset.GetFieldValue(column);
            recordset.MoveNext();
        }
    } catch (const CDBException& e) {
        // The error goes no further than this message, so the caller carries on with a shorter or
        // empty list.
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}
} // namespace

CCongsSetupPage::CCongsSetupPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Congregations Setup"),
                       QStringLiteral("zvq-congregation-list-setup.html"), parent),
      m_app(app), m_settings(app), m_showBooked(new QCheckBox(QStringLiteral("Show &booked dates"))),
      m_checkDates(new QCheckBox(QStringLiteral("Check Da&tes"))),
      m_monthsLabel(new QLabel(QStringLiteral("No. &Months:"))), m_months(new QComboBox),
      m_label(new QComboBox), m_labelEdit(new QLineEdit), m_selection(new QListWidget),
      m_selectAll(new QPushButton(QStringLiteral("&Select All"))),
      m_clearAll(new QPushButton(QStringLiteral("Clea&r All"))) {
    setObjectName(QStringLiteral("CongsSetupPage"));
    m_showBooked->setObjectName(QStringLiteral("showBooked"));
    m_checkDates->setObjectName(QStringLiteral("checkDates"));
    m_months->setObjectName(QStringLiteral("months"));
    m_label->setObjectName(QStringLiteral("label"));
    m_labelEdit->setObjectName(QStringLiteral("labelText"));
    m_selection->setObjectName(QStringLiteral("selection"));
    // Several entries must be selectable at once, both for the report and for Select All to work.
    m_selection->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_clearAll->setObjectName(QStringLiteral("clearAll"));
    m_monthsLabel->setBuddy(m_months);

    auto* sortBox = new QGroupBox(QStringLiteral("Sort by:"));
    auto* sortLayout = new QVBoxLayout(sortBox);
    m_sortBy = CongsRadioGroup(this, sortLayout,
                               {QStringLiteral("&Congregation"), QStringLiteral("&Last invited date")},
                               {QStringLiteral("sortCongregation"), QStringLiteral("sortLastInvited")});
    auto* orderBox = new QGroupBox(QStringLiteral("Order:"));
    auto* orderLayout = new QVBoxLayout(orderBox);
    m_order = CongsRadioGroup(this, orderLayout, {QStringLiteral("&Up"), QStringLiteral("&Down")},
                              {QStringLiteral("orderUp"), QStringLiteral("orderDown")});
    auto* modeBox = new QGroupBox(QStringLiteral("Report mode:"));
    auto* modeLayout = new QVBoxLayout(modeBox);
    m_reportMode = CongsRadioGroup(
        this, modeLayout,
        {QStringLiteral("Sim&ple report"), QStringLiteral("Report by tal&k number(s)"),
         QStringLiteral("Report by congr&egation(s)")},
        {QStringLiteral("simpleReport"), QStringLiteral("byTalkNumbers"), QStringLiteral("byCongregations")});

    auto* left = new QVBoxLayout;
    auto* sorting = new QHBoxLayout;
    sorting->addWidget(sortBox);
    sorting->addWidget(orderBox);
    left->addLayout(sorting);
    left->addWidget(modeBox);
    left->addWidget(m_showBooked);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_checkDates);
    dates->addWidget(m_monthsLabel);
    dates->addWidget(m_months);
    left->addLayout(dates);
    auto* labels = new QFormLayout;
    labels->addRow(QStringLiteral("La&bel:"), m_label);
    labels->addRow(QStringLiteral("Label Te&xt String:"), m_labelEdit);
    left->addLayout(labels);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Selection list:")));
    right->addWidget(m_selection, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_clearAll);
    right->addLayout(buttons);

    // Installing this layout makes the page the parent of the widgets laid out above, so Qt
    // deletes them together with it.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // Each caption carries its field number as item data, since the list order differs from the
    // field order.
    for (int entry = 0; entry < CCongregationsSettings::LabelEntries; ++entry)
        m_label->addItem(m_app.LoadString(CCongregationsSettings::CaptionOfEntry(entry)),
                         CCongregationsSettings::FieldOfEntry(entry));
    m_label->setCurrentIndex(0);
    FillMonthsCombo();

    // The signals are connected after the combos are filled, so filling them can't run handlers on
    // a half-built page. The clicked signals of buttons don't fire on setChecked(), unlike the
    // change signals of the combos and the text box.
    connect(m_reportMode, &QButtonGroup::idClicked, this, &CCongsSetupPage::OnReportMode);
    connect(m_selectAll, &QPushButton::clicked, this, &CCongsSetupPage::OnSelectAll);
    connect(m_clearAll, &QPushButton::clicked, this, &CCongsSetupPage::OnClearAll);
    connect(m_checkDates, &QCheckBox::clicked, this, &CCongsSetupPage::OnCheckDates);
    connect(m_months, &QComboBox::currentIndexChanged, this, &CCongsSetupPage::OnSelchangeMonths);
    connect(m_label, &QComboBox::currentIndexChanged, this, &CCongsSetupPage::OnSelchangeLabel);
    connect(m_labelEdit, &QLineEdit::textChanged, this, &CCongsSetupPage::OnChangeLabelText);
}

// Ownership of the new record passes to out; m_setup only points to it and is valid as long as the
// caller keeps the record. The stored settings are copied in at once, so the record is usable even
// if the page is never shown.
void CCongsSetupPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CCongregationsSetup>();
    m_setup = setup.get();
    out = std::move(setup);
    m_settings.LoadSettings();
    m_settings.UpdateSetup(m_setup);
    m_labelEntry = m_label->currentIndex();
    m_labelText = m_settings.Labels[CCongregationsSettings::FieldOfEntry(m_labelEntry)];
}

// Loading comes first because WriteControls, the choice of list and UpdateControls all work from
// m_settings. The report mode survives the reload, as LoadSettings doesn't touch it.
bool CCongsSetupPage::OnSetActive() {
    m_settings.LoadSettings();
    m_labelText = m_settings.Labels[CCongregationsSettings::FieldOfEntry(m_labelEntry)];
    WriteControls();
    LoadLists();
    // The simple mode also shows the talk numbers, though the list is then disabled.
    FillSelectionList(m_settings.ReportMode == CCongregationsSetup::ByCongregationMode ? m_congregations
                                                                                       : m_talkNumbers);
    UpdateControls();
    EnableSheetButton(1);
    return true;
}

// An empty selection in either of the two selecting modes returns false before anything is
// written, so record and stored settings keep their former values. In the simple mode
// CollectSelection isn't called at all.
bool CCongsSetupPage::OnKillActive() {
    ReadControls();
    if (m_settings.ReportMode != CCongregationsSetup::SimpleMode && !CollectSelection()) {
        CServices::message(m_app.LoadString(NothingSelected), MsgIcon::Error, MsgButtons::Ok,
                           NothingSelected);
        return false;
    }
    m_settings.UpdateSetup(m_setup);
    m_settings.SaveSettings();
    return true;
}

void CCongsSetupPage::LoadLists() {
    CongsReadColumn(m_app,
                    QStringLiteral("SELECT [Talk Number] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
                    QStringLiteral("Talk Number"), m_talkNumbers);
    CongsReadColumn(m_app, QStringLiteral("SELECT Congregations FROM Congregations ORDER BY Congregations"),
                    QStringLiteral("Congregations"), m_congregations);
}

void CCongsSetupPage::FillSelectionList(const QStringList& items) {
    m_selection->clear();
    m_selection->addItems(items);
}

// Rebuilds the selection from the highlighted entries, in list order and not in the order they
// were clicked. Returns false when none is highlighted.
bool CCongsSetupPage::CollectSelection() {
    m_settings.Selection.clear();
    for (int i = 0; i < m_selection->count(); ++i)
        if (m_selection->item(i)->isSelected()) m_settings.Selection << m_selection->item(i)->text();
    return !m_settings.Selection.isEmpty();
}

// Works from m_settings, not from the controls, so ReadControls must have run after a click. Sort
// and order belong to the simple mode, the date check to the report by congregations.
void CCongsSetupPage::UpdateControls() {
    const int mode = m_settings.ReportMode;
    const bool choosing = mode != CCongregationsSetup::SimpleMode;
    m_selection->setEnabled(choosing);
    m_selectAll->setEnabled(choosing);
    m_clearAll->setEnabled(choosing);
    for (QAbstractButton* button : m_sortBy->buttons() + m_order->buttons())
        button->setEnabled(!choosing);
    m_showBooked->setEnabled(mode == CCongregationsSetup::SimpleMode ||
                             mode == CCongregationsSetup::ByCongregationMode);
    m_checkDates->setEnabled(mode == CCongregationsSetup::ByCongregationMode);
    // The months need both the mode and the tick: with CheckDates set in the talk number mode they
    // stay disabled, but the tick is kept for a later change of mode.
    const bool months = mode == CCongregationsSetup::ByCongregationMode && m_settings.CheckDates;
    m_monthsLabel->setEnabled(months);
    m_months->setEnabled(months);
}

void CCongsSetupPage::FillMonthsCombo() {
    const QSignalBlocker quiet(m_months);
    for (int entry = 0; entry < CCongregationsSettings::MonthsCount; ++entry) {
        const int months = CCongregationsSettings::MonthsOfEntry(entry);
        // The number is stored as data beside its text, and OnSelchangeMonths reads it back from
        // there.
        m_months->addItem(QString::number(months), months);
    }
}

void CCongsSetupPage::OnReportMode(int mode) {
    // Must be saved before ReadControls, which already copies the newly clicked mode into
    // m_settings; compared afterwards, the two would always be equal.
    const int before = m_settings.ReportMode;
    ReadControls();
    // Clicking the current mode again must not refill the list, as that would drop the highlighted
    // entries. A change to the simple mode doesn't refill it either.
    if (mode == before) return;
    if (mode == CCongregationsSetup::ByTalkNumberMode)
        FillSelectionList(m_talkNumbers);
    else if (mode == CCongregationsSetup::ByCongregationMode)
        FillSelectionList(m_congregations);
    UpdateControls();
}

void CCongsSetupPage::OnSelectAll() {
    SelectEveryEntry(true);
}

void CCongsSetupPage::OnClearAll() {
    SelectEveryEntry(false);
}

void CCongsSetupPage::SelectEveryEntry(bool select) {
    for (int i = 0; i < m_selection->count(); ++i)
        m_selection->item(i)->setSelected(select);
}

// The tick has to reach m_settings before UpdateControls decides whether the months are enabled.
void CCongsSetupPage::OnCheckDates() {
    ReadControls();
    UpdateControls();
}

// ReadControls stores only the list position. The count is set here: position 12 gives CheckMonths
// 12 but NumMonths 18.
void CCongsSetupPage::OnSelchangeMonths() {
    ReadControls();
    m_settings.NumMonths = m_months->currentData().toInt();
}

// The text of the label being left is already in Labels, put there by OnChangeLabelText.
// ReadControls comes first because WriteControls rewrites the other controls too and would undo
// choices not yet in m_settings.
void CCongsSetupPage::OnSelchangeLabel() {
    ReadControls();
    const int entry = m_label->currentIndex();
    if (entry < 0 || entry == m_labelEntry) return;
    m_labelEntry = entry;
    m_labelText = m_settings.Labels[CCongregationsSettings::FieldOfEntry(entry)];
    WriteControls();
}

// Runs on each change of the text, so a label that needs "%d" can't lose it even for a moment:
// cutting "Old (%d)" to "Old (%)" brings a warning and the former text back.
void CCongsSetupPage::OnChangeLabelText() {
    // ReadControls overwrites m_labelText with the edited text, so the last accepted one is set
    // aside first.
    const QString kept = m_labelText;
    ReadControls();
    const int field = CCongregationsSettings::FieldOfEntry(m_labelEntry);
    if (field < 0) return;
    if (CCongregationsSettings::NeedsMonthsMark(field) && !m_labelText.contains(QLatin1String("%d"))) {
        CServices::message(m_app.LoadString(LabelNeedsMonths), MsgIcon::Warning, MsgButtons::Ok,
                           LabelNeedsMonths);
        m_labelText = kept;
        WriteControls();
        return;
    }
    m_settings.Labels[field] = m_labelText;
}

// Copies the controls into m_settings, except for the month count and the label array, which their
// own handlers update. A group with no button checked gives -1; the mode is raised to 0, while
// sort and order keep the -1.
void CCongsSetupPage::ReadControls() {
    m_settings.SortBy = m_sortBy->checkedId();
    m_settings.Order = m_order->checkedId();
    m_settings.ReportMode = std::max(0, m_reportMode->checkedId());
    m_labelText = m_labelEdit->text();
    m_settings.CheckDates = m_checkDates->isChecked();
    m_settings.CheckMonths = m_months->currentIndex();
    m_settings.ShowBooked = m_showBooked->isChecked();
}

void CCongsSetupPage::WriteControls() {
    // Without the blockers, setting the text or the month would run a handler that calls
    // ReadControls in the middle of this method. It would then copy controls not yet written, such
    // as m_showBooked, back over the values in m_settings.
    const QSignalBlocker quietMonths(m_months);
    const QSignalBlocker quietEdit(m_labelEdit);
    const auto check = [](QButtonGroup* group, int id) {
        if (QAbstractButton* button = group->button(id)) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // A stored value without a button leaves the group unchecked.
            group->setExclusive(false);
            // An exclusive group won't let its checked button be unchecked, so exclusivity is
            // lifted for this one call.
            checked->setChecked(false);
            group->setExclusive(true);
        }
    };
    check(m_sortBy, m_settings.SortBy);
    check(m_order, m_settings.Order);
    check(m_reportMode, m_settings.ReportMode);
    m_labelEdit->setText(m_labelText);
    m_checkDates->setChecked(m_settings.CheckDates);
    m_months->setCurrentIndex(m_settings.CheckMonths);
    m_showBooked->setChecked(m_settings.ShowBooked);
}
