/*
 * Offers the ways to move between pages and shows which page is displayed. A command picks a page
 * index and goes through ShowPage to the render view, which stores the page and calls
 * SetCurrentPage on its bar, so the status text, list and panel are refreshed on the way back. The
 * list's current index serves as the selection even while the list is hidden: previous and next
 * count from it, and the arrow states follow from it. Indexes in the list and the view start at 0,
 * while ShownPage and the panel count from 1.
 */
#include "ScriptViewPagerBar.h"

#include "GetNumberDlg.h"
#include "LumevoApp.h"
#include "PageSelectPanel.h"
#include "ScriptRenderView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
constexpr int PagerStatusText = 12478;
constexpr int PagerNumberTitle = 12079;
constexpr int PagerNumberPrompt = 32768;
constexpr int PagerPreviousId = 1040;
constexpr int PagerNextId = 1041;
constexpr int PagerFirstId = 1042;
constexpr int PagerLastId = 1043;
// Below this many pages the panel's list of all pages stays shut.
constexpr int PagerMinListPages = 6;

// Gives an empty text when there is no application object, so the bar can be built without one.
QString PagerString(int id, std::initializer_list<CTextInsert> inserts) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->FormatString(id, inserts) : QString();
}

QToolButton* PagerArrow(QWidget* parent, Qt::ArrowType arrow, int id) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setArrowType(arrow);
    return button;
}
} // namespace

