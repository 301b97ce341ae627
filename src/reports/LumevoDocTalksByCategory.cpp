/*
 * Builds one row for each category, with that category's talks in a list inside the row. An outer
 * query walks the categories, and for each of them an inner query fetches the titles. The line
 * count grows along the way: a category with three talks adds five lines, one without talks adds
 * three.
 */
#include "LumevoDoc.h"

#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkThemes.h"
#include "TalksByCatSetup.h"

namespace {
constexpr int TalksByCategoryNoneText = 12003;
} // namespace

void CLumevoDoc::LoadTalksByCategory(CReportSetup* reportSetup) {
    ClearTalksByCategoryRows();
    SetLineCount(0);
    const auto* setup = dynamic_cast<const CTalksByCatSetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    if (!database) return;
    // Unlike the setup, the database is required: without a setup of this type the load goes on,
    // sorted by talk number. The text becomes part of the statement, as a column name cannot be
    // passed as a value, so it has to stay one of these constants.
    const QString order =
        !setup || setup->SortByNumber ? QStringLiteral("[Talk Number]") : QStringLiteral("Theme");
    try {
        CRecordset categories(database);
        categories.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT Category, Description FROM [Public Talk Categories] ORDER BY Category"),
            CRecordset::readOnly);
        while (!categories.IsEOF()) {
            // Two lines belong to the category itself; its entries are counted below.
            SetLineCount(GetLineCount() + 2);
            auto row = std::make_unique<CTalkCategoryRow>();
            const QString code = categories.GetFieldValue(QStringLiteral("Category"));
            row->Description = categories.GetFieldValue(QStringLiteral("Description"));
            // The code goes in as a value, so that any character in it selects exactly its talks.
            CRecordset talks(database);
            talks.Open(
                CRecordset::snapshot,
                QStringLiteral("SELECT [Talk Number], Theme FROM [Public Talk Titles] WHERE Category = ? "
                               "ORDER BY %1")
                    .arg(order),
                CRecordset::readOnly, {code});
            while (!talks.IsEOF()) {
                auto talk = std::make_unique<CTalkTitleRecord>();
                talk->TalkNumber =
                    CTalkThemes::ReadLeadingInteger(talks.GetFieldValue(QStringLiteral("Talk Number")));
                talk->Theme = talks.GetFieldValue(QStringLiteral("Theme"));
                row->Talks.push_back(std::move(talk));
                SetLineCount(GetLineCount() + 1);
                talks.MoveNext();
            }
            // A category without talks gets one entry with a text from the resources and the
            // number -1, so that the list of an added row is never empty.
            if (row->Talks.empty()) {
                auto none = std::make_unique<CTalkTitleRecord>();
                none->TalkNumber = -1;
                none->Theme = App().LoadString(TalksByCategoryNoneText);
                row->Talks.push_back(std::move(none));
                SetLineCount(GetLineCount() + 1);
            }
            AddRow(std::move(row));
            categories.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CLumevoDoc::ClearTalksByCategoryRows() {
    ClearRows();
}
