#pragma once
#include "RearrangeData.h"

#include <QDate>
#include <QWizard>

class ICalendarBridge;

// "Wizard": moves one home or away talk from today on to another date, or
// swaps it with the talk there. Each change is written when Next is pressed on
// the page that decides it; the data are a snapshot, loaded when the wizard is
// first shown and again for each further rearrangement.
class CDatesWizardSheet : public QWizard {
    Q_OBJECT
public:
    enum PageId { Step1 = 12095, Step2 = 12099, Step3A = 12100, Step3B = 12101, FinalPage = 12102 };

    explicit CDatesWizardSheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);
    CDatesWizardSheet(int captionId, QWidget* parent, int firstPage);
    ~CDatesWizardSheet() override;

    int DoModal() { return exec(); }

    // The calendar program, not owned; none sends nothing.
    void SetCalendarBridge(ICalendarBridge* bridge) { m_pCalendarBridge = bridge; }
    // The bridge while calendar synchronisation is on, else null.
    ICalendarBridge* SyncBridge() const;

    void LoadRearrangeData();
    void FreeRearrangeData();
    // Loads anew and clears the choice and target; the list type stays.
    void ReloadRearrangeData();
    const CRearrangeData& GetData() const { return m_data; }

    void SetSelection(CRearrangeRecord* talk, int line, int listType);
    void GetSelection(CRearrangeRecord*& talk, int& line, int& listType) const;
    CRearrangeRecord* GetSelectedRecord() const { return m_pSelected; }
    void SetTargetDate(const QDate& date) { m_dtTarget = date; }
    QDate GetTargetDate() const { return m_dtTarget; }
    // True once the final page was shown; nothing sets it back.
    void SetDataChanged(bool changed) { m_bDataChanged = changed; }
    bool IsDataChanged() const { return m_bDataChanged; }

    // The buttons of the final page (Back only while asked for, no Cancel), or the usual ones.
    void SetFinalButtons(bool withBack);
    void SetUsualButtons();

    void setVisible(bool visible) override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnBack();
    void OnHelp();

    CRearrangeData m_data;
    ICalendarBridge* m_pCalendarBridge = nullptr;
    CRearrangeRecord* m_pSelected = nullptr;
    int m_nSelectedLine = -1;
    int m_nListType = 0;
    QDate m_dtTarget;
    bool m_bDataChanged = false;
    bool m_bLoaded = false;
};
