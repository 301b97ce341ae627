#pragma once
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class CAwayTalkReportRecord;
class CAwayTalksSetup;
class QPaintDevice;

// Where the parts of an away talk slip go, four slips to a group in two rows of two:
// the quarter of each slot, the frame one centimetre inside it, the text area half a
// centimetre further in, cut into fifteen line bands, and the text of each band.
class CAwayTalkSlipLayout {
public:
    static constexpr int SlotsPerGroup = 4;
    static constexpr int LineCount = 15;
    // A group's area on screen, in logical pixels.
    static constexpr int ScreenGroupWidth = 1024;
    static constexpr int ScreenGroupHeight = 768;

    // One text of a slip: the first of its line bands, how many bands it takes, and
    // whether it is broken at words from the top (else one line, centred both ways).
    struct Line {
        int first = 0;
        int bands = 1;
        QString text;
        bool wordWrap = false;
        bool operator==(const Line&) const = default;
    };

    // The texts of a slip; dateText is the row's date as reports print it.
    static QList<Line> Lines(const CAwayTalksSetup& setup, const CAwayTalkReportRecord& row,
                             const QString& dateText);
    // The groups that rows fill, the last one maybe in part.
    static int GroupCount(int rows) { return (rows + SlotsPerGroup - 1) / SlotsPerGroup; }
    // Group g on screen, the groups one below the other.
    static QRect ScreenGroupArea(int group);
    // The quarter of the area of slot 0 (top left) to 3 (bottom right).
    static QRect Quarter(const QRect& area, int slot);
    // Device units per centimetre across and down: from a printer's printable area in
    // pixels and millimetres, from a screen's logical resolution.
    static QSize UnitsPerCentimetre(const QPaintDevice& device);
    static QSize UnitsPerCentimetre(QSize pixels, QSize millimetres);
    // The slip's frame in its quarter, and the text area inside the frame.
    static QRect Frame(const QRect& quarter, QSize perCentimetre);
    static QRect TextArea(const QRect& frame, QSize perCentimetre);
    // The bands first to first + bands - 1 of the text area, across its full width.
    static QRect Band(const QRect& textArea, int first, int bands);
    // The area less five millimetres on every side, through whose middles the cut guides run.
    static QRect CutGuideArea(const QRect& area, QSize perCentimetre);
};
