#pragma once
#include <QSize>
#include <QString>

// How the script list measures text for the layout of its lines.
class IScriptTextMeasure {
public:
    virtual ~IScriptTextMeasure() = default;
    // The width of the text on one line, tabs expanded; line feeds are not breaks.
    virtual int LineWidth(const QString& text) const = 0;
    // The size of the text broken at its line feeds and, within width, between words.
    virtual QSize BlockSize(const QString& text, int width) const = 0;
};
