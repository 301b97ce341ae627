#pragma once
#include "CongregationsFixture.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// The clock of the journal tests: 15 March 2024 14:30:05.
inline const QDateTime kJournalNow(QDate(2024, 3, 15), QTime(14, 30, 5));

// A default database with the clock standing at kJournalNow.
class JournalTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        clock().set(kJournalNow);
    }
    void TearDown() override {
        // A dialog the test waited for in vain is reported here, not in the next test.
        QCoreApplication::processEvents();
        DefaultDatabaseTest::TearDown();
    }
    void addCongregation(const QString& name) {
        exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations]) VALUES (?)"), {name});
    }
    // A [Journal] row; returns its id.
    int addEntry(const QString& congregation, const QString& memo, const QDateTime& edited, bool flag = false,
                 const QVariant& calendarDate = QVariant(), bool onCalendar = false) {
        exec(QStringLiteral("INSERT INTO [Journal] ([JournalDateCreate], [JournalDateEdit], "
                            "[JournalCongregation], [JournalEntry], [JournalFlag], [JournalDateCalendar], "
                            "[JournalCalendarFlag]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {edited, edited, congregation, memo, flag, calendarDate, onCalendar});
        return app().GetMaxValue(QStringLiteral("[Journal]"), QStringLiteral("[JournalID]"));
    }
    int addMemoDefault(const QString& text) {
        exec(QStringLiteral("INSERT INTO [Journal Settings] ([JournalMemoDefaultEntry]) VALUES (?)"), {text});
        return app().GetMaxValue(QStringLiteral("[Journal Settings]"), QStringLiteral("[JournalMemoID]"));
    }
};

// Runs the action on the next dialog to run modally, once it is up. Anything
// else that turns up modal is closed, so that a test fails rather than hangs.
template <typename Dialog> void OnNextModal(std::function<void(Dialog&)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "expected dialog not shown, modal: "
                          << (modal ? modal->metaObject()->className() : "none");
            if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
            return;
        }
        action(*dialog);
    });
}
