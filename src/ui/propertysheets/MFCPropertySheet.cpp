/*
 * Runs a dialog of pages in which one page is active and each can refuse to be left, shown,
 * applied or cancelled. The page list, the shown flags, the stack and the navigation list share
 * one index, so adding and removing must change them together. List clicks and code both switch
 * pages through SetActivePage(), which sets the list back if a page refuses. A page's modified
 * signal drives the Apply button, and OK is Apply followed by closing.
 */
#include "MFCPropertySheet.h"

#include "MFCPropertyPage.h"
#include "TextSizeDelegate.h"
#include "UiText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

CMFCPropertySheet::CMFCPropertySheet(const QString& caption, QWidget* parent, int selectPage)
    : CDialogBase(parent), m_selectPage(selectPage), m_stack(new QStackedWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Apply | QDialogButtonBox::Help,
                                     this)) {
    setWindowTitle(caption);
    m_stack->setObjectName(QStringLiteral("pages"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    m_buttons->button(QDialogButtonBox::Apply)->setObjectName(QStringLiteral("applyButton"));
    m_buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("helpButton"));
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CMFCPropertySheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CMFCPropertySheet::reject);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &CMFCPropertySheet::Apply);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, &CMFCPropertySheet::showPageHelp);
}

CMFCPropertySheet::CMFCPropertySheet(int captionId, QWidget* parent, int selectPage)
    : CMFCPropertySheet(LoadUiString(captionId), parent, selectPage) {}

void CMFCPropertySheet::showPageHelp() {
    if (CMFCPropertyPage* page = GetActivePage()) page->OnHelp();
}

void CMFCPropertySheet::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::HelpContents)) {
        showPageHelp();
        return;
    }
    CDialogBase::keyPressEvent(event);
}

// Works before and after the dialog is built: the navigation list does not exist at first, and
// InitNavigationControl() adds the captions of the pages present by then. The stack becomes the
// page's parent.
void CMFCPropertySheet::AddPage(CMFCPropertyPage* page) {
    m_pages.push_back(page);
    m_shown.push_back(false);
    m_stack->addWidget(page);
    connect(page, &CMFCPropertyPage::ModifiedChanged, this, &CMFCPropertySheet::updateApply);
    if (m_list) m_list->addItem(page->Caption());
}

void CMFCPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= m_pages.size()) return;
    CMFCPropertyPage* page = m_pages.takeAt(index);
    m_shown.removeAt(index);
    // The page may live on with its new owner, so its signals must no longer reach this sheet.
    disconnect(page, nullptr, this, nullptr);
    m_stack->removeWidget(page);
    // Without a parent the page is not deleted along with the sheet.
    page->setParent(nullptr);
    if (m_list) {
        // Taking a row out can move the current row, which would call SetActivePage() before
        // m_active has been corrected.
        const QSignalBlocker quiet(m_list);
        delete m_list->takeItem(index);
    }
    // Removing page 1 while page 3 is active makes the active index 2. Removing the active page
    // leaves -1, meaning none, until SetActivePage() is called.
    if (m_active == index)
        m_active = -1;
    else if (m_active > index)
        --m_active;
    syncList();
    updateApply();
}

QWidget* CMFCPropertySheet::NavigationControl() const {
    return m_list;
}

QPushButton* CMFCPropertySheet::ApplyButton() const {
    return m_buttons->button(QDialogButtonBox::Apply);
}

QPushButton* CMFCPropertySheet::OkButton() const {
    return m_buttons->button(QDialogButtonBox::Ok);
}

QWidget* CMFCPropertySheet::InitNavigationControl() {
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pageList"));
    // Every page change lays the list out again; its captions are measured once.
    m_list->setItemDelegate(new CTextSizeDelegate(m_list));
    for (const CMFCPropertyPage* page : std::as_const(m_pages))
        m_list->addItem(page->Caption());
    // The list keeps its width; the pages take what the sheet grows by.
    m_list->setFixedWidth(std::max(100, m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() + 8));
    connect(m_list, &QListWidget::currentRowChanged, this, &CMFCPropertySheet::SetActivePage);
    return m_list;
}

void CMFCPropertySheet::build() {
    QWidget* navigation = InitNavigationControl();
    auto* body = new QHBoxLayout;
    body->addWidget(navigation);
    body->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_buttons);
}

void CMFCPropertySheet::OnInitDialog() {
    build();
    // The requested start page is brought into range: with three pages, 7 opens the last one and
    // -1 the first.
    if (!m_pages.isEmpty()) SetActivePage(std::clamp(m_selectPage, 0, int(m_pages.size()) - 1));
}

// Asking for the page already active succeeds without calling its handlers; any other index out of
// range gives false.
bool CMFCPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= m_pages.size() || index == m_active) return index == m_active;
    CMFCPropertyPage* current = GetActivePage();
    // The current page is asked first, and the new page's OnSetActive() runs only if it agrees. On
    // refusal the list may already have moved to the clicked row, so it is set back.
    if ((current && !current->OnKillActive()) || !m_pages[index]->OnSetActive()) {
        syncList();
        return false;
    }
    m_active = index;
    // The mark stays after the page is left, so its values still count in Apply() and reject().
    m_shown[index] = true;
    m_stack->setCurrentIndex(index);
    syncList();
    return true;
}

// Signals are blocked because setting the row would otherwise call SetActivePage() again. An
// active index of -1 leaves no row current.
void CMFCPropertySheet::syncList() {
    if (!m_list) return;
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(m_active);
}

// One modified page is enough to offer Apply, and the button goes grey again once no page is
// marked.
void CMFCPropertySheet::updateApply() {
    const bool modified = std::any_of(m_pages.begin(), m_pages.end(),
                                      [](const CMFCPropertyPage* page) { return page->IsModified(); });
    ApplyButton()->setEnabled(modified);
}

// The active page must first agree to be left, as its OnKillActive() may check the input. Shown
// pages are then applied in order; the first to refuse is brought forward, and those before it
// stay applied.
bool CMFCPropertySheet::Apply() {
    if (CMFCPropertyPage* current = GetActivePage(); current && !current->OnKillActive()) return false;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_shown[i] && !m_pages[i]->OnApply()) {
            SetActivePage(i);
            return false;
        }
    }
    updateApply();
    return true;
}

// A refusal by any page keeps the dialog open.
void CMFCPropertySheet::accept() {
    if (Apply()) CDialogBase::accept();
}

// Only the active page can stop the cancelling; after that, each page that was shown gets
// OnCancel().
void CMFCPropertySheet::reject() {
    if (CMFCPropertyPage* current = GetActivePage(); current && !current->OnQueryCancel()) return;
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_shown[i]) m_pages[i]->OnCancel();
    CDialogBase::reject();
}
