#pragma once
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

struct CTalkTitleRecord;

// The statements on [Public Talk Titles] behind the talk titles page, its dialog
// and the talk-title update. None needs a window: each shows its own database
// error (error icon) through the message box service and answers false.
// Changes that take several statements run them in one transaction, so a
// failure leaves every table as it was.
class CTalkTitleTable {
public:
    // Inserts one talk title; dates go in as dates only.
    static bool AddTalkTitle(int talkNumber, const QString& theme, const QString& category, int timesHeard,
                             const QDateTime& lastHeard, const QDateTime& outlineDate, bool digitalMedia,
                             bool exclude, const QDateTime& excludeFrom, const QString& notes);
    // Gives talk oldNumber the number newNumber (and the theme, when not empty) and moves
    // the number in [Home Talks] and [Congregation Speaker Talks]. With askFirst the user
    // confirms first; any answer but Yes changes nothing. Number texts read as ReadTalkNumber.
    static bool ChangeTalkNumber(const QString& oldNumber, const QString& newNumber, const QString& theme,
                                 bool askFirst);
    static bool SetDigitalMedia(const QString& talkNumber, bool hasDigitalMedia);
    // Writes every column but the number of the row with the record's id.
    static bool ModifyTalkTitle(const CTalkTitleRecord& record);
    // Deletes the row with that id and the speaker offers of its number; home talks stay.
    static bool DeleteTalkTitle(int id, int talkNumber);
    // False also when the table cannot be read (the error is shown).
    static bool TalkNumberExists(int talkNumber);
    // The categories as (code, description), in code order; false after a database
    // error, with the rows read before it.
    static bool ReadCategories(QList<QPair<QString, QString>>& categories);
    // A number text as the database gets it: leading blanks and a sign allowed, reading
    // stops at the first other character, no digits give 0.
    static int ReadTalkNumber(const QString& text);
};
