/*
 * Carries the General page's values between the "Preferences" section and one record, and holds
 * the page's rules that need no widgets: which controls are enabled, which combo entry a date
 * format has, and whether a folder accepts new files. Load and Save use the same value names, so a
 * name changed in one must change in the other. The time and date formats are validated only on
 * saving, not on loading.
 */
#include "GeneralSettings.h"

#include "FormatUtility.h"
#include "LumevoApp.h"
#include "PreferencesSection.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// These values index both DutyValueNames and the duties array, so the order here must match the
// order of the names.
enum Duty { Host, Cohost, Chairman, Interpreter, Hospitality, Conductor, Reader, Custom1, Custom2, Custom3 };
} // namespace

// Built once, on the first call. Load reads entries 0 to DutyCount - 1, so the list must hold at
// least that many names.
const QStringList& CGeneralSettings::DutyValueNames() {
    static const QStringList names{
        QStringLiteral("DefaultHost"),
        QStringLiteral("DefaultCohost"),
        QStringLiteral("DefaultChairman"),
        QStringLiteral("DefaultInterpreter"),
        QStringLiteral("DefaultHospitality"),
        QStringLiteral("DefaultConductor"),
        QStringLiteral("DefaultReader"),
        QStringLiteral("DefaultCustomBrotherAssignment"),
        QStringLiteral("DefaultCustomBrotherAssignment2"),
        QStringLiteral("DefaultCustomBrotherAssignment3"),
    };
    return names;
}

void CGeneralSettings::Load(const CLumevoApp& app) {
    const auto number = [&app](const char* name, int fallback) {
        return app.GetNumberSetting(kPreferences, QString::fromLatin1(name), fallback);
    };
    const auto text = [&app](const char* name, const QString& fallback) {
        return app.GetStringSetting(kPreferences, QString::fromLatin1(name), fallback);
    };
    // Fallbacks come from a fresh record and not from this one, whose fields may already hold
    // other values when Load is called again.
    const CGeneralSettings defaults;
    // This fallback comes from the application, as does the one for WorkingFolder, whose default
    // in the record is just an empty string.
    reuseCong = number("ReuseCong", app.GetReuseCongSetting());
    speakerTalksFirst = number("SpeakerTalksFirst", defaults.speakerTalksFirst);
    displayWordDocs = number("DisplayWordDocs", defaults.displayWordDocs);
    customTimeFormat = number("CustomTimeFormat", defaults.customTimeFormat);
    customTimeFormatString = text("CustomTimeFormatString", defaults.customTimeFormatString);
    disableCompact = number("DisableCompact", defaults.disableCompact);
    compactTimeDelay = number("CompactTimeDelay", defaults.compactTimeDelay);
    resetPrinterCopies = number("ResetPrinterCopies", defaults.resetPrinterCopies);
    for (int i = 0; i < DutyCount; ++i)
        duties[size_t(i)] = app.GetNumberSetting(kPreferences, DutyValueNames()[i], 0);
    customDateFormat = number("CustomDateFormat", defaults.customDateFormat);
    customDateFormatString = text("CustomDateFormatString", defaults.customDateFormatString);
    applyMdbLangDateTime = number("ApplyMDBLangDateTime", defaults.applyMdbLangDateTime);
    printHeader = number("PrintHeader", defaults.printHeader);
    printFooter = number("PrintFooter", defaults.printFooter);
    setPrinterFont = number("SetPrinterFont", defaults.setPrinterFont);
    backgroundMode = number("BackgroundMode", defaults.backgroundMode);
    customBackground = text("CustomBackground", defaults.customBackground);
    accessBitMode = number("AccessBitMode", defaults.accessBitMode);
    workingFolder = text("WorkingFolder", app.GetWorkingFolder());
}

