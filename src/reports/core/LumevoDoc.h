#pragma once
#include "CommandTarget.h"
#include "ReportRow.h"
#include "ReportSetup.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CArchive;
class CCongregationsSetup;
class IScriptReportView;
struct CCustomReportData;
class CLumevoApp;
class CReportTypeTable;
class CTalksListSetup;
struct CCongregationSpeakerRecord;
struct CongregationsSpeakerTables;
class IReportView;

// A report: its type, name, setup record and the rows its loader read from the
// database. It dispatches by type to the wizard's choice, the loader and the row
// clearer, and serves the report window's commands through its views.
class CLumevoDoc : public QObject, public ICommandTarget {
    Q_OBJECT
public:
    static constexpr int NoType = -1;
    static constexpr int CustomReportType = 7;
    static constexpr int CurrentVersion = 130;
    // Files of an older version can be read but not written back.
    static constexpr int FirstSavableVersion = 108;

    // What the create-report wizard hands back on OK.
    struct ReportChoice {
        int type = NoType;
        std::unique_ptr<CReportSetup> setup;
        QString customTitle;
    };
    using ReportChooser = std::function<std::optional<ReportChoice>()>;

    CLumevoDoc(CLumevoApp& app, const CReportTypeTable& types);
    ~CLumevoDoc() override;

    // The wizard that a new report runs; none: no report can be made.
    void SetReportChooser(ReportChooser chooser) { m_chooser = std::move(chooser); }
    // What brings the statistics up to date before the first report of a refresh loads.
    void SetStatisticsUpdater(std::function<void()> updater) { m_updateStatistics = std::move(updater); }

    // A new report through the wizard; false when cancelled or when it found no rows.
    bool OnNewDocument();
    // Drops the rows and the setup record.
    void DeleteContents();
    // The title: the path name once there is one, else the given title, marked when the contents are fixed.
    void SetTitle(const QString& title);
    QString GetTitle() const { return m_title; }
    QString GetPathName() const { return m_pathName; }

    void LoadReportData(int reportType, CReportSetup* setup, bool updateStatistics);
    // Reloads a live report; a report with fixed contents stays as it is.
    void RefreshReport(bool updateStatistics);
    // The latest home talk after the date, of the talk number or of the congregation;
    // false with the date kept when there is none.
    bool GetLastGivenAfter(QDateTime& date, bool byTalkNumber, int talkNumber, const QString& congregation);

