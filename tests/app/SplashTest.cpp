/*
 * Checks the windows seen around start-up: the splash and its texts, the application look, the
 * About dialog and the password and language prompts. Widgets are looked up by object name, so
 * those names are part of what the tests rely on. A modal prompt blocks the call that opens it, so
 * a timer is set beforehand; it fires inside the prompt's own event loop, inspects the dialog and
 * rejects it, which lets the call return. On a real display SaveScreenGrab also compares the
 * screen with what the window draws.
 */
#include "TestEnvironment.h"
#include "Screenshot.h"

#include "AboutDlg.h"
#include "ApplicationLook.h"
#include "SplashDlg.h"
#include "StartupSteps.h"
#include "StartupUi.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <functional>

using SplashTest = AppTest;

TEST_F(SplashTest, ShowsVersionAndStatusUntilDestroyed) {
    auto splash = std::make_unique<CSplashDlg>();
    // The plain pointer is taken before ownership moves to the application, and may be used only
    // until DestroySplashWindow.
    CSplashDlg* window = splash.get();
    splash->SetVersion(13036);
    app().SetSplashWindow(std::move(splash));
    app().SetSplashStatus(12278);
    // The number given to SetVersion names a text, here 23.0.3, which is placed in the version
    // line's format.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("splashVersion"))->text(),
              QStringLiteral("Version: 23.0.3."));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("splashStatus"))->text(),
              QStringLiteral("Restoring printer settings"));
    // An empty text clears the line instead of leaving the previous status standing.
    app().SetSplashStatusText(QString());
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("splashStatus"))->text().isEmpty());
    app().DestroySplashWindow();
    EXPECT_FALSE(app().HasSplashWindow());
    app().SetSplashStatus(12278); // nothing left to show it
}

using LookTest = AppTest;

TEST_F(LookTest, StoredLookDefaultsAndSaves) {
    // The argument true asks for the saved look and false for the one in use. With nothing saved
    // the answer is 33097.
    EXPECT_EQ(app().GetApplicationLook(true), 33097u);
    // Changes the look in use without saving it, so the two readings differ: 33096 now, 33097
    // after a restart.
    app().SetApplicationLook(33096, false);
    EXPECT_EQ(app().GetApplicationLook(false), 33096u);
    EXPECT_EQ(app().GetApplicationLook(true), 33097u); // not saved
    app().SetApplicationLook(33103, true);
    EXPECT_EQ(app().GetApplicationLook(true), 33103u);
}

TEST_F(LookTest, EveryStyleMapsAndUnknownFallsBack) {
    // The eleven ids from 33093 to 33103 are all known. ForId must return the id it was given, so
    // a fallback to the default would be noticed.
    for (unsigned id = 33093; id <= 33103; ++id) {
        const CApplicationLook look = CApplicationLook::ForId(id);
        EXPECT_EQ(look.id, id);
        EXPECT_FALSE(look.name.isEmpty());
    }
    EXPECT_EQ(CApplicationLook::ForId(12).id, 33097u);
    EXPECT_EQ(CApplicationLook::ForId(33097).name, QStringLiteral("Office 2007 (Luna Blue Style)"));

    // The palette belongs to the whole application, so it is put back afterwards to keep later
    // tests independent of this look.
    const QPalette before = QApplication::palette();
    CApplicationLook::Apply(33096);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), CApplicationLook::ForId(33096).window);
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
    QApplication::setPalette(before);
}

TEST_F(LookTest, ProgressWindowsAreMadeOnceEach) {
    // Comparing addresses shows that repeated calls return the same window, while the page
    // progress has a window of its own.
    ICursorTrackingProgress& render = app().GetRenderProgressWnd();
    EXPECT_EQ(&render, &app().GetRenderProgressWnd());
    EXPECT_NE(&render, &app().GetPageProgressWnd());
}

TEST(AboutDlg, LinksOpenWhatTheyShow) {
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Tessary"));
    for (const char* name : {"linkEmail", "linkWebsite", "linkForum", "linkGraphics", "linkRibbon"}) {
        auto* link = dialog.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(link, nullptr) << name;
        // With this property set, the label opens the link itself and the dialog needs no handler
        // for it.
        EXPECT_TRUE(link->openExternalLinks());
        EXPECT_TRUE(link->text().contains(QStringLiteral("tessary.example")));
    }
}

TEST_F(SplashTest, StartupSplashIsOnScreenAtOnce) {
    CStartupUi ui;
    std::unique_ptr<ISplashWindow> splash = ui.CreateSplash();
    auto* window = dynamic_cast<CSplashDlg*>(splash.get());
    ASSERT_NE(window, nullptr);
    // A widget has no window handle until its native window has been created, so this must hold
    // before exposure can be asked about.
    ASSERT_NE(window->windowHandle(), nullptr);
    // Start-up runs no event loop until its main window, so the window must be
    // exposed and painted before CreateSplash returns.
    EXPECT_TRUE(window->windowHandle()->isExposed());
}

