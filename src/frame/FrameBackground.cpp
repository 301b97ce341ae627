/*
 * Turns a background setting into an image and an arrangement, and remembers the mode and file in
 * effect so that a repeated setting is skipped unless forced. A missing picture file ends in a
 * tile drawn in code, with the stored setting rewritten to match.
 */
#include "FrameBackground.h"

#include "LumevoApp.h"
#include "PreferencesSection.h"
#include "Services.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {
constexpr int kMissingPicture = 12335;
} // namespace

CFrameBackground::CFrameBackground(CLumevoApp& app, std::function<void()> resetLook)
    : m_app(app), m_resetLook(std::move(resetLook)) {}

bool CFrameBackground::Set(bool force, int mode, const QString& file) {
    // The mode starts at -1, so the first request for modes 0 to 4 gets past this test even
    // without force.
    if (!force && mode == m_mode && (mode < 2 || file == m_file)) return false;
    QString inUse = file;
    switch (mode) {
    case 0:
        m_image = QImage();
        m_arrangement = Tiled;
        m_imageFile.clear();
        if (m_resetLook) m_resetLook();
        break;
    case 1:
        m_image = InternalPicture();
        m_arrangement = Tiled;
        break;
    case 2:
    case 3:
    case 4:
        if (QFileInfo::exists(file)) {
            // A file that does not read as a picture leaves the previous one in place.
            QImageReader reader(file);
            // Applies the orientation stored in the picture, without which a rotated photo could
            // appear on its side.
            reader.setAutoTransform(true);
            const QImage picture = reader.read();
            if (!picture.isNull()) m_image = picture;
            m_imageFile = file;
            m_arrangement = mode == 2 ? Tiled : mode == 3 ? Centred : Stretched;
        } else {
            CServices::message(m_app.FormatString(kMissingPicture, {file}), MsgIcon::Warning, MsgButtons::Ok,
                               kMissingPicture);
            m_app.SetNumberSetting(kPreferences, QStringLiteral("BackgroundMode"), 1);
            m_app.SetStringSetting(kPreferences, QStringLiteral("CustomBackground"), QString());
            m_image = InternalPicture();
            m_arrangement = Tiled;
            mode = 1;
            inUse.clear();
        }
        break;
    default:
        // An unknown mode leaves the image, mode and file as they were.
        return false;
    }
    m_mode = mode;
    m_file = inUse;
    return true;
}

QImage CFrameBackground::InternalPicture() {
    // A quiet tile: one colour with a faint diagonal weave whose lines meet across the edges.
    constexpr int size = 96;
    QImage tile(size, size, QImage::Format_RGB32);
    QPainter painter(&tile);
    painter.fillRect(tile.rect(), QColor(0x93, 0xAA, 0xC6));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 28), 2));
    // The offsets run from -96 to 96 in steps of 24. The falling line from -24 reaches the bottom
    // at x 72, where the line from offset 72 starts at the top, so stacked tiles join.
    for (int offset = -size; offset <= size; offset += size / 4) {
        painter.drawLine(offset, 0, offset + size, size);
        painter.drawLine(offset, size, offset + size, 0);
    }
    return tile;
}
