#pragma once
#include <QWidget>

// The painted part of the tip dialog: a band with the bulb, the heading
// "Did you know..." and the tip, word-wrapped.
class CTipArea : public QWidget {
public:
    CTipArea(const QString& tip, QWidget* parent);
    void SetTip(const QString& tip);
    const QString& Tip() const { return m_tip; }
    // Where the tip text is drawn.
    QRect TipRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_tip;
};
