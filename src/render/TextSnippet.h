#pragma once
#include "LogFont.h"

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class CDCWrapper;

// Decoded pictures by path, each kept while its file keeps its time and size: a report's
// pictures are read once for all its layouts and paints, not on each.
class CImageCache {
public:
    // The picture, null when the file cannot be read.
    QImage Get(const QString& path);
    // How many times a file was decoded.
    int DecodeCount() const { return m_decodes; }

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        QImage image;
    };
    // Costs in KiB: at most 256 MiB of pictures are kept.
    QCache<QString, Entry> m_entries{256 * 1024};
    int m_decodes = 0;
};

// What the snippets need of the view: the content rectangle in device pixels,
// the view scale, and the target's pixels per millimetre over the screen's.
struct CRenderMetrics {
    QRect ContentRect;
    double Scale = 1.0;
    double ScreenRatioX = 1.0;
    double ScreenRatioY = 1.0;
    // Not owned; none: each picture is decoded where it is used.
    CImageCache* Images = nullptr;

    // The scaled content width every measure wraps in.
    int LineWidth() const;
};

// One item of the line in progress: a run of text or image, or a tab mark.
class CLineItem {
public:
    virtual ~CLineItem();
};

// A run of text in one font and colour, or a single image when the face is "$IMAGE"
// (then the height is the size in per cent and the text one "*").
class CTextSnippet : public CLineItem {
public:
    static constexpr int NoLoadSize = 16;

    int Alignment = 1;
    int Wrapped = 0;
    QRect Rect;
    quint32 TextColour = 0;
    quint32 BackColour = 0xFFFFFF;
    std::unique_ptr<CLogFont> Font;
    QString Text;
    QString ImageFile;

    void SetFont(const CLogFont& font, quint32 textColour, quint32 backColour, const QString& imageFile);
    void GetFont(CLogFont& font, quint32& textColour, quint32& backColour, QString& imageFile) const;
    QString GetText() const { return Text; }
    void SetText(const QString& text) { Text = text; }
    void AppendText(const QString& text) { Text += text; }
    void SetLayout(int wrapped, int alignment) {
        Wrapped = wrapped;
        Alignment = alignment;
    }
    bool IsWrapped() const { return Wrapped != 0; }
    int GetFontHeight() const { return Font ? Font->lfHeight : 12; }
    bool IsImage() const;

    // The extent at origin 0,0, kept in Rect.
    QRect Measure(CDCWrapper* output, const CRenderMetrics& metrics);
    // Draws at the item's position (device pixels).
    void Draw(CDCWrapper* output, const CRenderMetrics& metrics, int x, int y);

    // The image file as a path: relative ones from the data folder.
    static QString ResolveImagePath(const QString& reference);
    // True for a regular file only: devices, pipes and folders count as missing.
    static bool ImageFileExists(const QString& path);

private:
    void DrawTextRun(CDCWrapper* output, const CRenderMetrics& metrics, const QString& text, QRect& rect,
                     int format);
    QRect MeasureImage(const CRenderMetrics& metrics, const QImage& image, bool usePercent);
};

// A tab mark: a position above 0 moves on that many stops, -n goes to stop n
// from the left edge, 0 stays; the alignment is that of the text after it.
class CTabSnippet : public CLineItem {
public:
    quint8 GetAlignment() const { return m_alignment; }
    void SetAlignment(quint8 alignment) { m_alignment = alignment; }
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }

private:
    quint8 m_alignment = 1;
    int m_position = 0;
};

using LineItemArray = std::vector<std::unique_ptr<CLineItem>>;

// Joins neighbouring runs of the same font and colours, and empty runs into their neighbours.
void MergeLineSnippets(LineItemArray& items);

// Carriage returns and line feeds as the two-character escapes, and back.
QString EscapeLineBreaks(const QString& text);
QString UnescapeLineBreaks(const QString& text);
