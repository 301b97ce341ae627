#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>
#include <optional>

// A painted link: its text in navy, blue and underlined under the mouse, with a
// hand cursor and, once activated, a tool tip. A click opens the link target
// (or the text itself, a mail address as "mailto:") through the shell service.
class CHyperlink : public QWidget {
    Q_OBJECT
public:
    explicit CHyperlink(const QString& text = QString(), QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    // The target opened on a click and shown as the tool tip; empty: the text is both.
    void SetToolTipText(const QString& target);
    QString ToolTipText() const { return m_strLink.isEmpty() ? m_text : m_strLink; }
    void ActivateToolTip(bool active) { m_bToolTipActive = active; }
    // Null: the widget's own font. customAttributes replaces weight and slant by normal ones.
    void SetLinkFont(const QFont* font, bool customAttributes);
    // position 1 to 5 places the text against an image the link never has; alignment 0 left, 1 centred, 2
    // right.
    void SetTextPosition(int position, int alignment);
    void SetWordWrap(bool wrap);
    void EnableLink(bool enable);

    bool IsHovering() const { return m_bHovering; }
    QRect TextRect() const { return m_textRect; }
    QColor TextColour() const;
    QSize sizeHint() const override;

    static QString DefaultText() { return QStringLiteral("Click here"); }

protected:
    // After a left click on the link.
    virtual void FollowLink();
    // After a right click on the link, at a screen position; derived links show a menu.
    virtual void OnLinkContextMenu(const QPoint& screenPosition);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont drawingFont() const;
    void calcLayout();
    void setHovering(bool hovering);
    int textFlags() const;

    QString m_text;
    QString m_strLink;
    std::optional<QFont> m_baseFont;
    bool m_bCustomFont = false;
    bool m_bWordWrap = true;
    int m_nAlignment = 1;
    QColor m_hoverColour{0, 0, 255};
    QColor m_normalColour{0, 0, 128};
    bool m_bHovering = false;
    bool m_bToolTipActive = false;
    QRect m_textRect;
};