namespace {
// The screen where the window is, as a file in the build folder; only on a real display.
void SaveScreenGrab(QWidget& dialog, const QString& name) {
    // Callers need not check the platform themselves. A failed ASSERT further down ends this
    // helper only, and the calling test goes on.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return;
    ASSERT_NE(dialog.windowHandle(), nullptr);
    const QDeadlineTimer deadline(3000);
    // Waits until the window system shows the window, but for no more than three seconds, so a
    // window that never appears cannot hang the test.
    while (!dialog.windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Being exposed does not mean being painted, so a few more rounds let the pending paint events
    // through before the grab.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QScreen* screen = dialog.screen();
    ASSERT_NE(screen, nullptr);
    // Window id 0 stands for the whole screen, so anything lying over the dialog is in the picture
    // as well.
    const QImage shot = screen->grabWindow(0).toImage();
    ASSERT_TRUE(shot.save(ScreenshotPath(name)));
    // On screen the window is what it draws, not what lies under it.
    const QImage drawn = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cuts the dialog's area out of the screen picture, in the same pixel format as the drawn
    // image so that single pixels can be compared.
    const QImage seen = shot.copy(QRect(dialog.mapToGlobal(QPoint(0, 0)), dialog.size()))
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(seen.size(), drawn.size());
    qint64 same = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            same += seen.pixel(x, y) == drawn.pixel(x, y);
    // At least 95 percent of the pixels must match: for a window of 400 by 300, that is 114000 of
    // 120000. The products are kept in 64 bits and need no division.
    EXPECT_GE(same * 100, qint64(seen.width()) * seen.height() * 95) << name.toStdString();
}
} // namespace

TEST_F(SplashTest, EveryTextFitsAtAnyFont) {
    // Five font sizes and four status texts give twenty splash windows, each built afresh so that
    // no earlier layout is carried over.
    for (const int points : {6, 9, 14, 22, 32}) {
        for (const int status : {12278, 12279, 32793, 32797}) {
            SCOPED_TRACE(testing::Message() << points << " points, status " << status);
            CSplashDlg splash;
            QFont font = splash.font();
            font.setPointSize(points);
            // The font is set before the texts and before show(), so the layout is worked out with
            // the size under test.
            splash.setFont(font);
            splash.SetVersion(13036);
            splash.SetStatusText(app().LoadString(status));
            splash.show();
            const auto* picture = splash.findChild<QLabel*>(QStringLiteral("splashPicture"));
            const auto* statusLine = splash.findChild<QLabel*>(QStringLiteral("splashStatus"));
            const auto* versionLine = splash.findChild<QLabel*>(QStringLiteral("splashVersion"));
            ASSERT_TRUE(picture && statusLine && versionLine);
            for (const QLabel* line : {statusLine, versionLine}) {
                // A label narrower or lower than its size hint would cut its text off.
                EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
                EXPECT_GE(line->height(), line->sizeHint().height()) << line->text().toStdString();
                EXPECT_TRUE(splash.rect().contains(line->geometry())) << line->text().toStdString();
                EXPECT_FALSE(line->geometry().intersects(picture->geometry()));
            }
            EXPECT_FALSE(statusLine->geometry().intersects(versionLine->geometry()));
            // One large size with one status text is enough for a picture; the other combinations
            // are checked by geometry alone.
            if (points == 22 && status == 32797) SaveScreenGrab(splash, QStringLiteral("splash-22pt.png"));
        }
    }
}

namespace {
// A language module whose version line would be wider than any screen.
struct LongVersionCase {
    // Used as the test's name suffix and in the screenshot's file name, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    // The content of the language file: a heading line, then an id, a tab and the text on each
    // line.
    QByteArray module;
};
} // namespace

class SplashBoundsTest : public AppTest, public testing::WithParamInterface<LongVersionCase> {};

TEST_P(SplashBoundsTest, StaysOnTheScreenWithEveryLineInside) {
    // The module has to be in the program folder before LoadLanguageResources looks for it, and
    // the texts must be loaded before the splash asks for them.
    writeAll(QDir(programDir()).filePath(QStringLiteral("LumevoDEU.tsv")), GetParam().module);
    app().LoadLanguageResources(2);
    // Without this check a module that failed to load would leave the normal short texts, and the
    // size checks would pass for nothing.
    ASSERT_TRUE(app().HasLanguageModule());
    CSplashDlg splash;
    splash.SetVersion(13036);
    splash.SetStatusText(app().LoadString(12278));
    splash.show();
    ASSERT_NE(splash.screen(), nullptr);
    const QRect area = splash.screen()->availableGeometry();
    EXPECT_LE(splash.width(), area.width());
    EXPECT_LE(splash.height(), area.height());
    // The size limits alone are not enough: a window that fits could still stand partly off the
    // screen.
    EXPECT_TRUE(area.contains(splash.geometry()));
    const auto* picture = splash.findChild<QLabel*>(QStringLiteral("splashPicture"));
    for (const char* name : {"splashStatus", "splashVersion"}) {
        const auto* line = splash.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(splash.rect().contains(line->geometry())) << name;
        // The hint is that of the text the label now holds, so a shortened line passes when its
        // shortened form fits.
        EXPECT_GE(line->width(), line->sizeHint().width()) << name;
        EXPECT_FALSE(line->geometry().intersects(picture->geometry())) << name;
    }
    // The whole text stays readable where the line had to be shortened.
    const auto* version = splash.findChild<QLabel*>(QStringLiteral("splashVersion"));
    EXPECT_TRUE(version->text().startsWith(QStringLiteral("Version:"))) << version->text().toStdString();
    // The character is an ellipsis, which marks a shortened line. A line that fits whole needs no
    // tool tip.
    if (version->text().endsWith(QChar(0x2026))) {
        EXPECT_FALSE(version->toolTip().isEmpty());
    }
    SaveScreenGrab(splash, QStringLiteral("splash-module-%1.png").arg(QString::fromLatin1(GetParam().name)));
}

// Each module makes a line too long in its own way: width directives that ask for 1000 characters
// each, many ordinary words (25 characters repeated 60 times make 1500), and one word of 4000
// characters that offers no place to break.
INSTANTIATE_TEST_SUITE_P(
    Modules, SplashBoundsTest,
    testing::Values(
        LongVersionCase{"FormatDirectives", "id\ttext\n12281\tVersion: %1000s %1000s %1000d %-999s.\n"},
        LongVersionCase{"LongText", "id\ttext\n13036\t" +
                                        QByteArray("23.0.3 release candidate ").repeated(60) + "\n12278\t" +
                                        QByteArray("Restoring the printer settings ").repeated(40) + "\n"},
        LongVersionCase{"OneLongWord", "id\ttext\n13036\t" + QByteArray(4000, 'x') + "\n"}),
    [](const testing::TestParamInfo<LongVersionCase>& each) { return std::string(each.param.name); });

TEST_F(SplashTest, DrawsTheProgramsNameAndEmblemWithoutAPicture) {
    CSplashDlg splash;
    const auto* picture = splash.findChild<QLabel*>(QStringLiteral("splashPicture"));
    ASSERT_NE(picture, nullptr);
    const QImage drawn = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(drawn.isNull());
    // The pixmap is measured in device pixels and the label in logical ones: at a ratio of 2, an
    // 800 by 400 pixmap fills a label of 400 by 200.
    EXPECT_EQ(drawn.size() / drawn.devicePixelRatio(), picture->size());
    // The emblem's tiles and the white name on the background.
    QSet<QRgb> colours;
    // Every second pixel in both directions is enough to find areas of plain colour. The mask
    // drops the alpha byte so that the values compare with plain RGB numbers.
    for (int y = 0; y < drawn.height(); y += 2)
        for (int x = 0; x < drawn.width(); x += 2)
            colours.insert(drawn.pixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.contains(0xFFFFFF));
    EXPECT_TRUE(colours.contains(0xF78154));
    EXPECT_TRUE(colours.contains(0x4D9078));
}

TEST_F(SplashTest, DialogsOfStartUpStandAboveIt) {
    CStartupUi ui;
    std::unique_ptr<ISplashWindow> window = ui.CreateSplash();
    window->SetVersion(13036);
    app().SetSplashWindow(std::move(window));
    // The widget behind the splash interface is what the dialogs are expected to have as their
    // parent.
    QWidget* splash = app().GetSplashWidget();
    ASSERT_NE(splash, nullptr);
    app().SetSplashStatus(12279);

    // A database without [Settings] for the language question; a stored password for the prompt.
    openNewDatabase();
    // An empty result means success. The library must exist before it can encrypt the password in
    // the next step.
    ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
    QString sealed;
    app().GetToolsLibrary().EncryptDecryptText(sealed, QStringLiteral("Secret"), true);
    // The stored password is what makes the first case ask; it is saved in encrypted form, as the
    // setting is read back that way.
    app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("JET Connection Info"), sealed);

    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"startup-password.png", [&] { CAppStartupSteps().AskDatabasePassword(app()); }},
        {"startup-language.png",
         [&] {
             QString error;
             app().CreateSettingsTable(error);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        // Queued before the dialog exists, because c.open() does not return while the dialog is
        // up. The flag stays false when no dialog comes, so a prompt that was skipped fails the
        // test.
        QTimer::singleShot(0, splash, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->windowHandle()) return;
            seen = true;
            // A window manager keeps a dialog above the window it belongs to.
            EXPECT_EQ(dialog->parentWidget(), splash);
            // The transient parent is the link that the window system sees; the widget parent
            // alone is known only inside Qt.
            EXPECT_EQ(dialog->windowHandle()->transientParent(), splash->windowHandle());
            if (QLatin1String(c.name) == QLatin1String("startup-password.png")) {
                // Only the password prompt is held to a position: it must have been moved by the
                // program and lie close to the splash's middle.
                EXPECT_TRUE(dialog->testAttribute(Qt::WA_Moved));
                const QPoint offset = dialog->geometry().center() - splash->geometry().center();
                // The distance is the sum of both offsets: 25 across and 10 down give 35 and pass,
                // 30 and 15 give 45 and fail.
                EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
            }
            SaveScreenGrab(*dialog, QString::fromLatin1(c.name));
            // Ends the dialog's event loop, so that c.open() returns and the next case can run.
            dialog->reject();
        });
        c.open();
        EXPECT_TRUE(seen);
    }
    app().CloseDatabase();
    app().DestroySplashWindow();
}

