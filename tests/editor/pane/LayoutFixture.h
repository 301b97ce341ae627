#pragma once
#include "ScriptTextMeasure.h"

#include <QSize>
#include <QString>
#include <algorithm>

// Measures as a fixed-pitch font would: every character one unit wide, tab stops every
// 8 units, rows 10 units high, lines wrapped between words.
class FixedLayoutMeasure : public IScriptTextMeasure {
public:
    static constexpr int RowHeight = 10;

    int LineWidth(const QString& text) const override {
        int width = 0;
        for (const QChar c : text)
            width = c == u'\t' ? (width / 8 + 1) * 8 : width + 1;
        return width;
    }

    QSize BlockSize(const QString& text, int available) const override {
        int rows = 0, widest = 0;
        qsizetype start = 0;
        while (start <= text.size()) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0) end = text.size();
            // Greedy rows of whole words; a word wider than the space stands alone.
            int row = 0;
            ++rows;
            qsizetype i = start;
            while (i < end) {
                qsizetype wordEnd = i;
                while (wordEnd < end && text[wordEnd] != u' ')
                    ++wordEnd;
                const int word = int(wordEnd - i);
                const int withWord = row == 0 ? word : row + 1 + word;
                if (row > 0 && withWord > available) {
                    widest = std::max(widest, row);
                    ++rows;
                    row = word;
                } else {
                    row = withWord;
                }
                i = wordEnd + 1;
            }
            widest = std::max(widest, row);
            start = end + 1;
        }
        return QSize(widest, rows * RowHeight);
    }
};
