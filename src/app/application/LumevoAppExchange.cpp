/*
 * Looks through the coming talks in [Home Talks], warns about dates with no talk assigned, and
 * asks whether the exchange for the next talk is confirmed. One pass over the rows collects both
 * the unassigned dates and the details of the earliest row. A second query adds the notes on the
 * speaker and the coordinator, and the dialog handed in beforehand puts the question. A yes is
 * written back to the row, so the next check finds it confirmed.
 */
#include "LumevoApp.h"

#include "DateFormatter.h"
#include "PreferencesSection.h"
#include "Services.h"

#include <QLocale>

namespace {
// Leading blanks stay. "Lee" followed by two blanks has size 5, the loop stops at 3 and the text
// is cut to "Lee"; a text of blanks alone ends at 0 and comes back empty.
QString TrimTrailing(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}
} // namespace

// Takes ownership and destroys the dialog set before. A null pointer is allowed and means the
// question is not asked.
void CLumevoApp::SetExchangeConfirmDialog(std::unique_ptr<IExchangeConfirmDialog> dialog) {
    m_exchangeConfirmDialog = std::move(dialog);
}

void CLumevoApp::CheckExchangeConfirmations(bool reportClean) {
    const bool confirmExchange = GetNumberSetting(kPreferences, QStringLiteral("ConfirmExchange"), 0) != 0;
    const bool includeHomeSpeaker =
        GetNumberSetting(kPreferences, QStringLiteral("IncludeHomeSpeaker"), 0) != 0;
    const bool checkUnassigned = GetNumberSetting(kPreferences, QStringLiteral("CheckUnassigned"), 0) != 0;
    // Access refuses TOP 0 or less; look at the next meeting at least.
    const int meetings = qMax(1, GetNumberSetting(kPreferences, QStringLiteral("CheckNumMeetings"), 1));
    // With both checks off, no talk is read at all.
    if (!confirmExchange && !checkUnassigned) return;

    const QString none = LoadString(12003);
    const QString localCongregation = GetLocalCongregation();
    const QString today = FormatSqlDate(CServices::clock().now());
    const QLocale userLocale = QLocale::system();

    CConfirmTalkDetails details;
    // nextFound and confirmed describe the earliest row only; marked turns true on a yes from the
    // dialog and triggers the update at the end.
    bool nextFound = false;
    bool confirmed = false;
    bool shown = false;
    bool marked = false;
    try {
        // The inner block destroys the talks recordset before the message box, the second query
        // and the update run.
        QString unassigned;
        {
            // Only the home talk's columns and the theme: the join's second "id"
            // must not be taken for the row to confirm.
            CRecordset talks(m_database.get());
            talks.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT TOP %1 [Home Talks].*, [Public Talk Titles].[Theme] FROM [Home Talks] "
                               "INNER JOIN [Public Talk Titles] ON [Home Talks].[Talk Number] = "
                               "[Public Talk Titles].[Talk Number] WHERE [Last Given] >= %2 "
                               "ORDER BY [Last Given]")
                    .arg(meetings)
                    .arg(today),
                CRecordset::readOnly);
            while (!talks.IsEOF()) {
                QString text;
                GetFieldString(&talks, QStringLiteral("Last Given"), text);
                QDateTime date;
                // An empty field leaves the date invalid instead of passing empty text to the
                // parser.
                if (!text.isEmpty()) date = CDateFormatter::ParseDateText(text, userLocale);
                QString talkNumber;
                GetFieldString(&talks, QStringLiteral("Talk Number"), talkNumber);
                // Talk number 1000 counts as unassigned. Each fetched row is tested, not just the
                // next talk, and the line break goes between entries, so none trails the last.
                if (checkUnassigned && talkNumber == QStringLiteral("1000")) {
                    if (!unassigned.isEmpty()) unassigned += QStringLiteral("\r\n");
                    unassigned +=
                        FormatString(12372, {userLocale.toString(date.date(), QLocale::ShortFormat)});
                }
                // The rows are ordered by [Last Given], so the first is the next talk; later rows
                // matter only for their unassigned dates.
                if (!nextFound) {
                    nextFound = true;
                    QString flag;
                    GetFieldString(&talks, QStringLiteral("ConfirmedExchange"), flag);
                    // Empty and "0" both mean not confirmed; the -1 stored by the update below
                    // reads as confirmed.
                    confirmed = !(flag.isEmpty() || flag == QStringLiteral("0"));
                    if (!confirmed) {
                        details.m_dtDate = date;
                        details.m_strTalkNumber = talkNumber;
                        GetFieldString(&talks, QStringLiteral("Theme"), details.m_strTheme);
                        GetFieldString(&talks, QStringLiteral("Congregation"), details.m_strCongregation);
                        QString speaker;
                        GetFieldString(&talks, QStringLiteral("Speaker"), speaker);
                        // Trimmed because the name is compared with the "none" text and used in
                        // the speaker query; a name of blanks alone becomes empty and suppresses
                        // the question.
                        details.m_strSpeaker = TrimTrailing(speaker);
                        GetFieldString(&talks, QStringLiteral("id"), details.m_strId);
                    }
                }
                talks.MoveNext();
            }
        }
        if (!unassigned.isEmpty()) {
            shown = true;
            CopyTextToClipboard(unassigned);
            CServices::message(FormatString(12374, {unassigned}), MsgIcon::Warning, MsgButtons::Ok, 12374);
        }
        // The details are filled only for an unconfirmed next row, so the steps below must not run
        // without one.
        if (!confirmExchange || !nextFound || confirmed) return;

        // An empty name, the text of string 12003, or a local speaker while IncludeHomeSpeaker is
        // 0 raises no question. For that local speaker the last term is !(true && true), so false;
        // for a speaker from another congregation it is !(false && true), so true.
        const bool askAboutSpeaker = !details.m_strSpeaker.isEmpty() && details.m_strSpeaker != none &&
                                     !(details.m_strCongregation == localCongregation && !includeHomeSpeaker);
        if (askAboutSpeaker) {
            shown = true;
            CRecordset speaker(m_database.get());
            // Both names go in through a single arg call, so a "%2" inside a speaker's name is not
            // taken for the second placeholder. The inner join yields a row only if the speaker's
            // congregation is also listed in Congregations.
            speaker.Open(CRecordset::snapshot,
                         QStringLiteral(
                             "SELECT [Congregation Speakers].Speaker, [Congregation Speakers].Congregation, "
                             "[Congregation Speakers].Notes, [Congregation Speakers].memo1, [Congregation "
                             "Speakers].memo2, "
                             "[Congregation Speakers].memo3, [Congregation Speakers].memo4, [Congregation "
                             "Speakers].memo5, "
                             "[Congregation Speakers].[Speaker Link], Congregations.Coordinator, "
                             "Congregations.CoordinatorNotes, Congregations.CoordinatorMemo1, "
                             "Congregations.CoordinatorMemo2, Congregations.CoordinatorMemo3, "
                             "Congregations.CoordinatorMemo4, Congregations.CoordinatorMemo5, "
                             "Congregations.[Congregation Link] FROM Congregations INNER JOIN [Congregation "
                             "Speakers] ON "
                             "Congregations.Congregations = [Congregation Speakers].Congregation WHERE "
                             "((([Congregation Speakers].Speaker)='%1') AND (([Congregation "
                             "Speakers].Congregation)='%2'))")
                             .arg(MakeSqlText(details.m_strSpeaker), MakeSqlText(details.m_strCongregation)),
                         CRecordset::readOnly);
            if (!speaker.IsEOF()) {
                GetFieldString(&speaker, QStringLiteral("Notes"), details.m_strSpeakerNotes);
                GetFieldString(&speaker, QStringLiteral("CoordinatorNotes"), details.m_strCoordinatorNotes);
                // The notes continue in five numbered columns: i = 3 appends memo3 and
                // CoordinatorMemo3. The line break is added even when a memo is empty.
                for (int i = 1; i <= 5; ++i) {
                    details.m_strSpeakerNotes +=
                        QStringLiteral("\r\n") + speaker.GetFieldValue(QStringLiteral("memo%1").arg(i));
                    details.m_strCoordinatorNotes +=
                        QStringLiteral("\r\n") +
                        speaker.GetFieldValue(QStringLiteral("CoordinatorMemo%1").arg(i));
                }
                GetFieldString(&speaker, QStringLiteral("Coordinator"), details.m_strCoordinator);
                GetFieldString(&speaker, QStringLiteral("Speaker Link"), details.m_strSpeakerLink);
                GetFieldString(&speaker, QStringLiteral("Congregation Link"), details.m_strCongregationLink);
                // Until the schedule supplies the dialog the question is not asked.
                if (m_exchangeConfirmDialog && m_exchangeConfirmDialog->ConfirmTalk(details) == IDYES)
                    marked = true;
            }
        }

        if (reportClean && !shown)
            CServices::message(LoadString(12376), MsgIcon::Information, MsgButtons::Ok, 12376);

        // By now the speaker recordset is out of scope. Any answer but yes leaves the row
        // unchanged, so a later check can ask again.
        if (marked)
            m_database->ExecuteSQL(
                QStringLiteral("UPDATE [Home Talks] SET [ConfirmedExchange]=-1 WHERE id=?"),
                {details.m_strId.toLongLong()});
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}
