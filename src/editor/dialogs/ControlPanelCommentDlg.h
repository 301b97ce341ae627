#pragma once
#include "ControlPanelBaseDlg.h"

class QPlainTextEdit;

// "Insert Comment": a comment line, several lines of text kept on one script line.
class CControlPanelCommentDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelCommentDlg(QWidget* parent = nullptr);

    // The COMMENT line's text as stored.
    void InitFromScriptCommand(const QString& text);
    void GetScriptCommand(QString& text) override;

protected:
    void OnInitDialog() override;
    bool ReadControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_strComment;
    QPlainTextEdit* m_edit;
};
