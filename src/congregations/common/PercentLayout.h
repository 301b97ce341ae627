#pragma once
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// Places child controls of a window designed at a base size and, as the window
// grows beyond it, moves and stretches each by its own percentages of the
// growth (horizontal and vertical move, horizontal and vertical size).
class CPercentLayout {
public:
    explicit CPercentLayout(const QSize& baseSize) : m_base(baseSize) {}

    void Add(QWidget* control, const QRect& baseGeometry, int moveX = 0, int moveY = 0, int sizeX = 0,
             int sizeY = 0);
    // From the window's resize handling.
    void Apply(const QSize& size);
    QSize BaseSize() const { return m_base; }

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect base;
        int moveX, moveY, sizeX, sizeY;
    };
    QSize m_base;
    std::vector<Entry> m_entries;
};
