#pragma once
#include "MFCPropertyPage.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>
#include <memory>
#include <vector>

class CTalkHistoryData;
class CTalkTreeItem;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct CTalkTitleRecord;
struct CTalkTitleListing;

// The "Tessary" page of the maintenance sheet: every public talk title as a tree
// (its details, home talks and the speakers who offer it), a number box that
// jumps to a talk, Find and Find Next, and the editing commands. Every change is
// written to the database at once; the page has no apply step of its own. It keeps
// the sheet's talk history in step but does not show it.
//
// Each talk item is a CTalkTreeItem that owns its CTalkTitleRecord; the other
// items carry nothing. The tree is rebuilt from the database on every activation.
class CTalksMaintPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit CTalksMaintPage(QWidget* parent = nullptr);
    ~CTalksMaintPage() override;

    // The sheet's talk history, not owned; null is allowed and skips its updates.
    void SetTalkHistoryData(CTalkHistoryData* history) { m_pTalkHistory = history; }

    bool OnSetActive() override;

    // Operations on [Public Talk Titles] that need no page; the talk-title update calls
    // them too. Each shows its own database error and answers false (see CTalkTitleTable).
    static bool AddTalkTitle(int talkNumber, const QString& theme, const QString& category, int timesHeard,
                             const QDateTime& lastHeard, const QDateTime& outlineDate, bool digitalMedia,
                             bool exclude, const QDateTime& excludeFrom, const QString& notes);
    // All three tables or none; askFirst asks the user before anything changes.
    static bool ChangeTalkNumber(const QString& oldNumber, const QString& newNumber, const QString& theme,
                                 bool askFirst);
    static bool SetDigitalMedia(const QString& talkNumber, bool hasDigitalMedia);

    // --- The tree -----------------------------------------------------------
    void FillTalkTree();
    // Inserts the talk item with its five detail items under the parent at the index
    // (-1: at the end); the item takes the record.
    CTalkTreeItem* InsertTalkItem(std::unique_ptr<CTalkTitleRecord> record, QTreeWidgetItem* parent,
                                  int index = -1);
    // Rewrites the talk item's text and image and its five detail texts from its record.
    void UpdateTalkItem(CTalkTreeItem* talkItem);
    // The talk an item belongs to; false for the root, no item, or an item of no talk.
    bool GetTalkOfItem(QTreeWidgetItem* item, CTalkTreeItem*& talkItem, CTalkTitleRecord*& record) const;
    void SelectTalkItem(QTreeWidgetItem* item);
    void UpdateButtons();
    void ExpandBranch(QTreeWidgetItem* item, bool collapse);
    void DeleteAllTalkItems();
    // The index under the root at which a talk of that number keeps the talks in number order.
    int FindInsertPosition(int talkNumber) const;
    QTreeWidgetItem* RootItem() const { return m_root; }
    QList<CTalkTreeItem*> TalkItems() const;

    // --- Commands -------------------------------------------------------------
    void OnAddTalk();
    void OnModifyTalk();
    void OnDeleteTalk();
    void OnChangeTalkNumber();
    void OnFind();
    void OnFindNext();
    // Export and Import: the listed talks to a tab-delimited file and such a file back
    // into the table, replacing its rows or adding to them.
    void OnExport();
    void OnImport();
    // Every category code mapped to its description and every description to its code,
    // with "NS" for "Not Specified" when the table lacks it.
    static void LoadCategoryMap(QHash<QString, QString>& map);
    // Runs the import's statements in one transaction; false when nothing changed. With
    // replace, talks 1000 and 9999 are put back when the file lacks them.
    static bool InsertImportedTalks(const std::vector<std::unique_ptr<CTalkTitleRecord>>& talks, bool replace,
                                    bool allCategoriesValid, bool& allImported);

    // What Find does once the find dialog has been answered.
    void StartFind(int findType, int matchMode, const QString& findText, const QDateTime& findDate);
    void FindNextMatch();
    bool MatchFindText(const QString& text, const QString& findText) const;

private:
    void BuildLayout();
    void InsertListing(CTalkTitleListing& listing);
    // Adds the history and speaker lines a filled talk holds back, on its first expansion.
    void AddPendingLines(QTreeWidgetItem* item);
    void OnChangeNumberBox();
    void OnSelchangedTalkTree(QTreeWidgetItem* current);
    void OnDblclkTalkTree();
    void SetNumberBoxText(const QString& text);
    // Forgets the search state that points at the item or below it.
    void ForgetSearchItem(QTreeWidgetItem* item);
    void SetEditingEnabled(bool enable);

    unsigned m_nTalkNumber = 0;
    QDateTime m_findDate;
    // When the tree was filled: a home talk after it is bold, however late its line is added.
    QDateTime m_fillTime;
    QString m_strFindText;
    int m_nMatchMode = 0;
    int m_nFindType = 0;
    CTalkHistoryData* m_pTalkHistory = nullptr;
    QTreeWidgetItem* m_root = nullptr;
    QTreeWidgetItem* m_firstMatch = nullptr;
    QTreeWidgetItem* m_searchPosition = nullptr;
    QList<QIcon> m_images;

    QLineEdit* m_numberBox;
    QTreeWidget* m_tree;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_modify;
    QPushButton* m_changeNumber;
    QPushButton* m_find;
    QPushButton* m_findNext;
};
