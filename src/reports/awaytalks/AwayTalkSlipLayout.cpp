/*
 * Works out where an away talk slip goes and what it says, without drawing anything. The
 * rectangles nest: Quarter cuts a group's area in four, Frame and TextArea move inwards by the
 * device's units per centimetre, and Band picks out the lines. Lines supplies the texts with the
 * band numbers that Band expects. No state is kept between calls, so the same steps serve screen
 * and printer.
 */
#include "AwayTalkSlipLayout.h"

#include "AwayTalkReportRecord.h"
#include "AwayTalksSetup.h"

#include <QPaintDevice>

namespace {
QString AwayTalkSlipJoin(const QString& label, const QString& value) {
    return label + QLatin1Char(' ') + value;
}
} // namespace

// The memos push the time and the date down: with two memos they take bands 7 and 8, the time goes
// to 10 and the date to 11. Up to five memos keep the date within the fifteen bands, in the last
// one, 14.
QList<CAwayTalkSlipLayout::Line> CAwayTalkSlipLayout::Lines(const CAwayTalksSetup& setup,
                                                            const CAwayTalkReportRecord& row,
                                                            const QString& dateText) {
    QList<Line> lines;
    lines.push_back({0, 1, setup.LabelTitle, false});
    lines.push_back({1, 1, AwayTalkSlipJoin(setup.LabelBrother, row.Brother), false});
    lines.push_back({3, 1, AwayTalkSlipJoin(setup.LabelTalkNo, QString::number(row.TalkNumber)), false});
    // The theme has bands 4 and 5, which is why the congregation starts at 6.
    lines.push_back({4, 2, AwayTalkSlipJoin(setup.LabelTheme, row.ThemeText), true});
    lines.push_back({6, 1, AwayTalkSlipJoin(setup.LabelCong, row.Congregation), false});
    const int memos = int(row.MemoValues.size());
    for (int i = 0; i < memos; ++i)
        lines.push_back(
            {7 + i, 1, setup.MemoTexts.value(i) + QStringLiteral(": ") + row.MemoValues[i], false});
    lines.push_back({8 + memos, 1, AwayTalkSlipJoin(setup.LabelTime, row.MeetingTimeText), false});
    lines.push_back({9 + memos, 1, AwayTalkSlipJoin(setup.LabelDate, dateText), false});
    return lines;
}

QRect CAwayTalkSlipLayout::ScreenGroupArea(int group) {
    return QRect(0, ScreenGroupHeight * group, ScreenGroupWidth, ScreenGroupHeight);
}

// An odd pixel goes to the right or bottom half: a width of 1025 is split into 512 and 513, so the
// quarters meet without a gap or an overlap.
QRect CAwayTalkSlipLayout::Quarter(const QRect& area, int slot) {
    // Edges as the device counts them: right and bottom lie just outside.
    const int left = area.x(), top = area.y();
    const int right = left + area.width(), bottom = top + area.height();
    const int middleX = left + (right - left) / 2;
    const int middleY = top + (bottom - top) / 2;
    const bool rightHalf = slot == 1 || slot == 3;
    const bool bottomHalf = slot == 2 || slot == 3;
    const int x0 = rightHalf ? middleX : left, x1 = rightHalf ? right : middleX;
    const int y0 = bottomHalf ? middleY : top, y1 = bottomHalf ? bottom : middleY;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// 2100 pixels over 210 millimetres give 100 units. A measure of 0 millimetres gives 0 units and
// avoids a division by zero.
QSize CAwayTalkSlipLayout::UnitsPerCentimetre(QSize pixels, QSize millimetres) {
    const auto perCentimetre = [](int units, int mm) { return mm > 0 ? int(units * 10.0 / mm) : 0; };
    return QSize(perCentimetre(pixels.width(), millimetres.width()),
                 perCentimetre(pixels.height(), millimetres.height()));
}

QSize CAwayTalkSlipLayout::UnitsPerCentimetre(const QPaintDevice& device) {
    // A printer measures its printable area; a screen goes by its logical resolution.
    const bool printer = device.devType() == QInternal::Printer;
    // A printer that reports no size in millimetres falls through to the logical resolution.
    if (printer && device.widthMM() > 0 && device.heightMM() > 0)
        return UnitsPerCentimetre(QSize(device.width(), device.height()),
                                  QSize(device.widthMM(), device.heightMM()));
    // At 96 dots per inch this gives 37, the fraction of 37.8 being cut off.
    return QSize(int(device.logicalDpiX() * 10.0 / 25.4), int(device.logicalDpiY() * 10.0 / 25.4));
}

// At 37 units, a quarter of 512 by 384 leaves a frame of 438 by 310.
QRect CAwayTalkSlipLayout::Frame(const QRect& quarter, QSize perCentimetre) {
    const int x = perCentimetre.width(), y = perCentimetre.height();
    return quarter.adjusted(x, y, -x, -y);
}

// Half of 37 is cut to 18, so a frame of 438 by 310 leaves a text area of 402 by 274.
QRect CAwayTalkSlipLayout::TextArea(const QRect& frame, QSize perCentimetre) {
    const int x = perCentimetre.width() / 2, y = perCentimetre.height() / 2;
    return frame.adjusted(x, y, -x, -y);
}

// A text area 274 high gives bands of 18, and the 4 pixels left over stay empty at the bottom. The
// two theme bands then start 72 below the top and are 36 high.
QRect CAwayTalkSlipLayout::Band(const QRect& textArea, int first, int bands) {
    const int height = textArea.height() / LineCount;
    return QRect(textArea.x(), textArea.y() + first * height, textArea.width(), bands * height);
}

QRect CAwayTalkSlipLayout::CutGuideArea(const QRect& area, QSize perCentimetre) {
    const int x = perCentimetre.width() / 2, y = perCentimetre.height() / 2;
    return area.adjusted(x, y, -x, -y);
}
