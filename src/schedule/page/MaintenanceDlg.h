#pragma once
#include "ResizingMFCPropertySheet.h"
#include "TalkHistoryData.h"

class CBrothersMaintPage;
class CCatMaintPage;
class CCongsMaintPage;
class CHomeAwayMaintPage;
class CJournalMaintPage;
class CTalksMaintPage;

// The "Database Maintenance" sheet: the talk schedule and the tables of
// brothers, congregations, categories, talk titles and the journal, listed with
// an icon each. It loads the talk history three of its pages share once it is open.
class CMaintenanceDlg : public CResizingMFCPropertySheet {
    Q_OBJECT
public:
    enum Page { HomeAwayPage = 0, BrothersPage, CongregationsPage, CategoriesPage, TalksPage, JournalPage };
    static constexpr int NavigationWidth = 100;
    static constexpr int IconSize = 32;

    CMaintenanceDlg(int nIDCaption, QWidget* pParentWnd, int iSelectPage);
    CMaintenanceDlg(const QString& caption, QWidget* pParentWnd, int iSelectPage);
    ~CMaintenanceDlg() override;

    CTalkHistoryData* GetTalkHistoryData() { return &m_talkHistoryData; }
    CHomeAwayMaintPage* GetHomeAwayPage() const { return m_pageHomeAway; }

protected:
    void OnInitDialog() override;
    QWidget* InitNavigationControl() override;

private:
    void AddPages();

    CHomeAwayMaintPage* m_pageHomeAway = nullptr;
    CCongsMaintPage* m_pageCongregations = nullptr;
    CTalksMaintPage* m_pageTalks = nullptr;
    CCatMaintPage* m_pageCategories = nullptr;
    CBrothersMaintPage* m_pageBrothers = nullptr;
    CTalkHistoryData m_talkHistoryData;
    CJournalMaintPage* m_pageJournal = nullptr;
};
