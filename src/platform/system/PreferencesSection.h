#pragma once

#include <QString>

// The settings section most options live in.
inline const QString kPreferences = QStringLiteral("Preferences");
