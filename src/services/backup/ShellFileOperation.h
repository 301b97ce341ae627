#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// One file operation (move, copy, delete, rename) over source and destination
// lists, run once with its checks and progress. Files are written under a
// temporary name and renamed into place, so a failure or a cancel never leaves
// a half-written file; a delete that may be undone goes to the trash.
class CShellFileOperation {
public:
    enum Operation : unsigned { Move = 1, Copy = 2, Delete = 3, Rename = 4 };
    // The flag bits callers use.
    enum Flags : quint16 {
        MultiDestFiles = 0x1,
        NoConfirmation = 0x10,
        AllowUndo = 0x40,
        SimpleProgress = 0x100,
    };
    // Told the progress title and the percentage done; false cancels.
    using ProgressFunction = std::function<bool(const QString& title, int percent)>;

    CShellFileOperation() { Reset(); }

    bool AddSourceFile(const QString& path);
    bool AddDestinationFile(const QString& path);
    void SetOperation(unsigned operation, QObject* owner, quint16 flags);
    void SetProgressTitle(const QString& title) { m_title = title; }
    void SetProgressFunction(ProgressFunction progress) { m_progress = std::move(progress); }

    // True when every item was done; started tells a refused operation from one
    // that failed, result holds 0 or the error number, aborted a cancel.
    bool Execute(int* started = nullptr, int* result = nullptr, bool* aborted = nullptr);
    void Reset();

    bool IsStarted() const { return m_started; }
    quint16 GetFlags() const { return m_flags; }
    QObject* GetOwner() const { return m_owner; }
    // What went wrong with the last run, for the log or a message.
    QString GetErrorText() const { return m_error; }

private:
    int copyFile(const QString& from, const QString& to);
    int copyItem(const QString& from, const QString& to);
    int moveItem(const QString& from, const QString& to);
    int deleteItem(const QString& path);
    QString targetOf(int index) const;
    bool report(qint64 done);

    bool m_configured = false;
    bool m_started = false;
    QStringList m_sources;
    QStringList m_destinations;
    unsigned m_operation = 0;
    QObject* m_owner = nullptr;
    quint16 m_flags = 0;
    QString m_title;
    ProgressFunction m_progress;
    QString m_error;
    bool m_aborted = false;
    qint64 m_total = 0;
    qint64 m_done = 0;
    int m_lastPercent = -1;
};
