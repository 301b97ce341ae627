/*
 * Carries out the report layout's drawing calls on a QPainter and measures its text. DrawText
 * builds one QTextLayout per call from the font and colours kept in the wrapper, while pens and
 * brushes go straight to the painter. The Select and Set methods for fonts, pens, brushes and
 * colours hand back the previous value, so that a caller can put it back afterwards. While paging
 * only measures, a cached height per font replaces the layout of plain one-line runs. The calls
 * for line structure have empty bodies here, for a subclass to override.
 */
#include "DCWrapper.h"

#include "LogFont.h"

#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

CDCWrapper::CDCWrapper(QPainter* painter, const QPaintDevice* reference)
    : m_painter(painter), m_reference(reference) {
    // Text drawn before the first SelectFont takes the painter's own font.
    if (m_painter) m_font = m_painter->font();
}

CDCWrapper::~CDCWrapper() = default;

const QPaintDevice* CDCWrapper::GetReferenceDevice() const {
    if (m_reference) return m_reference;
    return m_painter ? m_painter->device() : nullptr;
}

// Tries the entry used last, then searches the others, and adds one for a new font. The reference
// points into a vector, so it holds only until a later call adds an entry.
CDCWrapper::PlainMeasure& CDCWrapper::PlainMeasureFor(const QFont& font) {
    if (m_lastPlainMeasure < m_plainMeasures.size() && m_plainMeasures[m_lastPlainMeasure].font == font)
        return m_plainMeasures[m_lastPlainMeasure];
    for (size_t i = 0; i < m_plainMeasures.size(); ++i)
        if (m_plainMeasures[i].font == font) {
            m_lastPlainMeasure = i;
            return m_plainMeasures[i];
        }
    const QRawFont face = QRawFont::fromFont(font);
    std::bitset<256> plain;
    // Controls, the no-break space and the soft hyphen take part in line breaking
    // and tab stops: a run with one is always laid out.
    for (char16_t c = 0x20; c < 0x100; ++c)
        if (c < 0x7F || (c > 0xA0 && c != 0xAD))
            plain.set(c, face.isValid() && face.supportsCharacter(QChar(c)));
    m_plainMeasures.push_back({font, plain, -1});
    m_lastPlainMeasure = m_plainMeasures.size() - 1;
    return m_plainMeasures.back();
}

bool CDCWrapper::IsPlainRun(const QString& text, const PlainMeasure& measure) const {
    if (text.isEmpty()) return false;
    // The range check must come first: testing a bitset of 256 bits beyond its end throws.
    for (const QChar c : text)
        if (c.unicode() > 0xFF || !measure.plain.test(c.unicode())) return false;
    return true;
}

int CDCWrapper::DrawText(const QString& text, QRect& rect, int format) {
    if (!m_painter) return 0;
    // Paging needs only the height of a run on one line, and a run in the font's own
    // face has the face's line height: one layout per font gives it.
    PlainMeasure* plain = nullptr;
    if (m_measuringOnly && (format & DT_CALCRECT) && !(format & DT_WORDBREAK)) {
        PlainMeasure& measure = PlainMeasureFor(m_font);
        if (IsPlainRun(text, measure)) {
            if (measure.height >= 0) {
                rect.setWidth(0);
                rect.setHeight(measure.height);
                return measure.height;
            }
            // The first plain run in a font still goes through the full layout below, which then
            // stores its height for the runs that follow.
            plain = &measure;
        }
    }
    QString lines = text;
    // The pair goes first; replaced one by one, a CR LF would become two separators and give an
    // extra empty line.
    lines.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    lines.replace(QLatin1Char('\r'), QChar::LineSeparator);
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);

    // One layout both measures and draws, so that what is measured is what is drawn.
    const bool wrap = (format & DT_WORDBREAK) != 0;
    // Laid out for the device the font heights come from, wherever it is drawn.
    QTextLayout layout(lines, m_font, GetReferenceDevice());
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    if (wrap && (format & DT_CENTER))
        option.setAlignment(Qt::AlignHCenter);
    else if (wrap && (format & DT_RIGHT))
        option.setAlignment(Qt::AlignRight);
    else
        option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    const qreal lineWidth = wrap ? std::max(1, rect.width()) : 1e6;
    qreal y = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Rounded up so that the reported extent holds the whole text: 40.2 becomes 41.
    const int width = int(std::ceil(widest));
    const int height = int(std::ceil(y));
    if (format & DT_CALCRECT) {
        if (plain) plain->height = height;
        rect.setWidth(width);
        rect.setHeight(height);
        return height;
    }
    // The text cells take the back colour: this is how highlighting shows.
    const QColor back = ColorFromStored(m_backColour);
    // All cells are filled before any text is drawn, so the fill of one line cannot cover glyphs
    // of the line above it.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QRectF cell = layout.lineAt(i).naturalTextRect().translated(rect.topLeft());
        m_painter->fillRect(cell, back);
    }
    // The text colour is set as the pen, so saving and restoring keeps the pen chosen with
    // SelectPen for later lines.
    m_painter->save();
    m_painter->setPen(ColorFromStored(m_textColour));
    layout.draw(m_painter, rect.topLeft());
    m_painter->restore();
    return height;
}

