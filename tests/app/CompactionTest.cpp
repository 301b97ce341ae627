/*
 * Exercises compaction, password changes and the opening of the database against real files in a
 * test folder. The fixture sets up the application, builds a small known database and offers
 * probes for its rows, its encryption, the stored password and the files left in the folder. Modal
 * dialogs are answered from a timer, since the call under test does not return while one is open.
 * Failures are injected at named steps of the file replacement, and the tests then check that the
 * rows, the settings and the folder are as they should be.
 */
#include "DatabasePasswordAdd.h"
#include "DatabasePasswordRemove.h"
#include "Recordset.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <functional>

namespace {

const QString kPreferences = QStringLiteral("Preferences");
// The settings entry that holds the password in its enciphered, stored form.
const QString kPasswordEntry = QStringLiteral("JET Connection Info");
using Step = CLumevoApp::ReplaceStep;

// Acts on the first modal dialog shown while it lives, then cancels the
// dialog if it is still open.
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QDialog&)> interact) : m_interact(std::move(interact)) {
        // The dialog runs its own event loop inside the call under test, so a timer is what can
        // still reach it; it looks for a modal widget every 5 ms.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Stopped before the interaction, so that events dispatched by it cannot bring a
            // second call, and one driver answers one dialog at most.
            m_timer.stop();
            ++m_shown;
            m_interact(*dialog);
            // A dialog left open by the interaction would keep the call under test from returning.
            // An interaction that does nothing therefore means "cancel".
            if (dialog->isVisible()) dialog->reject();
        });
        m_timer.start();
    }
    int shown() const { return m_shown; }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void(QDialog&)> m_interact;
    int m_shown = 0;
};

// The edit is looked up by object name and used unchecked, so the dialog must have a child called
// passwordEdit; findChild gives null for an unknown name.
void Type(QDialog& dialog, const QString& text) {
    dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(text);
}
void ClickOk(QDialog& dialog) {
    dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
}

class CompactionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The call returns an error text, so an empty one means success.
        ASSERT_TRUE(app().CreateToolsLibrary().isEmpty());
        m_folder = app().GetWorkingFolder();
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_path = QDir(m_folder).filePath(QStringLiteral("Tessary.mdb"));
        app().SetDatabasePath(m_path);
        // The function only notes the length asked for and returns at once, so the pauses can be
        // compared without waiting for them.
        app().SetPauseFunction([this](int ms) { m_pauses.append(ms); });
    }

    // A fresh database with a few rows, open, with the password given (none when empty).
    void MakeDatabase(const QString& password = QString()) {
        // The connection is closed before its file is removed, and the stored password is cleared
        // because the new file starts without one. Tests call this repeatedly in loops, so nothing
        // of the last round may remain.
        app().CloseDatabase();
        app().SetStringSetting(kPreferences, kPasswordEntry, QString());
        QFile::remove(m_path);
        CDatabase::Create(m_path);
        ASSERT_TRUE(app().OpenDatabase());
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [Notes] ([id] INTEGER, [text] VARCHAR(255) NULL)"));
        for (int i = 1; i <= 5; ++i)
            db().ExecuteSQL(QStringLiteral("INSERT INTO [Notes] ([id], [text]) VALUES (?, ?)"),
                            {i, QStringLiteral("note %1 ÄÖ").arg(i)});
        if (!password.isEmpty()) {
            // The password is put on through the application's own change, which also stores it.
            // Tests that inject failures or observe steps must therefore arm them after this
            // helper has run.
            ASSERT_TRUE(app().ChangeDatabasePassword(QString(), password));
        }
        messages().clear();
    }

    CDatabase& db() { return *app().GetDatabase(); }

    // Every row of the app's open database.
    QString Content() {
        // A text that no set of rows can equal, so a closed database shows up as a failed
        // comparison instead of an error from the query.
        if (!db().IsOpen()) return QStringLiteral("<closed>");
        CRecordset rs(&db());
        rs.Open(CRecordset::snapshot, QStringLiteral("SELECT [id], [text] FROM [Notes] ORDER BY [id]"));
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << rs.GetFieldValue(short(0)) + QLatin1Char('=') + rs.GetFieldValue(short(1));
        return rows.join(QLatin1Char(';'));
    }
    static QString ExpectedContent() {
        QStringList rows;
        // Both places marked %1 take the same number, giving "1=note 1 ÄÖ" and so on up to 5. The
        // range and text must match the rows inserted by MakeDatabase.
        for (int i = 1; i <= 5; ++i)
            rows << QStringLiteral("%1=note %1 ÄÖ").arg(i);
        return rows.join(QLatin1Char(';'));
    }

    // Whether a second connection opens the file with this password.
    bool OpensWith(const QString& password) {
        CDatabase other;
        try {
            other.Open(m_path, password.toUtf8());
            // An open that reports its key as ignored proves nothing about the password, so it
            // counts as a failure.
            return !other.KeyWasIgnored();
        } catch (const CDBException&) {
            return false;
        }
    }
    // The explicit zero is part of the comparison: a plain SQLite file starts with 15 characters
    // and a zero byte, 16 bytes in all. An encrypted file does not show this header.
    bool IsPlain() { return readAll(m_path).startsWith(QByteArrayLiteral("SQLite format 3\0")); }
    QString Stored() { return app().GetStringSetting(kPreferences, kPasswordEntry, QString()); }
    QString Deciphered(const QString& stored) {
        QString plain;
        app().GetToolsLibrary().GetConnectionInfo(plain, stored);
        return plain;
    }
    // The stored form of a password under another user's key.
    QString ForeignStoredForm(const QString& password) {
        // The tools library finds its key through this variable, so another folder gives it
        // another key. The variable must be set back before returning, or the application's own
        // library would later look in the wrong place.
        qputenv("TESSARY_CONFIG_DIR", QDir(tempDir()).filePath(QStringLiteral("elsewhere")).toUtf8());
        CToolsLibrary other;
        other.Create();
        QString stored;
        other.EncryptDecryptText(stored, password, true);
        qputenv("TESSARY_CONFIG_DIR", settingsDir().toUtf8());
        return stored;
    }
    // What the data folder holds besides the error-log folder.
    QStringList DataFiles() {
        // Hidden and system files are listed too, so a temporary or backup file left behind is
        // noticed whatever its attributes.
        QStringList files = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        return files;
    }

    QString m_folder, m_path;
    QList<int> m_pauses;
};

