#pragma once
#include "DialogBase.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class CFieldMappingDlg;
class CLumevoApp;
class CMeetingTimeCache;
class CRecordset;
class IOutlookComponent;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;

// "Send to Microsoft Outlook": speakers, and on request coordinators, become
// contacts; home and away talks from today on become appointments; either
// kind can be cleared out again. Close stores the field mapping in
// "ZVImporter"; closing by the title bar stores nothing.
class CSendOutlookDlg : public CDialogBase {
    Q_OBJECT
public:
    using ComponentFactory = std::function<std::unique_ptr<IOutlookComponent>()>;

    // Without a factory the component is the program's own, in the data folder.
    explicit CSendOutlookDlg(CLumevoApp& app, QWidget* parent = nullptr, ComponentFactory factory = {});
    ~CSendOutlookDlg() override;

    // IDABORT, with its message shown, when the component cannot be had or is
    // too old; otherwise the modal run's result.
    int DoModal() override;

    // The handlers of the buttons, for the buttons and the tests alike.
    void OnSendContacts();
    void OnClearContacts();
    void OnIncludeCoordinators();
    void OnOptions();
    void OnSendTalks();
    void OnClearTalks();

    // The options as the dialog holds them, in their order.
    QList<int> OptionValues() const;

    // Runs the options dialog; a test overrides it.
    std::function<int(CFieldMappingDlg&)> runOptions;

protected:
    void OnInitDialog() override;
    void accept() override;

private:
    bool CreateComponent();
    void LoadSettings();
    void SaveSettings();
    void TakeValues();
    void ShowValues();
    int CountRecords(const QString& table);
    int SendAwayTalks(const CMeetingTimeCache& times);
    int SendHomeTalks(const CMeetingTimeCache& times);
    void SendCoordinatorContacts(int& count, int total, int& shown);
    void SetProgressText(const QString& format, int percent);
    void ResetProgress();
    void StepProgress(const QString& format, int count, int total, int& shown);
    // The two lines every appointment body starts with.
    QString BodyStart(const CRecordset& rows) const;
    // Runs an operation, telling the user what stopped it.
    void RunGuarded(const std::function<void()>& operation);

    CLumevoApp& m_app;
    ComponentFactory m_factory;
    std::array<int, 12> m_codes{};
    int m_nIncludeCoordinators = 0;
    int m_nSpeakerPhone = 0;
    int m_nCoordPhone = 0;
    int m_nCongPhone = 0;
    int m_nHomeIndex = 3;
    int m_nAwayIndex = 3;
    int m_nHomeReminder = 1;
    int m_nAwayReminder = 1;
    int m_nPrivate = 0;
    std::unique_ptr<IOutlookComponent> m_outlook;
    std::array<QComboBox*, 12> m_lists{};
    std::array<QLabel*, 12> m_labels{};
    QCheckBox* m_includeCoordinators;
    QLabel* m_localCongregation;
    QLabel* m_progressText;
    QProgressBar* m_progress;
    QString m_strLocalCongregation;
};