    // Row i; null from the row count on.
    CReportRow* GetRow(int i) const;
    int GetRowCount() const { return int(m_rows.size()); }
    CReportSetup* GetReportSetup() const { return m_setup.get(); }
    int GetReportType() const { return m_type; }
    void SetReportType(int type) { m_type = type; }
    QString GetReportName() const { return m_reportName; }
    void SetReportName(const QString& name) { m_reportName = name; }
    bool IsLive() const { return m_live; }
    void SetLive(bool live) { m_live = live; }
    int GetLineCount() const { return m_lineCount; }
    int GetVersion() const { return m_version; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // The report file: the version and the type, then the type's payload. Loading sets the
    // version, the type and everything the payload holds, and fixes the contents; it throws
    // CArchiveException on input that is no complete report file.
    void Serialize(CArchive& ar);
    // Reads the file into this document; false, with the read-error message shown, when it
    // cannot be read, and the document is then empty.
    bool OnOpenDocument(const QString& path);
    // Writes the report to the file through a temporary one; false, with the error shown and
    // the document and any older file as they were, when it cannot be written.
    bool OnSaveDocument(const QString& path);
    // Save As (an empty path asks for the name) or Save under the given path.
    bool DoSave(const QString& path);
    bool DoFileSave();
    // Asks to save a modified report (Yes, No, Cancel); false when the user cancelled or
    // the save failed.
    bool SaveModified();
    // Save and Save As only for contents of a version that can be written back.
    bool OnUpdateFileSave() const { return m_version >= FirstSavableVersion; }
    void SetPathName(const QString& path);

    // For the loaders and the report file's readers.
    void AddRow(std::unique_ptr<CReportRow> row) { m_rows.push_back(std::move(row)); }
    void ClearRows() { m_rows.clear(); }
    void SetLineCount(int count) { m_lineCount = count; }
    void SetReportSetup(std::unique_ptr<CReportSetup> setup);
    CLumevoApp& App() const { return m_app; }
    const CReportTypeTable& Types() const { return m_types; }

    // The views: each redrawn by UpdateAllViews; the first one serves the commands.
    void AddView(IReportView* view);
    void RemoveView(IReportView* view);
    const QList<IReportView*>& Views() const { return m_views; }
    void UpdateAllViews();

    // ICommandTarget
    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;

    // Hospitality List
    void LoadHospitalityList(CReportSetup* setup);
    void ClearHospitalityRows();
    void SerializeHospitalityList(CArchive& ar);
    // Talks Summary
    void LoadTalksSummary(CReportSetup* setup);
    void ClearTalksSummaryRows();
    void SerializeTalksSummary(CArchive& ar);
    // Talks Annual Review
    void LoadTalksReview(CReportSetup* setup);
    void ClearTalksReviewRows();
    void SerializeTalksReview(CArchive& ar);

    // Home Talks
    void LoadHomeTalks(CReportSetup* setup);
    void ClearHomeTalksRows();
    void SerializeHomeTalks(CArchive& ar);
    void WriteHomeTalks(CArchive& ar) const;
    void ReadHomeTalks(CArchive& ar);

    // Talks By Category
    void LoadTalksByCategory(CReportSetup* setup);
    void ClearTalksByCategoryRows();
    void SerializeTalksByCategory(CArchive& ar);

    // Talks List
    void LoadTalksList(CReportSetup* setup);
    void ClearTalksListRows();
    void SerializeTalksList(CArchive& ar);
    // The statement that reads the talk titles in the setup's order.
    static QString TalksListStatement(const CTalksListSetup& setup);

    // Congregations List
    void LoadCongregationsList(CReportSetup* setup);
    void LoadCongregationsSimple(const CCongregationsSetup& setup, bool customTime);
    void LoadCongregationsByTalkNumber(const CCongregationsSetup& setup);
    void LoadCongregationsByCongregation(const CCongregationsSetup& setup, bool customTime);
    void ClearCongregationsListRows();
    void SerializeCongregationsList(CArchive& ar);
    // The cut-off of the date check: today in UTC so many months back, at midnight.
    static QDateTime GetDateMonthsBack(int months);
    // True when the table holds the talk; notSince stays true unless its latest date is after the cut-off.
    bool LookUpLatestTalkDate(const QString& talkNumber, const QDateTime& cutOff, const QString& table,
                              const QString& column, bool& notSince);
    void LoadSpeakerLastHomeTalk(CCongregationSpeakerRecord& speaker, const QString& congregation,
                                 const QDateTime& cutOff, const CongregationsSpeakerTables& tables);
    void LoadSpeakerTalks(CCongregationSpeakerRecord& speaker, const QString& congregation, bool checkDates,
                          const QDateTime& cutOff, const CongregationsSpeakerTables& tables);

    // Away Talks
    void LoadAwayTalks(CReportSetup* setup);
    void ClearAwayTalkRows();
    void SerializeAwayTalks(CArchive& ar);

    // Custom report
    void LoadCustomReport(CReportSetup* setup);
    void SerializeCustomReport(CArchive& ar);
    void WriteCustomReport(CArchive& ar) const;
    void ReadCustomReport(CArchive& ar);
    // Makes the script view that shows the report; false when none can be made.
    bool ReplaceViewByClass();
    IScriptReportView* GetParseView() const;

Q_SIGNALS:
    void TitleChanged(const QString& title);

private:
    CLumevoApp& m_app;
    const CReportTypeTable& m_types;
    ReportChooser m_chooser;
    std::function<void()> m_updateStatistics;
    std::vector<std::unique_ptr<CReportRow>> m_rows;
    QString m_reportName;
    int m_type = NoType;
    bool m_live = true;
    std::unique_ptr<CReportSetup> m_setup;
    int m_lineCount = 0;
    int m_version = CurrentVersion;
    bool m_modified = false;
    QString m_title;
    QString m_pathName;
    QList<IReportView*> m_views;
    std::shared_ptr<CCustomReportData> m_custom; // Custom report
    // While a Congregations List loads: the latest date text of each talk number, by
    // table, each table read once (the same talks come back for speaker after speaker),
    // and whether each talk is not given since the cut-off date last asked about.
    struct LatestTalkDates {
        QHash<qint64, QString> texts;
        QHash<qint64, bool> notSince;
        QDate cutOffDate;
        QTime cutOffTime;
    };
    std::optional<QHash<QString, LatestTalkDates>> m_latestTalkDates;
};
