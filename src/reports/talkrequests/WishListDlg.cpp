/*
 * Runs the tool window that lists talks with their speakers as a tree, filtered and sorted by the
 * boxes above it, and writes the same result as an HTML page. A change in a box is read into the
 * members by UpdateData(true), copied into a filter by BuildTalkRequestList, turned into records
 * by m_list and drawn by ShowTree; the context menu and the report then work on those records.
 * OnInitDialog has to fill the boxes and load the settings before any of this works. While
 * m_nQuiet is above zero, the boxes' change handlers ignore what the window itself writes into
 * them.
 */
#include "WishListDlg.h"

#include "CreateAssignmentDlg.h"
#include "HtmlDocumentWriter.h"
#include "ListFillers.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateTexts.h"
#include "Services.h"
#include "SortedList.h"
#include "SpeakerAssignmentsMenu.h"
#include "TalkRequestImages.h"
#include "TalkRequestListReportDlg.h"
#include "TextFileRead.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Names the settings section for both the base class and this window's own values.
const QString kSection = QStringLiteral("TalkWishList");
constexpr int kTemplateId = 265;
constexpr int kDateFormat = 1024;
// Text id of the "no filter" entry, used by both the congregation box and the filter kind box. Its
// translated text is also what m_strTalkFilter holds when no congregation is chosen.
constexpr int kNoFilter = 12534;
constexpr int kFutureDate = 12542;
constexpr int kCategory = 12582;
constexpr int kSpeaker = 12546;
constexpr int kTalkNumber = 12543;
constexpr int kTalkDate = 12544;
constexpr int kCongregation = 12545;
constexpr int kPageTitle = 12549;
constexpr int kPageHeading = 12552;
constexpr int kPageTalk = 12553;
constexpr int kAscending = 12547;
constexpr int kDescending = 12548;
// Five times 365 days, leap days not counted: on 1 March 2025 the default date is 2 March 2020.
constexpr int kDefaultAgeDays = 1825;
// Tree rows carry the index of their record in m_list under this role; rows without a record carry
// nothing.
constexpr int kRecordRole = Qt::UserRole;

QComboBox* WishListCombo(const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    return combo;
}

QPushButton* WishListButton(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    // Qt makes push buttons in a dialog auto-default, so Enter could press one of them; this turns
    // that off.
    button->setAutoDefault(false);
    return button;
}

// Runs while the window writes its own controls, so that no handler answers.
class WishListQuiet {
public:
    // A counter rather than a flag, because the guards nest: OnInitDialog holds one while
    // UpdateData(false) takes another, so the count goes 1, 2, 1 and the handlers stay silent
    // until the outer guard ends.
    explicit WishListQuiet(int& count) : m_count(count) { ++m_count; }
    ~WishListQuiet() { --m_count; }
    // A copy would lower the count a second time for a single raise.
    WishListQuiet(const WishListQuiet&) = delete;
    WishListQuiet& operator=(const WishListQuiet&) = delete;

private:
    // Refers to the window's own counter, so a guard must not outlive the window.
    int& m_count;
};
} // namespace

