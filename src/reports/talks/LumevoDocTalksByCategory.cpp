#include "LumevoDoc.h"

#include "Archive.h"
#include "CongregationRecord.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalkThemes.h"
#include "TalkTitleRecord.h"
#include "TalksByCatSetup.h"
#include "TextCollation.h"

#include <QDateTime>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {
constexpr int TalksByCategoryNoneText = 12003;

// The argument completes the sentence: "has no setup" gives "The Talks By Category report in the
// file has no setup."
CArchiveException TalksByCategoryDamaged(const QString& what) {
    return CArchiveException(CArchiveException::badFormat,
                             QStringLiteral("The Talks By Category report in the file %1.").arg(what));
}
} // namespace

// Old rows and lines go before the database is looked for, so without one the report ends up
// empty. A missing setup, or one of another type, does not stop the loading: the talks are then
// sorted by number.
void CLumevoDoc::LoadTalksByCategory(CReportSetup* reportSetup) {
    ClearTalksByCategoryRows();
    SetLineCount(0);
    const auto* setup = dynamic_cast<const CTalksByCatSetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    if (!database) return;
    const QString order =
        !setup || setup->SortByNumber ? QStringLiteral("[Talk Number]") : QStringLiteral("Theme");
    try {
        // Every talk is read once and kept under its category, in the report's order; codes
        // match as the database compares them.
        const auto collated = [](const QString& a, const QString& b) {
            return CTextCollation::Compare(a, b) < 0;
        };
        // Codes that compare as equal share one entry. The vectors keep the order in which the
        // query delivers the talks, so the sort by number or theme holds within each category
        // without another sort.
        std::map<QString, std::vector<std::pair<int, QString>>, decltype(collated)> talksByCode(collated);
        CRecordset talks(database);
        talks.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Talk Number], Theme, Category FROM [Public Talk Titles] ORDER BY %1")
                .arg(order),
            CRecordset::readOnly);
        const short numberColumn = 0, themeColumn = 1, categoryColumn = 2;
        QString text;
        for (; !talks.IsEOF(); talks.MoveNext()) {
            // A talk without a category is in none.
            if (talks.IsFieldNull(categoryColumn)) continue;
            talks.GetFieldValue(numberColumn, text);
            const int number = CTalkThemes::ReadLeadingInteger(text);
            // The schedule's placeholders are no talks of a category.
            if (CTalkThemes::IsPlaceholderTalk(number)) continue;
            talks.GetFieldValue(categoryColumn, text);
            talksByCode[text].emplace_back(number, talks.GetFieldValue(themeColumn));
        }

        const QDateTime zeroDate = ZeroRecordDate();
        CRecordset categories(database);
        categories.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT Category, Description FROM [Public Talk Categories] ORDER BY Category"),
            CRecordset::readOnly);
        while (!categories.IsEOF()) {
            SetLineCount(GetLineCount() + 2);
            auto row = std::make_unique<CTalkCategoryRow>();
            const QString code = categories.GetFieldValue(QStringLiteral("Category"));
            row->Description = categories.GetFieldValue(QStringLiteral("Description"));
            // Talks are looked up from the category table's side, so a talk whose code is not in
            // that table appears nowhere in the report.
            if (const auto found = talksByCode.find(code); found != talksByCode.end()) {
                for (const auto& [number, theme] : found->second) {
                    auto talk = std::make_unique<CTalkTitleRecord>(zeroDate);
                    talk->TalkNumber = number;
                    talk->Theme = theme;
                    row->Talks.push_back(std::move(talk));
                    SetLineCount(GetLineCount() + 1);
                }
            }
            if (row->Talks.empty()) {
                auto none = std::make_unique<CTalkTitleRecord>(zeroDate);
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

// The fields have no names in the file, so both branches must go through them in the same order.
void CLumevoDoc::SerializeTalksByCategory(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_reportName);
        ar.WriteDword(quint32(m_lineCount));
        const auto* setup = dynamic_cast<const CTalksByCatSetup*>(m_setup.get());
        ar.WriteDword(setup ? 1 : 0);
        if (setup) {
            ar.WriteDword(quint32(setup->SortByNumber));
            ar.WriteDword(quint32(setup->SortByTheme));
        }
        ar.WriteDword(quint32(m_rows.size()));
        for (const std::unique_ptr<CReportRow>& entry : m_rows) {
            const auto* row = dynamic_cast<const CTalkCategoryRow*>(entry.get());
            // The count above includes slots that hold no category row, so each slot gets a
            // marker; without it the reader would take the next bytes for a row that was not
            // written.
            ar.WriteDword(row ? 1 : 0);
            if (!row) continue;
            ar.WriteString(row->Description);
            ar.WriteDword(quint32(row->Talks.size()));
            for (const std::unique_ptr<CTalkTitleRecord>& talk : row->Talks) {
                ar.WriteDword(talk ? 1 : 0);
                if (!talk) continue;
                ar.WriteInt32(talk->TalkNumber);
                ar.WriteString(talk->Theme);
            }
        }
        return;
    }
    // Read whole before the document takes any of it; every count is checked against the
    // bytes that are left.
    const QString name = ar.ReadString();
    const quint32 lines = ar.ReadDword();
    ar.RequireItems(lines);
    if (ar.ReadDword() == 0) throw TalksByCategoryDamaged(QStringLiteral("has no setup"));
    auto setup = std::make_unique<CTalksByCatSetup>();
    setup->SortByNumber = ar.ReadDword() != 0 ? 1 : 0;
    setup->SortByTheme = ar.ReadDword() != 0 ? 1 : 0;
    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    std::vector<std::unique_ptr<CTalkCategoryRow>> rows;
    // The grid lines the rows fill: a heading and a blank line per category, a line per talk.
    quint64 fillable = 0;
    const QDateTime zeroDate = ZeroRecordDate();
    for (quint32 i = 0; i < count; ++i) {
        // An empty slot makes no row, and an empty talk slot no talk.
        if (ar.ReadDword() == 0) continue;
        auto row = std::make_unique<CTalkCategoryRow>();
        row->Description = ar.ReadString();
        const quint32 talks = ar.ReadDword();
        ar.RequireItems(talks);
        for (quint32 t = 0; t < talks; ++t) {
            if (ar.ReadDword() == 0) continue;
            // The file holds just a talk's number and theme, so its record starts from the same
            // zero date as in loading.
            auto talk = std::make_unique<CTalkTitleRecord>(zeroDate);
            talk->TalkNumber = ar.ReadInt32();
            talk->Theme = ar.ReadString();
            row->Talks.push_back(std::move(talk));
        }
        // Counted after empty talk slots were dropped, in 64 bits so that the sum cannot wrap.
        // Categories with three talks and one talk give 5 + 3 = 8: a stored line count of 8 passes
        // and 9 is refused.
        fillable += 2 + quint64(row->Talks.size());
        rows.push_back(std::move(row));
    }
    if (lines > fillable) throw TalksByCategoryDamaged(QStringLiteral("has more lines than its rows fill"));
    ClearTalksByCategoryRows();
    m_reportName = name;
    // The stored count is unsigned and may exceed what an int holds; it is capped at the largest
    // int instead of turning negative.
    m_lineCount = int(std::min<quint32>(lines, quint32(std::numeric_limits<int>::max())));
    m_setup = std::move(setup);
    for (std::unique_ptr<CTalkCategoryRow>& row : rows)
        AddRow(std::move(row));
}
