#pragma once
#include "DialogBase.h"

#include <QString>
#include <QStringList>

class CKickableTimer;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Raw SQL": the statement of a database loop typed by hand, with the loop's row count
// variable and a simple field lookup whose field list follows the statement once the
// typing has paused. The caller sets the members, runs the dialog and reads them back:
// IDOK for "Insert", IDCANCEL for "Revert to normal Loop" (also Escape and the close
// box), ResultCancel for "Cancel".
class CEnterRawSQLDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int ResultCancel = 3;
    static constexpr int RefreshInterval = 2000;

    explicit CEnterRawSQLDlg(QWidget* parent = nullptr);

    QString m_strSQL;
    // The text of the Insert button ("Insert" or "Update").
    QString m_strOKLabel;
    // Offered in both variable boxes, without "$".
    QStringList m_variableNames;
    int m_nSaveRowCount = 0;
    int m_nRowCountIndex = 0;
    QString m_strRowCountVariable;
    // Whether the field lookup's controls show at all.
    bool m_bLookupOffered = false;
    int m_nFieldLookup = 0;
    int m_nFieldIndex = -1;
    QString m_strField;
    int m_nLookupVariableIndex = 0;
    QString m_strLookupVariable;

    // Replaces the refresh timer (taking ownership); tests give one they fire themselves.
    void SetRefreshTimer(CKickableTimer* timer);
    CKickableTimer* RefreshTimer() const { return m_timer; }
    // Fills the field box with the names of the statement as it stands.
    void RefreshFieldList();

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void ReadControls();
    void EnableRowCount();
    void EnableLookup();
    void OnRefreshTimer();

    CKickableTimer* m_timer = nullptr;
    QPlainTextEdit* m_statement;
    QCheckBox* m_saveRowCount;
    QComboBox* m_rowCountVariable;
    QCheckBox* m_fieldLookup;
    QLabel* m_fieldLabel;
    QComboBox* m_fields;
    QLabel* m_variableLabel;
    QComboBox* m_lookupVariable;
    QPushButton* m_insert;
};
