#pragma once
#include "ControlPanelBaseDlg.h"

class CDatabase;
class QCheckBox;
class QStackedWidget;

// "Insert Congregation Meeting Time": CONG_MEET_TIME from fields of the loop's table or
// from variables.
class CControlPanelCongMeetTimeDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelCongMeetTimeDlg(QWidget* parent = nullptr);

    void SetLoopTable(const QString& table) { m_strLoopTable = table; }
    void SetSqlLoop(bool sqlLoop, const QString& sql) {
        m_bSqlLoop = sqlLoop;
        m_strSql = sql;
    }
    void SetDatabase(CDatabase* database) { m_pDatabase = database; }
    void InitFromScriptCommand(const QString& congregation, const QString& date);
    void GetScriptCommand(QString& text) override;

    // Opens the dialog; outside a loop it tells so and ends as cancelled.
    int DoModal() override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    // Selects the field; a missing one is reported and the list's first taken instead.
    void SelectField(QComboBox* combo, QString& field);
    void LocalCongClicked();
    void ShowDateOrVariable();

    QString m_strCongregation;
    QString m_strDate;
    QString m_strLoopTable;
    bool m_bSqlLoop = false;
    QString m_strSql;
    CDatabase* m_pDatabase = nullptr;

    QComboBox* m_congregations;
    QComboBox* m_dates;
    QComboBox* m_variables;
    QStackedWidget* m_dateOrVariable;
    QCheckBox* m_useLocalCong;
    QCheckBox* m_useVariable;
};
