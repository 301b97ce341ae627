#pragma once
#include <QImage>
#include <QString>
#include <functional>

class CLumevoApp;

// The picture behind the document windows: none (mode 0), the internal one
// (mode 1, tiled) or a picture file tiled, centred or stretched (modes 2, 3, 4).
class CFrameBackground {
public:
    enum Arrangement { Tiled = 0, Centred = 1, Stretched = 2 };

    // resetLook applies the stored visual style again when the background goes.
    CFrameBackground(CLumevoApp& app, std::function<void()> resetLook);

    // Applies a background setting; false when nothing changed. Without force, the
    // same mode below 2, or the same mode with the same file, is left alone. A
    // picture file that is missing falls back to the internal picture, once,
    // with message 12335 and the setting rewritten.
    bool Set(bool force, int mode, const QString& file);

    int Mode() const { return m_mode; }
    QString File() const { return m_file; }
    const QImage& Image() const { return m_image; }
    QString ImageFile() const { return m_imageFile; }
    Arrangement GetArrangement() const { return m_arrangement; }

    // The internal picture, drawn here rather than read from a file.
    static QImage InternalPicture();

private:
    CLumevoApp& m_app;
    std::function<void()> m_resetLook;
    int m_mode = -1;
    QString m_file;
    QImage m_image;
    QString m_imageFile;
    Arrangement m_arrangement = Tiled;
};
