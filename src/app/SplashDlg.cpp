#include "SplashDlg.h"

#include "LumevoApp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The picture's place and the margins in pixels, from the 335 by 220 dialog-unit template.
constexpr QSize kPicture(484, 325);
constexpr QMargins kMargins(9, 11, 9, 5);
constexpr int kSpacing = 4;
} // namespace

CSplashDlg::CSplashDlg(const QPixmap& picture)
    : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(new QLabel(this)),
      m_status(new QLabel(this)), m_version(new QLabel(this)) {
    setObjectName(QStringLiteral("splash"));
    m_picture->setObjectName(QStringLiteral("splashPicture"));
    m_picture->setFixedSize(kPicture);
    m_picture->setScaledContents(true);
    if (!picture.isNull()) m_picture->setPixmap(picture);
    m_status->setObjectName(QStringLiteral("splashStatus"));
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_version->setObjectName(QStringLiteral("splashVersion"));
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The lines take the room their texts need in the current font; the window
    // grows with them rather than cutting a text.
    auto* lines = new QHBoxLayout;
    lines->setSpacing(2 * kSpacing);
    lines->addWidget(m_status, 1);
    lines->addWidget(m_version);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargins);
    layout->setSpacing(kSpacing);
    layout->addWidget(m_picture);
    layout->addLayout(lines);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSplashDlg::SetStatusText(const QString& text) {
    m_status->setText(text);
    ShowNow();
}

void CSplashDlg::SetVersion(int stringId) {
    const CLumevoApp* app = AfxGetApp();
    if (!app) return;
    m_version->setText(app->FormatString(12281, {app->LoadString(stringId)}));
    ShowNow();
}

void CSplashDlg::ShowNow() {
    layout()->activate();
    if (isVisible()) repaint();
}
