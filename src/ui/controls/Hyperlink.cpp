/*
 * Paints a text as a link and opens its target on a left press. Setters that affect the layout
 * recompute the text rectangle through calcLayout, and mouse moves are tested against that
 * rectangle. setHovering then switches font, colour and cursor. The press handler goes by the
 * hover state and not by the position of the press, so a move over the text has to come first.
 */
#include "Hyperlink.h"

#include "LumevoApp.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

CHyperlink::CHyperlink(const QString& text, QWidget* parent) : QWidget(parent) {
    // Without tracking, moves arrive only while a button is held down, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setText(text);
}

void CHyperlink::setText(const QString& text) {
    m_text = text.isEmpty() ? DefaultText() : text;
    calcLayout();
    updateGeometry();
    update();
}

void CHyperlink::SetToolTipText(const QString& target) {
    m_strLink = target;
}

void CHyperlink::SetLinkFont(const QFont* font, bool customAttributes) {
    // The font is copied, so the caller's object need not outlive the call.
    m_baseFont = font ? std::optional<QFont>(*font) : std::nullopt;
    m_bCustomFont = customAttributes;
    calcLayout();
    update();
}

void CHyperlink::SetTextPosition(int /*position*/, int alignment) {
    // The position places the text against an image, and a link never has one.
    m_nAlignment = alignment;
    calcLayout();
    update();
}

void CHyperlink::SetWordWrap(bool wrap) {
    m_bWordWrap = wrap;
    calcLayout();
    updateGeometry();
    update();
}

void CHyperlink::EnableLink(bool enable) {
    setEnabled(enable);
    // A disabled widget gets no mouse moves that could end the hover state, so it is ended here.
    if (!enable) setHovering(false);
    update();
}

QFont CHyperlink::drawingFont() const {
    QFont font = m_baseFont.value_or(this->font());
    if (m_bCustomFont) {
        font.setWeight(QFont::Normal);
        font.setItalic(false);
    }
    // Set last, so the hover state overrides any underline of the base font.
    font.setUnderline(m_bHovering);
    return font;
}

int CHyperlink::textFlags() const {
    return m_bWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
}

void CHyperlink::calcLayout() {
    // Measured from a one-pixel width: with word wrap the text breaks at every word
    // that does not fit beside the widest one.
    const QFontMetrics metrics(drawingFont());
    QRect text = metrics.boundingRect(QRect(0, 0, 1, 1), textFlags(), m_text);
    text.moveTopLeft(QPoint(0, 0));
    text.setWidth(std::max(1, text.width()));
    // When centred, a text of 60 by 20 in a widget of 100 by 30 gets its top left corner at 20, 5.
    if (m_nAlignment == 1)
        text.moveTopLeft(QPoint((width() - text.width()) / 2, (height() - text.height()) / 2));
    m_textRect = text;
}

QSize CHyperlink::sizeHint() const {
    const QFontMetrics metrics(drawingFont());
    return metrics.boundingRect(QRect(0, 0, 1, 1), textFlags(), m_text).size();
}

QColor CHyperlink::TextColour() const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::WindowText);
    return m_bHovering ? m_hoverColour : m_normalColour;
}

void CHyperlink::paintEvent(QPaintEvent*) {
    // A change of the widget's own font passes through none of the setters, so the text is
    // measured again before drawing.
    calcLayout();
    QPainter painter(this);
    painter.setFont(drawingFont());
    painter.setPen(TextColour());
    int flags = textFlags();
    if (m_nAlignment == 1) flags |= Qt::AlignHCenter;
    if (m_nAlignment == 2) flags |= Qt::AlignRight;
    painter.drawText(m_textRect, flags, m_text);
}

void CHyperlink::resizeEvent(QResizeEvent* event) {
    calcLayout();
    QWidget::resizeEvent(event);
}

void CHyperlink::setHovering(bool hovering) {
    // Moves within the text arrive in numbers; an unchanged state costs neither a layout nor a
    // repaint.
    if (hovering == m_bHovering) return;
    m_bHovering = hovering;
    if (hovering)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    calcLayout();
    update();
}

void CHyperlink::mouseMoveEvent(QMouseEvent* event) {
    setHovering(m_textRect.contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void CHyperlink::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

void CHyperlink::mousePressEvent(QMouseEvent* event) {
    if (m_bHovering && event->button() == Qt::LeftButton) {
        FollowLink();
        // The next press needs a new move onto the text, so a double click without a move in
        // between follows the link once.
        setHovering(false);
    } else if (m_bHovering && event->button() == Qt::RightButton) {
        OnLinkContextMenu(event->globalPosition().toPoint());
        setHovering(false);
    }
    QWidget::mousePressEvent(event);
}

bool CHyperlink::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (m_bToolTipActive)
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTipText(), this);
        else
            QToolTip::hideText();
        // Handled in both cases, so QWidget's own tool tip handling is not reached.
        return true;
    }
    return QWidget::event(event);
}

void CHyperlink::FollowLink() {
    QString address = m_strLink;
    // A target that was set is opened as it stands; the prefix is considered for the visible text
    // alone.
    if (address.isEmpty()) {
        address = m_text;
        if (address.contains(QLatin1Char('@')) && !address.startsWith(QLatin1String("mailto:")))
            address.prepend(QLatin1String("mailto:"));
    }
    if (CLumevoApp* app = AfxGetApp()) app->OpenInShell(address);
}

void CHyperlink::OnLinkContextMenu(const QPoint&) {}
