#pragma once
#include "DialogBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Import Congregation", first step: import the file's congregation as a new
// one or over an existing one. A name that is already in the list can only be
// imported as an update.
class CImportCongSelectDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CImportCongSelectDlg(QWidget* parent = nullptr);

    void SetCongregationName(const QString& name) { m_strName = name; }
    // The page's congregation list, whose texts the drop-down list offers.
    void SetCongregationList(const QListWidget* list) { m_pCongregations = list; }
    bool IsUpdateExisting() const { return m_bUpdate; }
    QString GetSelectedCongregation() const { return m_strCongregation; }

    void UpdateControls();

protected:
    void OnInitDialog() override;

private:
    void DoDataExchange(bool save);
    void OnUpdateExisting();
    void OnSelChangeCongregation();

    QLineEdit* m_nameEdit;
    QCheckBox* m_updateCheck;
    QComboBox* m_cbCongregations;
    QPushButton* m_ok;

    int m_nCongregation = -1;
    QString m_strName;
    bool m_bUpdate = false;
    QString m_strCongregation;
    const QListWidget* m_pCongregations = nullptr;
};