// The three cases run in order on one database, each starting from the password the one before it
// left: none, "Tür 1", "second", then none again.
TEST_F(CompactionTest, PasswordCanBeAddedChangedAndRemovedAndRowsSurvive) {
    MakeDatabase();
    struct Case {
        const char* what;
        QString newPassword;
        bool encrypted;
    };
    const Case cases[] = {
        {"add", QStringLiteral("Tür 1"), true},
        {"change", QStringLiteral("second"), true},
        {"remove", QString(), false},
    };
    QString previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(app().ChangeDatabasePassword(app().GetDatabasePassword(false), c.newPassword));
        EXPECT_TRUE(db().IsOpen());
        EXPECT_EQ(Content(), ExpectedContent());
        EXPECT_EQ(IsPlain(), !c.encrypted);
        EXPECT_EQ(OpensWith(QString()), !c.encrypted);
        if (c.encrypted) {
            EXPECT_TRUE(OpensWith(c.newPassword));
            // In the "change" round this is "Tür 1", which must have stopped working. The "add"
            // round has no earlier password to try.
            if (!previous.isEmpty()) {
                EXPECT_FALSE(OpensWith(previous));
            }
            EXPECT_FALSE(Stored().isEmpty());
            EXPECT_FALSE(Stored().contains(c.newPassword));
            EXPECT_EQ(Deciphered(Stored()), c.newPassword);
        } else {
            EXPECT_TRUE(Stored().isEmpty());
        }
        EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Tessary.mdb")});
        EXPECT_TRUE(messages().requests().isEmpty());
        previous = c.newPassword;

        // The next open takes the stored password without asking.
        app().CloseDatabase();
        // Does nothing but count; should a prompt appear after all, it is cancelled and the test
        // fails rather than hangs.
        ModalDriver driver([](QDialog&) {});
        EXPECT_EQ(app().OpenDatabaseWithPrompt(), CLumevoApp::OpenResult::Opened);
        EXPECT_EQ(driver.shown(), 0);
    }
}

