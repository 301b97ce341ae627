#pragma once
#include "ControlPanelBaseDlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Line Spacing": writes LINESPACING with an entry from 1.0 to 2.0, or an expression.
class CControlPanelLineSpacingDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelLineSpacingDlg(QWidget* parent = nullptr);

    // The spacing in force after the line, in tenths above single (0 to 10), and the
    // LINESPACING line's expression.
    void InitFromScriptCommand(int index, const QString& text);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void EnableByMode();

    int m_nSpacing = 0;
    bool m_bExpression = false;
    QString m_strExpression;

    QComboBox* m_spacing;
    QLabel* m_spacingLabel;
    QCheckBox* m_useExpression;
    QLineEdit* m_expression;
    QPushButton* m_editExpression;
};