TEST_F(SplashTest, ThePromptForAnEncryptedFileStandsInTheMiddleOfTheScreen) {
    // Start-up asks before the splash is up: the prompt takes the place the splash will have.
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Sealed.mdb"));
    QByteArray bytes(4096, '\0');
    // A fixed formula gives the same bytes on each run, beginning with 13 and 151, and they form
    // no readable database, so the file is taken for an encrypted one.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919 + 13) % 251);
    writeAll(path, bytes);
    ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
    app().SetDatabasePath(path);
    bool seen = false;
    // The timer repeats because the dialog may be active before it is visible, and its position
    // counts only once it is shown.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before the checks, because saving the picture can process events, and another
        // tick would then enter this code a second time.
        poll.stop();
        seen = true;
        const QRect area = dialog->screen()->availableGeometry();
        const QPoint middle = dialog->frameGeometry().center();
        // The centre may be off by 40 pixels across and 60 down. For a free area of 1920 by 1040
        // at the origin the middle is 959, 519, so x from 919 to 999 passes. The frame is
        // measured, so the title bar counts.
        EXPECT_LE(qAbs(middle.x() - area.center().x()), 40) << middle.x();
        EXPECT_LE(qAbs(middle.y() - area.center().y()), 60) << middle.y();
        // Placed by the program, not left to a window manager.
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_Moved));
        SaveScreenGrab(*dialog, QStringLiteral("startup-password-before-splash.png"));
        dialog->reject();
    });
    poll.start();
    // Blocks until the timer's code rejects the prompt, and giving up must come back as Cancelled,
    // not as a failure.
    EXPECT_EQ(app().OpenDatabaseWithPrompt(), CLumevoApp::OpenResult::Cancelled);
    EXPECT_TRUE(seen);
}

