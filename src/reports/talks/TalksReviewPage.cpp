/*
 * Lets the user choose the talk limit, the range of years, the date format and the extras of the
 * annual review. The lists come from the database at each activation, and the stored settings are
 * then matched against their entries, so FillLists has to run before the selections are set. List
 * choices go into the settings at once through the selection handlers, and ReadControls gathers
 * everything again when the page is left. OnKillActive then puts the years in order, updates the
 * setup made by CreateSetup and saves, or refuses to leave while a needed list has no selection.
 */
#include "TalksReviewPage.h"

#include "DBException.h"
#include "DateFormatter.h"
#include "LumevoApp.h"
#include "Services.h"
#include "TalksReviewSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The years as a sorted list box keeps them: in text order, each once as read.
void TalksReviewFillSorted(QComboBox* combo, QStringList items) {
    // Text order equals number order for years of four digits: "1998" comes before "2005".
    // OnSetActive relies on this when it takes the first entry as the minimum and the last as the
    // maximum.
    std::sort(items.begin(), items.end());
    combo->addItems(items);
}
} // namespace

CTalksReviewPage::CTalksReviewPage(CLumevoApp& app, QWidget* parent)
    : CReportSetupPage(QStringLiteral("Talks Annual Review Setup"),
                       QStringLiteral("zvq-talks-annual-review-setup.html"), parent),
      m_app(app), m_settings(app),
      m_includeCount(new QCheckBox(QStringLiteral("Include talk count in parentheses"))),
      m_includeSpeaker(new QCheckBox(QStringLiteral("Include most recent speaker details"))),
      m_includeMargin(new QCheckBox(QStringLiteral("Include a left hand margin"))),
      m_talkLimit(new QComboBox), m_yearMin(new QComboBox), m_yearMax(new QComboBox),
      m_dateSetting(new QComboBox) {
    setObjectName(QStringLiteral("TalksReviewPage"));
    m_includeCount->setObjectName(QStringLiteral("includeCount"));
    m_includeSpeaker->setObjectName(QStringLiteral("includeSpeaker"));
    m_includeMargin->setObjectName(QStringLiteral("includeMargin"));
    m_talkLimit->setObjectName(QStringLiteral("talkLimit"));
    m_yearMin->setObjectName(QStringLiteral("yearMin"));
    m_yearMax->setObjectName(QStringLiteral("yearMax"));
    m_dateSetting->setObjectName(QStringLiteral("dateSetting"));
    auto* settings = new QGroupBox(QStringLiteral("Settings ..."));
    auto* form = new QFormLayout(settings);
    form->addRow(m_includeCount);
    form->addRow(m_includeSpeaker);
    form->addRow(m_includeMargin);
    form->addRow(QStringLiteral("Upper talk number limit:"), m_talkLimit);
    form->addRow(QStringLiteral("Minimum year to include:"), m_yearMin);
    form->addRow(QStringLiteral("Maximum year to include:"), m_yearMax);
    form->addRow(QStringLiteral("Date settings:"), m_dateSetting);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addStretch(1);

    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // and presetting the lists does not run these handlers.
    connect(m_yearMin, &QComboBox::activated, this, &CTalksReviewPage::OnSelchangeYearMin);
    connect(m_yearMax, &QComboBox::activated, this, &CTalksReviewPage::OnSelchangeYearMax);
    connect(m_talkLimit, &QComboBox::activated, this, &CTalksReviewPage::OnSelchangeTalkLimit);
    connect(m_dateSetting, &QComboBox::activated, this, &CTalksReviewPage::OnSelchangeDateSetting);
}

// The caller gets the ownership and the page keeps a raw pointer for OnKillActive. The years are
// copied here as stored, without OrderYears.
void CTalksReviewPage::CreateSetup(std::unique_ptr<CReportSetup>& out) {
    auto setup = std::make_unique<CTalksReviewSetup>();
    m_setup = setup.get();
    out = std::move(setup);
    m_settings.LoadSettings();
    m_settings.UpdateSetup(m_setup);
}

// Runs once, at the first activation, and shows today's date in each format as the choice. On 5
// March an English locale gives "Mar 05", "05 Mar" and "Mar". The position in the list is the
// DateSetting value, so the order of the formats must not change.
void CTalksReviewPage::OnInitDialog() {
    m_initialised = true;
    m_app.ApplyLocale();
    const QDateTime today(CServices::clock().today(), QTime(0, 0));
    m_dateSetting->clear();
    for (const char* format : {"%b %d", "%d %b", "%b"})
        m_dateSetting->addItem(CDateFormatter::StrfTime(
            today, QLatin1String(format), m_app.GetRuntimeLocale(), CDateFormatter::CodeSet::Date));
}