TEST_F(CompactionTest, CompactionKeepsRowsAndPasswordAndShrinksTheFile) {
    for (const QString& password : {QString(), QStringLiteral("pw")}) {
        SCOPED_TRACE(password.toStdString());
        MakeDatabase(password);
        const QString stored = Stored();
        // In one transaction the 2000 inserts cost a single commit.
        db().BeginTrans();
        db().ExecuteSQL(QStringLiteral("CREATE TABLE [Bulk] ([text] VARCHAR(255) NULL)"));
        for (int i = 0; i < 2000; ++i)
            db().ExecuteSQL(QStringLiteral("INSERT INTO [Bulk] ([text]) VALUES (?)"),
                            {QString(250, QLatin1Char('x'))});
        db().CommitTrans();
        db().ExecuteSQL(QStringLiteral("DELETE FROM [Bulk]"));
        // Deleting rows leaves their pages free inside the file, so this size still includes the
        // bulk: 2000 rows of 250 characters, at least 500,000 bytes. Compaction has to bring it
        // below a quarter.
        const qint64 before = QFileInfo(m_path).size();

        // The argument decides about the report of success: true gives one information message,
        // false, as used further down, gives none.
        app().CompactDatabase(true);
        EXPECT_TRUE(db().IsOpen());
        EXPECT_EQ(Content(), ExpectedContent());
        EXPECT_LT(QFileInfo(m_path).size(), before / 4);
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(IsPlain(), password.isEmpty());
        if (!password.isEmpty()) {
            EXPECT_TRUE(OpensWith(password));
        }
        EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Tessary.mdb")});
        ASSERT_EQ(messages().requests().size(), 1);
        EXPECT_EQ(messages().requests()[0].stringId, 12242);
        EXPECT_EQ(messages().requests()[0].icon, MsgIcon::Information);

        messages().clear();
        app().CompactDatabase(false);
        EXPECT_TRUE(messages().requests().isEmpty());
        EXPECT_EQ(Content(), ExpectedContent());
    }
}

TEST_F(CompactionTest, DelaySettingPausesOnlyWhenNotZero) {
    MakeDatabase();
    // The setting is a switch and not a length: 1 and 5 both give these same five pauses, 6000 ms
    // together, and 0 gives none.
    const QList<int> paused{1000, 1000, 2000, 1000, 1000};
    for (const auto& [delay, expected] : {std::pair{0, QList<int>{}}, {1, paused}, {5, paused}}) {
        app().SetNumberSetting(kPreferences, QStringLiteral("CompactTimeDelay"), delay);
        m_pauses.clear();
        app().CompactDatabase(false);
        EXPECT_EQ(m_pauses, expected) << delay;
    }
    m_pauses.clear();
    // The setting is still 5 from the last round, so this shows that a password change does not
    // pause even then.
    ASSERT_TRUE(app().ChangeDatabasePassword(QString(), QStringLiteral("pw")));
    EXPECT_TRUE(m_pauses.isEmpty());
}

// Runs four operations against five failing steps, 20 rounds in all. After each one the original
// must be open again with its rows, its stored password and no stray files.
TEST_F(CompactionTest, FailureAtAnyStepLeavesTheOriginalOpenAndWhole) {
    enum Op { Compact, Add, Change, Remove };
    struct StepCase {
        Step step;
        int stringId;     // of the message shown, 0 for a text of its own
        bool toolsFailed; // the tools library's failure messages
    };
    const StepCase steps[] = {
        {Step::TemporaryName, 12243, false}, {Step::ToolsLibrary, 0, true}, {Step::MoveOriginal, 0, false},
        {Step::MoveCopy, 0, false},          {Step::OpenCopy, 0, false},
    };
    for (Op op : {Compact, Add, Change, Remove}) {
        for (const StepCase& s : steps) {
            SCOPED_TRACE(testing::Message() << "operation " << op << " step " << int(s.step));
            // Changing and removing need a password to start from; compacting and adding start
            // from a plain file.
            MakeDatabase(op == Change || op == Remove ? QStringLiteral("old") : QString());
            const QString stored = Stored();
            const QByteArray bytes = readAll(m_path);
            // The launcher's list grows over all rounds, so a round is judged by the difference.
            // Messages need no such count, because MakeDatabase clears them.
            const int launches = int(launcher().launches().size());

            app().SetReplaceFailure(s.step);
            if (op == Compact) {
                app().CompactDatabase(true);
            } else {
                const QString newPassword = op == Remove ? QString() : QStringLiteral("new");
                // The old password is handed over in its stored form, while the new one is given
                // as typed.
                EXPECT_FALSE(app().ChangeDatabasePassword(stored, newPassword));
            }
            // Reset at once: the next round's MakeDatabase may itself change a password and must
            // not meet the injected failure.
            app().SetReplaceFailure(Step::None);

            EXPECT_TRUE(db().IsOpen());
            EXPECT_EQ(Content(), ExpectedContent());
            EXPECT_EQ(Stored(), stored);
            EXPECT_EQ(IsPlain(), stored.isEmpty());
            EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Tessary.mdb")});
            app().CloseDatabase();
            // Compares the whole file byte for byte, so neither the failed operation nor the
            // reopening may have written to it.
            EXPECT_EQ(readAll(m_path), bytes);

            ASSERT_EQ(messages().requests().size(), 1);
            const MessageRequest& shown = messages().requests()[0];
            // A failure of the library is reported differently by operation: compaction uses
            // message 12241, a password change asks with a text of its own whether to view the
            // log.
            if (s.toolsFailed && op == Compact) {
                EXPECT_EQ(shown.stringId, 12241);
            } else if (s.toolsFailed) {
                EXPECT_EQ(shown.text, QStringLiteral("Change password error - view error log?"));
                EXPECT_EQ(shown.icon, MsgIcon::Question);
            } else {
                EXPECT_EQ(shown.stringId, s.stringId);
                EXPECT_EQ(shown.icon, MsgIcon::Error);
            }
            // The error log is offered after a failure of the library only.
            EXPECT_EQ(launcher().launches().size() - launches, s.toolsFailed ? 1 : 0);
        }
    }
}

