#pragma once
#include "RibbonButton.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QWidget>

class CRibbonApplicationMenu;
class CRibbonCategory;
class CRibbonKeyTips;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QStackedWidget;

// The ribbon above the main frame's documents: the quick access toolbar, the
// application button with its menu, the category tabs with the elements at the
// right end of their row, and the panels of the active category. Categories of
// a context group show only while their context is shown.
class CRibbonBar : public QWidget {
    Q_OBJECT

public:
    explicit CRibbonBar(QWidget* parent);

    void SetApplicationButton(const QString& text, QChar keyTip);
    QAbstractButton* ApplicationButton() const;
    CRibbonApplicationMenu* ApplicationMenu() const { return m_applicationMenu; }
    void PopupApplicationMenu(bool withKeyTips);

    // The quick access toolbar's buttons; their key tips are 1, 2, 3, ... in order.
    CRibbonButton* AddQuickAccess(QAction* action, const QString& label);
    QList<CRibbonButton*> QuickAccessButtons() const { return m_quickAccess; }
    // An element at the right end of the tab row.
    CRibbonButton* AddTabRowButton(QAction* action, const QString& label, QChar keyTip);

    CRibbonCategory* AddCategory(const QString& name, QChar keyTip, int contextId = 0);
    QList<CRibbonCategory*> Categories() const { return m_categories; }
    CRibbonCategory* Category(const QString& name) const;
    bool IsCategoryVisible(const CRibbonCategory* category) const;
    void SetActiveCategory(CRibbonCategory* category);
    CRibbonCategory* ActiveCategory() const;

    // A context group: its caption above its tabs, in its colour.
    void SetContext(int contextId, const QString& caption, const QColor& colour);
    void ShowContext(int contextId, bool show);
    bool IsContextShown(int contextId) const;

    CRibbonKeyTips& KeyTips() const { return *m_keyTips; }
    // The elements the first level of key tips reaches.
    QList<IRibbonKeyTip*> TopRowElements() const;
    // The category of a tab, or null when the widget is no tab.
    CRibbonCategory* CategoryOfTab(QWidget* widget) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Tab;
    struct Context {
        QWidget* group = nullptr;
        QHBoxLayout* tabs = nullptr;
        QLabel* caption = nullptr;
        QColor colour;
        bool shown = false;
    };
    // The tabs' padding narrows until their row fits the bar, so that no tab's name is cut.
    void FitTabs();
    Context& ContextGroup(int contextId);
    void ShowTab(CRibbonCategory* category, bool shown);

    QWidget* m_quickAccessRow;
    QHBoxLayout* m_quickAccessLayout;
    QHBoxLayout* m_tabRow;
    QHBoxLayout* m_tabs;
    QHBoxLayout* m_tabRowRight;
    QStackedWidget* m_pages;
    QButtonGroup* m_tabGroup;
    Tab* m_applicationButton = nullptr;
    CRibbonApplicationMenu* m_applicationMenu;
    CRibbonKeyTips* m_keyTips;
    QList<CRibbonButton*> m_quickAccess;
    QList<CRibbonButton*> m_tabRowButtons;
    QList<CRibbonCategory*> m_categories;
    QHash<CRibbonCategory*, Tab*> m_tabOf;
    QHash<int, Context> m_contexts;
    int m_ordinaryTabs = 0;
    int m_tabPadding = 12;
};
