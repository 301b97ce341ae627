#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

// The 31 languages the program knows, by language index. The same index names
// the user-interface language and the database language. Read-only.
class CLanguageTable {
public:
    static constexpr int Count = 31;

    static bool IsValid(int index) { return index >= 0 && index < Count; }

    // The name shown in language lists, such as "Deutsch (German)"; empty outside the table.
    static QString DisplayName(int index);
    // The three-letter code ("ENG", "AFK"); empty for 22 to 30 and outside the table.
    static QString Code(int index);
    // The file in the program folder that translates the user interface,
    // such as "LumevoESP.tsv"; empty when the language has none.
    static QString ModuleFileName(int index);
    // The settings section of the window layout ("Workspace\ESP"); empty when the
    // language leaves the default in force.
    static QString WorkspaceSection(int index);
    // The primary language with the default sub-language; 0x0400 (neutral) outside the table.
    static quint16 LanguageId(int index);
    // The language id of the table's language that the locale speaks; 0 when the table
    // has no id for it.
    static quint16 LanguageIdOf(const QLocale& locale);
    // The locale name for date formatting in the database language; outside the table "en".
    static QString DatabaseLocaleName(int index);
    // The base name of the default database, such as "German"; outside 1 to 30 "English".
    static QString DefaultDatabaseName(int index);

    // The run-time locale name ("deu", "eng", "ln-CG") of the chosen index. Index 0 names
    // "eng" only when the database language is applied and differs from the interface
    // language; otherwise, and outside the table, the name is empty (the system default).
    static QString RuntimeLocaleName(int index, bool databaseLanguageApplied, int interfaceLanguage);
    // The locale that stands for that name; the system's own when the name is empty
    // or names a language the locale data does not know.
    static QLocale RuntimeLocale(int index, bool databaseLanguageApplied, int interfaceLanguage);

    // The display names in index order.
    static QStringList DisplayNames();
};

// The display names by language index, as language lists show them.
const QStringList& LanguageDisplayNames();