CScriptViewPagerBar::CScriptViewPagerBar(QWidget* parent)
    : QWidget(parent), GoToPageButton(new QPushButton(QStringLiteral("Go to page"), this)),
      PagerCaption(new QLabel(this)), PrevButton(PagerArrow(this, Qt::LeftArrow, PagerPreviousId)),
      NextButton(PagerArrow(this, Qt::RightArrow, PagerNextId)),
      FirstButton(PagerArrow(this, Qt::UpArrow, PagerFirstId)),
      LastButton(PagerArrow(this, Qt::DownArrow, PagerLastId)), StatusStatic(new QLabel(this)),
      PageCombo(new QComboBox(this)), PageSelectPanel(new CPageSelectPanel) {
    setObjectName(QStringLiteral("ScriptViewPagerBar"));
    GoToPageButton->setObjectName(QStringLiteral("goToPage"));
    PagerCaption->setObjectName(QStringLiteral("pagerCaption"));
    StatusStatic->setObjectName(QStringLiteral("status"));
    PageCombo->setObjectName(QStringLiteral("pages"));
    PageSelectPanel->setObjectName(QStringLiteral("pageSelectPanel"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addStretch(1);
    layout->addWidget(StatusStatic);
    layout->addWidget(FirstButton);
    layout->addWidget(PrevButton);
    layout->addWidget(PageCombo);
    layout->addWidget(NextButton);
    layout->addWidget(LastButton);
    layout->addWidget(PagerCaption);
    layout->addWidget(GoToPageButton);
    layout->addStretch(1);

    connect(FirstButton, &QToolButton::clicked, this, &CScriptViewPagerBar::OnFirst);
    connect(PrevButton, &QToolButton::clicked, this, &CScriptViewPagerBar::OnPrevious);
    connect(NextButton, &QToolButton::clicked, this, &CScriptViewPagerBar::OnNext);
    connect(LastButton, &QToolButton::clicked, this, &CScriptViewPagerBar::OnLast);
    connect(GoToPageButton, &QPushButton::clicked, this, &CScriptViewPagerBar::OnGoToPage);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // SetCurrentPage and SetPageCount can move the list without calling the view.
    connect(PageCombo, &QComboBox::activated, this, &CScriptViewPagerBar::OnComboChanged);
    PageSelectPanel->SetNotifyHandler(
        [this](const PageSelectNotify& notify) { return OnPanelNotify(notify); });
    StatusText = PagerString(PagerStatusText, {ShownPage, PageCount});
    UpdateControls();
}

CScriptViewPagerBar::~CScriptViewPagerBar() {
    // Not yet given to the bar as its child: the bar deletes it.
    if (!PageSelectPanel->parent()) delete PageSelectPanel;
}

// An id other than those of the four arrows gives null.
QToolButton* CScriptViewPagerBar::Button(int id) const {
    switch (id) {
    case PagerPreviousId:
        return PrevButton;
    case PagerNextId:
        return NextButton;
    case PagerFirstId:
        return FirstButton;
    case PagerLastId:
        return LastButton;
    default:
        return nullptr;
    }
}

void CScriptViewPagerBar::OnInitialUpdate() {
    for (QWidget* hidden : {static_cast<QWidget*>(PrevButton), static_cast<QWidget*>(NextButton),
                            static_cast<QWidget*>(FirstButton), static_cast<QWidget*>(LastButton),
                            static_cast<QWidget*>(PageCombo)})
        hidden->hide();
    // The panel enters the layout once. Inserting it makes the bar its parent, so later calls skip
    // this block and the destructor leaves the panel to Qt. Position 2 is just after the leading
    // stretch and the status label.
    if (!PageSelectPanel->parent()) {
        PageSelectPanel->SetOwnerWindow(this);
        PageSelectPanel->setFixedSize(PageSelectPanel->GetContentSize());
        // Centred with the statics and the go-to-page button.
        static_cast<QHBoxLayout*>(layout())->insertWidget(2, PageSelectPanel);
    }
    PageSelectPanel->show();
    PageSelectPanel->m_nMinListPages = PagerMinListPages;
    PageSelectPanel->update();
}

void CScriptViewPagerBar::SetCurrentPage(int page) {
    ShownPage = page + 1;
    StatusText = PagerString(PagerStatusText, {page + 1, PageCount});
    // The list has to move first, because UpdateControls and UpdateButtons both read its index to
    // decide which arrows are enabled.
    PageCombo->setCurrentIndex(page);
    UpdateControls();
    UpdateButtons();
    // A page outside the panel's own count leaves the panel's mark where it was.
    if (page + 1 >= 1 && page + 1 <= PageSelectPanel->m_nPageCount) {
        PageSelectPanel->m_nCurrentPage = page + 1;
        PageSelectPanel->update();
    }
}

void CScriptViewPagerBar::SetPageCount(int count) {
    PageCount = count;
    StatusText = PagerString(PagerStatusText, {ShownPage, count});
    PageCombo->clear();
    // With an empty list the selection and the last index are both -1, so no arrow passes its test
    // and all four are disabled.
    if (count < 1) {
        PageCombo->setCurrentIndex(-1);
        UpdateControls();
        UpdateButtons();
        return;
    }
    for (int k = 1; k <= count; ++k)
        PageCombo->addItem(QStringLiteral("%1 / %2").arg(k).arg(count));
    // The refilled list goes to its first entry while ShownPage stays as it was, so the caller has
    // to send the page shown afterwards, as the view's PageCountChanged handler does.
    PageCombo->setCurrentIndex(0);
    UpdateControls();
    UpdateButtons();
    PageSelectPanel->m_nPageCount = count;
    // A shrinking count pulls the panel's mark back to the last page: page 9 becomes page 4 when
    // only 4 pages remain. Count and mark are both set before the grid is rebuilt.
    PageSelectPanel->m_nCurrentPage = std::min(PageSelectPanel->m_nCurrentPage, count);
    PageSelectPanel->RebuildPageGrid();
    PageSelectPanel->update();
}

void CScriptViewPagerBar::UpdateButtons() {
    const int selection = PageCombo->currentIndex();
    const bool previous = selection >= 1;
    if (!previous && PrevButton->hasFocus()) NextButton->setFocus();
    PrevButton->setEnabled(previous);
    const bool next = selection < PageCombo->count() - 1;
    if (!next && NextButton->hasFocus()) PrevButton->setFocus();
    NextButton->setEnabled(next);
}

void CScriptViewPagerBar::UpdateControls() {
    StatusStatic->setText(StatusText);
    const int selection = PageCombo->currentIndex();
    const int last = PageCombo->count() - 1;
    // With 5 entries and index 0, last is 4: first and previous are disabled, next and last
    // enabled. At index 4 it is the other way round.
    PrevButton->setEnabled(selection >= 1);
    FirstButton->setEnabled(selection >= 1);
    NextButton->setEnabled(selection < last);
    LastButton->setEnabled(selection < last);
    // The same limit that OnGoToPage checks: a single page leaves nothing to choose.
    GoToPageButton->setEnabled(PageCount >= 2);
}

// Changes nothing in the bar itself. The bar follows when the view calls SetCurrentPage back,
// which needs the view to have been given this bar through SetPagerBar.
void CScriptViewPagerBar::ShowPage(int page) {
    if (RenderView) RenderView->SetCurrentPage(page);
}

void CScriptViewPagerBar::OnFirst() {
    if (!RenderView) return;
    ShowPage(0);
    // Set here as well, so the list and the arrows are right even when the view has no link back
    // to this bar.
    PageCombo->setCurrentIndex(0);
    UpdateControls();
}

void CScriptViewPagerBar::OnPrevious() {
    if (!RenderView) return;
    const int selection = PageCombo->currentIndex();
    if (selection >= 1) ShowPage(selection - 1);
}

void CScriptViewPagerBar::OnNext() {
    if (!RenderView) return;
    const int selection = PageCombo->currentIndex();
    // At the last entry, or with an empty list where -1 is compared with -1, nothing happens.
    if (selection < PageCombo->count() - 1) ShowPage(selection + 1);
}

void CScriptViewPagerBar::OnLast() {
    if (!RenderView) return;
    PageCombo->setCurrentIndex(PageCombo->count() - 1);
    ShowPage(PageCombo->currentIndex());
}

void CScriptViewPagerBar::OnComboChanged(int index) {
    if (RenderView && index >= 0) ShowPage(index);
}

void CScriptViewPagerBar::OnGoToPage() {
    if (!RenderView || PageCount < 2) return;
    CGetNumberDlg dialog(nullptr);
    dialog.SetTitle(PagerString(PagerNumberTitle, {}));
    dialog.SetPrompt(PagerString(PagerNumberPrompt, {}));
    dialog.SetLimits(1, PageCount);
    // The modal dialog dispatches events while it is open, and the view may be taken away
    // meanwhile, so RenderView is checked a second time.
    if (dialog.DoModal() != QDialog::Accepted || !RenderView) return;
    ShownPage = dialog.GetNumber();
    // The dialog counts from 1 and the view from 0, so the number 7 shows index 6.
    ShowPage(ShownPage - 1);
}

bool CScriptViewPagerBar::OnPanelNotify(const PageSelectNotify& notify) {
    // Only a page choice with a view present is acted on, and its value counts from 1: 3 shows
    // index 2. The result is false on both paths, so it does not tell whether the page was
    // changed.
    if (notify.code != PageSelectNotify::PageCode || !RenderView) return false;
    ShownPage = notify.value;
    ShowPage(notify.value - 1);
    return false;
}
