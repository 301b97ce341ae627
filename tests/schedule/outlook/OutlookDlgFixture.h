/*
 * Lets tests run the Send to Outlook dialog modally against a component they can inspect. The
 * dialog owns a short-lived forwarder, which passes its calls to a component the test keeps, so
 * the records are still there after the dialog is gone. runDialog starts a timer before the modal
 * loop, and the timer runs the test's steps inside that loop and then closes the dialog.
 */
#pragma once
#include "FieldMappingDlg.h"
#include "OutlookComHelper.h"
#include "ScheduleFixture.h"
#include "SendOutlookDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

// Stands in for Outlook and remembers what it was given.
class RecordingOutlook : public IOutlookComponent {
public:
    // AddContact fills this by position, so the fields must keep the order name, congregation,
    // notes, talks, values, codes, coordinator. The first four are all strings, and swapping two
    // of them would still compile.
    struct Contact {
        QString name, congregation, notes, talks;
        QStringList values;
        QList<int> codes;
        bool coordinator = false;
    };
    // Filled by position as well, in the order of the arguments of AddAppointment.
    struct Appointment {
        QString subject, location, body;
        QDateTime start;
        bool reminder = false;
        int minutes = 0;
        bool isPrivate = false;
    };

    bool IsReady() override { return ready; }
    double GetOutlookVersion() override { return version; }
    long PurgeContacts() override {
        // Counted before clearing, since the dialog reports this number as purged.
        const long count = contacts.size();
        contacts.clear();
        return count;
    }
    bool AddContact(const QString& name, const QString& congregation, const QString& notes,
                    const QString& talks, const QStringList& values, const QList<int>& fieldCodes,
                    bool coordinator) override {
        contacts.append({name, congregation, notes, talks, values, fieldCodes, coordinator});
        // Runs after the record is stored but while the dialog is still sending, so a test can
        // watch the progress display change.
        if (onAdd) onAdd();
        return true;
    }
    void Close() override { closed = true; }
    long PurgeAppointments(bool all) override {
        const long count = appointments.size();
        // With all false the appointments are counted but kept.
        if (all) appointments.clear();
        return count;
    }
    void AddAppointment(const QString& subject, const QString& location, const QString& body,
                        const QDateTime& start, bool reminder, int reminderMinutes, bool isPrivate) override {
        appointments.append({subject, location, body, start, reminder, reminderMinutes, isPrivate});
    }
    void SetPurgeTalksText(const QString&) override {}
    void SetPurgeContactsText(const QString&) override {}

    bool ready = true;
    // High enough for the dialog to open; a test sets 15.0 to be refused.
    double version = 16.0;
    bool closed = false;
    QList<Contact> contacts;
    QList<Appointment> appointments;
    std::function<void()> onAdd;
};

// Hands the dialog a component that the test keeps.
class ForwardingOutlook : public IOutlookComponent {
public:
    // Keeps only a reference, so the target must outlive the dialog that owns this object.
    explicit ForwardingOutlook(IOutlookComponent& target) : m_target(target) {}
    bool IsReady() override { return m_target.IsReady(); }
    double GetOutlookVersion() override { return m_target.GetOutlookVersion(); }
    long PurgeContacts() override { return m_target.PurgeContacts(); }
    bool AddContact(const QString& name, const QString& congregation, const QString& notes,
                    const QString& talks, const QStringList& values, const QList<int>& fieldCodes,
                    bool coordinator) override {
        return m_target.AddContact(name, congregation, notes, talks, values, fieldCodes, coordinator);
    }
    void Close() override { m_target.Close(); }
    long PurgeAppointments(bool all) override { return m_target.PurgeAppointments(all); }
    void AddAppointment(const QString& subject, const QString& location, const QString& body,
                        const QDateTime& start, bool reminder, int reminderMinutes, bool isPrivate) override {
        m_target.AddAppointment(subject, location, body, start, reminder, reminderMinutes, isPrivate);
    }
    void SetPurgeTalksText(const QString& text) override { m_target.SetPurgeTalksText(text); }
    void SetPurgeContactsText(const QString& text) override { m_target.SetPurgeContactsText(text); }

private:
    IOutlookComponent& m_target;
};

// The schedule's database with the Send to Outlook dialog run modally around a test's steps.
class SendOutlookTest : public ScheduleTest {
protected:
    // Each call of the factory makes a new forwarder to the same component. The component is
    // captured by reference and has to live until the dialog has closed.
    CSendOutlookDlg::ComponentFactory factoryFor(IOutlookComponent& component) {
        return [&component]() -> std::unique_ptr<IOutlookComponent> {
            return std::make_unique<ForwardingOutlook>(component);
        };
    }

    // Runs the dialog; the steps run while it is up, then Close is clicked
    // (or the title bar's close when closeBox).
    int runDialog(const std::function<void(CSendOutlookDlg&)>& steps, bool closeBox = false,
                  CSendOutlookDlg::ComponentFactory factory = {}) {
        // Without a factory the dialog talks to m_outlook, whose records the test reads
        // afterwards.
        CSendOutlookDlg dialog(app(), nullptr, factory ? factory : factoryFor(m_outlook));
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            // The timer may fire before the dialog is up, so each tick is ignored until the dialog
            // is the active modal window.
            if (QApplication::activeModalWidget() != &dialog) return;
            // Stopped before the steps, because a step that processes events could otherwise start
            // them a second time.
            timer.stop();
            steps(dialog);
            if (closeBox)
                dialog.reject();
            else
                dialog.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
        });
        timer.start();
        // Blocks until the dialog ends. If opening is aborted, the steps do not run and the timer
        // goes away with this function.
        return dialog.DoModal();
    }

    static void click(QWidget& dialog, const char* name) {
        dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    // Numbers 0 to 5 are the speaker's fields and 6 to 11 the coordinator's.
    static QComboBox* list(QWidget& dialog, int index) {
        return dialog.findChild<QComboBox*>(QStringLiteral("fieldList%1").arg(index));
    }

    // The default of -99 marks a setting that was never stored and keeps it apart from a stored 0.
    int setting(const char* name, int defaultValue = -99) {
        return app().GetNumberSetting(QStringLiteral("ZVImporter"), QString::fromLatin1(name), defaultValue);
    }

    RecordingOutlook m_outlook;
};
