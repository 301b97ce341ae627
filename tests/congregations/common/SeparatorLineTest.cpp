/*
 * Compares a separator that a window paints for itself with a sunken QFrame line, which serves as
 * the reference. Two windows differing only in that line get the same direction, size and layout
 * direction, and must then agree in the line's rectangle and in every pixel. Both are resized and
 * compared again, so a line that kept its old place would show up.
 */
#include "SeparatorLine.h"

#include <QBoxLayout>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A window whose layout holds a line between two buttons, either as a line frame
// widget or as a separator the window draws.
class LineWindow : public QWidget {
public:
    LineWindow(QBoxLayout::Direction direction, bool drawn) {
        auto* layout = new QBoxLayout(direction, this);
        layout->addWidget(new QPushButton(QStringLiteral("First")));
        // The line runs across the direction of the layout: widgets stacked from top to bottom are
        // parted by a horizontal line, widgets side by side by a vertical one.
        const bool across = direction == QBoxLayout::TopToBottom || direction == QBoxLayout::BottomToTop;
        if (drawn) {
            m_line = new CSeparatorLine(this, across ? Qt::Horizontal : Qt::Vertical);
            // The layout takes ownership of the item, so m_line only refers to it and must not be
            // deleted here.
            layout->addItem(m_line);
        } else {
            m_frame = new QFrame;
            m_frame->setFrameShape(across ? QFrame::HLine : QFrame::VLine);
            m_frame->setFrameShadow(QFrame::Sunken);
            layout->addWidget(m_frame);
        }
        layout->addStretch();
        layout->addWidget(new QPushButton(QStringLiteral("Second")));
    }
    QRect lineRect() const { return m_line ? m_line->geometry() : m_frame->geometry(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // In the reference window the frame widget paints itself.
        if (!m_line) return;
        QPainter painter(this);
        m_line->Paint(painter);
    }

private:
    CSeparatorLine* m_line = nullptr;
    QFrame* m_frame = nullptr;
};

} // namespace

TEST(SeparatorLineTest, TakesThePlaceAndPixelsOfALineFrame) {
    const struct {
        QBoxLayout::Direction direction;
        QSize size;
        Qt::LayoutDirection layoutDirection;
    } cases[] = {
        {QBoxLayout::TopToBottom, {240, 200}, Qt::LeftToRight},
        {QBoxLayout::LeftToRight, {320, 60}, Qt::LeftToRight},
        {QBoxLayout::LeftToRight, {321, 47}, Qt::RightToLeft},
        {QBoxLayout::TopToBottom, {97, 131}, Qt::RightToLeft},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output: direction times ten plus layout direction, so
        // TopToBottom (2) with RightToLeft (1) gives 21.
        SCOPED_TRACE(int(c.direction) * 10 + int(c.layoutDirection));
        LineWindow frame(c.direction, false);
        LineWindow drawn(c.direction, true);
        for (LineWindow* window : {&frame, &drawn}) {
            window->setLayoutDirection(c.layoutDirection);
            window->resize(c.size);
            window->show();
        }
        EXPECT_EQ(drawn.lineRect(), frame.lineRect());
        // Two empty rectangles would also be equal, so the line must be shown to take up room.
        EXPECT_FALSE(drawn.lineRect().isEmpty());
        const QImage expected = frame.grab().toImage();
        const QImage actual = drawn.grab().toImage();
        EXPECT_EQ(actual, expected);
        // Growing the window moves the line and draws it in its new place.
        for (LineWindow* window : {&frame, &drawn})
            window->resize(c.size + QSize(33, 21));
        EXPECT_EQ(drawn.lineRect(), frame.lineRect());
        EXPECT_EQ(drawn.grab().toImage(), frame.grab().toImage());
    }
}
