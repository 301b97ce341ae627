#pragma once
#include <QList>
#include <QString>

class CDatabase;
class CLumevoApp;

// One row of [Public Talk Categories].
struct CCategoryRow {
    int id = 0;
    QString code;
    QString description;

    friend bool operator==(const CCategoryRow&, const CCategoryRow&) = default;
};

// The statements of the categories page on [Public Talk Categories]. Every
// call throws CDBException when the database fails.
class CCategoriesTable {
public:
    static QList<CCategoryRow> Load(CDatabase& database);
    static void Insert(CDatabase& database, const QString& code, const QString& description);
    // The id of the row with this code and description; false when there is none.
    static bool FindRow(CDatabase& database, const QString& code, const QString& description, int& id);
    // Whether a talk title still has the category.
    static bool IsInUse(CDatabase& database, const QString& code);
    static void Delete(CDatabase& database, int id);
    static QString ImportStatement(const QString& code, const QString& description);
    // Puts the built-in category "NS" back when the table has lost it: the
    // placeholder talks and every talk "Not Specified" belong to it.
    static void RestoreNotSpecified(CLumevoApp& app);
};