// Creates the controls and their layout but leaves the boxes empty; OnInitDialog fills them later.
// Controls made without a parent get one when their layout is attached to the window, which then
// deletes them.
CWishListDlg::CWishListDlg(CLumevoApp& app, QWidget* parent, std::function<void()> assignmentCreated)
    : CResizingDialog(kSection, kTemplateId, parent), m_app(app),
      m_assignmentCreated(std::move(assignmentCreated)),
      m_settingsGroup(new QGroupBox(QStringLiteral("Settings ..."))), m_talkLimit(WishListCombo("talkLimit")),
      m_notHeardSince(new QDateEdit), m_congregation(WishListCombo("congregationFilter")),
      m_filterKind(WishListCombo("filterKind")), m_filterValue(WishListCombo("filterValue")),
      m_advanced(new QCheckBox(QStringLiteral("Advanced"))),
      m_talkSortGroup(new QGroupBox(QStringLiteral("Sort talks using ..."))),
      m_talkSortField(WishListCombo("talkSortField")), m_talkSortOrder(WishListCombo("talkSortOrder")),
      m_speakerSortGroup(new QGroupBox(QStringLiteral("Sort speakers using ..."))),
      m_speakerSortField(WishListCombo("speakerSortField")),
      m_speakerSortOrder(WishListCombo("speakerSortOrder")),
      m_otherGroup(new QGroupBox(QStringLiteral("Other settings ..."))),
      m_includeHistory(new QCheckBox(QStringLiteral("Include talk history"))),
      m_styleLabel(new QLabel(QStringLiteral("Report Style:"))), m_styleSheet(WishListCombo("styleSheet")),
      m_detailsGroup(new QGroupBox(QStringLiteral("Details ..."))), m_tree(new QTreeWidget),
      m_report(WishListButton(QStringLiteral("Report"), "reportButton")), m_list(app),
      m_strTempFile(CLumevoApp::MakeTempFilePath()) {
    setObjectName(QStringLiteral("WishListDlg"));
    setWindowTitle(QStringLiteral("Talk Request List"));
    // A tool window of its owner: the window system keeps it above the main window.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    // Stand until OnInitDialog loads the stored settings over them.
    m_strTalkFilter = m_app.LoadString(kNoFilter);
    m_dtNotHeardSince = CServices::clock().today();
    m_notHeardSince->setObjectName(QStringLiteral("notHeardSince"));
    m_notHeardSince->setCalendarPopup(true);
    m_advanced->setObjectName(QStringLiteral("advancedMode"));
    m_includeHistory->setObjectName(QStringLiteral("includeHistory"));
    m_settingsGroup->setObjectName(QStringLiteral("settingsGroup"));
    m_talkSortGroup->setObjectName(QStringLiteral("talkSortGroup"));
    m_speakerSortGroup->setObjectName(QStringLiteral("speakerSortGroup"));
    m_otherGroup->setObjectName(QStringLiteral("otherSettingsGroup"));
    m_styleLabel->setObjectName(QStringLiteral("styleLabel"));
    m_detailsGroup->setObjectName(QStringLiteral("detailsGroup"));
    m_tree->setObjectName(QStringLiteral("talkRequestTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setMouseTracking(true);
    // With this policy a right click arrives as customContextMenuRequested, which OnTreeRightClick
    // answers.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setMinimumHeight(120);

    // The criteria every mode shows, then the sort and style settings of the advanced mode.
    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Max Talk\nNumber:")), 0, 0);
    criteria->addWidget(m_talkLimit, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Talks not heard\nsince:")), 0, 2);
    criteria->addWidget(m_notHeardSince, 0, 3);
    criteria->addWidget(new QLabel(QStringLiteral("Filter for\ncongregation:")), 0, 4);
    criteria->addWidget(m_congregation, 0, 5);
    criteria->addWidget(new QLabel(QStringLiteral("Filter\nfor:")), 1, 0);
    criteria->addWidget(m_filterKind, 1, 1);
    criteria->addWidget(m_filterValue, 1, 2, 1, 2);
    criteria->addWidget(m_advanced, 1, 5);
    criteria->setColumnStretch(3, 1);
    criteria->setColumnStretch(5, 1);
    auto* talkSort = new QVBoxLayout(m_talkSortGroup);
    talkSort->addWidget(m_talkSortField);
    talkSort->addWidget(m_talkSortOrder);
    auto* speakerSort = new QVBoxLayout(m_speakerSortGroup);
    speakerSort->addWidget(m_speakerSortField);
    speakerSort->addWidget(m_speakerSortOrder);
    auto* other = new QGridLayout(m_otherGroup);
    other->addWidget(m_includeHistory, 0, 0, 1, 2);
    other->addWidget(m_styleLabel, 1, 0);
    other->addWidget(m_styleSheet, 1, 1);
    auto* advanced = new QHBoxLayout;
    advanced->addWidget(m_talkSortGroup);
    advanced->addWidget(m_speakerSortGroup);
    advanced->addWidget(m_otherGroup, 1);
    auto* settings = new QVBoxLayout(m_settingsGroup);
    settings->addLayout(criteria);
    settings->addLayout(advanced);

    auto* details = new QVBoxLayout(m_detailsGroup);
    details->addWidget(m_tree);

    QPushButton* help = WishListButton(QStringLiteral("Help"), "helpButton");
    QPushButton* expandAll = WishListButton(QStringLiteral("Expand All"), "expandAllButton");
    QPushButton* collapseAll = WishListButton(QStringLiteral("Collapse All"), "collapseAllButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_report);
    buttons->addWidget(expandAll);
    buttons->addWidget(collapseAll);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_settingsGroup);
    layout->addWidget(m_detailsGroup, 1);
    layout->addLayout(buttons);

    connect(help, &QPushButton::clicked, this, &CWishListDlg::OnHelp);
    connect(m_report, &QPushButton::clicked, this, &CWishListDlg::OnReport);
    connect(expandAll, &QPushButton::clicked, this, [this] {
        ExpandAllItems(true);
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    });
    connect(collapseAll, &QPushButton::clicked, this, [this] {
        ExpandAllItems(false);
        // The root is opened again, otherwise collapsing would leave a single row in view. An
        // empty tree has no root, hence the test.
        if (QTreeWidgetItem* root = m_tree->topLevelItem(0)) {
            root->setExpanded(true);
            m_tree->setCurrentItem(root);
        }
    });
    // Connected last, so nothing set up above can start a handler.
    ConnectHandlers();
}

CWishListDlg::~CWishListDlg() {
    // Settings never loaded are not written over.
    if (m_bInitialised) {
        // The members may lag behind the boxes, so they are read once more before saving. The
        // controls still exist here, because child widgets are deleted only in the base class
        // destructor.
        UpdateData(true);
        SaveTalkRequestSettings();
    }
    // The report path is chosen once per window and used again for each report, so there is one
    // file at most to remove, and none if no report was made.
    if (!m_strTempFile.isEmpty() && QFile::exists(m_strTempFile)) QFile::remove(m_strTempFile);
}

void CWishListDlg::ConnectHandlers() {
    // Common answer to a change that affects only the list: read all boxes, then build again.
    const auto rebuild = [this] {
        if (m_nQuiet) return;
        UpdateData(true);
        BuildTalkRequestList();
    };
    // currentIndexChanged also fires when code changes the selection or fills a box, which is why
    // these handlers check m_nQuiet.
    for (QComboBox* combo : {m_talkLimit, m_talkSortField, m_talkSortOrder, m_speakerSortField,
                             m_speakerSortOrder, m_filterValue})
        connect(combo, &QComboBox::currentIndexChanged, this, rebuild);
    // clicked comes from the user only, not from setChecked.
    connect(m_includeHistory, &QCheckBox::clicked, this, rebuild);
    // The style sheet matters only for the report page, so the tree is not built again.
    connect(m_styleSheet, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_nQuiet) UpdateData(true);
    });
    // This box and the filter kind box have handlers of their own, because a change there can also
    // change what the filter value box offers.
    connect(m_congregation, &QComboBox::currentIndexChanged, this, [this] {
        if (m_nQuiet) return;
        UpdateData(true);
        OnSelchangeCongregation();
    });
    connect(m_filterKind, &QComboBox::currentIndexChanged, this, [this] {
        if (m_nQuiet) return;
        UpdateData(true);
        OnSelchangeFilterKind();
    });
    // UpdateData is left to OnDateChange, which needs the old date still in m_dtNotHeardSince.
    connect(m_notHeardSince, &QDateEdit::dateChanged, this, [this] {
        if (!m_nQuiet) OnDateChange();
    });
    connect(m_advanced, &QCheckBox::clicked, this, &CWishListDlg::OnAdvanced);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &CWishListDlg::OnTreeRightClick);
}

