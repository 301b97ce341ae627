/*
 * Runs the four password dialogs, which prompt for, add, edit and remove a password, against a
 * fake host that records what they ask of it. DoModal blocks until a dialog closes, so each test
 * hands RunDialog a function that types, clicks and observes from inside the dialog's event loop.
 * Once the dialog has ended, the test compares its result code and the host's recorded calls with
 * what was expected. Each dialog gets its host by reference, so the host is declared first and
 * outlives it.
 */
#include "DatabasePassword.h"
#include "DatabasePasswordAdd.h"
#include "DatabasePasswordEdit.h"
#include "DatabasePasswordRemove.h"
#include "MessageBoxService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct FakeHost : IDatabasePasswordHost {
    QString GetDatabasePassword(bool decode) override { return decode ? plain : stored; }
    // The call is recorded even when changeResult makes it fail, and the stored and plain texts
    // stay as they were.
    bool ChangeDatabasePassword(const QString& current, const QString& newPassword) override {
        changes.append({current, newPassword});
        return changeResult;
    }
    void ShowHelpTopic(const QString& topic) override { help.append(topic); }

    // The two texts differ, so a recorded change shows which form a dialog passed as the current
    // password. Edit and remove are expected to pass the stored one. A database without a password
    // needs both emptied.
    QString stored = QStringLiteral("c3RvcmVk"), plain = QStringLiteral("Secret");
    bool changeResult = true;
    QList<QPair<QString, QString>> changes;
    QStringList help;
};

using Interaction = std::function<void(CPasswordDialogBase&)>;

// Shows the dialog for real; the interaction runs inside its event loop, and a
// dialog still open afterwards is cancelled. `shown` tells whether it ever ran.
int RunDialog(CPasswordDialogBase& dialog, const Interaction& interact, bool* shown = nullptr) {
    if (shown) *shown = false;
    // The timer cannot fire until DoModal runs an event loop, so a dialog that returns at once
    // leaves `shown` false. The function captures this call's locals by reference. A dialog that
    // never ran must therefore be destroyed before another event loop starts; having the dialog as
    // context then drops the pending timer.
    QTimer::singleShot(0, &dialog, [&] {
        if (shown) *shown = true;
        interact(dialog);
        // Without this, a dialog that the interaction left open would keep DoModal from returning.
        if (dialog.isVisible()) dialog.reject();
    });
    return dialog.DoModal();
}

// Replaces the whole text at once, without key events. The ASSERT leaves this helper alone, so the
// calling test goes on after a missing box.
void Type(QDialog& dialog, const char* box, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(box));
    ASSERT_NE(edit, nullptr) << box;
    edit->setText(text);
}
// Gives null when there is no such button. The help test relies on that for the prompt; callers
// that click or query the button need it to exist.
QPushButton* Button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}
bool OkEnabled(QDialog& dialog) {
    return Button(dialog, "okButton")->isEnabled();
}

// Keys as the keyboard gives them: to the dialog's window, which hands them to
// whatever has the focus. '\t' is Tab, '\n' Enter.
void PressKeys(QDialog& dialog, const QString& keys) {
    for (const QChar c : keys) {
        // Qt's codes for letters are those of the capitals, so 's' is sent as key 0x53 (Qt::Key_S)
        // while the text stays "s". The text is what ends up in the box, so case is kept.
        const int key = c == u'\t'   ? int(Qt::Key_Tab)
                        : c == u'\n' ? int(Qt::Key_Return)
                                     : int(c.toUpper().unicode());
        const QString text = c == u'\n' ? QStringLiteral("\r") : QString(c);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, text);
            // The window handle exists once the dialog has been shown, so this must be called from
            // within an interaction.
            QCoreApplication::sendEvent(dialog.windowHandle(), &event);
        }
    }
}

// The values 0 to 3 index the rows of the `boxes` table in the first test, so the order here and
// there must agree.
enum Kind { Prompt, Add, Edit, Remove };
std::unique_ptr<CPasswordDialogBase> Make(Kind kind, FakeHost& host) {
    switch (kind) {
    case Prompt:
        return std::make_unique<CDatabasePassword>(host);
    case Add:
        return std::make_unique<CDatabasePasswordAdd>(host);
    case Edit:
        return std::make_unique<CDatabasePasswordEdit>(host);
    case Remove:
        return std::make_unique<CDatabasePasswordRemove>(host);
    }
    // Reached for a value outside the enum, and gives a null pointer.
    return {};
}

} // namespace

