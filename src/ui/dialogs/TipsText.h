#pragma once
#include <QString>

// A text of tips, one per line: UTF-16 little-endian with its byte-order
// mark, CR LF line ends, a ";" header line and comment lines. Positions count
// characters from the start of the text, the byte-order mark included.
class CTipsText {
public:
    static constexpr int MaxTipLength = 999;

    // Reads the file; false when it cannot be read.
    bool Load(const QString& path);
    void SetText(const QString& text);
    bool IsLoaded() const { return m_loaded; }
    const QString& Text() const { return m_text; }

    int Position() const { return m_position; }
    // A position outside the text is brought to its nearest end.
    void SetPosition(int position);
    // Passes over the line at the position (the header line).
    void SkipLine();
    // The next tip from the position on, wrapping once to the start of the
    // text; empty when the text holds no tip at all.
    QString ReadNextTip();

private:
    // The line at the position; false at the end of the text.
    bool ReadLine(QString& line);
    static bool IsSkipped(const QString& line);

    QString m_text;
    int m_position = 0;
    bool m_loaded = false;
};
