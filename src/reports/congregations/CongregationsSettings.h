#pragma once
#include "CongregationsSetup.h"

#include <QString>
#include <QStringList>

class CLumevoApp;

// The values of the Congregations List's setup page: the sort, order and date-check
// settings of "CongregationsSetup", the sixteen labels of the label file, and the report
// mode and selection, which live only in the setup record.
class CCongregationsSettings {
public:
    explicit CCongregationsSettings(CLumevoApp& app) : m_app(app) {}

    void LoadSettings();
    void SaveSettings() const;
    // Nothing without a record; in the simple mode the record keeps its selection.
    void UpdateSetup(CCongregationsSetup* setup) const;

    // The months list: the entry's text is its number of months.
    static constexpr int MonthsCount = 15;
    static int MonthsOfEntry(int entry);
    // The label list of the page, in its order: the field each entry edits and its caption's string id.
    static constexpr int LabelEntries = CCongregationsSetup::LabelCount;
    static int FieldOfEntry(int entry);
    static int CaptionOfEntry(int entry);
    // The labels that must hold "%d".
    static bool NeedsMonthsMark(int field);

    int Order = 0;
    int SortBy = 1;
    int ReportMode = 0;
    bool CheckDates = false;
    int CheckMonths = 11;
    bool ShowBooked = false;
    QString Labels[CCongregationsSetup::LabelCount];
    int NumMonths = 12;
    QStringList Selection;

private:
    CLumevoApp& m_app;
};