TEST_F(CompactionTest, TheDatabasePathHoldsAWholeFileAtEveryStep) {
    enum Op { Compact, Add, Change, Remove };
    for (Op op : {Compact, Add, Change, Remove}) {
        SCOPED_TRACE(testing::Message() << "operation " << op);
        MakeDatabase(op == Change || op == Remove ? QStringLiteral("old") : QString());
        const QString stored = Stored();
        QList<Step> steps;
        QList<Step> withoutFile;
        // Set only after MakeDatabase, so that the password change in there adds no steps to the
        // list.
        app().SetReplaceStepObserver([&](Step step) {
            steps << step;
            // What a crash here would leave for the next start.
            if (!IsPlain() && !OpensWith(QStringLiteral("old")) && !OpensWith(QStringLiteral("new")))
                withoutFile << step;
        });
        if (op == Compact) {
            app().CompactDatabase(false);
        } else {
            EXPECT_TRUE(
                app().ChangeDatabasePassword(stored, op == Remove ? QString() : QStringLiteral("new")));
        }
        // The observer refers to this round's local lists. It has to go before they do, or the
        // password change in the next MakeDatabase would call it with dead references.
        app().SetReplaceStepObserver({});
        // All four operations go through the same five steps in the same order.
        EXPECT_EQ(steps, (QList<Step>{Step::TemporaryName, Step::ToolsLibrary, Step::MoveOriginal,
                                      Step::MoveCopy, Step::OpenCopy}));
        EXPECT_TRUE(withoutFile.isEmpty());
        EXPECT_EQ(Content(), ExpectedContent());
        EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Tessary.mdb")});
        EXPECT_TRUE(messages().requests().isEmpty());
    }
}

