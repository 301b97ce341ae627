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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QRect m_pictureRect;
    QLabel* m_status;
    QLabel* m_version;
};
