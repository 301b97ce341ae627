#pragma once
#include "MainWindowHost.h"

#include <QMainWindow>

class QLabel;
class QProgressBar;

// The main window until the main frame exists: a title, a status bar with the
// message pane and the progress pane.
class CPlaceholderMainWindow : public QMainWindow, public IMainWindowHost {
public:
    CPlaceholderMainWindow();
    ~CPlaceholderMainWindow() override;

    void SetStatusPaneText(const QString& text) override;
    void SetStatusProgress(int percent) override;
    void ShowStatusProgress(bool displayText) override;

private:
    QLabel* m_message;
    QProgressBar* m_progress;
};
