#include "DCWrapper.h"
#include "TextSnippet.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A document target: takes the structure of the lines, draws nothing.
class DCWrapperTestRecorder : public CDCWrapper {
public:
    DCWrapperTestRecorder() : CDCWrapper(nullptr) {}
    void AddItem(const CLineItem* item) override {
        events.push_back(dynamic_cast<const CTabSnippet*>(item) ? QStringLiteral("tab")
                                                                : QStringLiteral("text"));
    }
    void EndLine(const QString& text) override { events.push_back(QStringLiteral("end ") + text); }
    void AddPageBreak() override { events.push_back(QStringLiteral("break")); }
    QStringList events;
};

} // namespace

TEST(DCWrapperTest, DocumentTargetDrawsNothingAndKeepsTheRectangle) {
    DCWrapperTestRecorder target;
    EXPECT_EQ(target.GetDC(), nullptr);
    QRect rect(0, 0, 6000, 2);
    EXPECT_EQ(target.DrawText(QStringLiteral("text"), rect, DT_CALCRECT), 0);
    EXPECT_EQ(rect, QRect(0, 0, 6000, 2));

    CTextSnippet snippet;
    snippet.SetFont(CLogFont(), 0, 0xFFFFFF, QString());
    snippet.SetText(QStringLiteral("measured"));
    CRenderMetrics metrics;
    metrics.ContentRect = QRect(0, 0, 500, 500);
    EXPECT_EQ(snippet.Measure(&target, metrics), QRect(0, 0, 6000, 2));
    snippet.SetLayout(1, 1);
    EXPECT_EQ(snippet.Measure(&target, metrics), QRect(0, 0, 500, 2));
}

TEST(DCWrapperTest, PainterTargetIgnoresTheStructureAndDraws) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDCWrapper target(&painter);
        EXPECT_EQ(target.GetDC(), &painter);
        target.AddItem(nullptr);
        target.EndLine(QStringLiteral("x"));
        target.AddPageBreak();
        target.AddSeparator(17, 100, 0, 0xFFFFFF);
        target.SetAlignment(2);
        target.SetBannerColour(0xFF);
        target.SetLineSpacing(20);
        target.SelectPen(QPen(Qt::black, 1));
        target.MoveTo(0, 50);
        target.LineTo(199, 50);
        QRect rect(0, 0, 6000, 2);
        target.SelectFont(target.CreateFont(CLogFont(), 1.0));
        EXPECT_GT(target.DrawText(QStringLiteral("Wg"), rect, DT_CALCRECT), 0);
        EXPECT_GT(rect.width(), 0);
    }
    EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::black));
}

TEST(DCWrapperTest, DeletingTheWrapperLeavesThePainter) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    {
        CDCWrapper target(&painter, &image);
        EXPECT_EQ(target.GetReferenceDevice(), &image);
    }
    EXPECT_TRUE(painter.isActive());
}
