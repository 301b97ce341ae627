#pragma once
#include <QString>

// When OK may be pressed in the password dialogs. Comparisons are exact:
// passwords are case sensitive and blanks count.
class CDatabasePasswordRules {
public:
    static bool CanOpen(const QString& typed, const QString& expected) { return typed == expected; }
    static bool CanAdd(const QString& password, const QString& verification) {
        return !password.isEmpty() && password == verification;
    }
    static bool CanEdit(const QString& oldPassword, const QString& newPassword, const QString& verification,
                        const QString& expected) {
        return oldPassword == expected && !newPassword.isEmpty() && newPassword != oldPassword &&
               verification == newPassword;
    }
    static bool CanRemove(const QString& typed, const QString& expected) { return typed == expected; }
};
