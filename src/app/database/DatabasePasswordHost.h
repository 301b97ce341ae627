#pragma once
#include <QString>

// What the password dialogs need of the application: the stored password,
// the password change and help. The application object provides it; tests
// give a stand-in.
class IDatabasePasswordHost {
public:
    virtual ~IDatabasePasswordHost() = default;
    // The stored database password, deciphered when asked; empty when there is none.
    virtual QString GetDatabasePassword(bool decode) = 0;
    // Replaces the database by a copy with the new password; current in stored form.
    virtual bool ChangeDatabasePassword(const QString& currentPassword, const QString& newPassword) = 0;
    virtual void ShowHelpTopic(const QString& topic) = 0;
};
