#pragma once
#include "ReportSetup.h"

#include <QList>
#include <QString>
#include <QStringList>

// The setup of an Away Talks report: its period (-1 for each part of a date that was
// invalid), the grid and slip options, the labels and the memo items the slips print.
class CAwayTalksSetup : public CReportSetup {
public:
    static constexpr quint32 DefaultTentativeColour = 0x02FF0000; // blue

    int FromDay = -1, FromMonth = -1, FromYear = -1;
    int ToDay = -1, ToMonth = -1, ToYear = -1;
    bool ShowVertGrid = false;
    bool ShowHorzGrid = false;
    bool DisplayAll = false;
    bool CreateAwaySlips = false;
    bool HighlightTentative = false;
    bool TalkParenthesis = false;
    QString LabelTitle;
    QString LabelBrother;
    QString LabelTalkNo;
    QString LabelTheme;
    QString LabelCong;
    QString LabelTime;
    QString LabelDate;
    QString ReportTitle;
    quint32 TentativeTextColourCR = DefaultTentativeColour;
    // The memo items (0 to 12) the slips print, in print order, and the label of each.
    QList<uint> MemoOrder;
    QStringList MemoTexts;
};
