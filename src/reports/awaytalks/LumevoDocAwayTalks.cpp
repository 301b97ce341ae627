#include "LumevoDoc.h"

#include "Archive.h"
#include "AwayTalkReportRecord.h"
#include "AwayTalksSettings.h"
#include "AwayTalksSetup.h"
#include "DBException.h"
#include "LocalTimeZone.h"
#include "LumevoApp.h"
#include "MeetingTimeCache.h"
#include "Recordset.h"
#include "ReportColumn.h"
#include "ReportDateText.h"
#include "ReportTextPool.h"
#include "Services.h"
#include "TalkThemes.h"
#include "TextNumbers.h"
#include "TimeChanges.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {
// The versions from which a report file holds each part of the payload.
constexpr int AwayTalksSlipsVersion = 101;
constexpr int AwayTalksLabelsVersion = 102;
constexpr int AwayTalksTentativeVersion = 106;
constexpr int AwayTalksReportTitleVersion = 110;
constexpr int AwayTalksParenthesisVersion = 122;
constexpr int AwayTalksMemoVersion = 125;

CArchiveException AwayTalksDamaged(const QString& what) {
    return CArchiveException(CArchiveException::badFormat,
                             QStringLiteral("The Away Talks report in the file %1.").arg(what));
}

// A slip prints one line per memo item at most.
void AwayTalksRequireMemos(const QStringList& memos) {
    if (memos.size() > CAwayTalksSettings::MemoItemCount)
        throw AwayTalksDamaged(QStringLiteral("has more memo items than there are"));
}

// The column of [Congregations] that holds memo item 0 to 12.
QString AwayTalksMemoColumn(uint item) {
    if (item <= 4) return QStringLiteral("memo%1").arg(item + 1);
    if (item == 5) return QStringLiteral("Coordinator");
    if (item == 6) return QStringLiteral("Notes");
    if (item == 7) return QStringLiteral("CoordinatorNotes");
    return QStringLiteral("CoordinatorMemo%1").arg(item - 7);
}

// The congregation's memo values for the items, all empty when it is not found.
QStringList AwayTalksMemoValues(CDatabase* database, const QString& congregation, const QList<uint>& items) {
    CRecordset recordset(database);
    recordset.Open(CRecordset::snapshot,
                   QStringLiteral("SELECT * FROM [Congregations] WHERE [Congregations]='%1'")
                       .arg(CLumevoApp::MakeSqlText(congregation)),
                   CRecordset::readOnly);
    QStringList values;
    if (!recordset.IsOpen() || recordset.IsEOF()) {
        for (qsizetype i = 0; i < items.size(); ++i)
            values.push_back(QString());
        return values;
    }
    for (const uint item : items) {
        QString value;
        GetFieldString(&recordset, AwayTalksMemoColumn(item), value);
        values.push_back(value);
    }
    return values;
}
// The rows' places in the order of their stored dates, rows of one date in the order
// read. False when a date is not of the stored form "yyyy-MM-dd hh:mm:ss": only that
// form orders by its digits as the engine orders its text. Each place comes with its
// date's digits as one number, which is another date's only where the text is.
bool AwayTalksDateOrder(CRecordset& recordset, short dateColumn,
                        std::vector<std::pair<qint64, qint64>>& order) {
    const qint64 count = recordset.GetRecordCount();
    std::vector<std::pair<qint64, qint64>> keys;
    keys.reserve(size_t(count));
    for (qint64 at = 0; at < count; ++at, recordset.MoveNext()) {
        QByteArrayView bytes;
        if (dateColumn < 0 || !recordset.GetFieldUtf8(dateColumn, bytes) || bytes.size() != 19) return false;
        qint64 key = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (i == 4 || i == 7) {
                if (c != '-') return false;
            } else if (i == 10) {
                if (c != ' ') return false;
            } else if (i == 13 || i == 16) {
                if (c != ':') return false;
            } else if (c < '0' || c > '9') {
                return false;
            } else {
                key = key * 10 + (c - '0');
            }
        }
        keys.emplace_back(key, at);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    order = std::move(keys);
    if (count > 0) recordset.MoveFirst();
    return true;
}
} // namespace

