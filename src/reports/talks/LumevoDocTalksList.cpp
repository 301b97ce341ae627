#include "LumevoDoc.h"

#include "Archive.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "ReportDateText.h"
#include "Services.h"
#include "TalkHistoryData.h"
#include "TalkThemes.h"
#include "TalksListSetup.h"

#include <QHash>
#include <QString>
#include <limits>
#include <optional>

namespace {
// Where a talk that was never heard sorts: after every real date.
const QDateTime TalksListNeverHeard(QDate(9999, 12, 31), QTime(0, 0));
const QDateTime TalksListZeroDate(QDate(1899, 12, 30), QTime(0, 0));

// Files before this version hold no booked dates.
constexpr int TalksListBookedVersion = 102;

// The setup's flags in the order the report file holds them.
constexpr int CTalksListSetup::*TalksListFileFlags[] = {
    &CTalksListSetup::IncludeHeard,   &CTalksListSetup::IncludeCategory, &CTalksListSetup::IncludeDate,
    &CTalksListSetup::IncludeNumber,  &CTalksListSetup::IncludeTheme,    &CTalksListSetup::ShowHorzGrid,
    &CTalksListSetup::ShowVertGrid,   &CTalksListSetup::Ascending,       &CTalksListSetup::SortByHeard,
    &CTalksListSetup::SortByCategory, &CTalksListSetup::SortByDate,      &CTalksListSetup::SortByNumber,
    &CTalksListSetup::SortByTheme,    &CTalksListSetup::ShowBooked};

CArchiveException TalksListDamaged(const QString& what) {
    return CArchiveException(CArchiveException::badFormat,
                             QStringLiteral("The Talks List in the file %1.").arg(what));
}

// The talk titles hold 26 July 1931 for a talk never heard; the list shows it as no date.
QDateTime TalksListShownDate(const QDateTime& heard) {
    return heard.isValid() && heard.date() == CTalkHistoryData::NeverDate().date() ? TalksListNeverHeard
                                                                                   : heard;
}

// The latest date text of each talk number given at home, read once for the booked marks;
// none when the table cannot be read.
std::optional<QHash<qint64, QString>> TalksListLatestHomeTalks(CDatabase* database) {
    try {
        QHash<qint64, QString> latest;
        CRecordset recordset(database);
        recordset.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Talk Number], [Last Given] FROM [Home Talks] ORDER BY [Last Given] "
                           "DESC"),
            CRecordset::readOnly);
        QString text;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            // Only whole numbers match a talk number; the first row of each is its latest.
            if (recordset.IsFieldNull(1)) continue;
            bool number = false;
            recordset.GetFieldValue(short(0), text);
            const qint64 talk = text.toLongLong(&number);
            if (number && !latest.contains(talk)) latest.insert(talk, recordset.GetFieldValue(short(1)));
        }
        return latest;
    } catch (const CDBException&) {
        return std::nullopt; // looked up talk by talk, which reports the failure
    }
}