// show() goes through this virtual method too, so one test here covers it. Hiding passes whatever
// the flag says.
void CWishListDlg::setVisible(bool visible) {
    // Not allowed, it stays hidden whoever asks.
    if (visible && !m_bShowAllowed) return;
    CResizingDialog::setVisible(visible);
}

// Hides without calling the base class, so no dialog result is set and the window can be shown
// again with its list and settings intact.
void CWishListDlg::reject() {
    hide();
}

void CWishListDlg::closeEvent(QCloseEvent* event) {
    // The close box hides the window; it stays created.
    hide();
    event->accept();
}

void CWishListDlg::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::HelpContents)) {
        OnHelp();
        return;
    }
    // Enter and Escape end here and do not reach the base class, where a dialog would press its
    // default button or reject.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Neither closes the window.
        event->accept();
        return;
    default:
        CResizingDialog::keyPressEvent(event);
    }
}

void CWishListDlg::OnHelp() {
    m_app.ShowHelpTopic(QStringLiteral("zvq-talk-request-list.html"));
}

// --- Initialisation and settings -----------------------------------------------------------

void CWishListDlg::OnInitDialog() {
    CResizingDialog::OnInitDialog();
    // From here on the destructor saves the settings and OnRefreshList does its work.
    m_bInitialised = true;
    m_images = TalkRequestImages();
    m_notHeardSince->setDisplayFormat(m_app.LoadString(kDateFormat));
    {
        // Covers the whole filling and loading; otherwise the first entry added to a box would
        // already start a list build from half-loaded settings.
        WishListQuiet quiet(m_nQuiet);
        // The boxes are filled before UpdateData(false) below, because it selects entries by text
        // or position and can only find what is already there.
        FillStyleSheetList();
        FillSortFieldLists();
        FillCongregationFilterList();
        FillTalkNumberList();
        FillFilterKindList();
        LoadTalkRequestSettings();
        CDatabase* database = m_app.GetDatabase();
        // The value box depends on the stored mode, so it is filled between loading the settings
        // and showing them. Speakers are looked up by the stored congregation text, as the
        // congregation box does not show it yet.
        if (m_nFilterMode == 1) {
            m_filterValue->setEnabled(FillTalkCategoryList(database, m_filterValue, &m_categoryMap));
        } else if (m_nFilterMode == 2) {
            m_filterValue->setEnabled(FillCongregationSpeakerList(database, m_strTalkFilter, m_filterValue));
        } else {
            m_filterValue->setEnabled(false);
        }
        UpdateData(false);
    }
    // The stored congregation matched no entry. The "no filter" text takes its place, is shown and
    // read back, and the congregation handler then drops a speaker filter that has lost its
    // congregation.
    if (m_congregation->currentIndex() < 0) {
        m_strTalkFilter = m_app.LoadString(kNoFilter);
        {
            WishListQuiet quiet(m_nQuiet);
            UpdateData(false);
        }
        UpdateData(true);
        OnSelchangeCongregation();
    }
    // The list follows what the boxes show (a text value selects the first entry that begins with it).
    UpdateData(true);
    BuildTalkRequestList();
    // The advanced controls are visible from the start, so only the simple mode needs a step here.
    if (!m_bUseAdvancedMode) ApplyAdvancedMode();
}

