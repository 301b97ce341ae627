#pragma once
#include "DialogBase.h"

#include <QSize>

// A dialog the user can resize: a size grip (unless hidden), never smaller than
// it first opened, and back where the user left it, from the placement kept in
// its own settings section.
class CResizingDialog : public CDialogBase {
    Q_OBJECT
public:
    // The template id is taken for the derived dialog's own layout and not used here.
    CResizingDialog(const QString& placementSection, int templateId, QWidget* parent = nullptr,
                    bool hideGrip = false);
    ~CResizingDialog() override;

    static void SaveWindowPlacement(const QString& section, const QWidget& window);
    static void RestoreWindowPlacement(const QString& section, QWidget& window, bool restoreShowState);

    QString PlacementSection() const { return m_strPlacementSection; }
    QSize MinimumTrackSize() const { return m_minimum; }

protected:
    void OnInitDialog() override;
    void hideEvent(QHideEvent* event) override;

private:
    const QString m_strPlacementSection;
    QSize m_minimum;
};
