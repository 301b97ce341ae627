#pragma once
#include <QString>

// Reads a private-profile file: one text per section and key.
class IProfileReader {
public:
    virtual ~IProfileReader() = default;
    // The text, or the default when the file, section or key is missing.
    virtual QString GetString(const QString& section, const QString& key,
                              const QString& defaultValue) const = 0;
};

// Reads and writes a private-profile file.
class IProfileFile : public IProfileReader {
public:
    // False when the file could not be written.
    virtual bool WriteString(const QString& section, const QString& key, const QString& value) = 0;
};

// The labels reports print, per label group and database language: the user's
// copy of "DefaultLabels.INI" first, the program's master copy where the user's
// copy has no text. Only the user's copy is ever written.
class CDefaultLabels {
public:
    static constexpr qsizetype MaxLabelLength = 259; // the reading buffer of 260 characters
    static constexpr int EnglishLanguage = 0;

    CDefaultLabels(IProfileFile& userCopy, const IProfileReader* masterCopy);

    // The code the section name ends in; empty for Greek, Samoan and unknown languages.
    static QString LanguageSuffix(int databaseLanguage);
    static QString SectionName(const QString& labelGroup, int databaseLanguage);

    // The language's text, else the English one; empty when neither copy has either.
    QString GetDefaultLabel(const QString& labelGroup, const QString& key, int databaseLanguage) const;
    // A failed write is not reported: the label simply keeps its old text.
    void SetDefaultLabel(const QString& labelGroup, const QString& key, const QString& text,
                         int databaseLanguage);

private:
    IProfileFile& m_user;
    const IProfileReader* m_master;
};
