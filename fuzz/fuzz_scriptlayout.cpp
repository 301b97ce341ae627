// Lays any text out as a line of the script list, at a width taken from the input.
// Script lines come from transfer archives and INCLUDEs, so any text must end,
// quickly and unharmed.
#include "ScriptCommandLayout.h"
#include "ScriptTextMeasure.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdint>

namespace {
// A fixed-pitch font: one unit a character, tab stops every 8, rows 10 high.
class FuzzMeasure : public IScriptTextMeasure {
public:
    int LineWidth(const QString& text) const override {
        int width = 0;
        for (const QChar c : text)
            width = c == u'\t' ? (width / 8 + 1) * 8 : width + 1;
        return width;
    }
    QSize BlockSize(const QString& text, int available) const override {
        int rows = 1, row = 0, widest = 0, word = 0;
        for (const QChar c : text) {
            if (c == u'\n') {
                widest = std::max(widest, row + word);
                ++rows;
                row = word = 0;
            } else if (c == u' ' || c == u'\t') {
                if (row > 0 && row + word > available) {
                    widest = std::max(widest, row);
                    ++rows;
                    row = word;
                } else {
                    row += word;
                }
                row += 1;
                word = 0;
            } else {
                ++word;
            }
        }
        widest = std::max(widest, row + word);
        return QSize(widest, rows * 10);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int width = 20 + data[0] * 4;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    FormatCommandText(text, FuzzMeasure(), width);
    return 0;
}
