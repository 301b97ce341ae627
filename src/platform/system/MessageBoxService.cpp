/*
 * Stores the request before choosing an answer, so even an unscripted question shows up among the
 * recorded ones.
 */
#include "MessageBoxService.h"

int ScriptedMessageBox::show(const MessageRequest& request) {
    m_requests.push_back(request);
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    switch (request.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return IDYES;
    case MsgButtons::RetryCancel:
        return IDRETRY;
    case MsgButtons::AbortRetryIgnore:
        return IDABORT;
    // Ok and OkCancel both land here, so an unscripted OkCancel counts as agreed.
    default:
        return IDOK;
    }
}