void CWishListDlg::FillStyleSheetList() {
    m_styleSheet->clear();
    const QDir folder(QDir(m_app.GetWorkingFolder()).filePath(QStringLiteral("CSS/Talk Request List")));
    // QDir name filters ignore case unless told otherwise, so simple.css is listed as well.
    QStringList names = folder.entryList({QStringLiteral("*.CSS")}, QDir::Files);
    names.sort(Qt::CaseInsensitive);
    m_styleSheet->addItems(names);
}

void CWishListDlg::FillSortFieldLists() {
    // The position in the box is the value stored in the settings and passed to the filter, so the
    // order of the two texts must not change.
    const auto fill = [this](QComboBox* combo, int first, int second) {
        combo->clear();
        combo->addItem(m_app.LoadString(first));
        combo->addItem(m_app.LoadString(second));
    };
    fill(m_talkSortField, kTalkNumber, kTalkDate);
    fill(m_talkSortOrder, kAscending, kDescending);
    // Here 0 sorts by congregation and 1 by speaker; the default setting is 1.
    fill(m_speakerSortField, kCongregation, kSpeaker);
    fill(m_speakerSortOrder, kAscending, kDescending);
}

void CWishListDlg::FillCongregationFilterList() {
    m_congregation->clear();
    // A database error is reported and the rows read so far stay in the box.
    try {
        CRecordset congregations(m_app.GetDatabase());
        congregations.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Congregations] FROM [Congregations] ORDER BY [Congregations]"),
            CRecordset::readOnly);
        for (; !congregations.IsEOF(); congregations.MoveNext())
            m_congregation->addItem(congregations.GetFieldValue(QStringLiteral("Congregations")));
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    // Added after the query, even after a failed one, so row 0 is "no filter" and other code can
    // test for a chosen congregation with currentIndex() > 0. The insertion pushes an existing
    // selection down by one, so callers restore it with UpdateData(false).
    m_congregation->insertItem(0, m_app.LoadString(kNoFilter));
}

