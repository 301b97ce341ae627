#pragma once
#include "CongregationRecord.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class CDatabase;

using CongregationRecords = std::vector<std::unique_ptr<CCongregationRecord>>;

// Reads every congregation with its speakers and the talks each offers, for the
// Congregations page. Needs no window. Each query's failure is shown and the
// load goes on with what it read.
class CCongregationLoader {
public:
    // The records in name order; local is the first of them marked local (the
    // others load as not local), or null. knownTalkNumbers gets every talk
    // number of [Public Talk Titles] as a key.
    static void Load(CDatabase* database, CongregationRecords& records,
                     QHash<QString, QString>& knownTalkNumbers, CCongregationRecord*& local);

    // A yes/no column read as text: set unless empty or "0".
    static bool IsSet(const QString& text) { return !text.isEmpty() && text != QStringLiteral("0"); }
    // A favourite flag as the records hold it: "0" or "1", anything else "0".
    static QString FavouriteFlag(const QString& text);
};
