#pragma once
#include "MainWindowHost.h"

#include <QDialog>
#include <QPixmap>

class QBoxLayout;
class QLabel;

// The picture, version and status line shown while the program starts.
class CSplashDlg : public QDialog, public ISplashWindow {
public:
    // Without a picture the program's name and emblem are drawn in its place.
    explicit CSplashDlg(const QPixmap& picture = QPixmap());

    void SetStatusText(const QString& text) override;
    void SetVersion(int stringId) override;
    QWidget* Window() override { return this; }

    // The program's name beside its emblem, drawn to that size.
    static QPixmap DrawnPicture(const QSize& size, const QString& name, qreal pixelRatio);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Start-up runs no event loop: the layout takes a new text at once.
    void ShowNow();
    // Keeps the window within the screen, whatever its texts.
    void FitToScreen();

    QPixmap m_source;
    QString m_statusText;
    QString m_versionText;
    QLabel* m_picture;
    QLabel* m_status;
    QLabel* m_version;
    QBoxLayout* m_lines;
};
