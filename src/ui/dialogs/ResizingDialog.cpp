#include "ResizingDialog.h"

#include "WindowPlacement.h"

#include <QHideEvent>

CResizingDialog::CResizingDialog(const QString& placementSection, int /*templateId*/, QWidget* parent,
                                 bool hideGrip)
    : CDialogBase(parent), m_strPlacementSection(placementSection) {
    setSizeGripEnabled(!hideGrip);
}

CResizingDialog::~CResizingDialog() {
    // A modeless dialog can go with its owner while it is still up.
    if (isVisible()) SaveWindowPlacement(m_strPlacementSection, *this);
}

void CResizingDialog::SaveWindowPlacement(const QString& section, const QWidget& window) {
    CWindowPlacement::Save(section, window);
}

void CResizingDialog::RestoreWindowPlacement(const QString& section, QWidget& window, bool restoreShowState) {
    CWindowPlacement::Restore(section, window, restoreShowState);
}

void CResizingDialog::OnInitDialog() {
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    m_minimum = size();
    setMinimumSize(m_minimum);
    RestoreWindowPlacement(m_strPlacementSection, *this, true);
}

void CResizingDialog::hideEvent(QHideEvent* event) {
    // Closed however it was (OK, Cancel, the close box); a minimised window is not closed.
    if (!event->spontaneous()) SaveWindowPlacement(m_strPlacementSection, *this);
    CDialogBase::hideEvent(event);
}
