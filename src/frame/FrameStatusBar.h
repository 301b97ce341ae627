#pragma once
#include <QStatusBar>

class QLabel;
class QProgressBar;

// The main frame's status bar with its five panes: 0 the message text, 1 to 3
// the CAP, NUM and SCRL indicators, 4 the progress bar (range 0 to 100). The
// indicators show the lock keys where the system tells their state and stay
// empty elsewhere.
class CFrameStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit CFrameStatusBar(QWidget* parent);

    void SetPaneText(const QString& text);
    QString PaneText() const;
    void SetProgress(int percent);
    // An empty progress bar, showing the percentage as text when asked.
    void ShowProgress(bool displayText);
    // Reads the lock keys again.
    void UpdateIndicators();

protected:
    bool event(QEvent* event) override;

private:
    QLabel* m_message;
    QLabel* m_indicators[3];
    QProgressBar* m_progress;
};
