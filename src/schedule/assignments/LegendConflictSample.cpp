/*
 * Draws a line of sample text in the highlight colours and asks for the size it needs. Measuring
 * and painting both use LegendFont, so a font change there keeps the two in step.
 */
#include "LegendConflictSample.h"

#include "UiText.h"

#include <QPainter>

namespace {
constexpr int SampleTextId = 12307;

QFont LegendFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
} // namespace

CLegendConflictSample::CLegendConflictSample(QWidget* parent) : QWidget(parent) {}

QSize CLegendConflictSample::sizeHint() const {
    const QFontMetrics metrics(LegendFont());
    // The additions leave 8 pixels on either side and 4 above and below the centred text.
    return {metrics.horizontalAdvance(LoadUiString(SampleTextId)) + 16, metrics.height() + 8};
}

void CLegendConflictSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Read at each paint, as the cells are marked.
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.setFont(LegendFont());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, LoadUiString(SampleTextId));
}
