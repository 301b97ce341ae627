/*
 * Looks up report labels in sections named after a label group plus a language code, for example
 * "CongMem" and language 2 give "CongMemDEU". A read tries the user's copy and then the master
 * copy in the wanted language, then both again in English. A write goes to the user's copy alone,
 * in the section of the given language.
 */
#include "DefaultLabels.h"

#include <array>

namespace {
// By database language; Greek (19) and Samoan (23) have none, and Romanian has
// its code here although the interface language has none.
constexpr std::array<const char*, 31> LabelCodes = {"ENG", "ESP", "DEU", "ITA", "NLD", "TRK", "PTB", "SVE",
                                                    "DAN", "RUS", "FIN", "AFK", "CHS", "SQI", "FRA", "BGR",
                                                    "TWI", "FPO", "SWK", "",    "UKR", "KHM", "ROM", "",
                                                    "IND", "VIT", "ARA", "PLK", "SRN", "JPN", "LIN"};
} // namespace

// Neither copy is owned, so both must outlive this object. The master copy may be null.
CDefaultLabels::CDefaultLabels(IProfileFile& userCopy, const IProfileReader* masterCopy)
    : m_user(userCopy), m_master(masterCopy) {}

QString CDefaultLabels::LanguageSuffix(int databaseLanguage) {
    // The language number is the position in LabelCodes, so reordering the table would point
    // languages at other sections.
    if (databaseLanguage < 0 || databaseLanguage >= int(LabelCodes.size())) return {};
    return QString::fromLatin1(LabelCodes[databaseLanguage]);
}

QString CDefaultLabels::SectionName(const QString& labelGroup, int databaseLanguage) {
    return labelGroup + LanguageSuffix(databaseLanguage);
}

QString CDefaultLabels::GetDefaultLabel(const QString& labelGroup, const QString& key,
                                        int databaseLanguage) const {
    const auto read = [&](const QString& section) {
        // An empty text counts as missing, so storing an empty label in the user's copy brings the
        // master text back. Each copy's text is cut to the maximum length.
        QString text = m_user.GetString(section, key, QString()).left(MaxLabelLength);
        if (text.isEmpty() && m_master)
            text = m_master->GetString(section, key, QString()).left(MaxLabelLength);
        return text;
    };
    const QString section = SectionName(labelGroup, databaseLanguage);
    QString text = read(section);
    // A language the labels file has no text for prints the English one rather than nothing.
    const QString english = SectionName(labelGroup, EnglishLanguage);
    // The master's text in the wanted language comes before the user's English one. The section
    // comparison saves a second, identical read when the language is already English.
    if (text.isEmpty() && section != english) text = read(english);
    return text;
}

void CDefaultLabels::SetDefaultLabel(const QString& labelGroup, const QString& key, const QString& text,
                                     int databaseLanguage) {
    m_user.WriteString(SectionName(labelGroup, databaseLanguage), key, text);
}
