#pragma once
#include <QDialog>
#include <QString>

// The habits every dialog of the program shares: OnInitDialog runs once, just
// before the dialog is first shown; DoModal answers IDOK or IDCANCEL (Escape and
// the close box give IDCANCEL); with a help topic, F1 opens it.
class CDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit CDialogBase(QWidget* parent = nullptr, const QString& helpTopic = QString());

    virtual int DoModal() { return exec(); }
    void setVisible(bool visible) override;
    void reject() override;
    void ShowHelp();

protected:
    virtual void OnInitDialog() {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_helpTopic;
    bool m_initialised = false;
};
