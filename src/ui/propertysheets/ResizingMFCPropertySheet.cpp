/*
 * Adds a size grip, a minimum size and a remembered window placement to the property sheet. The
 * placement is restored when the dialog is initialised and saved under its section name when the
 * sheet is hidden or destroyed while visible.
 */
#include "ResizingMFCPropertySheet.h"

#include "WindowPlacement.h"

#include <QHideEvent>

CResizingMFCPropertySheet::CResizingMFCPropertySheet(const QString& placementSection)
    : CResizingMFCPropertySheet(placementSection, QString(), nullptr) {}

CResizingMFCPropertySheet::CResizingMFCPropertySheet(const QString& placementSection, int captionId,
                                                     QWidget* parent, int selectPage)
    : CMFCPropertySheet(captionId, parent, selectPage), m_strPlacementSection(placementSection) {
    setSizeGripEnabled(true);
}

CResizingMFCPropertySheet::CResizingMFCPropertySheet(const QString& placementSection, const QString& caption,
                                                     QWidget* parent, int selectPage)
    : CMFCPropertySheet(caption, parent, selectPage), m_strPlacementSection(placementSection) {
    setSizeGripEnabled(true);
}

// Saving cannot be left to hideEvent() here: once this destructor has finished, a hide no longer
// reaches this class's override.
CResizingMFCPropertySheet::~CResizingMFCPropertySheet() {
    if (isVisible()) CWindowPlacement::Save(m_strPlacementSection, *this);
}

void CResizingMFCPropertySheet::OnInitDialog() {
    CMFCPropertySheet::OnInitDialog();
    // A size set explicitly beforehand is kept; otherwise the sheet shrinks or grows to fit its
    // contents.
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    m_minimum = size() + QSize(2 * MinimumMargin, 2 * MinimumMargin);
    setMinimumSize(m_minimum);
    // Restoring comes last, so the minimum derives from the initial size and not from the
    // remembered one.
    CWindowPlacement::Restore(m_strPlacementSection, *this, true);
}

void CResizingMFCPropertySheet::hideEvent(QHideEvent* event) {
    // Spontaneous hides come from the window system, such as minimising, and do not save.
    if (!event->spontaneous()) CWindowPlacement::Save(m_strPlacementSection, *this);
    CMFCPropertySheet::hideEvent(event);
}