void CLumevoDoc::LoadAwayTalks(CReportSetup* reportSetup) {
    auto* setup = dynamic_cast<CAwayTalksSetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    TalkThemeMap themes;
    CMeetingTimeCache times;
    bool customTime = false;
    if (setup && database) {
        App().LoadTalkThemeMap(themes);
        // Each talk's override time is read from its own row.
        times.Load(false);
        customTime = App().UseCustomTimeFormat();
    }
    ClearAwayTalkRows();
    SetLineCount(0);
    if (!setup || !database) return;
    const QList<uint> memoItems = setup->MemoOrder;

    QString sql;
    if (setup->DisplayAll) {
        sql = QStringLiteral("SELECT * FROM [Away Talks] ORDER BY [Talk Date]");
    } else {
        const QDate from(setup->FromYear, setup->FromMonth, setup->FromDay);
        const QDate to(setup->ToYear, setup->ToMonth, setup->ToDay);
        sql = QStringLiteral(
                  "SELECT * FROM [Away Talks] WHERE [Talk Date] BETWEEN %1 AND %2 ORDER BY [Talk Date]")
                  .arg(CLumevoApp::FormatSqlDate(from), CLumevoApp::FormatSqlDate(to));
    }
    QHash<QString, QStringList> memosByCongregation;
    try {
        CRecordset recordset(database);
        // Each row's place, after its date's number where that is known (-1 where not).
        std::vector<std::pair<qint64, qint64>> order;
        bool ordered = false;
        if (setup->DisplayAll) {
            // The whole table is read in its stored order and put in date order here, which
            // walks it once instead of through the date index: the index keeps the rows of
            // one date in stored order, and so does this sort.
            recordset.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Away Talks]"),
                           CRecordset::readOnly);
            ordered = AwayTalksDateOrder(recordset, ReportColumn(recordset, "Talk Date"), order);
            if (!ordered) recordset.Close();
        }
        if (!ordered) {
            recordset.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
            const qint64 count = recordset.GetRecordCount();
            order.reserve(size_t(count));
            for (qint64 at = 0; at < count; ++at)
                order.emplace_back(-1, at);
        }
        const auto column = [&recordset](const char* name) { return ReportColumn(recordset, name); };
        const short dateColumn = column("Talk Date"), numberColumn = column("Talk Number"),
                    tentativeColumn = column("Tentative"), congregationColumn = column("Congregation"),
                    brotherColumn = column("Brother"), overrideColumn = column("OverrideTime");
        QString text;
        QHash<int, QString> timeTexts;
        CReportTextPool texts(recordset);
        // The rows come in date order: a date the row before had is not read again.
        QString lastDateText;
        CAwayTalkDate lastDate;
        // One load is one moment: the clock is read once.
        const QDateTime now = CServices::clock().now();
        // Days well before today meet at the regular time, as on today itself: such a
        // talk's time is found without making its local date-time.
        const QDate lastPastDay = now.isValid() ? now.date().addDays(-3) : QDate();
        long offset = 0;
        bool lastPast = false;
        bool anyDate = false;
        qint64 lastKey = -1;
        for (const auto& [key, at] : order) {
            recordset.Move(at - recordset.GetAbsolutePosition());
            // A date of the same number as the row before's has its text too.
            const bool sameDate = anyDate && key >= 0 && key == lastKey;
            lastKey = key;
            if (!sameDate) recordset.GetFieldValue(dateColumn, text);
            if (!sameDate && (!anyDate || text != lastDateText)) {
                QDate day;
                QTime time;
                if (text.size() == 19 && CDatabase::ParseDateText(text, day, time))
                    lastDate = CAwayTalkDate(day, time);
                else
                    lastDate = CAwayTalkDate(ReadReportDateText(text));
                lastPast = !lastDate.IsMade() && lastPastDay.isValid() && day <= lastPastDay &&
                           ShownByLocalClock(day, time, offset);
                // Any other date is made once for all its rows.
                if (!lastPast) lastDate.ToDateTime();
                lastDateText.swap(text);
                anyDate = true;
            }
            auto row = std::make_unique<CAwayTalkReportRecord>(lastDate);
            recordset.GetFieldValue(numberColumn, text);
            row->TalkNumber = WideAtoi(text);
            row->ThemeText = themes.value(quint16(row->TalkNumber)).value_or(QString());
            recordset.GetFieldValue(tentativeColumn, text);
            row->Tentative = !text.isEmpty() && text != QLatin1String("0");
            row->Congregation = texts.read(congregationColumn);
            row->Brother = texts.read(brotherColumn);
            row->MeetingTimeText = texts.read(overrideColumn);
            if (row->MeetingTimeText.isEmpty()) {
                // Few times recur: each is written once.
                const QTime meets = times.GetMeetingTime(row->Congregation,
                                                         lastPast ? now : row->Date.ToDateTime(), false, now);
                const int timeKey = meets.isValid() ? meets.msecsSinceStartOfDay() : -1;
                auto written = timeTexts.constFind(timeKey);
                if (written == timeTexts.cend()) written = timeTexts.insert(timeKey, FormatTimeOfDay(meets));
                row->MeetingTimeText = *written;
            }
            if (customTime) row->MeetingTimeText = App().FormatCustomTime(row->MeetingTimeText);
            if (!memoItems.isEmpty()) {
                // A congregation's memos are read once however many of its talks the report lists.
                auto memos = memosByCongregation.constFind(row->Congregation);
                if (memos == memosByCongregation.cend())
                    memos = memosByCongregation.insert(
                        row->Congregation, AwayTalksMemoValues(database, row->Congregation, memoItems));
                row->MemoValues = *memos;
            }
            AddRow(std::move(row));
            SetLineCount(GetLineCount() + 1);
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    CLumevoApp::ClearTalkThemeMap(themes);
}

