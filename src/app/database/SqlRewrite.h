#pragma once
#include <QString>

// Text rewrites of user-written SELECT statements; plain text with blanks as
// word boundaries, no knowledge of quoted strings.
QString RemoveWhereClauses(const QString& statement);
QString UppercaseSqlKeywords(const QString& sql);
