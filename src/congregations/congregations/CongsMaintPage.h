#pragma once
#include "CongregationFinder.h"
#include "CongregationLoader.h"
#include "MFCPropertyPage.h"
#include "PercentLayout.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTime>

class CCongHyperlink;
class CCongsListBox;
class CMultilineToolTipCtrl;
class CMyListBox;
class CNameEdit;
class CTalkHistoryData;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimeEdit;
class QToolButton;

// "Congregations" page of the maintenance sheet: every congregation with its
// speakers and their talks in memory, the shown congregation's own columns
// edited in place and written by one UPDATE (Apply Changes, the sheet's OK or
// Yes to the pending-edits question).
//
// Ownership: the page owns the records (m_records); the congregation list's
// items carry non-owning pointers to them (CCongsListBox::GetRecord), the
// speaker list's items pointers to the speaker records (SpeakerRecord).
// Positions are zero-based list rows.
//
// The commands of other files (new, rename, delete and find congregations,
// memos, last invited, speakers, moving, availability, import and export) use
// the public operations below and write the database themselves; their button
// handlers are the On... hooks at the end, defined in
// CongsMaintPageCongregationCommands.cpp, CongsMaintPageSpeakerCommands.cpp and
// CongsMaintPageTransferCommands.cpp. Buttons are found by object name.
class CCongsMaintPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit CCongsMaintPage(QWidget* parent = nullptr);
    ~CCongsMaintPage() override;

    // The sheet's talk history, not owned; null for none.
    void SetTalkHistoryData(CTalkHistoryData* history) { m_pTalkHistory = history; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    // Writes the shown congregation when modified; false (still modified,
    // nothing written) when the database refused.
    bool OnApply() override;
    void OnHelp() override;

    // --- Operations for the page's commands ---------------------------------
    // Asks whether pending edits are to be written; false: cancelled, or the
    // write failed (the edits stay). bReload: after No, show the stored values again.
    bool QuerySaveChanges(bool bReload);
    // Selects the row (clamped to the last; negative selects nothing) and shows it.
    void SelectCongregation(int position);
    // The first row whose name equals it (case ignored), else the first row.
    void SelectCongregationByName(const QString& name);
    // Shows the row's values and speakers without changing the selection; -1 none.
    void ShowCongregation(int position);
    void SelectSpeaker(int position);
    void SelectSpeakerByName(const QString& name);
    // Copies the page's values into the record at the row.
    void StoreCongregationRecord(int position);
    // Writes that the local congregation is no longer local and forgets it; the
    // database error is shown and passed on as false.
    bool ClearLocalCongregation();
    void SetPageModified();
    // The enabling rules; also shows the notice of an empty database.
    void UpdateControls();
    // Sets a notes field's memo tool tip; values null: no memos (inactive tip).
    void UpdateMemoToolTip(CMultilineToolTipCtrl* tip, QWidget* control, const QStringList& labels,
                           const QStringList* values);
    // Rebuilds the records and the list from the database (sort mode back to by name).
    void LoadCongregations();
    void FreeCongregationRecords();
    void OnSelchangeCongregations();
    void OnSelchangeSpeakers();
    // Apply Changes: OnApply, then the record, then the enabling rules.
    void OnApplyChanges();
    void OnSortByCongregation();
    void OnSortByLastInvited();
    void OnBrowseLocationMap();
    void OnMeetingTimeChanges();
    // The menus of a right click over the congregation list (the two sorts) and
    // the speaker list (his assignments); false when none is offered.
    bool BuildCongregationListMenu(QMenu& menu);
    bool BuildSpeakerMenu(QMenu& menu);
    void OnContextMenu(QWidget* window, const QPoint& globalPosition);

    // Members to controls (save false) or controls to members (save true).
    void UpdateData(bool save);

    // --- State the commands read and change ----------------------------------
    CCongsListBox* Congregations() const { return m_lbCongregations; }
    QListWidget* Speakers() const { return m_lbSpeakers; }
    CCongregationRecord* CurrentRecord() const;
    CCongregationRecord* RecordAt(int position) const;
    // The selected speaker's record, or null.
    CCongregationSpeakerRecord* SelectedSpeaker() const;
    static CCongregationSpeakerRecord* SpeakerRecord(const QListWidget* list, int row);
    bool IsPageModified() const { return m_bModified; }
    int CurrentCongregation() const { return m_nCurrentCongregation; }
    CCongregationRecord* LocalCongregation() const { return m_pLocalCongregation; }
    void SetLocalCongregation(CCongregationRecord* record) { m_pLocalCongregation = record; }
    CTalkHistoryData* TalkHistory() const { return m_pTalkHistory; }
    // A new record is owned by the page; returns it.
    CCongregationRecord* AdoptRecord(std::unique_ptr<CCongregationRecord> record);
    // Drops the record (after its list item is gone).
    void DeleteRecord(CCongregationRecord* record);
    const QHash<QString, QString>& KnownTalkNumbers() const { return m_mapKnownTalkNumbers; }

    // --- Hooks of the commands built in other files ---------------------------
    void OnNewCongregation();
    void OnModifyCongregation();
    void OnDeleteCongregation();
    void OnMemo();
    void OnUpdateTable();
    void OnFind();
    void OnFindNext();
    // Reads the named row into a new record and lists it in the list's order;
    // the record, or null when there is no such row. Throws CDBException.
    CCongregationRecord* AddCongregationToList(const QString& name);
    // Lists the record under its new name, selected and current.
    void ReplaceCongregationListItem(int index, const QString& name, CCongregationRecord* record);
    // Takes the item out of the list and frees its record.
    void RemoveCongregationListItem(int index, CCongregationRecord* record);
    // One search step with the criteria of the last Find; shows its messages.
    void FindNextMatch();
    void ShowFindHit(int congregation, const CCongregationSpeakerRecord* speaker);
    void OnNewSpeaker();
    void OnModifySpeaker();
    void OnDeleteSpeaker();
    void OnChangeCongregation();
    void OnAvailability();
    void OnImport();
    void OnExport();

    // --- Speaker operations (CongsMaintPageSpeakerCommands.cpp) ----------------
    // Speakers' rows and talk rows are written by CSpeakerRecords; these keep the
    // lists and records in step. Positions are rows of the speaker list.
    // The record of the congregation list item whose name equals it (case ignored), or null.
    CCongregationRecord* FindCongregationRecord(const QString& name) const;
    // Whether a speaker of the list bears the name, compared by the user's locale ignoring case.
    static bool SpeakerNameExists(const QString& name,
                                  const std::vector<std::unique_ptr<CCongregationSpeakerRecord>>& speakers);
    // Writes the move, then moves the record from source to target; false (nothing
    // moved, the error shown) when the database refused.
    bool MoveSpeakerToCongregation(int position, CCongregationRecord* source, CCongregationRecord* target,
                                   CCongregationSpeakerRecord* speaker);
    // Takes the speaker's item out of the speaker list and his record out of the
    // congregation's; the record is destroyed when deleteRecord is set, else handed back.
    std::unique_ptr<CCongregationSpeakerRecord>
    RemoveSpeakerFromCongregation(int position, CCongregationRecord* congregation,
                                  CCongregationSpeakerRecord* speaker, bool deleteRecord);
    // RemoveSpeakerFromCongregation for the current congregation, when the position is in the list.
    std::unique_ptr<CCongregationSpeakerRecord>
    RemoveSpeakerListItem(int position, CCongregationSpeakerRecord* speaker, bool deleteRecord);
    // Rereads his talks into the record and the talk-number list (CDBException passes on).
    void LoadSpeakerTalks(const QString& speaker, const QString& congregation,
                          CCongregationSpeakerRecord* record);
    // Reads his row into a new record of the current congregation and lists him (CDBException passes on).
    void AddSpeakerToList(const QString& speaker, const QString& congregation);
    // The list entry, the record and the page's speaker fields after Modify Speaker.
    void UpdateSpeakerListItem(int position, const QString& speaker, const QString& notes, bool awaySpeaker,
                               bool ministerialServant, CCongregationSpeakerRecord* record);

    // --- Import and export (CongsMaintPageTransferCommands.cpp) ---------------
    // Writes the exchange file of the congregation at the row with the speakers
    // at the speaker list's positions; false when nothing could be written.
    bool WriteCongregationFile(int index, const QList<int>& positions, const QString& path);
    // The tab-delimited file of every congregation in the list with its speakers.
    bool WriteCongregationsTabFile(const QString& path);
    // Reads a tab-delimited congregations file into the tables and reloads the list.
    void ImportCongregationsTabFile(const QString& path);
    // Brings the congregation of an exchange file in, new or over an existing one,
    // after the two import dialogs; a failure changes nothing.
    void ImportCongregationFile(const QString& path);

    // Values of the shown congregation and speaker (the page's data exchange).
    QDateTime m_dtLastInvited;
    QTime m_dtMeetingTime;
    QString m_strCoordinator;
    QString m_strSpeakerNotes;
    QString m_strNotes;
    bool m_bLocal = false;
    QString m_strNotesLabel;
    QString m_strSpeakerNotesLabel;
    QStringList m_arrCongMemoLabels;
    QStringList m_arrSpeakerMemoLabels;
    QStringList m_arrCongMemos;
    QString m_strTimeChanges;
    QString m_strLocationMap;
    QStringList m_arrCoordMemoLabels;
    QStringList m_arrCoordMemos;
    QString m_strCoordNotesLabel;
    QString m_strCoordinatorNotes;
    bool m_bMinisterialServant = false;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    // Once, on the first activation: formats, colours, tool tips and labels.
    void OnInitDialog();
    QPushButton* AddButton(const char* name, const QString& text, const QRect& r, int mx, int my);

    CongregationRecords m_records;
    CCongregationRecord* m_pLocalCongregation = nullptr;
    bool m_bModified = false;
    int m_nCurrentCongregation = 0;
    QHash<QString, QString> m_mapKnownTalkNumbers;
    CTalkHistoryData* m_pTalkHistory = nullptr;
    bool m_bInitialised = false;
    // Set while the data exchange fills the controls, which marks nothing modified.
    bool m_bExchanging = false;

    CPercentLayout m_layout;
    QGroupBox* m_congGroup;
    CCongsListBox* m_lbCongregations;
    QDateEdit* m_lastInvited;
    QTimeEdit* m_meetingTime;
    QToolButton* m_meetingTimeButton;
    QPushButton* m_updateTable;
    CNameEdit* m_coordinator;
    QPushButton* m_newCongregation;
    QPushButton* m_modifyCongregation;
    QPushButton* m_deleteCongregation;
    QCheckBox* m_local;
    QLabel* m_notesLabel;
    QLineEdit* m_notes;
    QPushButton* m_memo;
    QLabel* m_coordNotesLabel;
    QLineEdit* m_coordNotes;
    QLineEdit* m_locationMap;
    QPushButton* m_browse;
    QGroupBox* m_speakerGroup;
    QListWidget* m_lbSpeakers;
    CMyListBox* m_lbTalkNumbers;
    QPushButton* m_newSpeaker;
    QPushButton* m_modifySpeaker;
    QPushButton* m_deleteSpeaker;
    QPushButton* m_changeCongregation;
    QPushButton* m_availability;
    QCheckBox* m_ministerialServant;
    QLabel* m_speakerNotesLabel;
    QLineEdit* m_speakerNotes;
    QPushButton* m_find;
    QPushButton* m_findNext;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_applyChanges;
    CCongHyperlink* m_congLink;
    CCongHyperlink* m_speakerLink;
    CMultilineToolTipCtrl* m_congMemoTip;
    CMultilineToolTipCtrl* m_speakerMemoTip;
    CMultilineToolTipCtrl* m_coordMemoTip;
    // Find's criteria and the first hit of its series.
    CCongregationFinder m_finder;
};
