#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>

// Why the tools library could not be set up; the message is meant for the user.
class CToolsLibraryException : public std::runtime_error {
public:
    explicit CToolsLibraryException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString ErrorMessage() const { return m_message; }

private:
    QString m_message;
};

// Database chores and the enciphering of stored passwords.
// Database operations read the source and write a new file at the target the
// caller names; the source is never changed. Stored passwords are enciphered
// under a random key of the user's own, kept in a file only the user can read.
// Until Create has succeeded every operation reports failure.
class CToolsLibrary {
public:
    // Codes of the database operation.
    enum Operation {
        Compact = 0,
        ConvertToMdb = 1,
        ConvertToAccdb = 2,
        AddPassword = 3,
        ChangePassword = 4,
        RemovePassword = 5
    };

    CToolsLibrary();
    ~CToolsLibrary();
    CToolsLibrary(const CToolsLibrary&) = delete;
    CToolsLibrary& operator=(const CToolsLibrary&) = delete;

    // Reads the user's key, making it on first use. Throws CToolsLibraryException
    // when the key cannot be made or read, or when others may read it.
    void Create();
    bool IsCreated() const { return m_created; }

    void SetErrorLogFolder(const QString& folder);
    // Opens the error log (or its folder when nothing was logged yet).
    void ShowErrorLog();

    // The stored form of a text (encrypt) or the text of a stored form; result
    // is empty when the stored form does not decipher under this user's key.
    void EncryptDecryptText(QString& result, const QString& text, bool encrypt);
    // The plain database password of its stored form; empty when it does not decipher.
    void GetConnectionInfo(QString& result, const QString& storedText);

    // Current passwords come in stored form, new ones plain. TRUE when the
    // target holds the result.
    bool CompactDatabase(const QString& source, const QString& target, const QString& currentPassword,
                         const QString& newPassword, int operation);
    bool ConvertDatabase(const QString& source, const QString& target, const QString& password, bool toAccdb);
    bool AddDatabasePassword(const QString& source, const QString& target, const QString& newPassword);
    bool ChangeDatabasePassword(const QString& source, const QString& target, const QString& currentPassword,
                                const QString& newPassword);
    bool RemoveDatabasePassword(const QString& source, const QString& target, const QString& currentPassword);

    // The key file: the configuration folder (TESSARY_CONFIG_DIR overrides it) + "ToolsLibrary.key".
    static QString KeyFilePath();
    // The log file inside the error-log folder.
    QString ErrorLogPath() const;

private:
    bool DatabaseOperation(const QString& source, const QString& target, const QString& currentPassword,
                           const QString& newPassword, int operation);
    bool Export(const QString& source, const QString& target, const QByteArray& sourceKey,
                const QByteArray& targetKey, QString& error);
    bool Decipher(const QString& storedText, QByteArray& plain) const;
    void LogError(const QString& text);
    void WipeKey();

    bool m_created = false;
    QByteArray m_key;
    QString m_errorLogFolder;
};
