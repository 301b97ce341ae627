/*
 * Turns the language number set for the machine into the English name of its default database. The
 * number is used directly as an index into a fixed table, so the order of the names is part of the
 * meaning of the stored setting. Numbers outside the table fall back to English.
 */
#include "LumevoApp.h"

#include <array>

namespace {
// The default database of each language index, by its English name.
constexpr std::array<const char*, 31> kDefaultDatabases = {"English",
                                                           "Spanish",
                                                           "German",
                                                           "Italian",
                                                           "English",
                                                           "Turkish",
                                                           "Portuguese",
                                                           "English",
                                                           "Danish",
                                                           "Russian",
                                                           "Finnish",
                                                           "Afrikaans",
                                                           "Chinese Simplified",
                                                           "Albanian",
                                                           "French",
                                                           "Bulgarian",
                                                           "Twi",
                                                           "Tagalog",
                                                           "Swahili",
                                                           "Greek",
                                                           "Ukrainian",
                                                           "Cambodian",
                                                           "Romanian",
                                                           "Samoan",
                                                           "Indonesian",
                                                           "Vietnamese",
                                                           "Arabic",
                                                           "Polish",
                                                           "Sranantongo",
                                                           "Japanese",
                                                           "Lingala"};
} // namespace

// Several indexes share the name English, so a language number cannot be worked back from the
// result.
QString CLumevoApp::GetLanguageDatabaseName() const {
    // The installer's (machine-wide) language decides, not the user's choice.
    const DWORD language = GetMachineSetting(QStringLiteral("Preferences"), QStringLiteral("Language"));
    // Valid numbers run from 1 to 30: 9 gives Russian and 30 gives Lingala, while 0 and 31 both
    // give English. The entry at index 0 is never looked up but keeps the others at their places.
    // A new language needs both a name at the end and a larger array size, which also moves this
    // limit. The number is unsigned, so a huge value is caught by the upper test.
    if (language < 1 || language >= kDefaultDatabases.size()) return QStringLiteral("English");
    return QString::fromLatin1(kDefaultDatabases[language]);
}
