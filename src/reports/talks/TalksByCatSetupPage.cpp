/*
 * Offers a choice between two sort orders and passes it to the report's setup record. SortBy is
 * the one value behind it all: it is loaded from the settings, shown by WriteControls, changed by
 * a click or by ReadControls, and turned into two flags by UpdateSetup. Leaving the page updates
 * the record and stores the choice.
 */
#include "TalksByCatSetupPage.h"

#include "LumevoApp.h"
#include "TalksByCatSetup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString TalksByCatSection = QStringLiteral("TalksByCatSetup");
} // namespace

CTalksByCatSetupPage::CTalksByCatSetupPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Talks By Category Setup"),
                       QStringLiteral("zvq-talks-by-category-setup.html"), parent),
      m_app(app), m_sortByNumber(new QRadioButton(QStringLiteral("Talk &number"))),
      m_sortByTheme(new QRadioButton(QStringLiteral("&Theme"))) {
    setObjectName(QStringLiteral("TalksByCatSetupPage"));
    m_sortByNumber->setObjectName(QStringLiteral("radio1002"));
    m_sortByTheme->setObjectName(QStringLiteral("radio1003"));
    // Neither button may be checked when the stored value names neither.
    auto* buttons = new QButtonGroup(this);
    // An exclusive group would refuse to uncheck its checked button, and WriteControls has to be
    // able to clear both.
    buttons->setExclusive(false);
    buttons->addButton(m_sortByNumber);
    buttons->addButton(m_sortByTheme);
    // A click on the checked button keeps it checked.
    connect(m_sortByNumber, &QRadioButton::clicked, this, [this] {
        // In a group that is not exclusive, a click on the checked button unchecks it and leaves
        // the other one alone. Setting SortBy and writing both buttons checks this one again and
        // clears the other; setChecked sends no clicked signal, so the handler does not call
        // itself.
        SortBy = 0;
        WriteControls();
    });
    connect(m_sortByTheme, &QRadioButton::clicked, this, [this] {
        SortBy = 1;
        WriteControls();
    });
    auto* group = new QGroupBox(QStringLiteral("Sort by:"));
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(m_sortByNumber);
    choices->addWidget(m_sortByTheme);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
}

void CTalksByCatSetupPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CTalksByCatSetup>();
    // Taken before the move empties the local pointer, so that UpdateSetup can reach the record
    // later.
    m_setup = setup.get();
    out = std::move(setup);
    LoadSettings();
    UpdateSetup();
}

bool CTalksByCatSetupPage::OnSetActive() {
    // The stored value is read again at each activation; OnKillActive has saved the last choice by
    // then.
    LoadSettings();
    WriteControls();
    EnableSheetButton(1);
    return true;
}

bool CTalksByCatSetupPage::OnKillActive() {
    ReadControls();
    UpdateSetup();
    SaveSettings();
    return true;
}

void CTalksByCatSetupPage::LoadSettings() {
    // The value is taken as stored. A 5, for example, checks neither button, and ReadControls
    // turns it into -1 on leaving, which is then saved.
    SortBy = m_app.GetNumberSetting(TalksByCatSection, QStringLiteral("SortBy"), 0);
}

void CTalksByCatSetupPage::SaveSettings() const {
    m_app.SetNumberSetting(TalksByCatSection, QStringLiteral("SortBy"), SortBy);
}

void CTalksByCatSetupPage::UpdateSetup() {
    if (!m_setup) return;
    // With SortBy at -1 both flags become 0.
    m_setup->SortByNumber = SortBy == 0 ? 1 : 0;
    m_setup->SortByTheme = SortBy == 1 ? 1 : 0;
}

void CTalksByCatSetupPage::ReadControls() {
    SortBy = m_sortByNumber->isChecked() ? 0 : m_sortByTheme->isChecked() ? 1 : -1;
}

void CTalksByCatSetupPage::WriteControls() {
    m_sortByNumber->setChecked(SortBy == 0);
    m_sortByTheme->setChecked(SortBy == 1);
}