TEST_F(SplashTest, PasswordPromptSaysWhenAPasswordDoesNotOpenTheFile) {
    // A damaged file looks encrypted: start-up asks for its password.
    const QString path = QDir(tempDir()).filePath(QStringLiteral("Tessary.mdb"));
    QByteArray junk(4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919 + 13) % 251);
    writeAll(path, junk);
    app().SetDatabasePath(path);
    ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        auto* refusal = dialog->findChild<QLabel*>(QStringLiteral("refusalLabel"));
        ASSERT_NE(refusal, nullptr);
        // The refusal must not show before a password has been tried.
        EXPECT_FALSE(refusal->isVisible());
        dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("secret"));
        // The click is handled before the call returns. No password fits these bytes, so the
        // prompt must stay open for another try instead of closing.
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        ASSERT_TRUE(dialog->isVisible());
        // Lets the layout make room for the refusal text before its place and height are measured.
        QCoreApplication::processEvents();
        EXPECT_TRUE(refusal->isVisible());
        EXPECT_EQ(refusal->text(), app().LoadString(330000));
        // The whole text shows inside the prompt.
        EXPECT_TRUE(dialog->rect().contains(refusal->geometry()));
        // A wrapped text needs more height the narrower it gets, so the height is compared with
        // what this very width requires.
        EXPECT_GE(refusal->height(), refusal->heightForWidth(refusal->width()));
        SaveScreenGrab(*dialog, QStringLiteral("startup-password-refused.png"));
        dialog->reject();
    });
    EXPECT_EQ(app().OpenDatabaseWithPrompt(), CLumevoApp::OpenResult::Cancelled);
    EXPECT_TRUE(seen);
}
