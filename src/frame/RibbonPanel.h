#pragma once
#include "RibbonButton.h"

#include <QFrame>
#include <QList>

class QAction;
class QGridLayout;
class QLabel;
class QMenu;

// A panel of a ribbon category: large buttons side by side, small buttons and
// check boxes in columns of three, its name underneath.
class CRibbonPanel : public QFrame {
    Q_OBJECT

public:
    CRibbonPanel(const QString& name, QChar keyTip, QWidget* parent);

    CRibbonButton* AddLargeButton(QAction* action, const QString& label, QChar keyTip);
    CRibbonButton* AddSmallButton(QAction* action, const QString& label, QChar keyTip);
    CRibbonCheckBox* AddCheckBox(QAction* action, const QString& label, QChar keyTip);

    QString Name() const { return m_name; }
    QChar KeyTip() const { return m_keyTip; }
    QList<IRibbonKeyTip*> Elements() const { return m_elements; }
    // The panel's name underneath its elements.
    QLabel* Caption() const { return m_caption; }
    // Texts at that part of the ribbon's font size.
    void SetTextScale(qreal scale);
    // Large buttons shown as small ones, in columns of three.
    void SetCompact(bool compact);
    int LargeButtonCount() const;

private:
    void Remeasure();
    void PlaceLarge(QWidget* widget);
    void PlaceSmall(QWidget* widget);

    QString m_name;
    QLabel* m_caption;
    QChar m_keyTip;
    QGridLayout* m_grid;
    int m_column = 0;
    int m_smallRow = 3; // a new column begins with the next small element
    bool m_compact = false;
    QList<IRibbonKeyTip*> m_elements;
};

// One tab of the ribbon with its panels.
class CRibbonCategory : public QWidget {
    Q_OBJECT

public:
    CRibbonCategory(const QString& name, QChar keyTip, int contextId, QWidget* parent);

    CRibbonPanel* AddPanel(const QString& name, QChar keyTip = {});

    QString Name() const { return m_name; }
    QChar KeyTip() const { return m_keyTip; }
    // The context group the category belongs to, 0 for the ordinary categories.
    int ContextId() const { return m_contextId; }
    QList<CRibbonPanel*> Panels() const { return m_panels; }
    QList<IRibbonKeyTip*> Elements() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Short of room, panels turn compact (those with most large buttons first),
    // then the texts shrink, until every label shows whole in that width.
    void FitTexts(int width);

    QString m_name;
    QChar m_keyTip;
    int m_contextId;
    QList<CRibbonPanel*> m_panels;
    qreal m_textScale = 1.0;
    qsizetype m_compactPanels = 0;
};
