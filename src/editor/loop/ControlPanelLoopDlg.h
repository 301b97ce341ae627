#pragma once
#include "ControlPanelBaseDlg.h"
#include "LoopDialogTexts.h"

#include <QMap>
#include <QStringList>
#include <memory>

class CAddUpdateCriteriaDlg;
class CDatabase;
class CScriptCommand;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Insert DB Loop": a LOOP over a table or a raw SQL statement with its END_LOOP, an IF
// block over the enclosing loop's row and the variables, or a LOOKUP_FIELD line. The
// condition is a list of criteria lines, each term built in the condition builder.
class CControlPanelLoopDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelLoopDlg(QWidget* parent = nullptr);
    ~CControlPanelLoopDlg() override;

    // --- Set by the caller before the dialog shows ---------------------------------
    // The innermost enclosing database loop at the line: its table, or its statement.
    void SetLoopTable(const QString& table) { m_strLoopTable = table; }
    void SetEnclosingSql(bool sqlLoop, const QString& statement);
    // A database that is not open counts as none.
    void SetDatabase(CDatabase* database);
    // The command is read at once; edit puts the dialog in update mode.
    void InitFromScriptCommand(bool edit, const CScriptCommand* command);
    // The trimmed names of the run's variables offered as values.
    void SetVariableValues(const QMap<QString, QString>* values);
    // Variable name to its comma-separated allowed values; not copied.
    void SetVariableChoices(const QMap<QString, QString>* choices) { m_pVariableChoices = choices; }
    // The variables the script sets itself, for the row count and the lookup.
    void SetVariableNames(const QStringList& names) { m_arrVariableNames = names; }
    void SetIfMode(bool ifMode, const QString& caption = QString());
    void SetLookupMode(bool lookup) { m_bLookupMode = lookup; }

    void GetScriptCommand(QString& text) override;

    // --- The builder's side ---------------------------------------------------------
    CAddUpdateCriteriaDlg* Builder() const { return m_builder.get(); }
    bool IsIfMode() const { return m_bIfMode; }
    bool IsIfOutsideLoop() const { return m_bIfOutsideLoop; }
    void SetCriteriaChanged(bool changed) { m_bCriteriaChanged = changed; }
    bool IsCriteriaChanged() const { return m_bCriteriaChanged; }
    // The SQL type of a field of the source the builder's field list shows.
    int FieldTypeOf(const QString& field);
    void AddCriterion();
    void UpdateCriterion();
    QString GetCriterionValue() const;
    void LoadCriterion(const QString& line);
    void SetCriterionValue(const QString& value);
    bool HasChoiceList() const;
    QStringList GetVariableChoiceList() const;
    QStringList CriteriaLines() const { return m_arrCriteria; }

protected:
    void OnInitDialog() override;
    bool ReadControls() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTableChanged(bool ask);
    void OnSortRows();
    void OnLookupClicked();
    void OnUseRawSql();
    void OnAddNew();
    void OnEdit();
    void OnRemove();
    void OnConjunction(bool alternative);
    void OnBrackets();
    void OnNegateTerm();
    void OnCriteriaSelChange();
    void UpdateCriteriaButtons(int first, int last, int count);
    void ShowBuilder(bool add);
    // The term of the builder's controls, checked; empty after a refusal.
    QString BuildCriterionTerm();
    void SetLine(int index, const QString& text);
    void FillCriteriaList();
    void SelectLine(int index);
    void ShowHelpForMode();
    // The selected lines: count, first and last.
    int SelectionRange(int& first, int& last) const;
    void SelectComboText(QComboBox* combo, const QString& text, bool editable);

    // Caller's context.
    bool m_bIfMode = false;
    bool m_bLookupMode = false;
    QString m_strIfCaption;
    QString m_strLoopTable;
    bool m_bLoopSql = false;
    QString m_strLoopSql;
    CDatabase* m_pDatabase = nullptr;
    QStringList m_arrVariableNames;
    QStringList m_arrValueNames;
    const QMap<QString, QString>* m_pVariableChoices = nullptr;
    bool m_bIfOutsideLoop = false;
    bool m_bCriteriaChanged = false;
    bool m_bEditedSql = false;
    int m_nTableIndexGuard = -1; // the table selected before a change
    QStringList m_arrStoredClauses;

    LoopDialogTexts::LoopSettings m_settings;
    QStringList m_arrCriteria;

    QLabel* m_tableLabel;
    QComboBox* m_table;
    QGroupBox* m_criteriaGroup;
    QListWidget* m_criteria;
    QPushButton* m_addNew;
    QPushButton* m_edit;
    QPushButton* m_remove;
    QRadioButton* m_required;
    QRadioButton* m_alternative;
    QCheckBox* m_useBrackets;
    QCheckBox* m_negateTerm;
    QCheckBox* m_negateResult;
    QGroupBox* m_sortGroup;
    QCheckBox* m_sortRows;
    QLabel* m_sortFieldLabel;
    QComboBox* m_sortField;
    QCheckBox* m_reverseSort;
    QCheckBox* m_ignoreDateRange;
    QGroupBox* m_settingsGroup;
    QCheckBox* m_rowCount;
    QComboBox* m_rowCountVariable;
    QCheckBox* m_lookup;
    QLabel* m_lookupFieldLabel;
    QComboBox* m_lookupField;
    QLabel* m_lookupVariableLabel;
    QComboBox* m_lookupVariable;
    QPushButton* m_rawSql;
    std::unique_ptr<CAddUpdateCriteriaDlg> m_builder;
};
