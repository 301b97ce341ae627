#pragma once
#include <QString>

// Whether two paths lead to one file. Links, "." and ".." in either path are
// seen through, so a folder reached another way does not pass for a new place.
class CFileIdentity {
public:
    // The same device and inode when both exist; otherwise the same canonical
    // folder and the same name (a file yet to be written).
    static bool IsSameFile(const QString& first, const QString& second);
};
