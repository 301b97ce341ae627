#pragma once
#include "TestEnvironment.h"

#include "FrameServices.h"
#include "MainFrame.h"
#include "TrayIcon.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <memory>

// A tray that records what the frame puts in it.
class RecordingTray : public ITrayIcon {
public:
    void ShowBalloon(const QString& title, const QString& text, const QString&) override {
        balloons << title + QLatin1Char('|') + text;
        shown = true;
    }
    void Remove() override {
        shown = false;
        ++removals;
    }
    bool IsShown() const override { return shown; }
    void SetClickHandler(std::function<void()> handler) override { click = std::move(handler); }

    QStringList balloons;
    bool shown = false;
    int removals = 0;
    std::function<void()> click;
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
        m_tray = tray.get();
        m_frame = std::make_unique<CMainFrame>(app(), services, std::move(tray));
        EXPECT_TRUE(m_frame->Create());
        return *m_frame;
    }
    CMainFrame& frame() { return *m_frame; }
    RecordingTray& tray() { return *m_tray; }
    // Runs what was posted.
    static void processPosted() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
