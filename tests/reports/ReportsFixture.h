/*
 * Gives the report tests a common base on top of the congregation database: it adds home talks,
 * builds Hospitality List setups, and makes documents whose wizard is replaced by a chooser that
 * hands over a ready setup. Helpers list the ids of the messages shown and run pending events, so
 * that a test can check results after posted work is done.
 */
#pragma once
#include "CongregationDataFixture.h"

#include "Clock.h"
#include "HospitalitySetup.h"
#include "LumevoDoc.h"
#include "ReportTypes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <memory>
#include <optional>
#include <ostream>

// Found by GoogleTest through argument-dependent lookup, so that a failed comparison prints the
// text itself; inline because several test files include the header.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A fixed moment, counting how often it is asked for.
class ReportsCountingClock : public IClock {
public:
    // The counter must outlive the clock, which holds only a reference.
    explicit ReportsCountingClock(int& reads) : m_reads(reads) {}
    QDateTime now() const override {
        ++m_reads;
        return QDateTime(QDate(2024, 3, 9), QTime(10, 0));
    }

private:
    int& m_reads;
};

// The default database on 10 March 2024 with home talks for the reports.
class ReportsTest : public CongregationDataTest {
protected:
    void addHospitality(const QDate& date, const QString& speaker, const QString& congregation,
                        const QString& hospitality = QString()) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Talk Number], [Speaker], [Congregation], "
                 "[Hospitality]) VALUES (?, 1, ?, ?, ?)"),
             {date, speaker, congregation, hospitality});
    }
    static std::unique_ptr<CHospitalitySetup> period(const QDate& from, const QDate& to, bool all = false) {
        auto setup = std::make_unique<CHospitalitySetup>();
        setup->FromDay = from.day();
        setup->FromMonth = from.month();
        setup->FromYear = from.year();
        setup->ToDay = to.day();
        setup->ToMonth = to.month();
        setup->ToYear = to.year();
        setup->DisplayAll = all;
        return setup;
    }
    // A document whose wizard answers with the report of that type and setup.
    std::unique_ptr<CLumevoDoc> typedDocument(int type, std::unique_ptr<CReportSetup> setup) {
        auto document = std::make_unique<CLumevoDoc>(app(), m_types);
        // A callable holding a unique_ptr cannot be copied, so the setup sits behind a shared_ptr
        // that can. The first call moves it out; a second one would hand over a null setup.
        auto shared = std::make_shared<std::unique_ptr<CReportSetup>>(std::move(setup));
        document->SetReportChooser([type, shared]() -> std::optional<CLumevoDoc::ReportChoice> {
            CLumevoDoc::ReportChoice choice;
            choice.type = type;
            choice.setup = std::move(*shared);
            return choice;
        });
        document->SetStatisticsUpdater([] {});
        return document;
    }
    // A document whose wizard answers with the Hospitality List of that setup.
    std::unique_ptr<CLumevoDoc> hospitalityDocument(std::unique_ptr<CHospitalitySetup> setup) {
        return typedDocument(5, std::move(setup));
    }
    QStringList messageIds() {
        QStringList ids;
        for (const MessageRequest& request : messages().requests())
            ids << QString::number(request.stringId);
        return ids;
    }
    static void processPosted() {
        // Several rounds, because handling one event can post another.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Objects given to deleteLater are not freed by processEvents outside an event loop, so
        // their deletion is sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CReportTypeTable m_types = CReportTypeTable::Standard();
};
