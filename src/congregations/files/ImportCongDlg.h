#pragma once
#include "CongregationFileReader.h"
#include "DialogBase.h"
#include "ImportCongChoices.h"

#include <QHash>
#include <QIcon>
#include <QStringList>

#include <memory>
#include <vector>

class CMultilineToolTipCtrl;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// "Import Congregation", second step: shows what the exchange file holds,
// sorts its speakers into Update, Insert and Delete (each item ticked; a click
// on an item toggles it) and maps the sender's memo fields onto ours. OK hands
// all this to the import as CImportCongChoices; the dialog writes nothing.
class CImportCongDlg : public CDialogBase {
    Q_OBJECT
public:
    // The image of a speaker item, kept under CheckRole.
    enum CheckImage { ImageEmpty = 0, ImageUnticked = 1, ImageTicked = 2 };
    static constexpr int CheckRole = Qt::UserRole;

    explicit CImportCongDlg(QWidget* parent = nullptr);
    ~CImportCongDlg() override;

    void SetFileName(const QString& path) { m_strFileName = path; }
    // The speakers of the congregation to update, by name (a later one of the same name wins).
    void SetExistingSpeakers(const std::vector<std::unique_ptr<CCongregationSpeakerRecord>>& speakers);
    CImportCongChoices* GetChoices() { return &m_choices; }

    QString ReadIniString(const QString& section, const QString& key) const;
    int ReadIniInt(const QString& section, const QString& key) const;

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    struct MemoRow {
        QLabel* label;
        QComboBox* choice;
    };

    void ReadCongregation();
    void LoadMemoLabels();
    void FillCongMemoCombos();
    void FillCoordMemoCombos();
    void FillSpeakerMemoCombos();
    void ClassifySpeakers(QStringList& insert, QStringList& update, QStringList& remove) const;
    void FillSpeakerList(QTreeWidget* list, const QString& heading, const QStringList& names);
    void ShowSpeaker(const QString& name);
    void UpdateMemoToolTip(CMultilineToolTipCtrl* tip, QWidget* control, const QStringList& labels,
                           const QStringList& values);
    void ToggleSpeakerCheck(QTreeWidgetItem* item);
    void OnClickList(QTreeWidgetItem* item);
    void OnItemChangedList(QTreeWidgetItem* current);
    QSet<QString> CollectCheckedNames(const QTreeWidget* list) const;
    void CollectMemoMappings();
    void DoDataExchange();

    QTreeWidget* MakeSpeakerList(const char* name);
    static void AddMemoRows(QGridLayout* grid, int firstRow, const QString& kind, MemoRow* rows);
    static void FillMemoCombos(MemoRow* rows, const QStringList& descriptions);

    // Controls
    QTreeWidget* m_lcUpdate;
    QTreeWidget* m_lcInsert;
    QTreeWidget* m_lcDelete;
    MemoRow m_congMemos[CImportCongChoices::MemoCount];
    MemoRow m_speakerMemos[CImportCongChoices::MemoCount];
    MemoRow m_coordMemos[CImportCongChoices::MemoCount];
    QLineEdit* m_congregationEdit;
    QLineEdit* m_coordinatorEdit;
    QLineEdit* m_meetingTimeEdit;
    QLineEdit* m_timeChangesEdit;
    QLineEdit* m_congNotesEdit;
    QLineEdit* m_congLinkEdit;
    QLineEdit* m_coordNotesEdit;
    QLineEdit* m_speakerNotesEdit;
    QLineEdit* m_speakerLinkEdit;
    QLabel* m_congNotesLabel;
    QLabel* m_coordNotesLabel;
    QLabel* m_speakerNotesLabel;
    QCheckBox* m_notAvailableCheck;
    QCheckBox* m_ministerialServantCheck;

    // Shown values
    QString m_strCongregation;
    QString m_strCoordinator;
    QString m_strMeetingTime;
    QString m_strTimeChanges;
    QString m_strCongNotes;
    QString m_strCongLink;
    QString m_strCoordNotes;
    QString m_strSpeakerNotes;
    QString m_strSpeakerLink;
    QStringList m_congMemoLabels;
    QStringList m_speakerMemoLabels;
    QStringList m_coordMemoLabels;
    QString m_strCongNotesLabel;
    QString m_strCoordNotesLabel;
    QString m_strSpeakerNotesLabel;
    int m_bNotAvailable = 0;
    int m_bMinisterialServant = 0;

    QIcon m_checkImages[3];
    QStringList m_arrCongMemos;
    QStringList m_arrCoordMemos;
    QStringList m_arrCongMemoDescs;
    QStringList m_arrSpeakerMemoDescs;
    QStringList m_arrCoordMemoDescs;
    QStringList m_arrSpeakerMemos;
    QString m_strFileName;
    CCongregationFileReader m_file;
    CMultilineToolTipCtrl* m_congNotesTip = nullptr;
    CMultilineToolTipCtrl* m_speakerNotesTip = nullptr;
    CMultilineToolTipCtrl* m_coordNotesTip = nullptr;
    // Not owned: the page's records outlive the dialog.
    QHash<QString, const CCongregationSpeakerRecord*> m_existingSpeakers;
    QHash<QString, int> m_fileSpeakers; // name to the number of its section
    CImportCongChoices m_choices;
};