bool CTalksReviewPage::OnSetActive() {
    if (!m_initialised) OnInitDialog();
    FillLists();
    m_settings.LoadSettings();
    // A limit of 0 means that none was chosen yet. The last entry is then taken, which is the
    // highest number because the query sorts by number.
    if (m_settings.TalkLimit == 0 && m_talkLimit->count() > 0) {
        m_talkLimit->setCurrentIndex(m_talkLimit->count() - 1);
        m_settings.TalkLimit = m_talkLimit->currentText().toInt();
    } else {
        // A stored number that is no longer in the list gives index -1, a blank selection, and
        // OnKillActive then holds the user on the page until one is chosen. The year lists work
        // the same way.
        m_talkLimit->setCurrentIndex(m_talkLimit->findText(QString::number(m_settings.TalkLimit)));
    }
    // An empty stored year starts at the widest range: the first year here, the last year below.
    if (m_settings.YearMin.isEmpty() && m_yearMin->count() > 0) {
        m_yearMin->setCurrentIndex(0);
        m_settings.YearMin = m_yearMin->currentText();
    } else {
        m_yearMin->setCurrentIndex(m_yearMin->findText(m_settings.YearMin));
    }
    if (m_settings.YearMax.isEmpty() && m_yearMax->count() > 0) {
        m_yearMax->setCurrentIndex(m_yearMax->count() - 1);
        m_settings.YearMax = m_yearMax->currentText();
    } else {
        m_yearMax->setCurrentIndex(m_yearMax->findText(m_settings.YearMax));
    }
    // A stored index outside the list becomes a blank selection instead of being passed on.
    m_dateSetting->setCurrentIndex(m_settings.DateSetting >= 0 &&
                                           m_settings.DateSetting < m_dateSetting->count()
                                       ? m_settings.DateSetting
                                       : -1);
    m_includeCount->setChecked(m_settings.IncludeCount);
    m_includeSpeaker->setChecked(m_settings.IncludeSpeaker);
    m_includeMargin->setChecked(m_settings.IncludeMargin);
    EnableSheetButton(1);
    return true;
}

// Returning false keeps the page open. The date format is not among the checks, since ReadControls
// keeps the earlier setting when that list is blank.
bool CTalksReviewPage::OnKillActive() {
    ReadControls();
    if (m_yearMin->currentIndex() < 0 || m_yearMax->currentIndex() < 0 || m_talkLimit->currentIndex() < 0)
        return false;
    // The swap must come before the setup and the store receive the years, so that both get the
    // same ordered range.
    m_settings.OrderYears();
    m_settings.UpdateSetup(m_setup);
    m_settings.SaveSettings();
    return true;
}

void CTalksReviewPage::FillLists() {
    CDatabase* database = m_app.GetDatabase();
    // Without a database the lists keep the entries they had.
    if (!database) return;
    m_talkLimit->clear();
    m_yearMin->clear();
    m_yearMax->clear();
    QStringList years;
    QStringList numbers;
    // Both reads share one block, so an error in the years leaves the talk numbers unread. What
    // was read before the error still goes into the lists.
    try {
        CTalksReviewSettings::ReadYears(*database, years);
        CTalksReviewSettings::ReadTalkNumbers(*database, numbers);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    TalksReviewFillSorted(m_yearMin, years);
    TalksReviewFillSorted(m_yearMax, years);
    m_talkLimit->addItems(numbers);
    // With no years to offer, this year stands in, so a range can still be chosen. The talk
    // numbers have no such substitute.
    const QString thisYear = QString::number(CServices::clock().today().year());
    for (QComboBox* list : {m_yearMin, m_yearMax})
        if (list->count() == 0) list->addItem(thisYear);
}

void CTalksReviewPage::OnSelchangeYearMin() {
    m_settings.YearMin = m_yearMin->currentText();
}

void CTalksReviewPage::OnSelchangeYearMax() {
    m_settings.YearMax = m_yearMax->currentText();
}

void CTalksReviewPage::OnSelchangeTalkLimit() {
    m_settings.TalkLimit = m_talkLimit->currentText().toInt();
}

void CTalksReviewPage::OnSelchangeDateSetting() {
    m_settings.DateSetting = m_dateSetting->currentIndex();
}

void CTalksReviewPage::ReadControls() {
    m_settings.IncludeCount = m_includeCount->isChecked();
    m_settings.IncludeSpeaker = m_includeSpeaker->isChecked();
    m_settings.IncludeMargin = m_includeMargin->isChecked();
    // A blank list leaves its setting as loaded; writing the empty text would lose the stored
    // year.
    if (m_yearMin->currentIndex() >= 0) m_settings.YearMin = m_yearMin->currentText();
    if (m_yearMax->currentIndex() >= 0) m_settings.YearMax = m_yearMax->currentText();
    if (m_talkLimit->currentIndex() >= 0) m_settings.TalkLimit = m_talkLimit->currentText().toInt();
    if (m_dateSetting->currentIndex() >= 0) m_settings.DateSetting = m_dateSetting->currentIndex();
}
