#pragma once
#include "RibbonButton.h"

#include <QFrame>
#include <QList>

class QAction;
class QLabel;
class QMenu;
class QVBoxLayout;

// The menu of the ribbon's application button: the file commands on the left,
// some with a menu of their own under a label, the recent documents on the
// right and the Exit button at the bottom.
class CRibbonApplicationMenu : public QFrame {
    Q_OBJECT

public:
    explicit CRibbonApplicationMenu(QWidget* parent);

    CRibbonButton* AddCommand(QAction* action, const QString& label, QChar keyTip);
    // A command whose button opens a menu of further commands headed by a label.
    CRibbonButton* AddSubMenu(QAction* action, const QString& label, QChar keyTip, const QString& menuLabel,
                              const QList<QAction*>& items);
    void AddSeparator();
    CRibbonButton* AddBottomButton(QAction* action, const QString& label, QChar keyTip);
    void SetRecentLabel(const QString& label);
    // The recent documents' commands, newest first.
    void SetRecentFiles(const QList<QAction*>& actions);

    QList<IRibbonKeyTip*> Elements() const;
    // Shows the menu there; with key tips, each element shows its key tip.
    void Popup(const QPoint& at, bool withKeyTips);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVBoxLayout* m_commands;
    QVBoxLayout* m_recent;
    QLabel* m_recentLabel;
    QWidget* m_bottom;
    QList<IRibbonKeyTip*> m_elements;
    QList<QWidget*> m_recentButtons;
    QList<QLabel*> m_tips;
    bool m_withKeyTips = false;
};
