#pragma once
#include "LogFont.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>
#include <bitset>
#include <vector>

class QPainter;
class QPaintDevice;
class CLineItem;

// Text layout flags, as the layout passes them to DrawText.
enum : int {
    DT_RIGHT = 0x2,
    DT_CENTER = 0x1,
    DT_WORDBREAK = 0x10,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

// Where the report layout draws: a painter (screen, printer, the measuring
// image) or, through a subclass, a document target that takes the structure of
// the lines instead of pixels. The wrapper owns neither the painter nor the
// reference device.
class CDCWrapper {
public:
    // reference: the device whose metrics give font heights; none means the painter's.
    explicit CDCWrapper(QPainter* painter, const QPaintDevice* reference = nullptr);
    virtual ~CDCWrapper();
    CDCWrapper(const CDCWrapper&) = delete;
    CDCWrapper& operator=(const CDCWrapper&) = delete;

    QPainter* GetDC() const { return m_painter; }
    // The device for font heights: the reference device, else the painter's.
    const QPaintDevice* GetReferenceDevice() const;

    // Measures (DT_CALCRECT: rect gets the extent, nothing drawn) or draws the text
    // with the selected font and colours, wrapped within rect's width with
    // DT_WORDBREAK, on one line otherwise. Answers the height, 0 without a painter.
    virtual int DrawText(const QString& text, QRect& rect, int format);
    virtual QPoint MoveTo(int x, int y);
    virtual bool LineTo(int x, int y);
    virtual int Rectangle(const QRect& rect);

    // The font for a logical font whose height is in points, at the given scale.
    virtual QFont CreateFont(const CLogFont& font, double scale);
    virtual QFont SelectFont(const QFont& font);
    virtual QPen SelectPen(const QPen& pen);
    virtual QBrush SelectBrush(const QBrush& brush);
    virtual quint32 SetTextColor(quint32 colour);
    virtual quint32 SetBkColor(quint32 colour);

    // The structure of a line: nothing on a painter.
    virtual void AddItem(const CLineItem* item);
    virtual void EndLine(const QString& lineText);
    virtual void AddPageBreak();
    virtual void AddSeparator(quint8 style, quint8 widthPercent, quint32 colour, quint32 bannerColour);
    virtual void SetAlignment(int alignment);
    virtual void SetBannerColour(quint32 colour);
    virtual void SetLineSpacing(unsigned tenths);
    // Tab pitch as a percentage of the content width: nothing on a painter.
    virtual void SetTabPitch(double percent);

    // Pagination only counts and places: what it would draw is thrown away, so it
    // measures the lines and leaves their drawing out. A run on one line in its font's
    // own face is then measured for its height alone (width 0): where it ends on its
    // line moves nothing down the page, and the view measures it again to draw it.
    void SetMeasuringOnly(bool measuring) { m_measuringOnly = measuring; }
    bool IsMeasuringOnly() const { return m_measuringOnly; }

private:
    // The line height of one font for paging.
    struct PlainMeasure {
        QFont font;
        // The Latin-1 characters the font's own face draws: a run of only these is
        // shaped in that face alone, so its line height is the face's.
        std::bitset<256> plain;
        // The line height of such a run, from the first one laid out; -1 before.
        int height = -1;
    };
    PlainMeasure& PlainMeasureFor(const QFont& font);
    bool IsPlainRun(const QString& text, const PlainMeasure& measure) const;

    bool m_measuringOnly = false;
    std::vector<PlainMeasure> m_plainMeasures;
    size_t m_lastPlainMeasure = 0;
    // The last font made, as a report's runs mostly share one.
    bool m_hasMadeFont = false;
    CLogFont m_madeFrom;
    double m_madeScale = 0.0;
    QFont m_madeFont;
    QPainter* m_painter = nullptr;
    const QPaintDevice* m_reference = nullptr;
    QFont m_font;
    quint32 m_textColour = 0;
    quint32 m_backColour = 0xFFFFFF;
    QPoint m_position;
};
