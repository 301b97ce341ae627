/*
 * Reads the five latest times a talk was given before a date and appends one line of text for
 * each, newest first. Database errors pass through to the caller.
 */
#include "LastGivenByList.h"

#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"

#include <QLocale>

void ReadLastGivenBy(CDatabase* pDatabase, const QString& talkNumber, const QDateTime& date,
                     QStringList& lines) {
    CRecordset recordset(pDatabase);
    // The number goes through toInt, so text that is not a number asks for talk 0. The date itself
    // is excluded.
    recordset.Open(
        CRecordset::snapshot,
        QStringLiteral("SELECT TOP 5 [Last Given], [Speaker], [Congregation] FROM [Home Talks] WHERE "
                       "[Talk Number]=%1 AND [Last Given]<%2 ORDER BY [Last Given] DESC")
            .arg(QString::number(talkNumber.toInt()), CLumevoApp::FormatSqlDate(date)),
        CRecordset::readOnly);
    const QLocale locale = QLocale::system();
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const QString speaker = recordset.GetFieldValue(QStringLiteral("Speaker"));
        const QString congregation = recordset.GetFieldValue(QStringLiteral("Congregation"));
        const QDateTime given = ReadDateText(recordset.GetFieldValue(QStringLiteral("Last Given")), locale);
        // A row without a readable date is dropped, which can leave fewer than five lines.
        if (!given.isValid()) continue;
        lines.append(QStringLiteral("%1 - %2 (%3)")
                         .arg(locale.toString(given.date(), QLocale::ShortFormat), speaker, congregation));
    }
}
