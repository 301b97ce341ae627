#pragma once
#include "ReportWindows.h"
#include "ResizingDialog.h"
#include "TalkRequestList.h"

#include <QDateTime>
#include <QIcon>
#include <QMap>
#include <functional>

class CLumevoApp;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Talk Request List": the modeless window beside the main frame that lists
// the talks the coordinator may request, filtered and sorted, each with the
// speakers who give it and its history. A speaker's context menu turns a
// request into a home talk assignment.
class CWishListDlg : public CResizingDialog, public ITalkRequestList {
    Q_OBJECT
public:
    // assignmentCreated runs after a new assignment; it queues the frame's refresh.
    CWishListDlg(CLumevoApp& app, QWidget* parent, std::function<void()> assignmentCreated = {});
    ~CWishListDlg() override;

    // ITalkRequestList
    QWidget* Window() override { return this; }
    void SetShowAllowed(bool allowed) override { m_bShowAllowed = allowed; }
    void Reload() override { OnRefreshList(); }

    void setVisible(bool visible) override;
    void reject() override;

    // Reads the controls into the values (true) or puts the values into them.
    void UpdateData(bool save);
    void BuildTalkRequestList();
    void OnRefreshList();
    void OnSelchangeCongregation();
    void OnSelchangeFilterKind();
    void OnDateChange();
    void OnAdvanced();
    void ApplyAdvancedMode();
    void ExpandAllItems(bool expand);
    // The speaker menu of a tree line at that viewport position; none when the
    // line is no available speaker's.
    QMenu* BuildSpeakerMenu(QMenu& menu, const QPoint& position);
    void OnTreeRightClick(const QPoint& position);
    void OnCreateAssignment();
    void OnHelp();
    // Writes the listed talks and their speakers as a page into the temporary file.
    void ExportTalkRequestListHtml();
    void OnReport();

    const CTalkRequestList& List() const { return m_list; }
    QString TempFilePath() const { return m_strTempFile; }
    bool IsShowAllowed() const { return m_bShowAllowed; }

protected:
    void OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillStyleSheetList();
    void FillSortFieldLists();
    void FillCongregationFilterList();
    void FillTalkNumberList();
    void FillFilterKindList();
    void LoadTalkRequestSettings();
    void SaveTalkRequestSettings();
    // A text value selects the first entry that begins with it.
    static void PutText(QComboBox* combo, const QString& text);
    static int FindExact(const QComboBox* combo, const QString& text);
    void ShowTree();
    void ConnectHandlers();

    CLumevoApp& m_app;
    std::function<void()> m_assignmentCreated;

    QGroupBox* m_settingsGroup;
    QComboBox* m_talkLimit;
    QDateEdit* m_notHeardSince;
    QComboBox* m_congregation;
    QComboBox* m_filterKind;
    QComboBox* m_filterValue;
    QCheckBox* m_advanced;
    QGroupBox* m_talkSortGroup;
    QComboBox* m_talkSortField;
    QComboBox* m_talkSortOrder;
    QGroupBox* m_speakerSortGroup;
    QComboBox* m_speakerSortField;
    QComboBox* m_speakerSortOrder;
    QGroupBox* m_otherGroup;
    QCheckBox* m_includeHistory;
    QWidget* m_styleLabel;
    QComboBox* m_styleSheet;
    QGroupBox* m_detailsGroup;
    QTreeWidget* m_tree;
    QPushButton* m_report;

    QString m_strTalkLimit;
    QDate m_dtNotHeardSince;
    QString m_strTalkFilter;
    int m_nTalkSortField = 0;
    int m_nTalkSortOrder = 0;
    int m_nSpeakerSortField = 1;
    int m_nSpeakerSortOrder = 0;
    bool m_bIncludeTalkHistory = false;
    bool m_bUseAdvancedMode = true;
    QString m_strStyleSheet;
    int m_nFilterMode = 0;
    int m_nFilterData = 0;
    QMap<QString, QString> m_categoryMap;
    CTalkRequestList m_list;
    QString m_strTempFile;
    bool m_bShowAllowed = false;
    bool m_bInitialised = false;
    int m_nQuiet = 0; // while the window itself writes its controls
    QList<QIcon> m_images;
};
