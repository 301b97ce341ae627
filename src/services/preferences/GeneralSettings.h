#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class CLumevoApp;

// The General page's values in "Preferences", read and written as one record.
struct CGeneralSettings {
    static constexpr int DutyCount = 10;
    // The value names of the ten duty boxes, in the page's order: host, co-host,
    // chairman, interpreter, hospitality, conductor, reader, the three custom duties.
    static const QStringList& DutyValueNames();

    int reuseCong = 0;
    int speakerTalksFirst = 0;
    int displayWordDocs = 1;
    int customTimeFormat = 0;
    QString customTimeFormatString = QStringLiteral("%#H:%M");
    int disableCompact = 0;
    int compactTimeDelay = 0;
    int resetPrinterCopies = 0;
    std::array<int, DutyCount> duties{};
    int customDateFormat = 0;
    QString customDateFormatString = QStringLiteral("%#d %B %Y");
    int applyMdbLangDateTime = 0;
    int printHeader = 1;
    int printFooter = 1;
    int setPrinterFont = 1;
    int backgroundMode = 1;
    QString customBackground;
    int accessBitMode = 1;
    QString workingFolder;

    void Load(const CLumevoApp& app);
    // The formats are stored with unknown codes made literal; writeLanguage runs where
    // the database language belongs in the order of writing.
    void Save(CLumevoApp& app, const std::function<void()>& writeLanguage) const;
};

// Which of the General page's controls are enabled (or shown), from the states
// of the controls they follow.
struct CGeneralPageStates {
    bool normalReports = true;
    bool header = false;
    bool footer = false;
    bool customTime = false;
    bool customDate = false;
    int backgroundMode = 0;
    bool accessRuntime15 = false;
};
struct CGeneralPageEnabling {
    bool header = false;
    bool footer = false;
    bool applyToHeaderFooter = false;
    bool timeFormatEdit = false;
    bool dateFormatEdit = false;
    bool dateFormatCombo = false;
    bool dateSample = false;
    bool disableCompact = false;
    bool compactTimeDelay = false;
    bool backgroundSelect = false;
    bool backgroundPathShown = false;

    bool operator==(const CGeneralPageEnabling&) const = default;
};
CGeneralPageEnabling GeneralPageEnabling(const CGeneralPageStates& states);

// The twelve preset date formats behind the date-format combo's entries 1 to 12.
const QStringList& DateFormatPresets();
// The combo entry of a format: 1 to 12 for a preset, 0 ("User Defined") for any other.
int DateFormatEntry(const QString& format);

// Whether the program can make a file in the folder; otherwise the system's text for why.
bool CanCreateFileIn(const QString& folder, QString& error);
