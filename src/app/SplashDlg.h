#pragma once
#include "MainWindowHost.h"

#include <QDialog>
#include <QPixmap>

class QLabel;

// The picture, version and status line shown while the program starts.
class CSplashDlg : public QDialog, public ISplashWindow {
public:
    // picture may be null: then only the two lines show.
    explicit CSplashDlg(const QPixmap& picture = QPixmap());

    void SetStatusText(const QString& text) override;
    void SetVersion(int stringId) override;
    QWidget* Window() override { return this; }

private:
    // Start-up runs no event loop: the layout takes a new text at once.
    void ShowNow();

    QLabel* m_picture;
    QLabel* m_status;
    QLabel* m_version;
};
