#include "ChildFrame.h"

#include "ScriptEditorWindows.h"

#include <QResizeEvent>

CChildFrame::CChildFrame(QWidget* view, ICommandTarget* target, QWidget* parent)
    : QMdiSubWindow(parent), m_target(target) {
    setObjectName(QStringLiteral("childFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon()); // the tabs show no document icons
    setWidget(view);
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    // A custom report's parse view lays its pages out anew; a grid needs nothing.
    if (auto* parseView = dynamic_cast<IScriptParseView*>(widget())) parseView->RecalcLayout();
}
