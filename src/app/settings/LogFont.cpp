#include "LogFont.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace {
constexpr quint32 PaletteFlag = 0x02000000;

// The Windows MulDiv rounding: to the nearest, halves away from zero.
qint64 mulDiv(qint64 number, qint64 numerator, qint64 denominator) {
    const qint64 product = number * numerator;
    const qint64 half = denominator / 2;
    return product >= 0 ? (product + half) / denominator : (product - half) / denominator;
}
} // namespace

QFont CLogFont::ToQFont(int deviceHeight) const {
    QFont font(lfFaceName);
    font.setPixelSize(static_cast<int>(std::clamp<qint64>(std::abs(qint64(deviceHeight)), 1, 32767)));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(lfWeight == 0 ? 400 : lfWeight, 1, 1000)));
    font.setItalic(lfItalic);
    font.setUnderline(lfUnderline);
    // The family bits stand in for the face when it is not installed.
    switch (lfPitchAndFamily & 0xF0) {
    case 0x10:
        font.setStyleHint(QFont::Serif);
        break;
    case 0x20:
        font.setStyleHint(QFont::SansSerif);
        break;
    case 0x30:
        font.setStyleHint(QFont::TypeWriter);
        break;
    case 0x40:
        font.setStyleHint(QFont::Cursive);
        break;
    case 0x50:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    font.setFixedPitch((lfPitchAndFamily & 0x03) == 0x01);
    return font;
}

int CalcFontHeight(int size, const QPaintDevice* device, double scale) {
    if (!device) return 10;
    // Pixels per inch from the device's height in pixels and millimetres. A window is
    // measured by its screen: its own height in whole millimetres would make the fonts
    // change size whenever the window's height changed.
    const int heightMm = device->heightMM();
    const double perInch = device->devType() == QInternal::Widget && device->physicalDpiY() > 0
                               ? double(device->physicalDpiY()) * scale
                           : heightMm > 0 ? double(device->height()) / heightMm * 25.4 * scale
                                          : double(device->logicalDpiY()) * scale;
    const qint64 pixelsPerInch = std::isfinite(perInch) ? qint64(std::clamp(perInch, -1e6, 1e6)) : 0;
    const qint64 height = mulDiv(std::abs(qint64(size)), pixelsPerInch, 72);
    return static_cast<int>(-std::clamp<qint64>(height, -INT32_MAX, INT32_MAX));
}

QColor ColorFromStored(quint32 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 StoredFromColor(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return PaletteFlag | quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}