// Each case empties the data folder, leaves its own set of backups there and lets the application
// restore the database. A filled backup wins over the default database, and the newest filled one
// over older ones.
TEST_F(CompactionTest, MissingDatabaseComesBackFromTheBackupOfAnInterruptedReplacement) {
    MakeDatabase();
    app().CloseDatabase();
    const QByteArray data = readAll(m_path);
    const QString english = QDir(programDir()).filePath(QStringLiteral("Databases/English.mdb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(english).path()));
    CDatabase::Create(english);
    const QByteArray empty = readAll(english);
    const QByteArray older = empty; // a whole database, but not the latest
    const auto backup = [&](const char* name, const QByteArray& bytes, int minutesAgo) {
        const QString path = QDir(m_folder).filePath(QLatin1String(name));
        writeAll(path, bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set after the contents are written, since writing moves the modification time to now. A
        // backup 5 minutes old gets the present time less 300 seconds.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                         QFileDevice::FileModificationTime);
    };
    const struct {
        const char* what;
        std::function<void()> leave;
        QByteArray expected;
        QStringList left; // besides the database
    } cases[] = {
        {"its backup", [&] { backup("MDBa1B2c3.bak", data, 5); }, data, {}},
        {"the newest of the backups, not a name reserved and never filled",
         [&] {
             // By time alone the empty file, 1 minute old, would win; it is passed over for the
             // one of 5 minutes. That one is missing from the files left, because it is moved into
             // place and not copied.
             backup("MDBold123.bak", older, 60);
             backup("MDBnew123.bak", data, 5);
             backup("MDBres123.bak", QByteArray(), 1);
         },
         data,
         {QStringLiteral("MDBold123.bak"), QStringLiteral("MDBres123.bak")}},
        {"no backup: the default database", [] {}, empty, {}},
        {"only an empty reserved name: the default database",
         [&] { backup("MDBres123.bak", QByteArray(), 1); },
         empty,
         {QStringLiteral("MDBres123.bak")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : DataFiles())
            QFile::remove(QDir(m_folder).filePath(name));
        c.leave();
        ASSERT_TRUE(app().EnsureDefaultDatabase());
        // Compared inside EXPECT_TRUE, which keeps the contents of whole databases out of a
        // failure's output.
        EXPECT_TRUE(readAll(m_path) == c.expected);
        QStringList files = c.left;
        files << QStringLiteral("Tessary.mdb");
        files.sort();
        EXPECT_EQ(DataFiles(), files);
        EXPECT_TRUE(messages().requests().isEmpty());
    }
}

TEST_F(CompactionTest, ThePasswordThatOpensTheFileDecides) {
    enum Kept { Foreign, OtherPassword, Empty, Right };
    enum Answer { WrongThenRight, Cancel };
    struct Case {
        const char* what;
        Kept stored;
        Answer answer;
        bool prompted;
        CLumevoApp::OpenResult result;
    };
    const Case cases[] = {
        {"stored under another key, right typed", Foreign, WrongThenRight, true,
         CLumevoApp::OpenResult::Opened},
        {"stored under another key, cancelled", Foreign, Cancel, true, CLumevoApp::OpenResult::Cancelled},
        {"another file's password, right typed", OtherPassword, WrongThenRight, true,
         CLumevoApp::OpenResult::Opened},
        {"another file's password, cancelled", OtherPassword, Cancel, true,
         CLumevoApp::OpenResult::Cancelled},
        {"nothing stored, right typed", Empty, WrongThenRight, true, CLumevoApp::OpenResult::Opened},
        {"the stored one opens", Right, Cancel, false, CLumevoApp::OpenResult::Opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a fresh application, because one in which the password was typed no
        // longer asks at the start-up prompt, which is checked at the end of the loop.
        AppTest::TearDown();
        SetUp();
        MakeDatabase(QStringLiteral("right"));
        app().CloseDatabase();
        // The file's password is "right" throughout; only the stored form varies: under another
        // key, of another password, empty, or the matching one.
        const QString stored = c.stored == Foreign         ? ForeignStoredForm(QStringLiteral("right"))
                               : c.stored == OtherPassword ? [&] {
                                     QString s;
                                     app().GetToolsLibrary().EncryptDecryptText(s, QStringLiteral("other"), true);
                                     return s;
                                 }()
                               : c.stored == Empty ? QString()
                                                   : Stored();
        app().SetStringSetting(kPreferences, kPasswordEntry, stored);

        bool stayedOpen = false;
        ModalDriver driver([&](QDialog& dialog) {
            if (c.answer == Cancel) return;
            Type(dialog, QStringLiteral("wrong"));
            ClickOk(dialog);
            // After the wrong password the dialog must stay up for a second try, within the same
            // showing; the driver therefore counts one dialog, not two.
            stayedOpen = dialog.isVisible();
            Type(dialog, QStringLiteral("right"));
            ClickOk(dialog);
        });
        EXPECT_EQ(app().OpenDatabaseWithPrompt(), c.result);
        // When the stored password opened the file no dialog came, so this driver is still polling
        // and would cancel the prompt meant for the next one.
        driver.stop();
        EXPECT_EQ(driver.shown(), c.prompted ? 1 : 0);
        EXPECT_TRUE(messages().requests().isEmpty()); // no "Unable to decrypt password!"
        if (c.result == CLumevoApp::OpenResult::Cancelled) {
            EXPECT_FALSE(db().IsOpen());
            // Cancelling leaves the stored form as it was, even one that does not open the file.
            EXPECT_EQ(Stored(), stored);
            continue;
        }
        EXPECT_EQ(stayedOpen, c.prompted);
        EXPECT_EQ(Content(), ExpectedContent());
        // A typed password that opens the file replaces the stored form that did not.
        EXPECT_EQ(Deciphered(Stored()), QStringLiteral("right"));

        // The start-up prompt: passed already when the password was typed, else asked.
        ModalDriver confirm([](QDialog& dialog) {
            Type(dialog, QStringLiteral("right"));
            ClickOk(dialog);
        });
        EXPECT_TRUE(app().ConfirmDatabasePassword());
        EXPECT_EQ(confirm.shown(), c.prompted ? 0 : 1);
    }
}

TEST_F(CompactionTest, PlainFileWithLeftoverPasswordOpensWithoutAskingAndClearsIt) {
    MakeDatabase();
    const struct {
        const char* what;
        std::function<QString()> leftover;
    } cases[] = {
        {"deciphers",
         [&] {
             QString stored;
             app().GetToolsLibrary().EncryptDecryptText(stored, QStringLiteral("left over"), true);
             return stored;
         }},
        {"another user's key", [&] { return ForeignStoredForm(QStringLiteral("left over")); }},
        {"not a stored form", [] { return QStringLiteral("not a stored form"); }},
    };
    for (const auto& c : cases) {
        // Both ways of opening must drop the leftover, so each of the three kinds is stored anew
        // for each of them, six rounds in all.
        for (const bool prompting : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (prompting ? ", prompting" : ""));
            app().CloseDatabase();
            app().SetStringSetting(kPreferences, kPasswordEntry, c.leftover());
            ModalDriver driver([](QDialog&) {});
            if (prompting) {
                EXPECT_EQ(app().OpenDatabaseWithPrompt(), CLumevoApp::OpenResult::Opened);
            } else {
                EXPECT_TRUE(app().OpenDatabase());
            }
            EXPECT_EQ(driver.shown(), 0);
            EXPECT_TRUE(Stored().isEmpty());
            EXPECT_EQ(Content(), ExpectedContent());
            // Nothing left to decipher: no 1682 now or at the start-up prompt, and compaction works.
            EXPECT_TRUE(app().ConfirmDatabasePassword());
            app().CompactDatabase(false);
            EXPECT_EQ(Content(), ExpectedContent());
            EXPECT_TRUE(messages().requests().isEmpty());
            messages().clear();
        }
    }
}

TEST_F(CompactionTest, AFileThatIsNoDatabaseFailsWithItsMessageAndNoPrompt) {
    MakeDatabase();
    app().CloseDatabase();
    // The length is given because the zero bytes would otherwise end the text early. With the 4077
    // zeros the file has 4096 bytes.
    writeAll(m_path, QByteArray("\0\1\2\0Standard Jet DB", 19) + QByteArray(4077, '\0'));
    ModalDriver driver([](QDialog&) {});
    EXPECT_EQ(app().OpenDatabaseWithPrompt(), CLumevoApp::OpenResult::Failed);
    EXPECT_EQ(driver.shown(), 0);
    ASSERT_EQ(messages().requests().size(), 1);
    EXPECT_TRUE(messages().requests()[0].text.startsWith(QStringLiteral("Database error: ")));
}

TEST_F(CompactionTest, ToolsLibraryIsCreatedWithItsLogFolderOrGivesItsMessage) {
    EXPECT_TRUE(app().GetToolsLibrary().ErrorLogPath().startsWith(
        QDir(m_folder).filePath(QStringLiteral("ZVQToolsLibraryErrorLogs")) + QLatin1Char('/')));
    // The key file is made readable by others, which the library refuses. SetUp had already
    // created the library, so the second call must also leave it not created.
    QFile::setPermissions(CToolsLibrary::KeyFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QString message = app().CreateToolsLibrary();
    EXPECT_TRUE(message.contains(QStringLiteral("other users"))) << message.toStdString();
    EXPECT_FALSE(app().GetToolsLibrary().IsCreated());
}

TEST_F(CompactionTest, PasswordDialogsWorkOnTheApplication) {
    MakeDatabase();
    const auto fill = [](QStringList boxes, QString text) {
        // Box names and text are captured by value, since the returned function runs from the
        // driver's timer after fill has returned.
        return [=](QDialog& dialog) {
            for (const QString& box : boxes)
                dialog.findChild<QLineEdit*>(box)->setText(text);
            ClickOk(dialog);
        };
    };
    {
        CDatabasePasswordAdd add(app().GetDatabasePasswordHost());
        ModalDriver driver(
            fill({QStringLiteral("passwordEdit"), QStringLiteral("verifyEdit")}, QStringLiteral("pw")));
        EXPECT_EQ(add.DoModal(), IDOK);
        EXPECT_FALSE(IsPlain());
        EXPECT_TRUE(OpensWith(QStringLiteral("pw")));
    }
    {
        CDatabasePasswordRemove remove(app().GetDatabasePasswordHost());
        ModalDriver driver(fill({QStringLiteral("passwordEdit")}, QStringLiteral("pw")));
        EXPECT_EQ(remove.DoModal(), IDOK);
        EXPECT_TRUE(IsPlain());
        EXPECT_TRUE(Stored().isEmpty());
    }
    EXPECT_EQ(Content(), ExpectedContent());
}

// Counts the password prompts built while it lives, shown or not.
class PasswordPromptsBuilt : public QObject {
public:
    PasswordPromptsBuilt() { qApp->installEventFilter(this); }
    ~PasswordPromptsBuilt() override { qApp->removeEventFilter(this); }
    int count() const { return int(m_prompts.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A dialog gets this event as its child widgets are added, so it is seen even if never
        // shown. It counts once it has its title and gains a child after that.
        if (event->type() == QEvent::ChildAdded)
            if (auto* dialog = qobject_cast<QDialog*>(watched);
                dialog && dialog->windowTitle() == QStringLiteral("Password"))
                m_prompts.insert(dialog);
        // Nothing is held back; the filter only watches.
        return false;
    }

private:
    // A set, because one dialog sends the event once per child. The pointers are only compared,
    // not followed, so they may outlive their dialogs.
    QSet<QObject*> m_prompts;
};

TEST_F(CompactionTest, TheStartUpPromptIsBuiltOnlyForADatabaseWithAPassword) {
    for (const QString& password : {QString(), QStringLiteral("right")}) {
        SCOPED_TRACE(password.toStdString());
        MakeDatabase(password);
        ModalDriver confirm([](QDialog& dialog) {
            Type(dialog, QStringLiteral("right"));
            ClickOk(dialog);
        });
        const PasswordPromptsBuilt built;
        EXPECT_TRUE(app().ConfirmDatabasePassword());
        EXPECT_EQ(built.count(), password.isEmpty() ? 0 : 1);
        // Equal counts mean that no prompt was built without also being shown.
        EXPECT_EQ(confirm.shown(), built.count());
    }
}

TEST_F(CompactionTest, AddingAnEmptyPasswordLeavesAPlainFileAndNothingStored) {
    MakeDatabase();
    ASSERT_TRUE(app().ChangeDatabasePassword(QString(), QString()));
    EXPECT_TRUE(IsPlain());
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(Content(), ExpectedContent());
}

TEST_F(CompactionTest, ReopenAfterAFailureAsksWhenTheStoredPasswordNoLongerOpens) {
    for (const bool typeIt : {true, false}) {
        SCOPED_TRACE(typeIt);
        MakeDatabase(QStringLiteral("right"));
        // Stored by another computer: the library cannot use it, the file stays as it was.
        const QString foreign = ForeignStoredForm(QStringLiteral("right"));
        // Compaction fails on this stored form, and the reopening that follows cannot use it
        // either, so the user is asked.
        app().SetStringSetting(kPreferences, kPasswordEntry, foreign);
        ModalDriver driver([&](QDialog& dialog) {
            if (!typeIt) return;
            Type(dialog, QStringLiteral("right"));
            ClickOk(dialog);
        });
        app().CompactDatabase(true);
        driver.stop();
        EXPECT_EQ(driver.shown(), 1);
        const QList<MessageRequest>& shown = messages().requests();
        // Typing the password leaves just the compaction failure, 12241. Cancelling adds a second
        // message for the open that failed, and the database stays closed.
        ASSERT_EQ(shown.size(), typeIt ? 1 : 2);
        EXPECT_EQ(shown[0].stringId, 12241);
        EXPECT_EQ(db().IsOpen(), typeIt);
        if (typeIt) {
            EXPECT_EQ(Content(), ExpectedContent());
            EXPECT_EQ(Deciphered(Stored()), QStringLiteral("right"));
        } else {
            EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Database error: ")));
            EXPECT_EQ(Stored(), foreign);
        }
        EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("Tessary.mdb")});
    }
}

} // namespace
