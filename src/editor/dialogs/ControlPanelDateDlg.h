#pragma once
#include "ControlPanelBaseDlg.h"
#include "TextCommandTexts.h"

class QButtonGroup;
class QLabel;
class QLineEdit;

// "Insert Date": today's date or the report range's start or end, short, long or in a
// format of the user's.
class CControlPanelDateDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelDateDlg(QWidget* parent = nullptr);

    void SetDateRangeAvailable(bool available) { m_bDateRange = available; }
    // The DATE line's kind, source and format.
    void InitFromScriptCommand(quint8 kind, quint8 source, const QString& format);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void ReadChoices();
    void EnableControls();
    void SelectMatchingFormat();
    void ShowSample();
    void FormatChosen(int index);
    void FormatTyped();

    TextCommandTexts::DateSettings m_settings;
    bool m_bDateRange = false;

    QButtonGroup* m_kind;
    QButtonGroup* m_source;
    QComboBox* m_formats;
    QLineEdit* m_format;
    QLabel* m_sample;
};
