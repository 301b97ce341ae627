#pragma once
#include "ControlPanelBaseDlg.h"

class CSliderCtrlLinkedEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

// "Blank Lines": writes BLANK with a number of lines from the slider, or an expression.
class CControlPanelBlankLinesDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelBlankLinesDlg(QWidget* parent = nullptr);

    void SetMaximum(int maximum) { m_nMaximum = maximum; }
    // The BLANK line's count and its value text as written.
    void InitFromScriptCommand(quint8 count, const QString& text);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void EnableByMode();
    void ExpressionModeChanged();
    void EditExpressionClicked();

    int m_nMaximum = 50;
    int m_nCount = 1;
    bool m_bExpression = false;
    QString m_strExpression;

    QSlider* m_slider;
    CSliderCtrlLinkedEdit* m_countEdit;
    QLabel* m_countLabel;
    QCheckBox* m_useExpression;
    QLineEdit* m_expression;
    QPushButton* m_editExpression;
};