// The wrapper keeps the current point itself, as QPainter has none; LineTo moves it on, so
// successive calls join up.
QPoint CDCWrapper::MoveTo(int x, int y) {
    if (!m_painter) return QPoint(0, 0);
    const QPoint previous = m_position;
    m_position = QPoint(x, y);
    return previous;
}

bool CDCWrapper::LineTo(int x, int y) {
    if (!m_painter) return true;
    m_painter->drawLine(m_position, QPoint(x, y));
    m_position = QPoint(x, y);
    return true;
}

int CDCWrapper::Rectangle(const QRect& rect) {
    if (!m_painter) return 0;
    // The outline lies inside the rectangle, right and bottom exclusive.
    m_painter->drawRect(
        QRect(rect.left(), rect.top(), std::max(0, rect.width() - 1), std::max(0, rect.height() - 1)));
    return 1;
}

QFont CDCWrapper::CreateFont(const CLogFont& font, double scale) {
    // Rebuilds the font only when the logical font or the scale differs from the last call.
    if (!m_hasMadeFont || scale != m_madeScale || !(font == m_madeFrom)) {
        m_madeFont = font.ToQFont(CalcFontHeight(font.lfHeight, GetReferenceDevice(), scale));
        m_madeFrom = font;
        m_madeScale = scale;
        m_hasMadeFont = true;
    }
    return m_madeFont;
}

QFont CDCWrapper::SelectFont(const QFont& font) {
    const QFont previous = m_font;
    m_font = font;
    // Text is laid out in m_font; the painter's own font only matters where it draws.
    if (m_painter && !m_measuringOnly) m_painter->setFont(font);
    return previous;
}

QPen CDCWrapper::SelectPen(const QPen& pen) {
    if (!m_painter) return QPen();
    const QPen previous = m_painter->pen();
    m_painter->setPen(pen);
    return previous;
}

QBrush CDCWrapper::SelectBrush(const QBrush& brush) {
    if (!m_painter) return QBrush();
    const QBrush previous = m_painter->brush();
    m_painter->setBrush(brush);
    return previous;
}

// Only stored here; DrawText turns it into the pen when it draws.
quint32 CDCWrapper::SetTextColor(quint32 colour) {
    const quint32 previous = m_textColour;
    m_textColour = colour;
    return previous;
}

quint32 CDCWrapper::SetBkColor(quint32 colour) {
    const quint32 previous = m_backColour;
    m_backColour = colour;
    // The painter's background shows in the gaps of dotted and dashed lines when its background
    // mode is opaque.
    if (m_painter && !m_measuringOnly) m_painter->setBackground(ColorFromStored(colour));
    return previous;
}

void CDCWrapper::AddItem(const CLineItem*) {}
void CDCWrapper::EndLine(const QString&) {}
void CDCWrapper::AddPageBreak() {}
void CDCWrapper::AddSeparator(quint8, quint8, quint32, quint32) {}
void CDCWrapper::SetAlignment(int) {}
void CDCWrapper::SetBannerColour(quint32) {}
void CDCWrapper::SetLineSpacing(unsigned) {}
void CDCWrapper::SetTabPitch(double) {}
