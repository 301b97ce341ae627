/*
 * Lets tests drive the Google Calendar page without running the real calendar program.
 * FakeCalendarProgram takes the place of the process launcher: it notes each verb, writes the
 * prepared answer into the file named in the argument and returns a prepared exit code.
 * CalendarPageTest installs it before a sheet is opened, fills in a list of two calendars and
 * gives access to the page's widgets. A test changes the answers or codes through m_program and
 * then acts on the page.
 */
#pragma once
#include "OtherPagesFixture.h"

#include "OptionsGoogleCalendarPage.h"

#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QUrl>
#include <QVariant>
#include <memory>

// The calendar program as the page runs it: each verb ends with its code,
// after the answer file of that verb has been copied over the data file.
class FakeCalendarProgram : public IProcessLauncher {
public:
    bool openUrl(const QUrl&) override { return false; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
    bool runAndWait(const QString&, const QStringList& arguments, int* exitCode) override {
        const QString argument = arguments.value(0);
        // The verb stands between the first character and the bracket. For /deletetoken["f"] the
        // bracket is at index 12, so 11 characters from index 1 are taken.
        const QString verb = argument.mid(1, argument.indexOf(QLatin1Char('[')) - 1);
        verbs << verb;
        const qsizetype open = argument.indexOf(QStringLiteral("[\""));
        // The 4 stands for the two characters that open the file name and the two that close it.
        // In the same example the size is 17 and open is 12, which leaves 17 - 12 - 4 = 1
        // character from index 14: f.
        const QString file = argument.mid(open + 2, argument.size() - open - 4);
        if (open >= 0 && !file.isEmpty() && answers.contains(verb)) {
            QFile out(file);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(answers.value(verb));
        }
        // A verb without an entry in codes ends with 0. The return value is true in either case,
        // as it tells that the program ran and not how it ended.
        if (exitCode) *exitCode = codes.value(verb, 0);
        return true;
    }

    QStringList verbs;
    QMap<QString, int> codes{{QStringLiteral("calendarlist"), 1},
                             {QStringLiteral("authenticate"), 6},
                             {QStringLiteral("deletetoken"), 13}};
    QMap<QString, QByteArray> answers;
};

// The preferences sheet with the calendar page at hand and a fake calendar program.
class CalendarPageTest : public OtherPagesTest {
protected:
    void SetUp() override {
        OtherPagesTest::SetUp();
        auto program = std::make_unique<FakeCalendarProgram>();
        // The launcher is owned by CServices after the move, so this plain pointer is valid only
        // until TearDown installs another one.
        m_program = program.get();
        CServices::setLauncher(std::move(program));
        listCalendars("Home", "Talks", "");
    }
    void TearDown() override {
        // The sheet goes first, while the fake is still installed, so nothing the page does on
        // closing can reach a different launcher.
        m_sheet.reset();
        CServices::setLauncher(std::make_unique<RecordingProcessLauncher>());
        OtherPagesTest::TearDown();
    }
    // The calendars (with ids "<name>-id") and token the next calendar lists report.
    void listCalendars(const char* first, const char* second, const char* token) {
        // Each call replaces the whole answer, so it takes effect with the next run of the verb.
        // The count is fixed at 2, and an empty token still leaves its key in the text.
        m_program->answers[QStringLiteral("calendarlist")] =
            QByteArray("[Calendars]\r\nCount=2\r\nCalendarName1=") + first + "\r\nCalendarID1=" + first +
            "-id\r\nCalendarName2=" + second + "\r\nCalendarID2=" + second + "-id\r\nToken=" + token + "\r\n";
    }
    // The sheet is opened on first use only, so preferences and answers should be set before the
    // first call. The cast relies on the page being found by its caption.
    COptionsGoogleCalendarPage& showCalendar() {
        if (!m_sheet) openSheet();
        const int index = pageIndex(QStringLiteral("Google Calendar"));
        EXPECT_TRUE(m_sheet->SetActivePage(index));
        return *static_cast<COptionsGoogleCalendarPage*>(m_sheet->GetPage(index));
    }
    template <class Widget> Widget* on(const char* name) {
        auto* widget =
            m_sheet->findChild<COptionsGoogleCalendarPage*>()->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget* calendars() { return on<QListWidget>("calendarList"); }
    QPushButton* applyChanges() { return on<QPushButton>("applyChangesButton"); }
    void setPreference(const char* name, const QVariant& value) {
        // Only an int is stored as a number. Any other type, a bool included, goes through its
        // text form.
        if (value.typeId() == QMetaType::Int)
            app().SetNumberSetting(QStringLiteral("Preferences"), QLatin1String(name), value.toInt());
        else
            app().SetStringSetting(QStringLiteral("Preferences"), QLatin1String(name), value.toString());
    }
    void pressOk() { m_sheet->accept(); }

    FakeCalendarProgram* m_program = nullptr;
};
