#pragma once
#include <QString>

// The settings section most services tests read and write.
inline const QString kPreferences = QStringLiteral("Preferences");
