#pragma once
#include "ControlPanelBaseDlg.h"

class QListWidget;
class QPlainTextEdit;

// "Insert Script INCLUDE": picks another saved script, whose text it shows, and writes
// an INCLUDE line for it.
class CControlPanelScriptIncludeDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelScriptIncludeDlg(QWidget* parent = nullptr);

    // The script open in the editor, which is not offered.
    void SetCurrentScriptName(const QString& name) { m_strCurrentScript = name; }
    // The included script's name.
    void InitFromScriptCommand(const QString& scriptName);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;

private:
    void FillScriptList();
    void SelectionChanged();
    void EntryDoubleClicked();
    void LoadPreview();

    QString m_strScript;
    QString m_strCurrentScript;
    QString m_strPreview;

    QListWidget* m_list;
    QPlainTextEdit* m_preview;
};
