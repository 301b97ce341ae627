#pragma once
#include "MFCPropertySheet.h"

#include <QSize>

// A property sheet the user can resize, with a size grip, never smaller than it
// first opened plus 10 pixels on every side, and back where the user left it.
class CResizingMFCPropertySheet : public CMFCPropertySheet {
    Q_OBJECT
public:
    static constexpr int MinimumMargin = 10;

    explicit CResizingMFCPropertySheet(const QString& placementSection);
    CResizingMFCPropertySheet(const QString& placementSection, int captionId, QWidget* parent,
                              int selectPage = 0);
    CResizingMFCPropertySheet(const QString& placementSection, const QString& caption, QWidget* parent,
                              int selectPage = 0);
    ~CResizingMFCPropertySheet() override;

    QSize MinimumTrackSize() const { return m_minimum; }

protected:
    void OnInitDialog() override;
    void hideEvent(QHideEvent* event) override;

private:
    const QString m_strPlacementSection;
    QSize m_minimum;
};
