#pragma once

class CLumevoApp;
class CTalksListSetup;

// The values of the Talks List's setup page as kept in "TalksListSetup".
class CTalksListSettings {
public:
    // SortBy's values, which are also the columns' order.
    enum Column { Number, Theme, Category, Date, Heard, ColumnCount };

    explicit CTalksListSettings(CLumevoApp& app) : m_app(app) {}

    void LoadSettings();
    void SaveSettings() const;
    // Nothing without a record.
    void UpdateSetup(CTalksListSetup* setup) const;

    bool IsIncluded(int column) const;
    // When the chosen sort column is excluded: the next included one after it, wrapping
    // around, or -1 when none is included.
    void CheckSortColumn();

    int IncludeNumber = 1;
    int IncludeTheme = 1;
    int IncludeCategory = 1;
    int IncludeDate = 1;
    int IncludeHeard = 1;
    int SortBy = Number;
    // 0 up, 1 down.
    int Order = 0;
    int ShowHorzGrid = 0;
    int ShowVertGrid = 0;
    int ShowBooked = 1;

private:
    CLumevoApp& m_app;
};
