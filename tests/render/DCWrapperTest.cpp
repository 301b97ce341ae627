/*
 * Checks a drawing target on both of its sides: with a painter it measures and draws, and without
 * one it stands for a document that takes just the structure of lines. Measured sizes are compared
 * with those of a Qt text layout built for the same font and device. A small recorder derived from
 * the wrapper plays the document target and shows that measuring on it leaves rectangles alone.
 * The remaining tests cover what reaches the image and who owns the painter.
 */
#include "DCWrapper.h"
#include "TextSnippet.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A document target: takes the structure of the lines, draws nothing.
class DCWrapperTestRecorder : public CDCWrapper {
public:
    // The null painter is what makes this a document target.
    DCWrapperTestRecorder() : CDCWrapper(nullptr) {}
    void AddItem(const CLineItem* item) override {
        // The type of the item decides, and a null item would count as text because the cast of
        // null is null.
        events.push_back(dynamic_cast<const CTabSnippet*>(item) ? QStringLiteral("tab")
                                                                : QStringLiteral("text"));
    }
    void EndLine(const QString& text) override { events.push_back(QStringLiteral("end ") + text); }
    void AddPageBreak() override { events.push_back(QStringLiteral("break")); }
    QStringList events;
};

// The extent of a run on one line as a text layout gives it.
QRect DCWrapperTestLaidOut(const QString& text, const QFont& font, const QPaintDevice* device) {
    // The device is passed in so that the font is measured at its resolution and not at that of
    // the screen.
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Far wider than the runs tested, so the width cannot force a break.
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, height));
        height += line.height();
        // The natural width is that of the text itself; the plain line width would be the 1e6 set
        // above.
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Rounds up, so a part of a pixel still gets its room: 41.2 becomes 42.
    return QRect(0, 0, int(std::ceil(widest)), int(std::ceil(height)));
}

} // namespace

// A run on one line measures as its layout does, in any face, style, size and script;
// measuring for the page alone gives the same height, the second time (from what the
// font has learnt) as the first.
TEST(DCWrapperTest, OneLineRunMeasuresAsItsLayout) {
    // Covers what makes a run differ from the sum of its letters: kerning pairs, ligatures,
    // accents, blanks at either end, a soft hyphen, a tab, right-to-left scripts and characters
    // that may need a substitute font.
    const QStringList texts = {
        QStringLiteral("Speaker 1234"),
        QStringLiteral("AVAWAY Tolt Ty. To W. LT"),
        QStringLiteral("office affluent fjord ffi"),
        QStringLiteral("Zo\u00eb M\u00fcller-\u00c5ngstr\u00f6m \u00bd \u00a9 \u00df\u00e6\u00f8"),
        QStringLiteral("10:30 AM, 2024/06/01"),
        QStringLiteral("  leading"),
        QStringLiteral("inner  spaces"),
        QStringLiteral("trailing "),
        QStringLiteral("soft\u00adhyphen and\u00a0no-break"),
        QStringLiteral("tab\there"),
        QStringLiteral("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
                       "\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430"),
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627"),
        QStringLiteral("Ab\u65e5\u672c\u8a9e \u21d2 \u2605 \U0001F642"),
        QStringLiteral("a"),
        QStringLiteral(" "),
    };
    struct Face {
        const char* name;
        int size;
        int weight;
        bool italic;
        bool underline;
        double scale;
    };
    // The last face does not exist, so a substitute is measured, and two scales are not 1.0, so
    // fractional sizes occur.
    const Face faces[] = {
        {"Arial", 12, 400, false, false, 1.0},          {"Arial", 9, 700, false, false, 1.0},
        {"Times New Roman", 10, 400, true, false, 1.0}, {"Courier New", 14, 400, false, true, 1.0},
        {"DejaVu Sans", 26, 700, true, false, 1.0},     {"Liberation Serif", 11, 400, false, false, 1.37},
        {"No Such Face", 12, 400, false, false, 0.8},
    };
    QImage image(400, 100, QImage::Format_RGB32);
    // 3780 dots per metre are 3.78 pixels per millimetre, about 96 per inch. Setting it keeps the
    // sizes independent of the machine's screen.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    CDCWrapper drawing(&painter, &image);
    CDCWrapper paging(&painter, &image);
    // Measuring for the page promises the height, so the width of this target is not compared
    // below.
    paging.SetMeasuringOnly(true);
    for (const Face& face : faces) {
        CLogFont logFont;
        logFont.lfFaceName = QString::fromLatin1(face.name);
        logFont.lfHeight = face.size;
        logFont.lfWeight = face.weight;
        logFont.lfItalic = face.italic;
        logFont.lfUnderline = face.underline;
        // The layout uses the very font the wrapper made, so a difference can only come from the
        // measuring.
        const QFont font = drawing.CreateFont(logFont, face.scale);
        drawing.SelectFont(font);
        paging.SelectFont(paging.CreateFont(logFont, face.scale));
        // The second pass repeats the texts with the same font selected, when heights may come
        // from what was kept of the first.
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& text : texts) {
                const QRect expected = DCWrapperTestLaidOut(text, font, &image);
                // The height of 2 is a mere start value which the measuring has to replace; the
                // width of 6000 leaves the run on one line.
                QRect rect(0, 0, 6000, 2);
                EXPECT_EQ(drawing.DrawText(text, rect, DT_CALCRECT), expected.height());
                EXPECT_EQ(rect.size(), expected.size()) << face.name << " " << text.toStdString();
                QRect paged(0, 0, 6000, 2);
                EXPECT_EQ(paging.DrawText(text, paged, DT_CALCRECT), expected.height());
                EXPECT_EQ(paged.height(), expected.height()) << face.name << " " << text.toStdString();
            }
    }
}