// As the home talk look-up by talk number does: a home talk after the date (later than its
// day's midnight as stored, and later than the date itself) moves the date on to it.
bool TalksListBookedAfter(const QHash<qint64, QString>& latest, int talkNumber, QDateTime& date) {
    const auto found = latest.constFind(talkNumber);
    if (found == latest.cend()) return false;
    if (*found <= date.date().toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00")) return false;
    const QDateTime given = ReadReportDateText(*found);
    if (!given.isValid() || given <= date) return false;
    date = given;
    return true;
}
} // namespace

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

    std::optional<QHash<qint64, QString>> latestGiven;
    if (setup->IncludeDate && setup->ShowBooked) latestGiven = TalksListLatestHomeTalks(database);

    try {
        CRecordset talks(database);
        talks.Open(CRecordset::snapshot, TalksListStatement(*setup), CRecordset::readOnly);
        while (!talks.IsEOF()) {
            const int number =
                CTalkThemes::ReadLeadingInteger(talks.GetFieldValue(QStringLiteral("Talk Number")));
            // The schedule's placeholders are no talks to hear.
            if (CTalkThemes::IsPlaceholderTalk(number)) {
                talks.MoveNext();
                continue;
            }
            auto row = std::make_unique<CTalksListRow>();
            if (setup->IncludeNumber) row->TalkNumber = number;
            if (setup->IncludeTheme) row->Theme = talks.GetFieldValue(QStringLiteral("Theme"));
            if (setup->IncludeCategory) {
                const QString code = talks.GetFieldValue(QStringLiteral("Category"));
                row->Category = descriptions.value(code, code);
            }
            if (setup->IncludeDate) {
                const QString heard = talks.GetFieldValue(QStringLiteral("Last Heared"));
                row->LastHeard = heard.isEmpty() ? TalksListNeverHeard : ReadReportDateText(heard);
                if (setup->ShowBooked) {
                    // A date the database could not take as a literal still goes to it, which says so.
                    const int year = row->LastHeard.date().year();
                    if (latestGiven && row->LastHeard.isValid() && year >= 1000 && year <= 9999)
                        row->Booked = TalksListBookedAfter(*latestGiven, number, row->LastHeard) ? 1 : 0;
                    else
                        row->Booked = GetLastGivenAfter(row->LastHeard, true, number, QString()) ? 1 : 0;
                }
                row->LastHeard = TalksListShownDate(row->LastHeard);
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

void CLumevoDoc::SerializeTalksList(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_reportName);
        ar.WriteDword(quint32(m_lineCount));
        const auto* setup = dynamic_cast<const CTalksListSetup*>(m_setup.get());
        ar.WriteDword(setup ? 1 : 0);
        if (setup)
            for (int CTalksListSetup::*flag : TalksListFileFlags)
                ar.WriteDword(quint32(setup->*flag));
        // Without a setup the rows hold none of their fields.
        const CTalksListSetup fields = setup ? *setup : CTalksListSetup();
        ar.WriteDword(quint32(m_rows.size()));
        for (const std::unique_ptr<CReportRow>& entry : m_rows) {
            const auto* row = dynamic_cast<const CTalksListRow*>(entry.get());
            ar.WriteDword(row ? 1 : 0);
            if (!row) continue;
            if (fields.IncludeHeard) ar.WriteInt32(row->TimesHeard);
            if (fields.IncludeCategory) ar.WriteString(row->Category);
            if (fields.IncludeDate) ar.WriteDate(row->LastHeard);
            if (fields.IncludeNumber) ar.WriteInt32(row->TalkNumber);
            if (fields.IncludeTheme) ar.WriteString(row->Theme);
            if (fields.ShowBooked) ar.WriteDword(quint32(row->Booked));
        }
        return;
    }
    // Read whole before the document takes any of it; every count is checked against the
    // bytes that are left.
    const QString name = ar.ReadString();
    const quint32 lines = ar.ReadDword();
    ar.RequireItems(lines);
    if (ar.ReadDword() == 0) throw TalksListDamaged(QStringLiteral("has no setup"));
    auto setup = std::make_unique<CTalksListSetup>();
    for (int CTalksListSetup::*flag : TalksListFileFlags) {
        if (flag == &CTalksListSetup::ShowBooked && GetVersion() < TalksListBookedVersion) continue;
        setup.get()->*flag = ar.ReadDword() != 0 ? 1 : 0;
    }
    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    std::vector<std::unique_ptr<CTalksListRow>> rows;
    for (quint32 i = 0; i < count; ++i) {
        // An empty slot makes no row.
        if (ar.ReadDword() == 0) continue;
        auto row = std::make_unique<CTalksListRow>();
        row->LastHeard = TalksListZeroDate;
        if (setup->IncludeHeard) row->TimesHeard = ar.ReadInt32();
        if (setup->IncludeCategory) row->Category = ar.ReadString();
        if (setup->IncludeDate) row->LastHeard = TalksListShownDate(ar.ReadDate().ToDateTime());
        if (setup->IncludeNumber) row->TalkNumber = ar.ReadInt32();
        if (setup->IncludeTheme) row->Theme = ar.ReadString();
        if (setup->ShowBooked) row->Booked = ar.ReadDword() != 0 ? 1 : 0;
        rows.push_back(std::move(row));
    }
    // One grid line per row.
    if (lines > rows.size()) throw TalksListDamaged(QStringLiteral("has more lines than rows"));
    ClearTalksListRows();
    m_reportName = name;
    m_lineCount = int(std::min<quint32>(lines, quint32(std::numeric_limits<int>::max())));
    m_setup = std::move(setup);
    for (std::unique_ptr<CTalksListRow>& row : rows)
        AddRow(std::move(row));
}
