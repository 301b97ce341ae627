/*
 * Builds the maintenance sheet from its six pages, turns the navigation list into a bar of icons
 * and hands one talk history to three of the pages. Both constructors go through AddPages.
 * OnInitDialog loads the history after the base class has set up the sheet, so those pages must
 * cope with having none until then. They receive a pointer to a member of the sheet and must not
 * use it after the sheet is gone.
 */
#include "MaintenanceDlg.h"

#include "BrothersMaintPage.h"
#include "CatMaintPage.h"
#include "CongsMaintPage.h"
#include "HomeAwayMaintPage.h"
#include "JournalMaintPage.h"
#include "ScheduleImages.h"
#include "TalksMaintPage.h"

#include <QListWidget>
#include <QPushButton>

namespace {
const QString PlacementSection = QStringLiteral("MaintainDB");
}

CMaintenanceDlg::CMaintenanceDlg(int nIDCaption, QWidget* pParentWnd, int iSelectPage)
    : CResizingMFCPropertySheet(PlacementSection, nIDCaption, pParentWnd, iSelectPage) {
    AddPages();
}

CMaintenanceDlg::CMaintenanceDlg(const QString& caption, QWidget* pParentWnd, int iSelectPage)
    : CResizingMFCPropertySheet(PlacementSection, caption, pParentWnd, iSelectPage) {
    AddPages();
}

CMaintenanceDlg::~CMaintenanceDlg() {
    m_talkHistoryData.RemoveAll();
}

void CMaintenanceDlg::AddPages() {
    setObjectName(QStringLiteral("MaintenanceDlg"));
    m_pageHomeAway = new CHomeAwayMaintPage;
    m_pageCongregations = new CCongsMaintPage;
    m_pageTalks = new CTalksMaintPage;
    m_pageCategories = new CCatMaintPage;
    m_pageBrothers = new CBrothersMaintPage;
    m_pageJournal = new CJournalMaintPage;
    // The order of these calls sets the page numbers and must match the Page enum and the icons of
    // MaintenancePageIcon. Brothers is created fifth but added second, which makes it page 1.
    AddPage(m_pageHomeAway);
    AddPage(m_pageBrothers);
    AddPage(m_pageCongregations);
    AddPage(m_pageCategories);
    AddPage(m_pageTalks);
    AddPage(m_pageJournal);
}

QWidget* CMaintenanceDlg::InitNavigationControl() {
    auto* list = qobject_cast<QListWidget*>(CResizingMFCPropertySheet::InitNavigationControl());
    if (!list) return list;
    // An icon above each page's name, in a bar of fixed width.
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    list->setIconSize(QSize(IconSize, IconSize));
    // A smaller type, so that the longest page name fits the bar.
    QFont font = list->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    list->setFont(font);
    // The frame on both sides and 4 more pixels come off the bar: a frame of 1 leaves 100 - 2 - 4
    // = 94. The cell height allows two lines of text, measured after the smaller font is set:
    // lines of 15 give 32 + 30 + 10 = 72.
    const int inner = NavigationWidth - 2 * list->frameWidth() - 4;
    list->setGridSize(QSize(inner, IconSize + 2 * list->fontMetrics().height() + 10));
    list->setFixedWidth(NavigationWidth);
    for (int page = 0; page < list->count(); ++page) {
        list->item(page)->setIcon(QIcon(ScheduleImages::MaintenancePageIcon(page)));
        list->item(page)->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    return list;
}

void CMaintenanceDlg::OnInitDialog() {
    CResizingMFCPropertySheet::OnInitDialog();
    ApplyButton()->hide();
    // The page shown first was entered once already, without the history.
    m_talkHistoryData.Load();
    m_pageHomeAway->SetTalkHistoryData(&m_talkHistoryData);
    m_pageTalks->SetTalkHistoryData(&m_talkHistoryData);
    m_pageCongregations->SetTalkHistoryData(&m_talkHistoryData);
}
