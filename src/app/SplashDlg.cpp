#include "SplashDlg.h"

#include "LumevoApp.h"

#include <QLabel>
#include <QPainter>

namespace {
// The window's layout in pixels, from its 335 by 220 dialog-unit template.
constexpr QSize kSize(502, 358);
constexpr QRect kPicture(9, 11, 484, 325);
constexpr QRect kStatus(9, 340, 313, 13);
constexpr QRect kVersion(403, 340, 84, 13);
} // namespace

CSplashDlg::CSplashDlg(const QPixmap& picture)
    : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(picture),
      m_pictureRect(kPicture), m_status(new QLabel(this)), m_version(new QLabel(this)) {
    setObjectName(QStringLiteral("splash"));
    setFixedSize(kSize);
    m_status->setObjectName(QStringLiteral("splashStatus"));
    m_status->setGeometry(kStatus);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_version->setObjectName(QStringLiteral("splashVersion"));
    m_version->setGeometry(kVersion);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CSplashDlg::SetStatusText(const QString& text) {
    m_status->setText(text);
    m_status->repaint();
}

void CSplashDlg::SetVersion(int stringId) {
    const CLumevoApp* app = AfxGetApp();
    if (!app) return;
    m_version->setText(app->FormatString(12281, {app->LoadString(stringId)}));
    m_version->repaint();
}

void CSplashDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_picture.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(m_pictureRect, m_picture);
}