void CWishListDlg::FillTalkNumberList() {
    // Clearing also drops the selection; the callers put it back from m_strTalkLimit.
    m_talkLimit->clear();
    try {
        CRecordset talks(m_app.GetDatabase());
        talks.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT [Talk Number] FROM [Public Talk Titles] ORDER BY [Talk Number]"),
                   CRecordset::readOnly);
        for (; !talks.IsEOF(); talks.MoveNext())
            m_talkLimit->addItem(talks.GetFieldValue(QStringLiteral("Talk Number")));
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CWishListDlg::FillFilterKindList() {
    m_filterKind->clear();
    // The order defines m_nFilterMode: 0 is no filter, 1 is category and 2 is speaker. The switch
    // in OnSelchangeFilterKind and the tests in BuildTalkRequestList depend on it.
    for (const int id : {kNoFilter, kCategory, kSpeaker})
        m_filterKind->addItem(m_app.LoadString(id));
}

// Fills only the members; the boxes show the values after UpdateData(false). Each setting has a
// default for the first run.
void CWishListDlg::LoadTalkRequestSettings() {
    m_strTalkLimit = m_app.GetStringSetting(kSection, QStringLiteral("TalkLimit"), QStringLiteral("1"));
    m_dtNotHeardSince = m_app.GetDateSetting(kSection, QStringLiteral("TalkLimit"),
                                             CServices::clock().today().addDays(-kDefaultAgeDays));
    m_strTalkFilter =
        m_app.GetStringSetting(kSection, QStringLiteral("TalkFilter"), m_app.LoadString(kNoFilter));
    m_nTalkSortField = m_app.GetNumberSetting(kSection, QStringLiteral("TalkSortField"), 0);
    m_nTalkSortOrder = m_app.GetNumberSetting(kSection, QStringLiteral("TalkSortOrder"), 0);
    m_nSpeakerSortField = m_app.GetNumberSetting(kSection, QStringLiteral("SpeakerSortField"), 1);
    m_nSpeakerSortOrder = m_app.GetNumberSetting(kSection, QStringLiteral("SpeakerSortOrder"), 0);
    m_bIncludeTalkHistory = m_app.GetNumberSetting(kSection, QStringLiteral("IncludeTalkHistory"), 1) != 0;
    m_bUseAdvancedMode = m_app.GetNumberSetting(kSection, QStringLiteral("UseAdvancedMode"), 0) != 0;
    m_strStyleSheet =
        m_app.GetStringSetting(kSection, QStringLiteral("StyleSheet"), QStringLiteral("Simple.css"));
    m_nFilterMode = m_app.GetNumberSetting(kSection, QStringLiteral("FilterMode"), 0);
    // A row position in the value box, -1 for none. It has a meaning only together with the filter
    // mode, which decides what that box lists.
    m_nFilterData = m_app.GetNumberSetting(kSection, QStringLiteral("FilterData"), -1);
}

// Writes the members, not the boxes, so UpdateData(true) has to come first.
void CWishListDlg::SaveTalkRequestSettings() {
    m_app.SetStringSetting(kSection, QStringLiteral("TalkLimit"), m_strTalkLimit);
    m_app.SetDateSetting(kSection, QStringLiteral("TalkLimit"), m_dtNotHeardSince);
    m_app.SetStringSetting(kSection, QStringLiteral("TalkFilter"), m_strTalkFilter);
    m_app.SetNumberSetting(kSection, QStringLiteral("TalkSortField"), m_nTalkSortField);
    m_app.SetNumberSetting(kSection, QStringLiteral("TalkSortOrder"), m_nTalkSortOrder);
    m_app.SetNumberSetting(kSection, QStringLiteral("SpeakerSortField"), m_nSpeakerSortField);
    m_app.SetNumberSetting(kSection, QStringLiteral("SpeakerSortOrder"), m_nSpeakerSortOrder);
    m_app.SetNumberSetting(kSection, QStringLiteral("IncludeTalkHistory"), m_bIncludeTalkHistory ? 1 : 0);
    m_app.SetNumberSetting(kSection, QStringLiteral("UseAdvancedMode"), m_bUseAdvancedMode ? 1 : 0);
    m_app.SetStringSetting(kSection, QStringLiteral("StyleSheet"), m_strStyleSheet);
    m_app.SetNumberSetting(kSection, QStringLiteral("FilterMode"), m_nFilterMode);
    m_app.SetNumberSetting(kSection, QStringLiteral("FilterData"), m_nFilterData);
}

// --- Values and controls --------------------------------------------------------------------

void CWishListDlg::PutText(QComboBox* combo, const QString& text) {
    // An index of -1 leaves the box without a selection; OnInitDialog tests the congregation box
    // for that.
    combo->setCurrentIndex(CSortedList::FindString(combo, text));
}

// Compares whole texts without regard to case, unlike PutText: "1" finds 1 but never 10. Returns
// -1 when there is no such entry.
int CWishListDlg::FindExact(const QComboBox* combo, const QString& text) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// With true, copies the boxes into the members; with false, copies the members into the boxes.
// Neither direction builds the list, so callers do that themselves.
void CWishListDlg::UpdateData(bool save) {
    if (save) {
        m_strTalkLimit = m_talkLimit->currentText();
        m_dtNotHeardSince = m_notHeardSince->date();
        m_strTalkFilter = m_congregation->currentText();
        m_nFilterMode = m_filterKind->currentIndex();
        m_nFilterData = m_filterValue->currentIndex();
        m_bUseAdvancedMode = m_advanced->isChecked();
        m_nTalkSortField = m_talkSortField->currentIndex();
        m_nTalkSortOrder = m_talkSortOrder->currentIndex();
        m_nSpeakerSortField = m_speakerSortField->currentIndex();
        m_nSpeakerSortOrder = m_speakerSortOrder->currentIndex();
        m_bIncludeTalkHistory = m_includeHistory->isChecked();
        m_strStyleSheet = m_styleSheet->currentText();
        return;
    }
    // Each setter below can emit a change signal. An answered one would read the boxes back while
    // half of them still show old values, and overwrite the members not yet shown.
    WishListQuiet quiet(m_nQuiet);
    PutText(m_talkLimit, m_strTalkLimit);
    m_notHeardSince->setDate(m_dtNotHeardSince);
    PutText(m_congregation, m_strTalkFilter);
    m_filterKind->setCurrentIndex(m_nFilterMode);
    // A position outside the list selects nothing, so the value box must already hold the entries
    // of the current mode.
    m_filterValue->setCurrentIndex(m_nFilterData);
    m_advanced->setChecked(m_bUseAdvancedMode);
    m_talkSortField->setCurrentIndex(m_nTalkSortField);
    m_talkSortOrder->setCurrentIndex(m_nTalkSortOrder);
    m_speakerSortField->setCurrentIndex(m_nSpeakerSortField);
    m_speakerSortOrder->setCurrentIndex(m_nSpeakerSortOrder);
    m_includeHistory->setChecked(m_bIncludeTalkHistory);
    PutText(m_styleSheet, m_strStyleSheet);
}

// --- Handlers ----------------------------------------------------------------------------------

void CWishListDlg::OnSelchangeCongregation() {
    // Only a speaker filter depends on the congregation; in the other modes the value box stays as
    // it is and the list is simply built again.
    if (m_nFilterMode == 2) {
        if (m_congregation->currentIndex() > 0) {
            WishListQuiet quiet(m_nQuiet);
            // The old position belonged to another congregation's speakers, so the first one is
            // taken, or none if there are no speakers.
            m_nFilterData =
                FillCongregationSpeakerList(m_app.GetDatabase(), m_strTalkFilter, m_filterValue) ? 0 : -1;
        } else {
            // Back at "no filter", there is no congregation to take speakers from, so the speaker
            // filter is switched off too.
            m_nFilterMode = 0;
        }
        // Shows the changed mode before the next handler runs; being quiet, this does not call
        // that handler a second time.
        UpdateData(false);
        OnSelchangeFilterKind();
        return; // the filter kind's handler has built the list
    }
    BuildTalkRequestList();
}

// Refills the value box for the current mode, selects its first entry and builds the list. It
// works from m_nFilterMode, so the members must be up to date when it is called.
void CWishListDlg::OnSelchangeFilterKind() {
    {
        WishListQuiet quiet(m_nQuiet);
        CDatabase* database = m_app.GetDatabase();
        bool found = false;
        switch (m_nFilterMode) {
        case 0:
            // With -1 no filter value reaches the list; the old entries may stay in the disabled
            // box.
            m_nFilterData = -1;
            m_filterValue->setEnabled(false);
            break;
        case 1:
            // Also refreshes m_categoryMap, which BuildTalkRequestList uses to turn the shown
            // category into its filter value.
            found = FillTalkCategoryList(database, m_filterValue, &m_categoryMap);
            m_nFilterData = found ? 0 : -1;
            m_filterValue->setEnabled(found);
            break;
        case 2:
            // Without a congregation there is no speaker to list.
            found = m_congregation->currentIndex() > 0 &&
                    FillCongregationSpeakerList(database, m_strTalkFilter, m_filterValue);
            // Without a congregation the fill call above is skipped, so speakers from an earlier
            // choice are removed here.
            if (m_congregation->currentIndex() <= 0) m_filterValue->clear();
            m_nFilterData = found ? 0 : -1;
            m_filterValue->setEnabled(found);
            break;
        default:
            break;
        }
    }
    UpdateData(false);
    BuildTalkRequestList();
}

void CWishListDlg::OnDateChange() {
    // The member has not been updated yet and still holds the last accepted date.
    const QDate previous = m_dtNotHeardSince;
    const QDate chosen = m_notHeardSince->date();
    const QDateTime now = CServices::clock().now();
    // Compares the start of the chosen day with the present moment, so today is accepted at any
    // hour and tomorrow is refused.
    if (chosen.isValid() && now.isValid() && chosen.startOfDay() > now) {
        CServices::message(m_app.LoadString(kFutureDate), MsgIcon::Error, MsgButtons::Ok, kFutureDate);
        // Putting the old date back emits dateChanged again; the guard keeps that from calling
        // this method anew.
        WishListQuiet quiet(m_nQuiet);
        m_notHeardSince->setDate(previous);
        return;
    }
    UpdateData(true);
    BuildTalkRequestList();
}

void CWishListDlg::OnAdvanced() {
    // Reads the new state of the check box, on which ApplyAdvancedMode relies.
    UpdateData(true);
    ApplyAdvancedMode();
    update();
}

// Changes visibility only. The hidden sort and history settings keep their values and still go
// into the filter.
void CWishListDlg::ApplyAdvancedMode() {
    // The layout closes the gap the hidden settings leave.
    for (QWidget* control :
         {static_cast<QWidget*>(m_talkSortGroup), static_cast<QWidget*>(m_talkSortField),
          static_cast<QWidget*>(m_talkSortOrder), static_cast<QWidget*>(m_speakerSortGroup),
          static_cast<QWidget*>(m_speakerSortField), static_cast<QWidget*>(m_speakerSortOrder),
          static_cast<QWidget*>(m_otherGroup), static_cast<QWidget*>(m_includeHistory), m_styleLabel,
          static_cast<QWidget*>(m_styleSheet)})
        control->setVisible(m_bUseAdvancedMode);
    // Both layouts are recalculated at once, the inner one first, rather than at the next pass of
    // the event loop.
    m_settingsGroup->layout()->activate();
    layout()->activate();
}

// Reads talk numbers and congregations from the database again while keeping the user's choices
// where they still exist. Before OnInitDialog there is nothing to refresh.
void CWishListDlg::OnRefreshList() {
    if (!m_bInitialised) return;
    // Must come before the refill, which clears both boxes and their selections.
    UpdateData(true);
    {
        WishListQuiet quiet(m_nQuiet);
        FillTalkNumberList();
        FillCongregationFilterList();
    }
    // An exact match is needed because PutText accepts an entry that merely begins with the text:
    // with talk 12 gone, "12" could select 120.
    if (FindExact(m_talkLimit, m_strTalkLimit) < 0) m_strTalkLimit = QStringLiteral("1000");
    if (FindExact(m_congregation, m_strTalkFilter) < 0) m_strTalkFilter = m_app.LoadString(kNoFilter);
    UpdateData(false);
    BuildTalkRequestList();
}

void CWishListDlg::ExpandAllItems(bool expand) {
    // The iterator also reaches rows under collapsed parents. Rows without children have nothing
    // to open and are passed over.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->childCount() > 0) (*it)->setExpanded(expand);
}

// --- The list ----------------------------------------------------------------------------------

void CWishListDlg::BuildTalkRequestList() {
    // Stays in place until the method returns, so it covers drawing the tree as well.
    WaitCursor wait;
    // Takes its values from the members, so a caller reacting to the user runs UpdateData(true)
    // first.
    CTalkRequestFilter filter;
    filter.NotHeardSince = m_dtNotHeardSince;
    filter.TalkLimit = m_strTalkLimit;
    filter.CongregationChosen = m_congregation->currentIndex() > 0;
    filter.TalkFilter = m_strTalkFilter;
    filter.FilterMode = m_nFilterMode;
    // A position that fits no entry leaves FilterValue as the filter was created, for example -1
    // when the mode is 0.
    if (m_nFilterData >= 0 && m_nFilterData < m_filterValue->count()) {
        const QString entry = m_filterValue->itemText(m_nFilterData);
        // Categories are shown by a text but filtered by the value mapped to it, while a speaker
        // entry is used as it stands.
        if (m_nFilterMode == 1 && m_categoryMap.contains(entry))
            filter.FilterValue = m_categoryMap.value(entry);
        if (m_nFilterMode == 2) filter.FilterValue = entry;
    }
    filter.TalkSortField = m_nTalkSortField;
    filter.TalkSortOrder = m_nTalkSortOrder;
    filter.SpeakerSortField = m_nSpeakerSortField;
    filter.SpeakerSortOrder = m_nSpeakerSortOrder;
    filter.IncludeTalkHistory = m_bIncludeTalkHistory;
    // The record indexes stored in the tree belong to one build, so ShowTree has to follow at
    // once.
    m_list.Build(m_app.GetDatabase(), filter, CServices::clock().today());
    ShowTree();
}

// Replaces the whole tree with the nodes of m_list. Items of the old tree are deleted by clear(),
// so no pointer to one may be kept across a build.
void CWishListDlg::ShowTree() {
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    // A std::function, so that the lambda can call itself for the children at each level.
    const std::function<void(QTreeWidgetItem*, const CTalkRequestNode&)> add =
        [&](QTreeWidgetItem* item, const CTalkRequestNode& node) {
            item->setText(0, node.Text);
            item->setIcon(0, m_images.value(node.Image));
            // Rows without a record get no data; the menu code sees an invalid QVariant there and
            // offers nothing.
            if (node.Record >= 0) item->setData(0, kRecordRole, node.Record);
            for (const CTalkRequestNode& child : node.Children)
                add(new QTreeWidgetItem(item), child);
        };
    // Built away from the view and handed over whole: an item added under one the view
    // holds tells the view of each row and each text.
    auto* root = new QTreeWidgetItem;
    add(root, m_list.Root());
    m_tree->addTopLevelItem(root);
    m_tree->setUpdatesEnabled(true);
    // Expanding works only on an item that is already in a tree, so this comes after
    // addTopLevelItem.
    root->setExpanded(true);
}

// Fills the menu for the speaker row at a point in the viewport. Returns null wherever no menu
// belongs: beside the text, on a row that is not a speaker, or for a speaker marked unavailable.
// Database errors pass through to OnTreeRightClick.
QMenu* CWishListDlg::BuildSpeakerMenu(QMenu& menu, const QPoint& position) {
    QTreeWidgetItem* item = m_tree->itemAt(position);
    if (!item) return nullptr;
    // Only a hit on the picture or the text counts.
    const QRect row = m_tree->visualItemRect(item);
    // Icon, 8 pixels of spacing and text: with a 16 pixel icon and a 100 pixel text, clicks up to
    // 124 pixels from the row's left edge count.
    const int width = m_tree->iconSize().width() + 8 + m_tree->fontMetrics().horizontalAdvance(item->text(0));
    if (position.x() < row.left() || position.x() > row.left() + width) return nullptr;
    const QVariant index = item->data(0, kRecordRole);
    const CTalkRequestRecord* record = index.isValid() ? m_list.GetRecord(index.toInt()) : nullptr;
    if (!record) return nullptr;
    // Rows are told apart by their text: one that equals none of the record's speaker lines gives
    // -1. The index found is then used in the parallel lists.
    const int speaker = record->FindSpeakerLine(item->text(0));
    // value() returns an empty string past the end of the list, so a speaker without an entry
    // counts as available.
    if (speaker < 0 || record->SpeakerUnavailable.value(speaker) == QStringLiteral("1")) return nullptr;
    // OnCreateAssignment gets no argument and finds its speaker through the current item, so the
    // clicked row must become current.
    m_tree->setCurrentItem(item);
    QMenu* popup = BuildSpeakerAssignmentsMenu(menu, record->SpeakerNames.value(speaker),
                                               record->SpeakerCongregations.value(speaker), false);
    if (!popup) return nullptr;
    // Only "Create assignment" answers; the listed assignments are information.
    if (QAction* create = popup->actions().value(0))
        connect(create, &QAction::triggered, this, &CWishListDlg::OnCreateAssignment);
    return popup;
}

void CWishListDlg::OnTreeRightClick(const QPoint& position) {
    // Lives on the stack, which suffices because exec() below blocks until the menu closes and the
    // chosen action has been triggered.
    QMenu menu(this);
    QMenu* popup = nullptr;
    try {
        popup = BuildSpeakerMenu(menu, position);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    if (!popup) return;
    // Declared here so that the icons last as long as the open menu.
    QIcon icons[3];
    LoadAssignmentsMenuBitmaps(icons);
    SetAssignmentsMenuBitmaps(icons, popup);
    // The position is relative to the viewport, not the tree widget. The menu opens 10 pixels
    // below the pointer.
    popup->exec(m_tree->viewport()->mapToGlobal(position) + QPoint(0, 10));
}

// Opens the assignment dialog already filled with the current row's speaker, congregation and
// talk. The row is checked again from scratch, since nothing is handed over from the menu.
void CWishListDlg::OnCreateAssignment() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return;
    const QVariant index = item->data(0, kRecordRole);
    const CTalkRequestRecord* record = index.isValid() ? m_list.GetRecord(index.toInt()) : nullptr;
    if (!record) return;
    const int speaker = record->FindSpeakerLine(item->text(0));
    if (speaker < 0) return;
    CCreateAssignmentDlg dialog(this);
    dialog.SetSpeaker(record->SpeakerNames.value(speaker));
    dialog.SetCongregation(record->SpeakerCongregations.value(speaker));
    dialog.SetTalk(record->TalkNumber, record->Theme);
    // The callback is optional and runs only after OK. If it leads to a new build, item and record
    // are gone, so nothing may use them after this call.
    if (dialog.DoModal() == IDOK && m_assignmentCreated) m_assignmentCreated();
}

// --- Report page -------------------------------------------------------------------------------

void CWishListDlg::ExportTalkRequestListHtml() {
    // Only a file the folder lists: a stored name with a folder part opens nothing.
    const QDir folder(QDir(m_app.GetWorkingFolder()).filePath(QStringLiteral("CSS/Talk Request List")));
    const QStringList names = folder.entryList({QStringLiteral("*.CSS")}, QDir::Files);
    QString styleSheetPath;
    // Compares whole names without regard to case. Without a match the path stays empty and the
    // page is written without styles.
    for (const QString& name : names)
        if (name.compare(m_strStyleSheet, Qt::CaseInsensitive) == 0) styleSheetPath = folder.filePath(name);
    std::unique_ptr<CTextFileRead> styleSheet;
    if (!styleSheetPath.isEmpty()) styleSheet = std::make_unique<CTextFileRead>(styleSheetPath);

    m_app.ApplyLocale();
    const QString title = m_app.LoadString(kPageTitle);
    CHtmlDocumentWriter writer;
    writer.Open(m_strTempFile);
    writer.WriteDocType();
    writer.WriteHtmlTag(false);
    writer.WriteHeadTag(false);
    writer.WriteContentTypeMeta();
    // Texts are encoded before they enter the page, so that characters such as < and & show as
    // text and do not act as markup.
    writer.WriteTitle(CLumevoApp::EncodeHtmlText(title));
    if (styleSheet && styleSheet->IsOpen()) {
        QString line;
        // The rules are copied into the head line by line, so the page does not depend on the
        // style sheet file later.
        while (styleSheet->ReadLine(line))
            writer.WriteText(line, true);
        styleSheet->Close();
    }
    writer.WriteHeadTag(true);
    writer.WriteBodyTag(false);
    const CReportDateTexts dates(m_app);
    // Only the inserted values are encoded; the text loaded by id goes into the page as it is.
    writer.WriteText(
        m_app
            .FormatString(kPageHeading, {CLumevoApp::EncodeHtmlText(title),
                                         CLumevoApp::EncodeHtmlText(dates(CServices::clock().today()))})
            .trimmed(),
        true);
    // Walks the records of the last build, not the tree, so collapsed rows are included. History
    // lines are not written to the page.
    for (int i = 0; i < m_list.GetRecordCount(); ++i) {
        const CTalkRequestRecord* record = m_list.GetRecord(i);
        if (!record) continue;
        writer.WriteText(
            m_app
                .FormatString(kPageTalk,
                              {record->TalkNumber, CLumevoApp::EncodeHtmlText(record->Theme),
                               CLumevoApp::EncodeHtmlText(CTalkRequestList::LastHeardText(*record, dates))})
                .trimmed(),
            true);
        // Written for each talk, so one without speakers gets an empty list.
        writer.WriteUlTag(false);
        for (const QString& line : record->SpeakerLines) {
            writer.WriteTag(QStringLiteral("li"), false);
            writer.WriteText(CLumevoApp::EncodeHtmlText(line), false);
            writer.WriteTag(QStringLiteral("li"), true);
        }
        writer.WriteUlTag(true);
    }
    writer.WriteBodyTag(true);
    writer.WriteHtmlTag(true);
    // Closed before the report window opens the same file for reading.
    writer.Close();
    // Names of speakers and congregations: for the user alone.
    if (!m_strTempFile.isEmpty())
        QFile::setPermissions(m_strTempFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void CWishListDlg::OnReport() {
    // Needed for the style sheet name. The talks come from the list as last built, which the
    // handlers keep in step with the boxes.
    UpdateData(true);
    ExportTalkRequestListHtml();
    CTalkRequestListReportDlg dlg(this);
    dlg.SetFileName(m_strTempFile);
    // Blocks until the report window is closed. The file stays on disk afterwards and is removed
    // by the destructor.
    dlg.DoModal();
}
