#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// While an instance exists, the windows that were open when it was made take no
// keyboard or mouse input and cannot be closed by the user; painting, timers and
// windows opened meanwhile (a message box of the running work) go on as usual.
// For work that keeps dispatching messages while it waits, so that a click
// cannot start a second command under it.
class CInputBlocker : public QObject {
public:
    CInputBlocker();
    ~CInputBlocker() override;
    CInputBlocker(const CInputBlocker&) = delete;
    CInputBlocker& operator=(const CInputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsBlocked(const QWidget* widget) const;

    QList<QPointer<QWidget>> m_windows;
};
