/*
 * Turns a press of Escape into the core's AbortRun flag and leaves every other event to
 * CInputBlocker.
 */
#include "ScriptRunInputFilter.h"

#include "ScriptRenderCore.h"

#include <QKeyEvent>

bool CScriptRunInputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_core.AbortRun = true;
        return true;
    }
    return CInputBlocker::eventFilter(watched, event);
}