TEST(DCWrapperTest, DocumentTargetDrawsNothingAndKeepsTheRectangle) {
    DCWrapperTestRecorder target;
    EXPECT_EQ(target.GetDC(), nullptr);
    QRect rect(0, 0, 6000, 2);
    // Without a painter there is nothing to measure with: the height is 0 and the rectangle stays
    // as given.
    EXPECT_EQ(target.DrawText(QStringLiteral("text"), rect, DT_CALCRECT), 0);
    EXPECT_EQ(rect, QRect(0, 0, 6000, 2));

    CTextSnippet snippet;
    snippet.SetFont(CLogFont(), 0, 0xFFFFFF, QString());
    snippet.SetText(QStringLiteral("measured"));
    CRenderMetrics metrics;
    metrics.ContentRect = QRect(0, 0, 500, 500);
    // Measure starts from a rectangle of 6000 by 2, and the target leaves it unchanged, so it
    // comes back as the result.
    EXPECT_EQ(snippet.Measure(&target, metrics), QRect(0, 0, 6000, 2));
    snippet.SetLayout(1, 1);
    // With this layout the width starts from the content rectangle instead, 500 here; the height
    // is still the untouched 2.
    EXPECT_EQ(snippet.Measure(&target, metrics), QRect(0, 0, 500, 2));
}

TEST(DCWrapperTest, PainterTargetIgnoresTheStructureAndDraws) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in an inner block so that it has finished with the image before the
        // pixel is read.
        QPainter painter(&image);
        CDCWrapper target(&painter);
        EXPECT_EQ(target.GetDC(), &painter);
        // The structure calls up to the line spacing must have no effect on a painter target, and
        // even a null item is accepted.
        target.AddItem(nullptr);
        target.EndLine(QStringLiteral("x"));
        target.AddPageBreak();
        target.AddSeparator(17, 100, 0, 0xFFFFFF);
        target.SetAlignment(2);
        target.SetBannerColour(0xFF);
        target.SetLineSpacing(20);
        target.SelectPen(QPen(Qt::black, 1));
        // A horizontal line at height 50 across the image; the pixel at (100, 50) checked at the
        // end lies on it.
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
    // The wrapper borrows its painter, so drawing can go on after the wrapper has gone.
    EXPECT_TRUE(painter.isActive());
}
