#pragma once
#include <QList>
#include <QString>

// One default memo text of the journal entry dialog.
struct JournalMemoDefault {
    int id = 0; // [JournalMemoID]
    QString text;
};

// The default memo texts in [Journal Settings], on the application's database.
// Every call throws CDBException when a statement fails; the caller shows it.
class CJournalMemoDefaults {
public:
    // Nothing when the database is not open.
    static QList<JournalMemoDefault> Load();
    // Stores a new text; returns its id.
    static int Add(const QString& text);
    static void Update(int id, const QString& text);
    static void Delete(int id);
};