TEST(DatabasePasswordDialogs, OkIsEnabledOnlyUnderTheRules) {
    struct Case {
        Kind kind;
        QStringList typed; // in the order of the boxes
        bool enabled;
    };
    // The current password must match exactly: "secret" and "Secret " both keep OK disabled. A new
    // password must not be empty, must equal its repetition in case and spaces, and when editing
    // must differ from the old one, which is why three times "Secret" is refused.
    const Case cases[] = {
        {Prompt, {QStringLiteral("Secret")}, true},
        {Prompt, {QStringLiteral("secret")}, false},
        {Prompt, {QStringLiteral("Secret ")}, false},
        {Prompt, {QString()}, false},
        {Remove, {QStringLiteral("Secret")}, true},
        {Remove, {QStringLiteral("SECRET")}, false},
        {Add, {QStringLiteral("pw"), QStringLiteral("pw")}, true},
        {Add, {QStringLiteral("pw "), QStringLiteral("pw")}, false},
        {Add, {QStringLiteral("pw"), QStringLiteral("PW")}, false},
        {Add, {QString(), QString()}, false},
        {Edit, {QStringLiteral("Secret"), QStringLiteral("New"), QStringLiteral("New")}, true},
        {Edit, {QStringLiteral("secret"), QStringLiteral("New"), QStringLiteral("New")}, false},
        {Edit, {QStringLiteral("Secret"), QStringLiteral("Secret"), QStringLiteral("Secret")}, false},
        {Edit, {QStringLiteral("Secret"), QString(), QString()}, false},
        {Edit, {QStringLiteral("Secret"), QStringLiteral("New"), QStringLiteral("new")}, false},
    };
    // One row for each Kind, in enum order; unused places are null. A case must not type more
    // texts than its row has names.
    const char* const boxes[4][3] = {{"passwordEdit"},
                                     {"passwordEdit", "verifyEdit"},
                                     {"oldPasswordEdit", "passwordEdit", "verifyEdit"},
                                     {"passwordEdit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " " << c.typed.join(QLatin1Char('|')).toStdString());
        FakeHost host;
        auto dialog = Make(c.kind, host);
        // Starts as true, so a dialog that never ran its interaction fails the check after
        // RunDialog.
        bool enabledAtOpen = true, enabled = false;
        RunDialog(*dialog, [&](CPasswordDialogBase& d) {
            enabledAtOpen = OkEnabled(d);
            for (int i = 0; i < c.typed.size(); ++i)
                Type(d, boxes[c.kind][i], c.typed[i]);
            enabled = OkEnabled(d);
            // Calls accept directly, bypassing the disabled button. For the prompt with "secret"
            // the dialog must stay visible, and RunDialog then cancels it.
            d.accept(); // Enter with OK disabled must not end the dialog
            EXPECT_EQ(d.isVisible(), !enabled);
        });
        EXPECT_FALSE(enabledAtOpen);
        EXPECT_EQ(enabled, c.enabled);
        // The dialog object outlives its closing, so its boxes can still be inspected. None may
        // show its text in clear.
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    }
}

TEST(DatabasePasswordDialogs, EachEndsWithTheResultItsOutcomeGives) {
    const QString stored = FakeHost().stored;
    const Interaction cancel = [](CPasswordDialogBase& d) { Button(d, "cancelButton")->click(); };
    // Builds an interaction that fills each box with the text at the same position and then clicks
    // OK. The lists are captured by value because the interaction runs long after this call has
    // returned.
    const auto fill = [](QStringList boxes, QStringList texts) {
        return [=](CPasswordDialogBase& d) {
            for (int i = 0; i < boxes.size(); ++i)
                Type(d, boxes[i].toLatin1().constData(), texts[i]);
            Button(d, "okButton")->click();
        };
    };
    const Interaction addOk = fill({QStringLiteral("passwordEdit"), QStringLiteral("verifyEdit")},
                                   {QStringLiteral("pw"), QStringLiteral("pw")});
    const Interaction editOk = fill(
        {QStringLiteral("oldPasswordEdit"), QStringLiteral("passwordEdit"), QStringLiteral("verifyEdit")},
        {QStringLiteral("Secret"), QStringLiteral("New"), QStringLiteral("New")});
    const Interaction typeSecret = fill({QStringLiteral("passwordEdit")}, {QStringLiteral("Secret")});

    struct Case {
        const char* what;
        Kind kind;
        bool hasPassword;
        bool changeResult;
        Interaction interact;
        int result;
        // Whether the interaction ran, that is, whether the dialog entered its event loop at all.
        bool shown;
        QList<QPair<QString, QString>> changes;
    };
    // Without a password the prompt returns IDOK unseen, while edit and remove return IDCANCEL
    // unseen. A change the host refuses gives IDABORT: "edit failed" still records the stored form
    // with "New", then ends with that code. Adding passes an empty current password, and removing
    // passes an empty new one.
    const Case cases[] = {
        {"prompt right", Prompt, true, true, typeSecret, IDOK, true, {}},
        {"prompt cancelled", Prompt, true, true, cancel, IDCANCEL, true, {}},
        {"prompt without password", Prompt, false, true, cancel, IDOK, false, {}},
        {"add done", Add, false, true, addOk, IDOK, true, {{QString(), QStringLiteral("pw")}}},
        {"add failed", Add, false, false, addOk, IDABORT, true, {{QString(), QStringLiteral("pw")}}},
        {"add cancelled", Add, false, true, cancel, IDCANCEL, true, {}},
        {"edit done", Edit, true, true, editOk, IDOK, true, {{stored, QStringLiteral("New")}}},
        {"edit failed", Edit, true, false, editOk, IDABORT, true, {{stored, QStringLiteral("New")}}},
        {"edit cancelled", Edit, true, true, cancel, IDCANCEL, true, {}},
        {"edit without password", Edit, false, true, editOk, IDCANCEL, false, {}},
        {"remove done", Remove, true, true, typeSecret, IDOK, true, {{stored, QString()}}},
        {"remove failed", Remove, true, false, typeSecret, IDABORT, true, {{stored, QString()}}},
        {"remove cancelled", Remove, true, true, cancel, IDCANCEL, true, {}},
        {"remove without password", Remove, false, true, typeSecret, IDCANCEL, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        // Done before Make, so the dialog meets the state without a password from its constructor
        // on.
        if (!c.hasPassword) host.stored = host.plain = QString();
        host.changeResult = c.changeResult;
        auto dialog = Make(c.kind, host);
        bool shown = false;
        EXPECT_EQ(RunDialog(*dialog, c.interact, &shown), c.result);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(host.changes, c.changes);
    }
}

TEST(DatabasePasswordDialogs, PromptWithACheckTriesAnyTextAndStaysOpenOnAWrongOne) {
    FakeHost host;
    host.stored = host.plain = QString(); // the stored password does not count here
    QStringList tried;
    CDatabasePassword dialog(host);
    // With a check set, the typed text goes to this function instead of being compared with the
    // host's password. The dialog is therefore shown although the host has none, and OK is enabled
    // for a text that is wrong.
    dialog.SetPasswordCheck(
        [&](const QString& password) {
            tried.append(password);
            return password == QStringLiteral("right");
        },
        QStringLiteral("Refused."));
    bool stayedOpen = false, emptyDisabled = false, quietBefore = false;
    QString said;
    const int result = RunDialog(dialog, [&](CPasswordDialogBase& d) {
        emptyDisabled = !OkEnabled(d);
        auto* refusal = d.findChild<QLabel*>(QStringLiteral("refusalLabel"));
        // isVisibleTo tells whether the label itself is hidden within the dialog. A missing label
        // leaves this false, so the test fails instead of dereferencing null.
        quietBefore = refusal && !refusal->isVisibleTo(&d);
        Type(d, "passwordEdit", QStringLiteral("wrong"));
        Button(d, "okButton")->click();
        stayedOpen = d.isVisible();
        if (refusal && refusal->isVisibleTo(&d)) said = refusal->text();
        // A second try in the same run: after a refusal the dialog must still accept a correct
        // password.
        Type(d, "passwordEdit", QStringLiteral("right"));
        Button(d, "okButton")->click();
    });
    EXPECT_TRUE(emptyDisabled);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(quietBefore);
    EXPECT_EQ(said, QStringLiteral("Refused."));
    EXPECT_EQ(result, IDOK);
    // One entry for each click on OK. A check made on every change of the text as well would add
    // more.
    EXPECT_EQ(tried, (QStringList{QStringLiteral("wrong"), QStringLiteral("right")}));
    EXPECT_EQ(dialog.GetPassword(), QStringLiteral("right"));

    CDatabasePassword cancelled(host);
    // This check refuses everything, yet cancelling must still end the dialog.
    cancelled.SetPasswordCheck([](const QString&) { return false; }, QStringLiteral("Refused."));
    EXPECT_EQ(RunDialog(cancelled, [](CPasswordDialogBase& d) { Button(d, "cancelButton")->click(); }),
              IDCANCEL);
}

TEST(DatabasePasswordDialogs, HelpButtonAndF1OpenTheTopic) {
    const std::pair<Kind, QString> cases[] = {{Add, QStringLiteral("zvq-database-security.html#ADD")},
                                              {Edit, QStringLiteral("zvq-database-security.html#EDIT")},
                                              {Remove, QStringLiteral("zvq-database-security.html#REMOVE")}};
    for (const auto& [kind, topic] : cases) {
        FakeHost host;
        auto dialog = Make(kind, host);
        RunDialog(*dialog, [](CPasswordDialogBase& d) {
            Button(d, "helpButton")->click();
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            // F1 goes to a text box, as it would while typing. The box does not use the key, so Qt
            // passes it on to its parents, where the dialog can act on it.
            QApplication::sendEvent(d.findChild<QLineEdit*>(QStringLiteral("passwordEdit")), &f1);
        });
        // The topic is expected twice, once from the button and once from F1.
        EXPECT_EQ(host.help, (QStringList{topic, topic}));
    }
    FakeHost host;
    CDatabasePassword prompt(host);
    // The prompt has no help button, which can be seen without showing the dialog.
    EXPECT_EQ(Button(prompt, "helpButton"), nullptr);
}

TEST(DatabasePasswordDialogs, TypingGoesToTheFirstBoxAndEnterPressesOkWhenEnabled) {
    // No box is given the focus by the test, so the first one must have it on opening and Tab must
    // lead to the next. In "add unverified", "pw" and "px" differ, OK stays disabled, Enter does
    // nothing and RunDialog cancels. The stored text is the one in FakeHost and must change along
    // with it.
    const struct {
        const char* what;
        Kind kind;
        const char* keys;
        int result; // a dialog still open after the keys is cancelled
        QList<QPair<QString, QString>> changes;
    } cases[] = {
        {"prompt right", Prompt, "Secret\n", IDOK, {}},
        {"prompt wrong", Prompt, "secret\n", IDCANCEL, {}},
        {"prompt empty", Prompt, "\n", IDCANCEL, {}},
        {"add", Add, "pw\tpw\n", IDOK, {{QString(), QStringLiteral("pw")}}},
        {"add unverified", Add, "pw\tpx\n", IDCANCEL, {}},
        {"edit", Edit, "Secret\tNew\tNew\n", IDOK, {{QStringLiteral("c3RvcmVk"), QStringLiteral("New")}}},
        {"remove", Remove, "Secret\n", IDOK, {{QStringLiteral("c3RvcmVk"), QString()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        auto dialog = Make(c.kind, host);
        EXPECT_EQ(
            RunDialog(*dialog, [&](CPasswordDialogBase& d) { PressKeys(d, QString::fromLatin1(c.keys)); }),
            c.result);
        EXPECT_EQ(host.changes, c.changes);
    }
}

TEST(DatabasePasswordDialogs, EachIsAsWideAsItsCaptionAndEndsBelowItsButtons) {
    for (const Kind kind : {Prompt, Add, Edit, Remove}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        FakeHost host;
        auto dialog = Make(kind, host);
        // Measured from inside the event loop, when the dialog has been shown and laid out.
        RunDialog(*dialog, [](CPasswordDialogBase& d) {
            // The title bar shows the caption with the program's name, beside its buttons.
            QFont bold = d.font();
            bold.setBold(true);
            const int caption = QFontMetrics(bold).horizontalAdvance(
                d.windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName());
            // Three title bar heights are allowed for the buttons beside the caption.
            EXPECT_GE(d.width(), caption + 3 * d.style()->pixelMetric(QStyle::PM_TitleBarHeight));
            const QDialogButtonBox* buttons = d.findChild<QDialogButtonBox*>();
            // Leaves just this interaction when it fails; RunDialog still closes the dialog.
            ASSERT_NE(buttons, nullptr);
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. With buttons at
            // y 100 and 30 high, bottom() is 129, so a margin of 9 requires a height of 139.
            EXPECT_EQ(d.height(), buttons->geometry().bottom() + 1 + d.layout()->contentsMargins().bottom());
            // Nothing can stretch it into an empty strip.
            EXPECT_EQ(d.minimumSize(), d.maximumSize());
        });
    }
}
