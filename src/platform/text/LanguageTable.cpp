/*
 * Answers questions about the program's languages from one constant table in which a row's
 * position is the language index. Lookups by index go through rowOf, which turns an index outside
 * the table into null, and each method then picks its own answer for that case: empty text, the
 * neutral id, the English row or the system locale. LanguageIdOf goes the other way, from a locale
 * to an id, by walking the rows in order. RuntimeLocale uses RuntimeLocaleName only to learn
 * whether a locale applies, then builds it from the row's Qt name.
 */
#include "LanguageTable.h"

#include <array>

namespace {
// The order of the rows is the meaning of the index, so a new language goes at the end and Count
// grows with it. A Count larger than the number of rows would still compile and leave null
// pointers in the remaining ones, which the methods below do not expect.
struct LanguageRow {
    const char* displayName; // UTF-8
    const char* code;
    const char* module; // base name of the module file, empty when none
    const char* workspace;
    quint16 languageId;
    const char* databaseLocale;
    const char* runtimeLocale;
    const char* qtLocale; // what the run-time locale name stands for here
    const char* defaultDatabase;
};

// "eng" is the abbreviation of English (United Kingdom).
constexpr std::array<LanguageRow, CLanguageTable::Count> kLanguages{{
    {"English (English)", "ENG", "", "Workspace\\ENG", 0x0409, "en", "", "en_GB", "English"},
    {"Español (Spanish)", "ESP", "LumevoESP", "Workspace\\ESP", 0x040A, "es", "esp", "es_ES", "Spanish"},
    {"Deutsch (German)", "DEU", "LumevoDEU", "Workspace\\DEU", 0x0407, "de", "deu", "de_DE", "German"},
    {"Italiano (Italian)", "ITA", "LumevoITA", "Workspace\\ITA", 0x0410, "it", "ita", "it_IT", "Italian"},
    {"Nederlands (Dutch)", "NLD", "LumevoNLD", "Workspace\\NLD", 0x0413, "nl", "nld", "nl_NL", "English"},
    {"Türkçe (Turkish)", "TRK", "LumevoTRK", "Workspace\\TRK", 0x041F, "tr", "trk", "tr_TR", "Turkish"},
    {"Português Brasil (Portuguese Brazil)", "PTB", "LumevoPTB", "Workspace\\PTB", 0x0416, "pt", "ptb",
     "pt_BR", "Portuguese"},
    {"Svenska (Swedish)", "SVE", "LumevoSVE", "Workspace\\SVE", 0x041D, "sv", "sve", "sv_SE", "English"},
    {"Dansk (Danish)", "DAN", "LumevoDAN", "Workspace\\DAN", 0x0406, "da", "dan", "da_DK", "Danish"},
    {"Русский (Russian)", "RUS", "LumevoRUS", "Workspace\\RUS", 0x0419, "ru", "rus", "ru_RU", "Russian"},
    {"Suomi (Finnish)", "FIN", "LumevoFIN", "Workspace\\FIN", 0x040B, "fi", "fin", "fi_FI", "Finnish"},
    {"Afrikaans (Afrikaans)", "AFK", "", "", 0x0436, "af", "afk", "af_ZA", "Afrikaans"},
    {"汉语（简化字）Chinese (Simplified)", "CHS", "", "", 0x0404, "zh-Hans", "chs", "zh_CN",
     "Chinese Simplified"},
    {"Shqip (Albanian)", "SQI", "LumevoSQI", "Workspace\\SQI", 0x041C, "sq", "sqi", "sq_AL", "Albanian"},
    {"Française (French)", "FRA", "LumevoFRA", "Workspace\\FRA", 0x040C, "fr", "fra", "fr_FR", "French"},
    {"Български (Bulgarian)", "BGR", "", "", 0x0402, "bg", "bgr", "bg_BG", "Bulgarian"},
    {"Akan (Twi)", "TWI", "", "", 0x0409, "tw", "eng", "en_GB", "Twi"},
    {"Tagalog (Tagalog)", "FPO", "", "", 0x0409, "tl", "fpo", "fil_PH", "Tagalog"},
    {"Kiswahili (Swahili)", "SWK", "", "", 0x0441, "sw", "swk", "sw_KE", "Swahili"},
    {"Ελληνική (Greek)", "ELL", "LumevoELL", "Workspace\\ELL", 0x0408, "el", "ell", "el_GR", "Greek"},
    {"Українська (Ukrainian)", "UKR", "", "", 0x0422, "uk", "eng", "en_GB", "Ukrainian"},
    {"ខ្មែរ (Khmer)", "KHM", "", "", 0x0453, "km", "khm", "km_KH", "Cambodian"},
    {"Română (Romanian)", "", "LumevoROM", "Workspace\\ROM", 0x0418, "ro", "rom", "ro_RO", "Romanian"},
    {"Faa-Sāmoa (Samoan)", "", "", "", 0x0400, "sm", "smo", "sm_WS", "Samoan"},
    {"Indonesia (Indonesian)", "", "", "", 0x0400, "id", "ind", "id_ID", "Indonesian"},
    {"Việt Nam (Vietnamese)", "", "", "", 0x0400, "vi", "vit", "vi_VN", "Vietnamese"},
    {"العربية (Arabic)", "", "", "", 0x0400, "ar", "ara", "ar_SA", "Arabic"},
    {"Polski (Polish)", "", "", "", 0x0400, "pl", "plk", "pl_PL", "Polish"},
    {"Sranantongo (Sranantongo)", "", "", "", 0x0400, "srn", "eng", "en_GB", "Sranantongo"},
    {"日本語 (Japanese)", "", "", "", 0x0400, "ja", "jpn", "ja_JP", "Japanese"},
    {"Lingala (Lingala)", "", "", "", 0x0400, "ln", "ln-CG", "ln_CG", "Lingala"},
}};

const LanguageRow* rowOf(int index) {
    return CLanguageTable::IsValid(index) ? &kLanguages[static_cast<size_t>(index)] : nullptr;
}
} // namespace

