#pragma once
#include "ResizingDialog.h"
#include "TalkUpdateFile.h"

#include <QIcon>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Update Tessary": the talks of the update file of the database language that
// this database has not applied yet, each to be added to [Public Talk Titles] or
// applied to the matching existing talk. The file is fetched and read before the
// window shows; when that fails or offers nothing, DoModal answers IDCANCEL
// without showing it. Once every offered talk has been applied, closing records
// the file's UpdatesCount as the last applied update.
//
// Each item of the new-talks list owns its entry (a CTalkUpdateItem); the current
// entry points into the current item. The existing-talks box carries the talk
// numbers as item data.
class CUpdatePublicTalksDlg : public CResizingDialog {
    Q_OBJECT
public:
    explicit CUpdatePublicTalksDlg(QWidget* parent = nullptr);
    ~CUpdatePublicTalksDlg() override;

    int DoModal() override;
    void done(int result) override;

    // True when a talk was added or modified while the dialog ran.
    bool IsDataChanged() const { return m_bDataChanged; }

    // The time-outs of the download (seconds).
    void SetDownloadTimeouts(int connectSeconds, int stallSeconds) {
        m_connectTimeout = connectSeconds;
        m_stallTimeout = stallSeconds;
    }

    // --- Steps of the initialisation, in their order -------------------------
    void LoadDatabaseLanguage();
    void ResetStatusText();
    void FillExistingTalks();
    // Empty address when no update site is set.
    void BuildTalkUpdateUrl();
    bool DownloadTalkUpdateFile();
    void ReadTalkUpdateXml();

    // --- Lists ---------------------------------------------------------------
    // A new item for a copy of each entry, in number order; talks of one number keep
    // the order they came in, after those listed before.
    void AddNewTalkItems(const QList<TalkUpdateEntry>& entries);
    // The entry's talk in the existing-talks box, before the first talk with a smaller
    // number; answers its position.
    int AddExistingTalk(const TalkUpdateEntry& entry);
    bool FindMatchingTalk();
    void RefreshSelection(bool enable);
    void EnableActions(bool matched);
    void RemoveCurrentTalkItem();
    void FreeTalkItems();
    void SetCloseCaption();

    // --- Commands --------------------------------------------------------------
    void OnAdd();
    void OnModify();
    void OnHelp();

    QString GetAddress() const { return m_strAddress; }
    QString GetDownloadPath() const { return m_strDownloadPath; }
    int GetUpdatesCount() const { return m_nUpdatesCount; }
    const TalkUpdateEntry* GetCurrentEntry() const { return m_pCurrentEntry; }
    // The offered talks in list order.
    QList<TalkUpdateEntry> GetOfferedTalks() const;

    // The texts of the two lists.
    static QString NewTalkText(const TalkUpdateEntry& entry);
    static QString ExistingTalkText(const QString& number, const QString& theme,
                                    const QDateTime& outlineDate);

protected:
    void OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout();
    void InitTalkList();
    // Fetches and reads the file; false when the window is not to be shown.
    bool PrepareOffers();
    void OnDestroy();
    // Number, theme and outline date in the database, or nothing.
    bool ApplyToExistingTalk(int oldNumber);
    bool UpdateOutlineDate(const QString& number, const QDateTime& date);
    void ShowStatusText();

    QString m_strStatusText;
    QString m_strDownloadPath;
    QString m_strAddress;
    int m_nUpdatesCount = 0;
    int m_nDatabaseLanguage = 0;
    const TalkUpdateEntry* m_pCurrentEntry = nullptr;
    bool m_bDataChanged = false;
    bool m_bDestroyed = false;
    int m_nWidestTheme = 0;
    int m_connectTimeout;
    int m_stallTimeout;
    QList<QIcon> m_images;

    QTreeWidget* m_newTalks;
    QLabel* m_status;
    QComboBox* m_existingTalks;
    QPushButton* m_add;
    QLabel* m_addNote;
    QPushButton* m_modify;
    QLabel* m_modifyNote;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
