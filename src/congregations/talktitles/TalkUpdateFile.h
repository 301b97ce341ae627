#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

namespace tinyxml2 {
class XMLDocument;
}

// One talk of a talk-title update file.
struct TalkUpdateEntry {
    enum TypeFlag { CircuitOverseer = 1, SpecialTalk = 2 };

    int Number = 0;
    QString Theme;
    int Type = 0; // TypeFlag bits; 0 for an ordinary talk
    QDateTime Date;
    bool HasDigitalMedia = false;
};

// The talk-title update files of the update site: their names and address, and
// the reading of the updates a database has not applied yet. Needs nothing but
// Qt Core and tinyxml2, so the reader can be fuzzed on its own.
class CTalkUpdateFile {
public:
    // "TalkUpdate_<language>.xml" of the database language; English outside 1 to 30.
    static QString FileName(int databaseLanguage);
    // The site (ending with "/") + the file name + "?timestamp=" and the local time as
    // "%d%m%Y-%H%M%S", so that no cache on the way answers with an old copy.
    static QString BuildAddress(const QString& site, int databaseLanguage, const QDateTime& now);

    using DateParser = std::function<QDateTime(const QString&)>;
    using TalkHandler = std::function<void(const TalkUpdateEntry&)>;

    // Hands every talk of every update whose Index is greater than lastApplied to onTalk,
    // in file order. A talk without a readable Number, Type or Date, whose Number is below
    // 1 or whose Date does not parse, is left out; parseDate sees each Date text once.
    // False, with no talks, when the document has no TalkOutlines with an integer
    // UpdatesCount; updatesCount gets it otherwise.
    static bool Read(const tinyxml2::XMLDocument& document, int lastApplied, const DateParser& parseDate,
                     const TalkHandler& onTalk, int& updatesCount);

    // An integer as "%d" reads it: leading white space and a sign, then at least one
    // digit; reading stops at the first other character. Out-of-range values saturate.
    static bool ReadInteger(const char* text, int& value);
    // "true" or "false" in lower case, or an integer where any non-zero value is true.
    static bool ReadBoolean(const char* text, bool& value);
};
