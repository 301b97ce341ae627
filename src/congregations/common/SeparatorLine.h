#pragma once
#include <QLayoutItem>
#include <QRect>
#include <QSize>

class QPainter;
class QWidget;

// A sunken separator line as a layout item: it takes the place and size a line
// frame widget would, and the widget that owns the layout draws it from its paint
// event. Every child widget costs work each time a page is shown; a line needs
// none of it.
class CSeparatorLine : public QLayoutItem {
public:
    CSeparatorLine(QWidget* owner, Qt::Orientation orientation);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override { return m_rect; }
    QSizePolicy::ControlTypes controlTypes() const override { return QSizePolicy::Line; }

    // Draws the line as the style draws a sunken line frame in the same place.
    void Paint(QPainter& painter) const;

private:
    QWidget* m_owner;
    Qt::Orientation m_orientation;
    QRect m_rect;
};
