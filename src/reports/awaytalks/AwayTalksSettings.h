#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class CAwayTalksSetup;
class CLumevoApp;

// The values of the Away Talks setup page as kept in "AwayTalksSetup": numbers and
// lists in the settings, the eight label texts in "DefaultLabels.INI" of the database
// language.
class CAwayTalksSettings {
public:
    static constexpr int MemoItemCount = 13;
    static constexpr int LabelCount = 8;
    // The labels in the order of the page's label box.
    enum Label { Title, Brother, TalkNo, Theme, Cong, Time, Date, ReportTitle };

    explicit CAwayTalksSettings(CLumevoApp& app) : m_app(app) {}

    // A date part stored as -1 is today's (start) or tomorrow's (end); an end before
    // the start becomes the day after the start. A memo order that is not a list of
    // 13 item numbers gives the default order, a visibility list not of 13 entries
    // none visible.
    void LoadSettings();
    void SaveSettings() const;
    // The record takes the visible memo items in the page's order with their labels.
    // Nothing without a record.
    void FillSetup(CAwayTalksSetup* setup) const;
    // Start and end on one day, with the dates counting.
    bool AsksSameDay() const { return !DisplayAll && StartDate.isValid() && StartDate == EndDate; }

    // The settings key of each label, in the order of the label box.
    static QString LabelKey(int label);
    static QList<uint> DefaultMemoOrder();
    // The 13 memo items' labels without colons, by item number.
    static QStringList MemoItemLabels(const CLumevoApp& app);

    QDate StartDate;
    QDate EndDate;
    bool ShowHorzGrid = false;
    bool ShowVertGrid = false;
    bool DisplayAll = false;
    bool CreateAwaySlips = false;
    bool HighlightTentative = false;
    bool TalkParenthesis = false;
    quint32 TentativeTextColourCR = 0;
    std::array<QString, LabelCount> Labels;
    // The item numbers in the order the user arranged them, and a flag per item number.
    QList<uint> MemoOrder;
    QList<uint> MemoVisible;

private:
    CLumevoApp& m_app;
};