void CGeneralSettings::Save(CLumevoApp& app, const std::function<void()>& writeLanguage) const {
    const auto number = [&app](const char* name, int value) {
        app.SetNumberSetting(kPreferences, QString::fromLatin1(name), value);
    };
    const auto text = [&app](const char* name, const QString& value) {
        app.SetStringSetting(kPreferences, QString::fromLatin1(name), value);
    };
    // Name and value are picked by the same index, so the order in which duties are written cannot
    // mix them up.
    const auto duty = [&](Duty which) {
        app.SetNumberSetting(kPreferences, DutyValueNames()[which], duties[size_t(which)]);
    };
    number("ReuseCong", reuseCong);
    number("DisplayWordDocs", displayWordDocs);
    number("PrintHeader", printHeader);
    number("PrintFooter", printFooter);
    number("SetPrinterFont", setPrinterFont);
    // Lists the duties by hand, while Load counts up to DutyCount: a new duty has to be added here
    // as well or it would be read but not stored.
    for (Duty which :
         {Conductor, Hospitality, Reader, Chairman, Interpreter, Host, Cohost, Custom1, Custom2, Custom3})
        duty(which);
    number("BackgroundMode", backgroundMode);
    text("CustomBackground", customBackground);
    number("CustomTimeFormat", customTimeFormat);
    // Only the stored text is validated. The record is const here and keeps the format as entered,
    // so the two can differ until the next Load.
    text("CustomTimeFormatString", CFormatUtility::ValidateTimeFormat(customTimeFormatString));
    // Calling an empty std::function would throw, so a caller with no language to write can pass
    // one.
    if (writeLanguage) writeLanguage();
    number("CustomDateFormat", customDateFormat);
    text("CustomDateFormatString", CFormatUtility::ValidateDateFormat(customDateFormatString));
    number("SpeakerTalksFirst", speakerTalksFirst);
    number("ApplyMDBLangDateTime", applyMdbLangDateTime);
    text("WorkingFolder", workingFolder);
    number("CompactTimeDelay", compactTimeDelay);
    number("ResetPrinterCopies", resetPrinterCopies);
    number("DisableCompact", disableCompact);
    number("AccessBitMode", accessBitMode);
}

CGeneralPageEnabling GeneralPageEnabling(const CGeneralPageStates& states) {
    CGeneralPageEnabling enabling;
    enabling.header = states.normalReports;
    enabling.footer = states.normalReports;
    // Needs normal reports and at least one of the two boxes: header on and footer off enables it,
    // but without normal reports it stays disabled whatever the boxes say.
    enabling.applyToHeaderFooter = states.normalReports && (states.header || states.footer);
    enabling.timeFormatEdit = states.customTime;
    enabling.dateFormatEdit = states.customDate;
    enabling.dateFormatCombo = states.customDate;
    enabling.dateSample = states.customDate;
    enabling.disableCompact = states.accessRuntime15;
    enabling.compactTimeDelay = states.accessRuntime15;
    // Modes 2, 3 and 4 use a chosen background; with the default mode 1 both the button and the
    // path stay off.
    const bool custom = states.backgroundMode >= 2 && states.backgroundMode <= 4;
    enabling.backgroundSelect = custom;
    enabling.backgroundPathShown = custom;
    return enabling;
}

// The position is part of the contract: index 0 is combo entry 1, so reordering the list changes
// what DateFormatEntry returns.
const QStringList& DateFormatPresets() {
    static const QStringList formats{
        QStringLiteral("%d/%m/%y"),  QStringLiteral("%d/%m/%Y"),  QStringLiteral("%#d/%#m/%y"),
        QStringLiteral("%m/%d/%y"),  QStringLiteral("%m/%d/%Y"),  QStringLiteral("%#m/%#d/%y"),
        QStringLiteral("%d %b %Y"),  QStringLiteral("%d %b %y"),  QStringLiteral("%d %b"),
        QStringLiteral("%a, %b %d"), QStringLiteral("%b %d, %Y"), QStringLiteral("#%Y %m %d#"),
    };
    return formats;
}

int DateFormatEntry(const QString& format) {
    const QStringList& formats = DateFormatPresets();
    // Case counts: "%b" and "%B" are different codes.
    const qsizetype index = formats.indexOf(format);
    // "%d %b" is at index 8 and gives 9. The record's default, "%#d %B %Y", is not in the list, so
    // indexOf returns -1 and the result is 0.
    return index < 0 ? 0 : int(index) + 1;
}

// Answers by really creating a file, which also covers causes that permission bits do not show,
// such as a read-only file system. The error text is set only when the result is false.
bool CanCreateFileIn(const QString& folder, QString& error) {
    const QDir dir(folder);
    if (!dir.exists()) {
        // exists() reports no error code, so the one for a missing folder is given directly.
        error = CLumevoApp::GetErrorText(ENOENT);
        return false;
    }
    // A name no other file has, made and removed at once.
    const QString probe =
        dir.filePath(QStringLiteral(".tessary-%1.tmp").arg(QRandomGenerator::global()->generate64(), 0, 16));
    const QByteArray path = QFile::encodeName(probe);
    // With O_EXCL the call fails if the name is already taken, so the unlink below can only remove
    // the file made here.
    const int handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (handle < 0) {
        error = CLumevoApp::GetErrorText(DWORD(errno));
        return false;
    }
    ::close(handle);
    ::unlink(path.constData());
    return true;
}
