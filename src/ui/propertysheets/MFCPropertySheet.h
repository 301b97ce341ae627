#pragma once
#include "DialogBase.h"

#include <QList>

class CMFCPropertyPage;
class QDialogButtonBox;
class QListWidget;
class QPushButton;
class QStackedWidget;

// A property sheet: a list of pages at the left, the chosen page beside it, and
// OK, Cancel, Apply and Help. Only pages that were shown take part in OK, Apply
// and Cancel.
class CMFCPropertySheet : public CDialogBase {
    Q_OBJECT
public:
    explicit CMFCPropertySheet(const QString& caption = QString(), QWidget* parent = nullptr,
                               int selectPage = 0);
    CMFCPropertySheet(int captionId, QWidget* parent, int selectPage = 0);

    // The sheet takes the page.
    void AddPage(CMFCPropertyPage* page);
    // Takes the page out of the sheet and hands it back to the caller, who deletes it.
    void RemovePage(int index);
    int GetPageCount() const { return int(m_pages.size()); }
    CMFCPropertyPage* GetPage(int index) const { return m_pages.value(index); }
    CMFCPropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    // False when the page shown refuses to be left or the new one to be shown.
    bool SetActivePage(int index);

    QWidget* NavigationControl() const;
    QPushButton* ApplyButton() const;
    QPushButton* OkButton() const;

    void accept() override;
    void reject() override;
    // Applies the shown pages without closing; false when a page refused.
    bool Apply();

protected:
    void OnInitDialog() override;
    // Builds the control that lists the pages.
    virtual QWidget* InitNavigationControl();
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void updateApply();
    void syncList();
    void showPageHelp();

    QList<CMFCPropertyPage*> m_pages;
    QList<bool> m_shown;
    int m_active = -1;
    int m_selectPage = 0;
    QListWidget* m_list = nullptr;
    QStackedWidget* m_stack;
    QDialogButtonBox* m_buttons;
};