void CLumevoDoc::ClearAwayTalkRows() {
    ClearRows();
}

void CLumevoDoc::SerializeAwayTalks(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_reportName);
        ar.WriteDword(quint32(m_lineCount));
        const auto* setup = dynamic_cast<const CAwayTalksSetup*>(m_setup.get());
        ar.WriteDword(setup ? 1 : 0);
        if (setup) {
            for (const bool flag :
                 {setup->ShowHorzGrid, setup->ShowVertGrid, setup->DisplayAll, setup->CreateAwaySlips,
                  setup->TalkParenthesis, setup->HighlightTentative})
                ar.WriteDword(flag ? 1 : 0);
            ar.WriteDword(setup->TentativeTextColourCR);
            for (const int part : {setup->FromDay, setup->FromMonth, setup->FromYear, setup->ToDay,
                                   setup->ToMonth, setup->ToYear})
                ar.WriteInt32(part);
            for (const QString* label :
                 {&setup->LabelTitle, &setup->LabelBrother, &setup->LabelTalkNo, &setup->LabelTheme,
                  &setup->LabelCong, &setup->LabelTime, &setup->LabelDate, &setup->ReportTitle})
                ar.WriteString(*label);
            ar.WriteStringArray(setup->MemoTexts);
        }
        ar.WriteDword(quint32(m_rows.size()));
        for (const std::unique_ptr<CReportRow>& entry : m_rows) {
            const auto* row = dynamic_cast<const CAwayTalkReportRecord*>(entry.get());
            ar.WriteDword(row ? 1 : 0);
            if (!row) continue;
            ar.WriteInt32(row->TalkNumber);
            ar.WriteString(row->ThemeText);
            ar.WriteString(row->Congregation);
            ar.WriteString(row->Brother);
            ar.WriteString(row->MeetingTimeText);
            ar.WriteDate(row->Date.ToDateTime());
            ar.WriteDword(row->Tentative ? 1 : 0);
            ar.WriteStringArray(row->MemoValues);
        }
        return;
    }
    // Read whole before the document takes any of it; every count is checked against the
    // bytes that are left, as each line and each row takes at least one.
    const int version = GetVersion();
    const QString name = ar.ReadString();
    const quint32 lines = ar.ReadDword();
    ar.RequireItems(lines);
    if (ar.ReadDword() == 0) throw AwayTalksDamaged(QStringLiteral("has no setup"));
    auto setup = std::make_unique<CAwayTalksSetup>();
    setup->ShowHorzGrid = ar.ReadDword() != 0;
    setup->ShowVertGrid = ar.ReadDword() != 0;
    setup->DisplayAll = ar.ReadDword() != 0;
    if (version >= AwayTalksSlipsVersion) setup->CreateAwaySlips = ar.ReadDword() != 0;
    if (version >= AwayTalksParenthesisVersion) setup->TalkParenthesis = ar.ReadDword() != 0;
    if (version >= AwayTalksTentativeVersion) {
        setup->HighlightTentative = ar.ReadDword() != 0;
        setup->TentativeTextColourCR = ar.ReadDword();
    }
    for (int* part : {&setup->FromDay, &setup->FromMonth, &setup->FromYear, &setup->ToDay, &setup->ToMonth,
                      &setup->ToYear})
        *part = ar.ReadInt32();
    QString* const labels[CAwayTalksSettings::LabelCount] = {
        &setup->LabelTitle, &setup->LabelBrother, &setup->LabelTalkNo, &setup->LabelTheme,
        &setup->LabelCong,  &setup->LabelTime,    &setup->LabelDate,   &setup->ReportTitle};
    // Labels an older file lacks are today's labels of the database language.
    for (int label = 0; label < CAwayTalksSettings::LabelCount; ++label) {
        const bool stored = label == CAwayTalksSettings::ReportTitle ? version >= AwayTalksReportTitleVersion
                                                                     : version >= AwayTalksLabelsVersion;
        *labels[label] = stored ? ar.ReadString()
                                : App().GetDefaultLabel(QStringLiteral("AwayTalksSetup"),
                                                        CAwayTalksSettings::LabelKey(label));
    }
    if (version >= AwayTalksMemoVersion) setup->MemoTexts = ar.ReadStringArray();
    AwayTalksRequireMemos(setup->MemoTexts);

    const quint32 count = ar.ReadDword();
    ar.RequireItems(count);
    std::vector<std::unique_ptr<CAwayTalkReportRecord>> rows;
    for (quint32 i = 0; i < count; ++i) {
        // An empty slot makes no row.
        if (ar.ReadDword() == 0) continue;
        auto row = std::make_unique<CAwayTalkReportRecord>();
        row->TalkNumber = ar.ReadInt32();
        row->ThemeText = ar.ReadString();
        row->Congregation = ar.ReadString();
        row->Brother = ar.ReadString();
        row->MeetingTimeText = ar.ReadString();
        row->Date = ar.ReadDate().ToDateTime();
        if (version >= AwayTalksTentativeVersion) row->Tentative = ar.ReadDword() != 0;
        if (version >= AwayTalksMemoVersion) row->MemoValues = ar.ReadStringArray();
        AwayTalksRequireMemos(row->MemoValues);
        rows.push_back(std::move(row));
    }
    // One grid line per row.
    if (lines > rows.size()) throw AwayTalksDamaged(QStringLiteral("has more lines than rows"));
    ClearAwayTalkRows();
    m_reportName = name;
    m_lineCount = int(std::min<quint32>(lines, quint32(std::numeric_limits<int>::max())));
    m_setup = std::move(setup);
    for (std::unique_ptr<CAwayTalkReportRecord>& row : rows)
        AddRow(std::move(row));
}
