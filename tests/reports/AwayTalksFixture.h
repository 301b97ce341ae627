/*
 * Prepares the database and documents that Away Talks tests share. SetUp puts three known talk
 * titles into the database, the helpers add talks and congregations to it, and awayDocument wraps
 * a setup from awaySetup in a document that takes it as the answer of its report wizard.
 */
#pragma once
#include "ReportsFixture.h"

#include "AwayTalkReportRecord.h"
#include "AwayTalksSetup.h"

#include <QDir>
#include <QFile>

// Away talks in the default database, and documents whose wizard answers with an
// Away Talks report of a given setup.
class AwayTalksTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // The table is emptied so that 12, 45 and 60 are the only talks with a theme.
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        for (const auto& [talk, theme] :
             {std::pair{12, "Joy"}, std::pair{45, "Peace"}, std::pair{60, "Love"}})
            exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme]) VALUES (?, ?)"),
                 {talk, QString::fromLatin1(theme)});
    }
    void addAwayTalkRow(const QDate& date, const QString& congregation, const QString& brother, int talk,
                        bool tentative = false, const QString& overrideTime = QString()) {
        // A tentative talk is stored as -1. An empty override time becomes NULL, so an empty text
        // cannot be stored through this method.
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Congregation], [Brother], [Talk Number], "
                           "[Tentative], [OverrideTime]) VALUES (?, ?, ?, ?, ?, ?)"),
            {date, congregation, brother, talk, tentative ? -1 : 0,
             overrideTime.isEmpty() ? QVariant() : QVariant(overrideTime)});
    }
    void addMeetingCongregation(const QString& name, const QString& time) {
        // The congregation has to be added first, as the UPDATE finds it by name and would
        // otherwise change nothing.
        addCongregation(name);
        exec(QStringLiteral("UPDATE [Congregations] SET [Time]=? WHERE [Congregations]=?"), {time, name});
    }
    void setCongregationColumn(const QString& name, const QString& column, const QString& value) {
        // A placeholder can stand for a value but not for a column name, so the column is put into
        // the statement text.
        exec(QStringLiteral("UPDATE [Congregations] SET [%1]=? WHERE [Congregations]=?").arg(column),
             {value, name});
    }
    // The English labels of the program folder's labels file.
    void installMasterLabels() {
        QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/resources/program/DefaultLabels.INI"),
                    QDir(programDir()).filePath(QStringLiteral("DefaultLabels.INI")));
    }
    static std::unique_ptr<CAwayTalksSetup> awaySetup(const QDate& from, const QDate& to, bool all = false) {
        auto setup = std::make_unique<CAwayTalksSetup>();
        // The period is kept as separate numbers; an invalid date gives 0 for its day, month and
        // year.
        setup->FromDay = from.day();
        setup->FromMonth = from.month();
        setup->FromYear = from.year();
        setup->ToDay = to.day();
        setup->ToMonth = to.month();
        setup->ToYear = to.year();
        setup->DisplayAll = all;
        setup->LabelTitle = QStringLiteral("Public Talk");
        setup->LabelBrother = QStringLiteral("Brother:");
        setup->LabelTalkNo = QStringLiteral("Talk No:");
        setup->LabelTheme = QStringLiteral("Theme:");
        setup->LabelCong = QStringLiteral("Congregation:");
        setup->LabelTime = QStringLiteral("Time:");
        setup->LabelDate = QStringLiteral("Date::");
        setup->ReportTitle = QStringLiteral("Away Talks");
        return setup;
    }
    std::unique_ptr<CLumevoDoc> awayDocument(std::unique_ptr<CAwayTalksSetup> setup) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        // A lambda holding the unique_ptr itself could not be copied, so it shares a pointer to
        // it. The first call moves the setup out; a second one would return a choice with a null
        // setup.
        auto shared = std::make_shared<std::unique_ptr<CAwayTalksSetup>>(std::move(setup));
        document->SetReportChooser([shared]() -> std::optional<CLumevoDoc::ReportChoice> {
            CLumevoDoc::ReportChoice choice;
            choice.type = 2;
            choice.setup = std::move(*shared);
            return choice;
        });
        document->SetStatisticsUpdater([] {});
        return document;
    }
    // The index must be that of an existing Away Talks row, which stays owned by the document.
    static const CAwayTalkReportRecord& awayRow(const CLumevoDoc& document, int i) {
        return *dynamic_cast<const CAwayTalkReportRecord*>(document.GetRow(i));
    }
};
