/*
 * Names the update file for a database language, builds its download address and reads the talks
 * out of the parsed XML. Read walks the Update elements below TalkOutlines, skips those already
 * applied and passes each usable Talk to the caller's handler at once. Numbers and flags go
 * through ReadInteger and ReadBoolean, which leave their output untouched when they fail. A faulty
 * talk is left out without ending the walk.
 */
#include "TalkUpdateFile.h"

#include <QHash>
#include <QLatin1String>
#include <climits>
#include <tinyxml2.h>

namespace {
// By database language index; index 0 and every unknown index are English.
constexpr const char* kLanguageNames[] = {"English",
                                          "Spanish",
                                          "German",
                                          "Italian",
                                          "Dutch",
                                          "Turkish",
                                          "Portuguese",
                                          "Swedish",
                                          "Danish",
                                          "Russian",
                                          "Finnish",
                                          "Afrikaans",
                                          "ChineseSimplified",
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
// FileName accepts indexes up to 30, the last of these 31 entries; a new language needs both
// numbers raised.
static_assert(sizeof kLanguageNames / sizeof *kLanguageNames == 31);

// Takes a plain char and ignores the locale; the C library's isspace is undefined for negative
// char values, which UTF-8 bytes can be.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
} // namespace

QString CTalkUpdateFile::FileName(int databaseLanguage) {
    // Index 2 gives TalkUpdate_German.xml, while -1 and 31 fall back to English.
    const int index = databaseLanguage >= 1 && databaseLanguage <= 30 ? databaseLanguage : 0;
    return QStringLiteral("TalkUpdate_%1.xml").arg(QLatin1String(kLanguageNames[index]));
}

// Nothing is put between site and file name, so site must bring its own closing slash. The time
// makes the address differ from second to second: 7 May 2024, 09:05:03 adds 07052024-090503.
QString CTalkUpdateFile::BuildAddress(const QString& site, int databaseLanguage, const QDateTime& now) {
    return site + FileName(databaseLanguage) + QStringLiteral("?timestamp=") +
           now.toString(QStringLiteral("ddMMyyyy-HHmmss"));
}

// Reads like atoi but tells a missing number from 0. Text after the digits is ignored, so "12abc"
// gives 12, while "", "abc" and "+-5" give false.
bool CTalkUpdateFile::ReadInteger(const char* text, int& value) {
    if (!text) return false;
    while (isSpace(*text))
        ++text;
    bool negative = false;
    // One sign is consumed here, and negative becomes true for a minus alone.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return false;
    long long number = 0;
    // Digits are still consumed but no longer added once the number is past INT_MAX. It therefore
    // stays below 21,474,836,480, which a long long holds without overflow.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (number <= INT_MAX) number = number * 10 + (*text - '0');
    if (negative) number = -number;
    // Values out of range are clamped: "99999999999" stops growing at 9,999,999,999 and gives
    // INT_MAX. "-2147483648" passes through exactly as INT_MIN.
    value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
    return true;
}

// A number is tried first, so "1", "-1" and "2" all mean true. The words must match exactly:
// "True" is not recognised and gives false with value unchanged.
bool CTalkUpdateFile::ReadBoolean(const char* text, bool& value) {
    int number = 0;
    if (ReadInteger(text, number)) {
        value = number != 0;
        return true;
    }
    if (!text) return false;
    if (qstrcmp(text, "true") == 0) {
        value = true;
        return true;
    }
    if (qstrcmp(text, "false") == 0) {
        value = false;
        return true;
    }
    return false;
}

// False means that the root element or its UpdatesCount could not be read; no talk has been handed
// over then. Skipped updates and talks do not change the answer.
bool CTalkUpdateFile::Read(const tinyxml2::XMLDocument& document, int lastApplied,
                           const DateParser& parseDate, const TalkHandler& onTalk, int& updatesCount) {
    const tinyxml2::XMLElement* outlines = document.FirstChildElement("TalkOutlines");
    int count = 0;
    if (!outlines || !ReadInteger(outlines->Attribute("UpdatesCount"), count)) return false;
    // The count is passed on as the file states it; it does not limit the loop or get compared
    // with the updates found.
    updatesCount = count;

    // The talks of a file share a few outline dates, and a locale's parser is slow.
    QHash<QString, QDateTime> parsedDates;

    for (const tinyxml2::XMLElement* update = outlines->FirstChildElement("Update"); update;
         update = update->NextSiblingElement("Update")) {
        int index = 0;
        // With lastApplied 5, update 5 is skipped and 6 is read. Updates are taken in document
        // order, not sorted by index.
        if (!ReadInteger(update->Attribute("Index"), index) || index <= lastApplied) continue;
        for (const tinyxml2::XMLElement* talk = update->FirstChildElement("Talk"); talk;
             talk = talk->NextSiblingElement("Talk")) {
            TalkUpdateEntry entry;
            const char* date = talk->Attribute("Date");
            // The page takes no talk number below 1, so neither does the update.
            if (!date || !ReadInteger(talk->Attribute("Number"), entry.Number) || entry.Number < 1 ||
                !ReadInteger(talk->Attribute("Type"), entry.Type))
                continue;
            const QString dateText = QString::fromUtf8(date);
            auto parsed = parsedDates.constFind(dateText);
            // Invalid results are stored too, so a bad date text is also parsed once per call.
            if (parsed == parsedDates.constEnd()) parsed = parsedDates.insert(dateText, parseDate(dateText));
            entry.Date = *parsed;
            if (!entry.Date.isValid()) continue;
            // GetText gives null for an element without text, which fromUtf8 turns into an empty
            // theme; the talk is still handed over.
            entry.Theme = QString::fromUtf8(talk->GetText());
            // A missing or unreadable flag counts as no digital media and does not drop the talk.
            if (!ReadBoolean(talk->Attribute("HasDigitalMedia"), entry.HasDigitalMedia))
                entry.HasDigitalMedia = false;
            // The entry lives for this pass of the loop, so a handler has to copy what it wants to
            // keep.
            onTalk(entry);
        }
    }
    return true;
}
