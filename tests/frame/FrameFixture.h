/*
 * Supplies the fixtures that put a main frame on a test application and record what it does.
 * FrameTest builds the frame and keeps a plain pointer to the tray it gives away; FullFrameTest
 * adds an open database and fakes that write to one shared log. A test has to call makeFrame or
 * makeFullFrame before it uses frame() or tray(). On the way down the frame goes first, while what
 * it refers to still exists.
 */
#pragma once
#include "TestEnvironment.h"

#include "FrameServices.h"
#include "MainFrame.h"
#include "TrayIcon.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A tray that records what the frame puts in it.
class RecordingTray : public ITrayIcon {
public:
    // Kept as "title|text", so one string comparison covers both; the third argument is not
    // recorded.
    void ShowBalloon(const QString& title, const QString& text, const QString&) override {
        balloons << title + QLatin1Char('|') + text;
        shown = true;
    }
    void Remove() override {
        shown = false;
        ++removals;
    }
    bool IsShown() const override { return shown; }
    bool IsAvailable() const override { return available; }
    // Keeping the handler lets a test play a tray event by calling notify with its number. It is
    // empty until the frame has set it.
    void SetEventHandler(std::function<void(int)> handler) override { notify = std::move(handler); }

    QStringList balloons;
    bool shown = false;
    bool available = true;
    int removals = 0;
    std::function<void(int)> notify;
};

// The main frame on a fresh application object, with the services a test gives.
class FrameTest : public AppTest {
protected:
    void TearDown() override {
        m_frame.reset();
        AppTest::TearDown();
    }
    CMainFrame& makeFrame(const CFrameServices& services = {}) {
        auto tray = std::make_unique<RecordingTray>();
        // Taken before the move, since the frame owns the tray afterwards. The pointer is valid as
        // long as that frame lives.
        m_tray = tray.get();
        m_frame = std::make_unique<CMainFrame>(app(), services, std::move(tray));
        // An ASSERT cannot be used here, because it returns without a value and this method has to
        // return a reference.
        EXPECT_TRUE(m_frame->Create());
        return *m_frame;
    }
    CMainFrame& frame() { return *m_frame; }
    RecordingTray& tray() { return *m_tray; }
    // Runs what was posted.
    static void processPosted() {
        // Several rounds, because handling one event may post the next; each round is limited to
        // 10 ms.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deferred deletions pending when called outside an event loop, so
        // they are sent explicitly, for all receivers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One tick of the 30-minute reminder timer.
    void fireReminderTimer() {
        QTimer* reminder = nullptr;
        // The timer is recognised by its interval of 1,800,000 ms, so a change of that period in
        // the frame has to be made here too.
        for (QTimer* each : frame().findChildren<QTimer*>())
            if (each->interval() == 30 * 60 * 1000) reminder = each;
        ASSERT_NE(reminder, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(reminder, "timeout"));
    }
    QStringList messageIds() {
        QStringList ids;
        for (const MessageRequest& request : messages().requests())
            ids << QString::number(request.stringId);
        return ids;
    }

    std::unique_ptr<CMainFrame> m_frame;
    RecordingTray* m_tray = nullptr;
};

#include "DefaultDatabaseBuilder.h"
#include "FakeServices.h"

#include <QDir>

// The frame with every part it reaches there as a stand-in, on a default database.
class FullFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        // The fake writes to the same log as the services, so the order between documents and
        // services can be checked.
        auto documents = std::make_unique<FakeDocuments>(log);
        m_documents = documents.get();
        app().SetReportDocuments(std::move(documents));
        m_services.reports = &m_reports;
        m_services.scripts = &m_scripts;
        m_services.backup = &m_backup;
        m_services.updates = &m_updates;
        m_services.schedule = &m_schedule;
        m_services.preferences = &m_preferences;
        m_services.congregations = &m_congregations;
    }
    void TearDown() override {
        // The frame has to go before the documents and the database are taken away. The base class
        // then resets a pointer that is already empty, which does nothing.
        m_frame.reset();
        app().SetReportDocuments(nullptr);
        app().CloseDatabase();
        FrameTest::TearDown();
    }
    CMainFrame& makeFullFrame() { return makeFrame(m_services); }
    FakeDocuments& documents() { return *m_documents; }
    // Opens the script editor and runs what its opening posted.
    CMyCustomScriptWnd& openEditor() {
        frame().OpenScriptEditor();
        processPosted();
        EXPECT_NE(frame().ScriptWindow(), nullptr);
        return *frame().ScriptWindow();
    }

    // Has to stay above the fakes: members are built in the order of declaration, and each fake is
    // given this list.
    QStringList log;
    FakeReportWindows m_reports{log};
    FakeScriptWindows m_scripts{log};
    FakeBackup m_backup{log};
    FakeUpdates m_updates{log};
    FakeSchedule m_schedule{log};
    FakePreferences m_preferences{log};
    FakeCongregations m_congregations{log};
    CFrameServices m_services;
    FakeDocuments* m_documents = nullptr;
};
