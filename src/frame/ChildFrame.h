#pragma once
#include <QMdiSubWindow>

class ICommandTarget;

// The document window of a report: its view inside the frame's tabbed
// document area. The view (and the document behind it) come first on the
// command route while the window is active.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CChildFrame(QWidget* view, ICommandTarget* target, QWidget* parent = nullptr);

    QWidget* View() const { return widget(); }
    ICommandTarget* CommandTarget() const { return m_target; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ICommandTarget* m_target;
};
