#pragma once
#include <QList>
#include <QString>
#include <deque>

// Every question or notice to the user goes through this interface, so that
// tests can script the answers and check what was asked.
enum class MsgIcon { None, Error, Warning, Question, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// Answers use the classic numbers, which callers compare against.
enum MsgResult { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageRequest {
    QString text;
    int stringId = 0; // the string-table id the text came from, 0 when none
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString caption;
    // Task dialogs only.
    bool isTaskDialog = false;
    QString mainInstruction;
    QString footer;
    bool wide = false;
};

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    virtual int show(const MessageRequest& request) = 0;
};

// Records each request and answers from a queue; with the queue empty it gives
// the first button's answer (OK or Yes, Retry, Abort).
class ScriptedMessageBox : public IMessageBoxService {
public:
    int show(const MessageRequest& request) override;
    void pushAnswer(int answer) { m_answers.push_back(answer); }
    const QList<MessageRequest>& requests() const { return m_requests; }
    void clear() {
        m_requests.clear();
        m_answers.clear();
    }

private:
    QList<MessageRequest> m_requests;
    std::deque<int> m_answers;
};
