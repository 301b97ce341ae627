/*
 * Measures and draws the pieces of a report line, text or picture, and merges neighbouring text
 * pieces. A snippet is a picture when its font's face name is the image marker; ImageFile then
 * names the file and lfHeight holds a size in percent. Measure fills Rect and may lower that
 * percent, and Draw works Rect out again at its final position. Pictures come through the cache
 * when the metrics carry one and are otherwise decoded at each use. Line breaks are kept in the
 * text as backslash sequences and turned back just before layout.
 */
#include "TextSnippet.h"

#include "DCWrapper.h"
#include "LumevoApp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <memory>

namespace {

const QString TextSnippetImageFace = QStringLiteral("$IMAGE");

QImage TextSnippetLoadImage(const QString& path) {
    if (!CTextSnippet::ImageFileExists(path)) return QImage();
    QImageReader reader(path);
    return reader.read();
}

QImage TextSnippetImage(const CRenderMetrics& metrics, const QString& path) {
    return metrics.Images ? metrics.Images->Get(path) : TextSnippetLoadImage(path);
}

} // namespace

QImage CImageCache::Get(const QString& path) {
    if (!CTextSnippet::ImageFileExists(path)) return QImage();
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    // A kept image counts only while both the time and the size of the file match. Otherwise the
    // file is decoded again and the new entry replaces the old one under the same path.
    if (const Entry* kept = m_entries.object(path); kept && kept->modified == modified && kept->size == size)
        return kept->image;
    auto entry = std::make_unique<Entry>();
    entry->modified = modified;
    entry->size = size;
    // A failed decode is kept too, as a null image, so a broken file is not read again while its
    // entry stays and the file is unchanged.
    entry->image = TextSnippetLoadImage(path);
    ++m_decodes;
    // Copied out before the insert, because the cache takes ownership and deletes an entry at once
    // when its cost is above the limit.
    const QImage image = entry->image;
    // The cost is in units of 1024 bytes and at least 1, so a null image counts too. A picture of
    // 800 by 600 at 4 bytes a pixel costs 1875.
    m_entries.insert(path, entry.release(), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

int CRenderMetrics::LineWidth() const {
    // Adding 0.5 rounds to the nearest whole unit: a width of 333 at scale 1.5 is 499.5 and gives
    // 500.
    return int(ContentRect.width() * Scale + 0.5);
}

CLineItem::~CLineItem() = default;

void CTextSnippet::SetFont(const CLogFont& font, quint32 textColour, quint32 backColour,
                           const QString& imageFile) {
    if (!Font) Font = std::make_unique<CLogFont>();
    *Font = font;
    TextColour = textColour;
    BackColour = backColour;
    ImageFile = imageFile;
}

void CTextSnippet::GetFont(CLogFont& font, quint32& textColour, quint32& backColour,
                           QString& imageFile) const {
    // A snippet that was never given a font reports a default one, so the caller cannot tell the
    // two cases apart.
    font = Font ? *Font : CLogFont();
    textColour = TextColour;
    backColour = BackColour;
    imageFile = ImageFile;
}

bool CTextSnippet::IsImage() const {
    return Font && Font->lfFaceName == TextSnippetImageFace;
}

QString CTextSnippet::ResolveImagePath(const QString& reference) {
    // Empty and absolute references come back unchanged; only a relative one is joined to the
    // application's working folder.
    if (reference.isEmpty() || QDir::isAbsolutePath(reference)) return reference;
    return QDir(AfxGetApp()->GetWorkingFolder()).filePath(reference);
}

bool CTextSnippet::ImageFileExists(const QString& path) {
    // A pipe or device named by a field value must never block the layout.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QRect CTextSnippet::MeasureImage(const CRenderMetrics& metrics, const QImage& image, bool usePercent) {
    if (image.isNull()) return QRect(0, 0, NoLoadSize, NoLoadSize);
    // For a picture lfHeight is a percentage, not a letter height. An image 200 wide at scale 1.5,
    // ratio 1 and 50 percent comes out 150 wide.
    int percent = usePercent && Font ? Font->lfHeight : 100;
    const auto size = [&](int p, int& w, int& h) {
        w = int(metrics.Scale * (image.width() * metrics.ScreenRatioX) + 0.5) * p / 100;
        h = int(metrics.Scale * (image.height() * metrics.ScreenRatioY) + 0.5) * p / 100;
    };
    int w = 0;
    int h = 0;
    size(percent, w, h);
    const int lineWidth = metrics.LineWidth();
    // Shrinks a picture that is wider than the line: 800 wide at 100 percent on a line of 600
    // gives 75 percent, and so 600. The lower percent is written back to the font, so a later Draw
    // starts from it.
    if (usePercent && w > lineWidth && w > 0) {
        percent = lineWidth * percent / w;
        if (Font) Font->lfHeight = percent;
        size(percent, w, h);
    }
    return QRect(0, 0, w, h);
}

QRect CTextSnippet::Measure(CDCWrapper* output, const CRenderMetrics& metrics) {
    if (IsImage() && !Text.isEmpty()) {
        Rect = MeasureImage(metrics, TextSnippetImage(metrics, ResolveImagePath(ImageFile)), true);
        return Rect;
    }
    // Empty text takes no room, and a picture snippet without text ends up here as well.
    if (Text.isEmpty()) {
        Rect = QRect();
        return Rect;
    }
    QRect rect(0, 0, Wrapped ? metrics.LineWidth() : 6000, 2);
    DrawTextRun(output, metrics, UnescapeLineBreaks(Text), rect,
                Wrapped ? (DT_CALCRECT | DT_WORDBREAK) : DT_CALCRECT);
    Rect = rect;
    return Rect;
}

void CTextSnippet::Draw(CDCWrapper* output, const CRenderMetrics& metrics, int x, int y) {
    if (IsImage()) {
        QString path = ResolveImagePath(ImageFile);
        const bool found = ImageFileExists(path);
        if (!found) path = QDir(AfxGetApp()->GetProgramFolder()).filePath(QStringLiteral("cross.bmp"));
        // One decode both sizes and draws the picture; the missing one's cross keeps its own size.
        const QImage image = TextSnippetImage(metrics, path);
        Rect = MeasureImage(metrics, image, found).translated(x, y);
        // Rect is already set by now, so the place of the picture is known even when nothing can
        // be drawn.
        if (image.isNull() || !output || !output->GetDC()) return;
        output->GetDC()->drawImage(Rect, image);
        return;
    }
    const int format = Wrapped ? DT_WORDBREAK : 0;
    QRect rect(0, 0, Wrapped ? metrics.LineWidth() : 6000, 2);
    const QString text = UnescapeLineBreaks(Text);
    // The first pass only fits the rectangle to the text. Without it the second would draw into
    // the starting height of 2.
    DrawTextRun(output, metrics, text, rect, format | DT_CALCRECT);
    rect.moveTo(x, y);
    DrawTextRun(output, metrics, text, rect, format);
    Rect = rect;
}

void CTextSnippet::DrawTextRun(CDCWrapper* output, const CRenderMetrics& metrics, const QString& text,
                               QRect& rect, int format) {
    if (!output) return;
    // DT_NOPREFIX keeps an ampersand in the text from being read as an underline mark. Alignment 2
    // or 4 counts only for wrapped text; otherwise the text stays at the left.
    int flags = format | DT_NOPREFIX;
    if (Wrapped && Alignment == 2) flags |= DT_CENTER;
    if (Wrapped && Alignment == 4) flags |= DT_RIGHT;
    // The output is shared with other drawing, so its font and colours are kept here and put back
    // after the run.
    const QFont previousFont = output->SelectFont(Font ? output->CreateFont(*Font, metrics.Scale) : QFont());
    const quint32 previousText = output->SetTextColor(TextColour);
    const quint32 previousBack = output->SetBkColor(BackColour);
    output->DrawText(text, rect, flags);
    output->SetTextColor(previousText);
    output->SetBkColor(previousBack);
    output->SelectFont(previousFont);
}

void MergeLineSnippets(LineItemArray& items) {
    size_t i = 0;
    // The index moves on only when a pair cannot be joined, so a merged item is tried again with
    // its next neighbour: three items of the same look become one in two joins. Writing i + 1 on
    // the left keeps an empty list from wrapping below zero.
    while (i + 1 < items.size()) {
        auto* first = dynamic_cast<CTextSnippet*>(items[i].get());
        auto* second = dynamic_cast<CTextSnippet*>(items[i + 1].get());
        bool join = first && second && first->ImageFile.isEmpty() && second->ImageFile.isEmpty();
        if (join) {
            const bool sameLook = ((first->Font && second->Font && *first->Font == *second->Font) ||
                                   (!first->Font && !second->Font)) &&
                                  first->TextColour == second->TextColour &&
                                  first->BackColour == second->BackColour;
            // An empty text joins whatever its look, since there is nothing visible to lose.
            join = first->Text.isEmpty() || second->Text.isEmpty() || sameLook;
        }
        if (!join) {
            ++i;
            continue;
        }
        // The merged text will be the second's alone, so the first takes over its font and colours
        // before the text is appended.
        if (first->Text.isEmpty()) {
            CLogFont font;
            quint32 text = 0;
            quint32 back = 0;
            QString image;
            second->GetFont(font, text, back, image);
            if (second->Font) first->SetFont(font, text, back, first->ImageFile);
        }
        first->AppendText(second->Text);
        // The erase destroys the second item, so its text and look must have been taken by now.
        items.erase(items.begin() + qsizetype(i + 1));
    }
}

QString EscapeLineBreaks(const QString& text) {
    QString result = text;
    // A CR LF pair becomes four characters, so the text holds no real line break until
    // UnescapeLineBreaks restores it.
    result.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    result.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return result;
}

QString UnescapeLineBreaks(const QString& text) {
    // Without a backslash there can be no sequence to turn back, so the text is returned as it is.
    if (!text.contains(QLatin1Char('\\'))) return text;
    QString result = text;
    result.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return result;
}
