/*
 * Builds the talks list from the table of talk titles, one row and one counted line for each talk.
 * TalksListStatement turns the sort choice into the query, and LoadTalksList runs it after reading
 * the category descriptions into a lookup table. Just the columns included in the setup are filled
 * in.
 */
#include "LumevoDoc.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkThemes.h"
#include "TalksListSetup.h"

#include <QHash>

namespace {
// Where a talk that was never heard sorts: after every real date.
const QDateTime TalksListNeverHeard(QDate(9999, 12, 31), QTime(0, 0));
} // namespace

// The first flag found set decides the sort, in the order tested here. The further columns settle
// ties: by category, talks of one category follow their date, and those of one date their number.
QString CLumevoDoc::TalksListStatement(const CTalksListSetup& setup) {
    QStringList columns;
    if (setup.SortByNumber)
        columns = {QStringLiteral("[Talk Number]")};
    else if (setup.SortByTheme)
        columns = {QStringLiteral("Theme")};
    else if (setup.SortByCategory)
        columns = {QStringLiteral("Category"), QStringLiteral("[Last Heared]"),
                   QStringLiteral("[Talk Number]")};
    else if (setup.SortByDate)
        columns = {QStringLiteral("[Last Heared]"), QStringLiteral("[Talk Number]")};
    else if (setup.SortByHeard)
        columns = {QStringLiteral("[Times Heared]"), QStringLiteral("[Last Heared]"),
                   QStringLiteral("[Talk Number]")};
    else
        // No sort column chosen (every column excluded, or a stored choice out of range).
        columns = {QStringLiteral("[Talk Number]")};
    // DESC holds only for the column it follows, so each column needs its own. Sorting by date
    // downwards gives "[Last Heared] DESC, [Talk Number] DESC".
    if (!setup.Ascending)
        for (QString& column : columns)
            column += QStringLiteral(" DESC");
    return QStringLiteral("SELECT * FROM [Public Talk Titles] ORDER BY ") +
           columns.join(QStringLiteral(", "));
}

void CLumevoDoc::LoadTalksList(CReportSetup* reportSetup) {
    ClearTalksListRows();
    SetLineCount(0);
    const auto* setup = dynamic_cast<const CTalksListSetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    if (!setup || !database) return;

    // Read once before the talks, so that a row needs a lookup and not a query of its own.
    QHash<QString, QString> descriptions;
    try {
        CRecordset categories(database);
        categories.Open(CRecordset::snapshot,
                        QStringLiteral("SELECT Category, Description FROM [Public Talk Categories]"),
                        CRecordset::readOnly);
        while (!categories.IsEOF()) {
            descriptions.insert(categories.GetFieldValue(QStringLiteral("Category")),
                                categories.GetFieldValue(QStringLiteral("Description")));
            categories.MoveNext();
        }
    } catch (const CDBException& e) {
        // The codes stand in for the descriptions that could not be read.
        CServices::message(e.m_strError, MsgIcon::Error);
    }

    try {
        CRecordset talks(database);
        talks.Open(CRecordset::snapshot, TalksListStatement(*setup), CRecordset::readOnly);
        while (!talks.IsEOF()) {
            auto row = std::make_unique<CTalksListRow>();
            // Read even when the number column is excluded, because the booking check below needs
            // it.
            const int number =
                CTalkThemes::ReadLeadingInteger(talks.GetFieldValue(QStringLiteral("Talk Number")));
            // A field left out of the setup keeps the value a new row starts with.
            if (setup->IncludeNumber) row->TalkNumber = number;
            if (setup->IncludeTheme) row->Theme = talks.GetFieldValue(QStringLiteral("Theme"));
            if (setup->IncludeCategory) {
                const QString code = talks.GetFieldValue(QStringLiteral("Category"));
                // The second argument is the fallback: a code without a description is shown
                // itself.
                row->Category = descriptions.value(code, code);
            }
            if (setup->IncludeDate) {
                const QString heard = talks.GetFieldValue(QStringLiteral("Last Heared"));
                row->LastHeard = heard.isEmpty() ? TalksListNeverHeard : ReadDateText(heard);
                // Needs the date just set in the row, so bookings are looked up only when the date
                // column is included.
                if (setup->ShowBooked)
                    row->Booked = GetLastGivenAfter(row->LastHeard, true, number, QString()) ? 1 : 0;
            }
            if (setup->IncludeHeard)
                row->TimesHeard =
                    CTalkThemes::ReadLeadingInteger(talks.GetFieldValue(QStringLiteral("Times Heared")));
            AddRow(std::move(row));
            SetLineCount(GetLineCount() + 1);
            talks.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CLumevoDoc::ClearTalksListRows() {
    ClearRows();
}
