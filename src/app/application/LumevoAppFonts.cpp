#include "LogFont.h"
#include "LumevoApp.h"
#include "VocabularyTables.h"

#include <algorithm>

namespace {
const QString ReportFonts = QStringLiteral("ReportFonts");
constexpr int DefaultColour = 0x2000000; // palette-relative black
constexpr int DefaultHeight = 9;

bool knownKind(int kind) {
    return kind >= 0 && kind < int(ReportFontSettingNames.colour.size());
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
    const auto& names = ReportFontSettingNames;
    colour = ColorFromStored(quint32(GetNumberSetting(ReportFonts, names.colour[kind], DefaultColour)));
    const qint64 height = GetNumberSetting(ReportFonts, names.height[kind], DefaultHeight);
    font.lfHeight = int(-std::min<qint64>(std::abs(height), INT32_MAX));
    const auto pitch = quint8(GetNumberSetting(ReportFonts, names.pitchAndFamily[kind], 0) & 0xFF);
    font.lfPitchAndFamily = pitch == 0 ? CLogFont::DefaultPitchAndFamily : pitch;
    // A longer name can only come from editing the store by hand; it is cut as a face name would be.
    font.lfFaceName = GetStringSetting(ReportFonts, names.faceName[kind], QStringLiteral("Arial"))
                          .left(CLogFont::MaxFaceNameLength);
}

void CLumevoApp::SetReportFont(int kind, const CLogFont& font, const QColor& colour) {
    if (!knownKind(kind)) return;
    const auto& names = ReportFontSettingNames;
    SetNumberSetting(ReportFonts, names.colour[kind], int(StoredFromColor(colour)));
    SetNumberSetting(ReportFonts, names.height[kind],
                     int(std::min<qint64>(std::abs(qint64(font.lfHeight)), INT32_MAX)));
    SetNumberSetting(ReportFonts, names.pitchAndFamily[kind], font.lfPitchAndFamily);
    SetStringSetting(ReportFonts, names.faceName[kind], font.lfFaceName);
}
