/*
 * Compares the whole name with a fixed list, built on the first call and kept for later ones.
 */
#include "DynamicListNames.h"

#include <QStringList>

bool IsDynamicListName(const QString& name) {
    static const QStringList names = {QStringLiteral("AwaySpeaker"), QStringLiteral("LocalSpeaker"),
                                      QStringLiteral("LocalAndAwaySpeaker"), QStringLiteral("Congregation")};
    return names.contains(name, Qt::CaseInsensitive);
}
