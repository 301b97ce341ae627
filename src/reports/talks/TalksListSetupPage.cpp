/*
 * Shows the stored Talks List choices as check boxes and radio buttons and keeps them consistent
 * while the user clicks. The settings object is the shared state: WriteControls copies it to the
 * controls, ReadControls copies it back, and the include handlers do both around their own check.
 * CreateSetup makes the report's setup and fills it from the stored values, OnSetActive loads and
 * shows those values again, and OnKillActive hands the final choices to the setup and to the
 * store. CreateSetup has to run before OnKillActive, which uses the pointer kept there.
 */
#include "TalksListSetupPage.h"

#include "LumevoApp.h"
#include "TalksListSetup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
struct TalksListPageControl {
    int id;
    const char* text;
};

// The position in this table and in the next one is the column index, so both must keep the order
// of CTalksListSettings::Column and of the list in ReadControls. Index 2, for example, is the
// category: check1006 here and radio1009 below.
constexpr TalksListPageControl TalksListIncludeBoxes[] = {{1004, "Talk number"},
                                                          {1005, "Theme"},
                                                          {1006, "&Category"},
                                                          {1007, "&Last heard date"},
                                                          {1008, "&Times heard"}};
constexpr TalksListPageControl TalksListSortButtons[] = {{1002, "Talk &number"},
                                                         {1003, "Th&eme"},
                                                         {1009, "C&ategory"},
                                                         {1010, "La&st heard date"},
                                                         {1011, "T&imes heard"}};

// The kind and the number are joined as they are: "check" and 1004 give check1004.
QString TalksListControlName(const char* kind, int id) {
    return QLatin1String(kind) + QString::number(id);
}
} // namespace

CTalksListSetupPage::CTalksListSetupPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Talks List Setup"), QStringLiteral("zvq-talks-list-setup.html"),
                       parent),
      m_app(app), m_settings(app), m_up(new QRadioButton(QStringLiteral("&Up"))),
      m_down(new QRadioButton(QStringLiteral("&Down"))),
      m_horzGrid(new QCheckBox(QStringLiteral("Show &horizontal grid lines"))),
      m_vertGrid(new QCheckBox(QStringLiteral("Show &vertical grid lines"))),
      m_showBooked(new QCheckBox(QStringLiteral("Show &booked dates"))) {
    setObjectName(QStringLiteral("TalksListSetupPage"));
    auto* includeGroup = new QGroupBox(QStringLiteral("Include columns:"));
    auto* includeLayout = new QVBoxLayout(includeGroup);
    auto* sortGroup = new QGroupBox(QStringLiteral("Sort by:"));
    auto* sortLayout = new QVBoxLayout(sortGroup);
    // No sort button is checked when the sort names no column.
    auto* sortButtons = new QButtonGroup(this);
    // An exclusive group refuses to uncheck its checked button, so WriteControls could not clear
    // the sort when SortBy is -1.
    sortButtons->setExclusive(false);
    for (int column = 0; column < CTalksListSettings::ColumnCount; ++column) {
        m_include[column] = new QCheckBox(QLatin1String(TalksListIncludeBoxes[column].text));
        m_include[column]->setObjectName(TalksListControlName("check", TalksListIncludeBoxes[column].id));
        includeLayout->addWidget(m_include[column]);
        m_sortBy[column] = new QRadioButton(QLatin1String(TalksListSortButtons[column].text));
        m_sortBy[column]->setObjectName(TalksListControlName("radio", TalksListSortButtons[column].id));
        sortButtons->addButton(m_sortBy[column], column);
        sortLayout->addWidget(m_sortBy[column]);
    }
    // The talk number and the theme are always where the stored values put them.
    m_include[CTalksListSettings::Number]->setEnabled(false);
    // The boxes cannot be clicked, but RunIncludeHandlers still runs for both columns and so sets
    // their sort buttons.
    m_include[CTalksListSettings::Theme]->setEnabled(false);

    m_up->setObjectName(QStringLiteral("radio1012"));
    m_down->setObjectName(QStringLiteral("radio1013"));
    m_horzGrid->setObjectName(QStringLiteral("check1015"));
    m_vertGrid->setObjectName(QStringLiteral("check1014"));
    m_showBooked->setObjectName(QStringLiteral("check1147"));
    auto* orderGroup = new QGroupBox(QStringLiteral("Order:"));
    auto* orderLayout = new QVBoxLayout(orderGroup);
    // Up and Down share a parent and are in no button group, so Qt lets just one of them be
    // checked at a time.
    orderLayout->addWidget(m_up);
    orderLayout->addWidget(m_down);
    auto* miscGroup = new QGroupBox(QStringLiteral("Miscellaneous:"));
    auto* miscLayout = new QVBoxLayout(miscGroup);
    miscLayout->addWidget(m_horzGrid);
    miscLayout->addWidget(m_vertGrid);
    miscLayout->addWidget(m_showBooked);

    auto* layout = new QGridLayout(this);
    layout->addWidget(includeGroup, 0, 0);
    layout->addWidget(sortGroup, 0, 1);
    layout->addWidget(orderGroup, 1, 0);
    layout->addWidget(miscGroup, 1, 1);
    layout->setRowStretch(2, 1);

    // The handlers hang on clicked, which setChecked does not emit. WriteControls can therefore be
    // called from inside a handler without starting it again.
    for (int column = 0; column < CTalksListSettings::ColumnCount; ++column) {
        if (column == CTalksListSettings::Date)
            connect(m_include[column], &QCheckBox::clicked, this, &CTalksListSetupPage::OnIncludeDate);
        else
            connect(m_include[column], &QCheckBox::clicked, this,
                    [this, column] { OnIncludeColumn(column); });
        // Does by hand what the group does not. A second click on the checked button would switch
        // it off, and this loop checks it again. SortBy itself changes at the next ReadControls.
        connect(m_sortBy[column], &QRadioButton::clicked, this, [this, column] {
            for (int other = 0; other < CTalksListSettings::ColumnCount; ++other)
                m_sortBy[other]->setChecked(other == column);
        });
    }
    // The controls must be written first: each include handler starts with ReadControls, which
    // would otherwise replace the settings with the state of untouched controls.
    WriteControls();
    RunIncludeHandlers();
}

