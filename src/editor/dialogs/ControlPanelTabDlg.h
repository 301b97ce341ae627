/*
 * Declares the tab dialog around a single settings value: the private methods move data between
 * that value and the controls, and the overrides tie this to the base dialog's steps.
 */
#pragma once
#include "ControlPanelBaseDlg.h"
#include "TextCommandTexts.h"

class CSliderCtrlLinkedEdit;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

// "Insert Tab": a TAB to a position, absolute or relative, or TAB SET with a tab size.
class CControlPanelTabDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelTabDlg(QWidget* parent = nullptr);

    // Call this before OnInitDialog, which reads the maximum once to set the slider's range.
    void SetMaximum(int maximum) { m_nMaximum = maximum; }
    void InitFromScriptCommand(bool absolute, quint8 position, quint8 alignment, const QString& positionText,
                               bool tabSet, const QString& unit, double sizeValue);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void WriteControls();
    // Reads the choices but not the two typed numbers, which ReadControls checks.
    void ReadChoices();
    void UpdateControls();
    void EditExpressionClicked();

    int m_nMaximum = 50;
    // UpdateControls and GetScriptCommand work from this and not from the controls, so it must be
    // refreshed after a user's change.
    TextCommandTexts::TabSettings m_settings;

    QButtonGroup* m_mode;
    QButtonGroup* m_kind;
    QButtonGroup* m_alignment;
    QButtonGroup* m_sizeKind;
    QCheckBox* m_useExpression;
    QLineEdit* m_expression;
    QPushButton* m_editExpression;
    QSlider* m_slider;
    CSliderCtrlLinkedEdit* m_positionEdit;
    QLabel* m_positionLabel;
    QLabel* m_sizeLabel;
    QLabel* m_valueLabel;
    QLineEdit* m_value;
};
