#pragma once
#include <QList>
#include <QString>
#include <deque>

class QObject;

// File and folder pickers; an empty result means the user cancelled.
class IFileDialogService {
public:
    virtual ~IFileDialogService() = default;
    virtual QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString getExistingDirectory(const QString& caption, const QString& dir) = 0;
    // The folder browser: only an existing folder that is not a shortcut can be
    // chosen; a root limits the tree (empty: the whole file system). The owner
    // is the window the dialog belongs to, or null.
    virtual QString browseForFolder(QObject* /*owner*/, const QString& caption, const QString& initialFolder,
                                    const QString& /*rootFolder*/, bool /*editBox*/) {
        return getExistingDirectory(caption, initialFolder);
    }
};

struct FileDialogRequest {
    enum Kind { Open, Save, Folder } kind;
    QString caption;
    QString dir;
    QString filter;
};

// Answers with the queued names in order; empty (cancel) when none are left.
class ScriptedFileDialog : public IFileDialogService {
public:
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override {
        return take({FileDialogRequest::Open, caption, dir, filter});
    }
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override {
        return take({FileDialogRequest::Save, caption, dir, filter});
    }
    QString getExistingDirectory(const QString& caption, const QString& dir) override {
        return take({FileDialogRequest::Folder, caption, dir, {}});
    }
    void pushAnswer(const QString& path) { m_answers.push_back(path); }
    const QList<FileDialogRequest>& requests() const { return m_requests; }

private:
    QString take(const FileDialogRequest& request) {
        m_requests.push_back(request);
        if (m_answers.empty()) return {};
        QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    QList<FileDialogRequest> m_requests;
    std::deque<QString> m_answers;
};
