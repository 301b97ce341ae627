#pragma once
#include "MainWindowHost.h"
#include "ProgressLevels.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;

// A small see-through window centred on the mouse pointer that shows nested
// progress as concentric pie rings, outermost level 0, with an optional
// caption below. It never takes input: clicks go to the window below. The
// object lasts; its window exists from Show to DestroyWindow.
class CCursorTrackingProgressWnd : public ICursorTrackingProgress {
public:
    static constexpr int FollowIntervalMs = 10;
    // The whole window's opacity: a constant alpha of 63.
    static constexpr double Opacity = 63.0 / 255.0;

    CCursorTrackingProgressWnd();
    ~CCursorTrackingProgressWnd() override;
    CCursorTrackingProgressWnd(const CCursorTrackingProgressWnd&) = delete;
    CCursorTrackingProgressWnd& operator=(const CCursorTrackingProgressWnd&) = delete;

    // Makes the window when needed, starts again with no levels and follows the pointer.
    bool Show(const QColor& colour, const QString& caption) override;
    bool Show(const QColor& colour, int captionId) override;
    void SetProgress(int level, int percent) override;
    bool DestroyWindow() override;

    QWidget* Window() const { return m_window; }
    const CProgressLevels& Levels() const { return m_levels; }
    // The caption's measured size; 0 by 0 without a caption.
    QSize CaptionExtent() const;
    // Centres the window on the pointer while that is over one of the
    // program's own windows; elsewhere the window stays put.
    void FollowPointer();
    // Whether one of the program's windows other than this one is under the point.
    bool IsOverOwnWindow(const QPoint& point) const;
    void Paint(QPainter& painter, const QRect& client) const;

private:
    QPointer<QWidget> m_window;
    CProgressLevels m_levels;
    QColor m_colour{0, 255, 0};
    QString m_caption;
};
