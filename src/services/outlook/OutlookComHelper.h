#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A failure of the Outlook layer: its files could not be read or written.
class COutlookException : public std::runtime_error {
public:
    explicit COutlookException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// The operations the Send to Outlook dialog drives. Every operation but
// IsReady throws COutlookException when it fails; one that is not ready does
// nothing and returns 0 or false.
class IOutlookComponent {
public:
    virtual ~IOutlookComponent() = default;
    virtual bool IsReady() = 0;
    virtual double GetOutlookVersion() = 0;
    virtual long PurgeContacts() = 0;
    // values and field codes: one entry each for memo 1-5 and the notes; a code
    // says where the value goes (0 not sent, 1 business phone, 2 home phone,
    // 3 mobile phone, 4-7 street, city, state, post code, 8 e-mail, 9 notes).
    virtual bool AddContact(const QString& name, const QString& congregation, const QString& notes,
                            const QString& talks, const QStringList& values, const QList<int>& fieldCodes,
                            bool coordinator) = 0;
    virtual void Close() = 0;
    // all: every appointment of ours; otherwise those from today on.
    virtual long PurgeAppointments(bool all) = 0;
    virtual void AddAppointment(const QString& subject, const QString& location, const QString& body,
                                const QDateTime& start, bool reminder, int reminderMinutes,
                                bool isPrivate) = 0;
    virtual void SetPurgeTalksText(const QString& text) = 0;
    virtual void SetPurgeContactsText(const QString& text) = 0;
};

// Outlook here is two files in the data folder that mail and calendar programs
// import: a vCard 3.0 file of contacts and an iCalendar file of appointments.
// Cards and events of other programs in them are kept as they were.
class COutlookComHelper : public IOutlookComponent {
public:
    explicit COutlookComHelper(QString folder);
    ~COutlookComHelper() override = default;

    static QString ContactsFileName() { return QStringLiteral("OutlookContacts.vcf"); }
    static QString CalendarFileName() { return QStringLiteral("OutlookCalendar.ics"); }
    static QString ContactCategory() { return QStringLiteral("ZVQContact"); }
    static QString CoordinatorCategory() { return QStringLiteral("Coordinator"); }
    static QString TalkCategory() { return QStringLiteral("Public Talk"); }

    bool IsReady() override;
    double GetOutlookVersion() override;
    long PurgeContacts() override;
    bool AddContact(const QString& name, const QString& congregation, const QString& notes,
                    const QString& talks, const QStringList& values, const QList<int>& fieldCodes,
                    bool coordinator) override;
    void Close() override;
    long PurgeAppointments(bool all) override;
    void AddAppointment(const QString& subject, const QString& location, const QString& body,
                        const QDateTime& start, bool reminder, int reminderMinutes, bool isPrivate) override;
    void SetPurgeTalksText(const QString& text) override { m_purgeTalksText = text; }
    void SetPurgeContactsText(const QString& text) override { m_purgeContactsText = text; }

    QString ContactsPath() const;
    QString CalendarPath() const;

private:
    QString m_folder;
    bool m_closed = false;
    QString m_purgeTalksText;
    QString m_purgeContactsText;
};
