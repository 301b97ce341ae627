#pragma once
#include "ControlPanelBaseDlg.h"
#include "FieldCommandTexts.h"
#include "ScriptTableRef.h"

#include <QStringList>
#include <vector>

class CDatabase;
class CScriptCommand;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Insert Field": a field of the enclosing loop's row, printed as it is, as a time, a
// date, a talk theme, or stored (optionally converted or counted) in a variable. Only
// the kinds that suit the field's type are offered.
class CControlPanelFieldDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelFieldDlg(QWidget* parent = nullptr);

    void SetLoopTable(const QString& table) { m_strLoopTable = table; }
    void SetSqlLoop(bool sqlLoop, const QString& sql) {
        m_bSqlLoop = sqlLoop;
        m_strSql = sql;
    }
    void SetDatabase(CDatabase* database) { m_pDatabase = database; }
    // The script's variables, without "$".
    void SetVariableNames(const QStringList& names) { m_variableNames = names; }
    // The FIELD or TALK_THEME line being edited (edit false or no command: a new line).
    void InitFromScriptCommand(bool edit, const CScriptCommand* command);
    void GetScriptCommand(QString& text) override;

    // Opens the dialog; outside a loop it tells so and ends as cancelled.
    int DoModal() override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void FillFields();
    // The field's type moves the kind to one it allows; the controls follow.
    void ApplyTypeRules();
    void SelectMatchingFormat();
    void ShowSample();
    void FieldChosen(int index);
    void FormatChosen(int index);
    void FormatTyped();

    FieldCommandTexts::FieldSettings m_settings;
    QString m_strLoopTable;
    bool m_bSqlLoop = false;
    QString m_strSql;
    CDatabase* m_pDatabase = nullptr;
    QStringList m_variableNames;
    std::vector<ScriptTableRef> m_fieldTypes;

    QComboBox* m_fields;
    QButtonGroup* m_kind;
    QComboBox* m_formats;
    QLineEdit* m_format;
    QLabel* m_sample;
    QCheckBox* m_talkThemeFirst;
    QCheckBox* m_saveToVariable;
    QComboBox* m_variables;
};
