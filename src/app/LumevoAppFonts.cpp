/*
 * Loads and saves the report fonts and their colours as four settings for each kind, with the kind
 * picking the row of setting names. Heights are stored as positive numbers and handed out
 * negative, which in a Windows LOGFONT means character height. Reading fills in a default for
 * whatever is not set.
 */
#include "LogFont.h"
#include "LumevoApp.h"

#include <algorithm>
#include <array>

namespace {
const QString ReportFonts = QStringLiteral("ReportFonts");

struct FontEntries {
    const char* colour;
    const char* height;
    const char* pitchAndFamily;
    const char* name;
};
// The kind is the index into this table, so the order of the rows decides which settings a caller
// reaches.
constexpr std::array<FontEntries, 2> ReportFontSettingNames = {{
    {"GeneralFontColour", "GeneralFontHeight", "GeneralFontPandF", "GeneralFontName"},
    {"SlipsFontColour", "SlipsFontHeight", "SlipsFontPandF", "SlipsFontName"},
}};
constexpr int DefaultColour = 0x2000000; // palette-relative black
constexpr int DefaultHeight = 9;

bool knownKind(int kind) {
    return kind >= 0 && kind < int(ReportFontSettingNames.size());
}
} // namespace

void CLumevoApp::GetReportFont(int kind, CLogFont& font, QColor& colour) const {
    font = CLogFont();
    if (!knownKind(kind)) {
        // Only two kinds exist; anything else gets the defaults rather than a stray read.
        font.lfHeight = -DefaultHeight;
        colour = ColorFromStored(quint32(DefaultColour));
        return;
    }
    const FontEntries& names = ReportFontSettingNames[kind];
    colour =
        ColorFromStored(quint32(GetNumberSetting(ReportFonts, QLatin1String(names.colour), DefaultColour)));
    const qint64 height = GetNumberSetting(ReportFonts, QLatin1String(names.height), DefaultHeight);
    // The sign in the store does not matter: 9 and -9 both give -9.
    font.lfHeight = int(-std::min<qint64>(std::abs(height), INT32_MAX));
    // Only the low byte counts, and zero is taken as not set, so a stored 256 also gives the
    // default.
    const auto pitch = quint8(GetNumberSetting(ReportFonts, QLatin1String(names.pitchAndFamily), 0) & 0xFF);
    font.lfPitchAndFamily = pitch == 0 ? CLogFont::DefaultPitchAndFamily : pitch;
    // A longer name can only come from editing the store by hand; it is cut as a face name would be.
    font.lfFaceName = GetStringSetting(ReportFonts, QLatin1String(names.name), QStringLiteral("Arial"))
                          .left(CLogFont::MaxFaceNameLength);
}

void CLumevoApp::SetReportFont(int kind, const CLogFont& font, const QColor& colour) {
    if (!knownKind(kind)) return;
    const FontEntries& names = ReportFontSettingNames[kind];
    SetNumberSetting(ReportFonts, QLatin1String(names.colour), int(StoredFromColor(colour)));
    // Widened before abs because the lowest int has no positive counterpart: -2147483648 becomes
    // 2147483648 and is then cut to 2147483647.
    SetNumberSetting(ReportFonts, QLatin1String(names.height),
                     int(std::min<qint64>(std::abs(qint64(font.lfHeight)), INT32_MAX)));
    SetNumberSetting(ReportFonts, QLatin1String(names.pitchAndFamily), font.lfPitchAndFamily);
    SetStringSetting(ReportFonts, QLatin1String(names.name), font.lfFaceName);
}
