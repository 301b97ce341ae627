/*
 * Checks that the frame's send-to-Outlook command opens the send dialog through the preferences
 * service, as a modal child of the frame. The fixture builds a fresh database in the temporary
 * directory and hands the dialog over as a callback. A timer running inside the dialog's own event
 * loop then notes what appeared and closes it.
 */
#include "../../frame/FrameFixture.h"
#include "CommandIds.h"
#include "DefaultDatabaseBuilder.h"
#include "FramePreferenceDialogs.h"
#include "SendOutlookDlg.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {
// The real frame with the send dialog handed to the preferences as the program does.
class SendOutlookFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
        QString error;
        ASSERT_TRUE(CDefaultDatabaseBuilder::Build(app(), path, 0, error)) << error.toStdString();
        app().SetDatabasePath(path);
        ASSERT_TRUE(app().OpenDatabase());
        m_preferences = std::make_unique<CFramePreferenceDialogs>(app());
        m_preferences->SetSendToOutlook([this](QWidget* parent) {
            CSendOutlookDlg dialog(app(), parent);
            dialog.DoModal();
        });
        m_services.preferences = m_preferences.get();
    }
    void TearDown() override {
        // The frame goes first because the services it was made from hold a raw pointer to
        // m_preferences.
        m_frame.reset();
        m_preferences.reset();
        app().CloseDatabase();
        FrameTest::TearDown();
    }
    CFrameServices m_services;
    std::unique_ptr<CFramePreferenceDialogs> m_preferences;
};

TEST_F(SendOutlookFrameTest, TheCommandOpensTheSendDialog) {
    makeFrame(m_services);
    EXPECT_TRUE(frame().StateOf(Cmd::ID_FILE_SENDTOMICROSOFTOUTLOOK).enabled);
    QString caption;
    QWidget* parent = nullptr;
    QTimer poll;
    poll.setInterval(10);
    // OnCommand does not return while the dialog is modal, so the check has to run from this
    // timer. Ticks before the dialog is active do nothing, and reject ends the modal loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CSendOutlookDlg*>(QApplication::activeModalWidget());
        if (!dialog) return;
        caption = dialog->windowTitle();
        parent = dialog->parentWidget();
        dialog->reject();
    });
    poll.start();
    frame().OnCommand(Cmd::ID_FILE_SENDTOMICROSOFTOUTLOOK);
    EXPECT_EQ(caption, QStringLiteral("Send to Microsoft Outlook"));
    EXPECT_EQ(parent, &frame());
    EXPECT_TRUE(messages().requests().isEmpty());
}
} // namespace