// Ownership goes out through the parameter, while the raw pointer stays behind for OnKillActive.
// The setup starts with the stored values, so it is filled even before the page has been shown.
void CTalksListSetupPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CTalksListSetup>();
    m_setup = setup.get();
    out = std::move(setup);
    m_settings.LoadSettings();
    m_settings.UpdateSetup(m_setup);
}

// Loads from the store again, so choices that did not pass through OnKillActive are dropped. The
// order of load, write and handlers matters as it does in the constructor.
bool CTalksListSetupPage::OnSetActive() {
    m_settings.LoadSettings();
    WriteControls();
    RunIncludeHandlers();
    EnableSheetButton(1);
    return true;
}

// The controls are read first because a click on a sort, order or grid control changes no setting
// by itself.
bool CTalksListSetupPage::OnKillActive() {
    ReadControls();
    m_settings.UpdateSetup(m_setup);
    m_settings.SaveSettings();
    return true;
}

// Reads all controls, not just the clicked one, so that the final WriteControls does not undo
// other choices. The sort button follows its column's box, and CheckSortColumn looks at the sort
// column once the new inclusion is known.
void CTalksListSetupPage::OnIncludeColumn(int column) {
    ReadControls();
    m_sortBy[column]->setEnabled(m_settings.IsIncluded(column));
    m_settings.CheckSortColumn();
    WriteControls();
}

// Booked dates depend on the date column. Excluding the column disables the box and clears its
// tick; including it again enables the box but does not bring the tick back.
void CTalksListSetupPage::OnIncludeDate() {
    OnIncludeColumn(CTalksListSettings::Date);
    const bool included = m_settings.IncludeDate != 0;
    m_showBooked->setEnabled(included);
    if (!included && m_settings.ShowBooked) {
        m_settings.ShowBooked = 0;
        WriteControls();
    }
}

void CTalksListSetupPage::RunIncludeHandlers() {
    for (int column = 0; column < CTalksListSettings::ColumnCount; ++column) {
        if (column == CTalksListSettings::Date)
            OnIncludeDate();
        else
            OnIncludeColumn(column);
    }
}

void CTalksListSetupPage::ReadControls() {
    int* const includes[] = {&m_settings.IncludeNumber, &m_settings.IncludeTheme, &m_settings.IncludeCategory,
                             &m_settings.IncludeDate, &m_settings.IncludeHeard};
    // Stays -1 when no sort button is checked, which WriteControls shows as no button checked.
    m_settings.SortBy = -1;
    for (int column = 0; column < CTalksListSettings::ColumnCount; ++column) {
        *includes[column] = m_include[column]->isChecked() ? 1 : 0;
        if (m_sortBy[column]->isChecked()) m_settings.SortBy = column;
    }
    m_settings.Order = m_down->isChecked() ? 1 : 0;
    m_settings.ShowHorzGrid = m_horzGrid->isChecked() ? 1 : 0;
    m_settings.ShowVertGrid = m_vertGrid->isChecked() ? 1 : 0;
    m_settings.ShowBooked = m_showBooked->isChecked() ? 1 : 0;
}

void CTalksListSetupPage::WriteControls() {
    for (int column = 0; column < CTalksListSettings::ColumnCount; ++column) {
        m_include[column]->setChecked(m_settings.IsIncluded(column));
        m_sortBy[column]->setChecked(m_settings.SortBy == column);
    }
    // Qt ignores the unchecking of the checked button in such a pair. When Order changes from 0 to
    // 1, it is the next line that clears Up, by checking Down.
    m_up->setChecked(m_settings.Order == 0);
    m_down->setChecked(m_settings.Order != 0);
    m_horzGrid->setChecked(m_settings.ShowHorzGrid != 0);
    m_vertGrid->setChecked(m_settings.ShowVertGrid != 0);
    m_showBooked->setChecked(m_settings.ShowBooked != 0);
}
