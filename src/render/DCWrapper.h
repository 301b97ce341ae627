#pragma once
#include <QColor>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>

class QPainter;
class QPaintDevice;
class CLineItem;
struct CLogFont;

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

private:
    QPainter* m_painter = nullptr;
    const QPaintDevice* m_reference = nullptr;
    QFont m_font;
    quint32 m_textColour = 0;
    quint32 m_backColour = 0xFFFFFF;
    QPoint m_position;
};