QString CLanguageTable::DisplayName(int index) {
    const LanguageRow* row = rowOf(index);
    return row ? QString::fromUtf8(row->displayName) : QString();
}

QString CLanguageTable::Code(int index) {
    const LanguageRow* row = rowOf(index);
    return row ? QString::fromLatin1(row->code) : QString();
}

QString CLanguageTable::ModuleFileName(int index) {
    const LanguageRow* row = rowOf(index);
    // Without the test for an empty name, a language with no module, such as Afrikaans at 11,
    // would give the bare name ".tsv".
    if (!row || !*row->module) return {};
    return QString::fromLatin1(row->module) + QStringLiteral(".tsv");
}

QString CLanguageTable::WorkspaceSection(int index) {
    const LanguageRow* row = rowOf(index);
    return row ? QString::fromLatin1(row->workspace) : QString();
}

quint16 CLanguageTable::LanguageId(int index) {
    const LanguageRow* row = rowOf(index);
    // Rows 23 to 30 hold 0x0400 as well, so this value alone does not tell a bad index from a
    // known language.
    return row ? row->languageId : quint16(0x0400);
}

quint16 CLanguageTable::LanguageIdOf(const QLocale& locale) {
    // Only the language is compared, not the country, so de_AT finds the German row and gives
    // 0x0407. The first match wins, and the order matters: Ukrainian has en_GB as its Qt locale
    // too, and if it stood before English, an English locale would get 0x0422. Rows with the
    // neutral id are passed over, so a Polish locale gives 0.
    for (const LanguageRow& row : kLanguages)
        if (row.languageId != 0x0400 &&
            QLocale(QString::fromLatin1(row.qtLocale)).language() == locale.language())
            return row.languageId;
    return 0;
}

QString CLanguageTable::DatabaseLocaleName(int index) {
    // A stored language the table has no row for formats as English.
    const LanguageRow* row = rowOf(index);
    return QString::fromLatin1(row ? row->databaseLocale : kLanguages[0].databaseLocale);
}

QString CLanguageTable::DefaultDatabaseName(int index) {
    // Index 0 takes the fallback, which is the same English row. Some languages name the English
    // database themselves, such as Dutch at 4.
    const LanguageRow* row = index >= 1 ? rowOf(index) : nullptr;
    return QString::fromLatin1(row ? row->defaultDatabase : kLanguages[0].defaultDatabase);
}

QString CLanguageTable::RuntimeLocaleName(int index, bool databaseLanguageApplied, int interfaceLanguage) {
    const LanguageRow* row = rowOf(index);
    if (!row) return {};
    // The English row has an empty run-time name, so its answer is worked out here: with the
    // database language applied and interface language 2 it is "eng", with interface language 0 it
    // is empty. For the other rows the last two parameters play no part.
    if (index == 0)
        return databaseLanguageApplied && interfaceLanguage != 0 ? QStringLiteral("eng") : QString();
    return QString::fromLatin1(row->runtimeLocale);
}

QLocale CLanguageTable::RuntimeLocale(int index, bool databaseLanguageApplied, int interfaceLanguage) {
    // An index outside the table also has an empty name, so this return keeps the unchecked array
    // access below within its bounds.
    if (RuntimeLocaleName(index, databaseLanguageApplied, interfaceLanguage).isEmpty())
        return QLocale::system();
    const QLocale locale(QString::fromLatin1(kLanguages[static_cast<size_t>(index)].qtLocale));
    // Without locale data for the language Qt gives the C locale; the system's is closer.
    return locale.language() == QLocale::C ? QLocale::system() : locale;
}

QStringList CLanguageTable::DisplayNames() {
    QStringList names;
    names.reserve(Count);
    for (const LanguageRow& row : kLanguages)
        names.push_back(QString::fromUtf8(row.displayName));
    return names;
}

const QStringList& LanguageDisplayNames() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QStringList names = CLanguageTable::DisplayNames();
    return names;
}
