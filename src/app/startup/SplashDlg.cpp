#include "SplashDlg.h"

#include "LumevoApp.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
// The picture's place and the margins in pixels, from the 335 by 220 dialog-unit template.
constexpr QSize kPicture(484, 325);
constexpr QMargins kMargins(9, 11, 9, 5);
constexpr int kSpacing = 4;
// What a label's size hint adds to its text's width.
constexpr int kLabelSlack = 4;
constexpr int kApplicationName = 57344;

QString ProgramName() {
    const CLumevoApp* app = AfxGetApp();
    const QString name = app ? app->LoadString(kApplicationName).simplified() : QString();
    return name.isEmpty() ? QStringLiteral("Tessary") : name;
}

// Nine tiles of a mosaic, the last one set slightly apart.
void DrawEmblem(QPainter& painter, const QRectF& box) {
    static const QRgb colours[] = {0xF2C14E, 0xF78154, 0x4D9078, 0x5FAD56, 0xF2F2F2,
                                   0xB4436C, 0x6FA8DC, 0xF2C14E, 0xF78154};
    const qreal gap = box.width() * 0.06;
    const qreal tile = (box.width() - 2 * gap) / 3;
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            QRectF r(box.left() + column * (tile + gap), box.top() + row * (tile + gap), tile, tile);
            if (row == 2 && column == 2) r.translate(gap * 0.6, gap * 0.6);
            painter.setBrush(QColor(colours[row * 3 + column]));
            painter.drawRoundedRect(r, tile * 0.18, tile * 0.18);
        }
}
} // namespace

CSplashDlg::CSplashDlg(const QPixmap& picture)
    : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_source(picture),
      m_picture(new QLabel(this)), m_status(new QLabel(this)), m_version(new QLabel(this)),
      m_lines(new QBoxLayout(QBoxLayout::LeftToRight)) {
    setObjectName(QStringLiteral("splash"));
    m_picture->setObjectName(QStringLiteral("splashPicture"));
    m_picture->setScaledContents(true);
    // Plain text, so that a line can be shortened where it is too long.
    m_status->setObjectName(QStringLiteral("splashStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_version->setObjectName(QStringLiteral("splashVersion"));
    m_version->setTextFormat(Qt::PlainText);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The lines take the room their texts need in the current font; the window
    // grows with them up to most of the screen's width rather than cutting a text.
    m_lines->setSpacing(2 * kSpacing);
    m_lines->addWidget(m_status, 1);
    m_lines->addWidget(m_version);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargins);
    layout->setSpacing(kSpacing);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addLayout(m_lines);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FitToScreen();
}

QPixmap CSplashDlg::DrawnPicture(const QSize& size, const QString& name, qreal pixelRatio) {
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, QColor(0x1F, 0x3A, 0x5F));
    background.setColorAt(1, QColor(0x3D, 0x6E, 0xB5));
    painter.fillRect(area, background);

    const qreal side = qMin(area.height() * 0.42, area.width() * 0.3);
    const QRectF emblem(area.width() * 0.08, (area.height() - side) / 2, side, side);
    DrawEmblem(painter, emblem);

    // The name as large as the room beside the emblem allows.
    const QRectF room(emblem.right() + area.width() * 0.06, area.top(),
                      area.right() - emblem.right() - area.width() * 0.12, area.height());
    QFont font;
    font.setBold(true);
    font.setPixelSize(qMax(6, int(side * 0.42)));
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(name) > room.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    return pixmap;
}

void CSplashDlg::SetStatusText(const QString& text) {
    m_statusText = text;
    ShowNow();
}

void CSplashDlg::SetVersion(int stringId) {
    const CLumevoApp* app = AfxGetApp();
    if (!app) return;
    m_versionText = app->FormatString(12281, {app->LoadString(stringId)});
    ShowNow();
}

void CSplashDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitToScreen();
}

void CSplashDlg::FitToScreen() {
    const QScreen* where = screen();
    const QRect area = where ? where->availableGeometry() : QRect(QPoint(0, 0), kPicture * 2);
    // At most three quarters of the screen, but never narrower than the picture.
    const int widest = qMax(area.width() * 3 / 4, kPicture.width() + kMargins.left() + kMargins.right());
    const int room = qMax(1, qMin(area.width(), widest) - kMargins.left() - kMargins.right());

    // One line each: a run of blanks shows as one, and a text wider than the
    // screen ends in an ellipsis, with the whole of it in its tip.
    const auto fit = [room](QLabel* label, const QString& text) {
        const QString line = text.simplified();
        const QString shown = label->fontMetrics().elidedText(line, Qt::ElideRight, room - kLabelSlack);
        label->setText(shown);
        label->setToolTip(shown == line ? QString() : line);
    };
    fit(m_status, m_statusText);
    fit(m_version, m_versionText);
    const int sideBySide = m_status->sizeHint().width() + m_lines->spacing() + m_version->sizeHint().width();
    m_lines->setDirection(sideBySide <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);

    // The picture gives way on a screen smaller than itself.
    const int linesHeight =
        m_lines->direction() == QBoxLayout::LeftToRight
            ? qMax(m_status->sizeHint().height(), m_version->sizeHint().height())
            : m_status->sizeHint().height() + m_lines->spacing() + m_version->sizeHint().height();
    const QSize pictureRoom(room,
                            area.height() - kMargins.top() - kMargins.bottom() - kSpacing - linesHeight);
    QSize picture = kPicture;
    if (picture.width() > pictureRoom.width() || picture.height() > pictureRoom.height())
        picture.scale(pictureRoom.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
    if (m_picture->size() != picture || m_picture->pixmap().isNull()) {
        m_picture->setFixedSize(picture);
        m_picture->setPixmap(m_source.isNull() ? DrawnPicture(picture, ProgramName(), devicePixelRatioF())
                                               : m_source);
    }
    layout()->activate();
}

void CSplashDlg::ShowNow() {
    const QSize before = size();
    FitToScreen();
    if (!isVisible()) return;
    // A window that changed its size stays whole on its screen.
    if (const QScreen* where = screen(); where && size() != before) {
        QRect frame = geometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
    repaint();
}
