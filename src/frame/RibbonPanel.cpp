#include "RibbonPanel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kRows = 3;
}

CRibbonPanel::CRibbonPanel(const QString& name, QChar keyTip, QWidget* parent)
    : QFrame(parent), m_name(name), m_keyTip(keyTip), m_grid(new QGridLayout) {
    setObjectName(QStringLiteral("panel_") + name);
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 0);
    layout->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(0);
    layout->addLayout(m_grid, 1);
    auto* caption = new QLabel(name, this);
    caption->setObjectName(QStringLiteral("panelCaption"));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont font = caption->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    caption->setFont(font);
    caption->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(caption);
}

CRibbonButton* CRibbonPanel::AddLargeButton(QAction* action, const QString& label, QChar keyTip) {
    auto* button = new CRibbonButton(action, label, CRibbonButton::Size::Large, this);
    button->SetKeyTip(keyTip);
    if (m_smallRow < kRows) ++m_column; // the small buttons' column is done
    m_grid->addWidget(button, 0, m_column++, kRows, 1);
    m_smallRow = kRows;
    m_elements << button;
    return button;
}

CRibbonButton* CRibbonPanel::AddSmallButton(QAction* action, const QString& label, QChar keyTip) {
    auto* button = new CRibbonButton(action, label, CRibbonButton::Size::Small, this);
    button->SetKeyTip(keyTip);
    PlaceSmall(button);
    m_elements << button;
    return button;
}

CRibbonCheckBox* CRibbonPanel::AddCheckBox(QAction* action, const QString& label, QChar keyTip) {
    auto* box = new CRibbonCheckBox(action, label, this);
    box->SetKeyTip(keyTip);
    PlaceSmall(box);
    m_elements << box;
    return box;
}

void CRibbonPanel::PlaceSmall(QWidget* widget) {
    if (m_smallRow >= kRows) {
        m_smallRow = 0;
    }
    m_grid->addWidget(widget, m_smallRow++, m_column, Qt::AlignLeft | Qt::AlignVCenter);
    if (m_smallRow >= kRows) ++m_column;
}

CRibbonCategory::CRibbonCategory(const QString& name, QChar keyTip, int contextId, QWidget* parent)
    : QWidget(parent), m_name(name), m_keyTip(keyTip), m_contextId(contextId) {
    setObjectName(QStringLiteral("category_") + name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addStretch(1);
}

CRibbonPanel* CRibbonCategory::AddPanel(const QString& name, QChar keyTip) {
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    auto* panel = new CRibbonPanel(name, keyTip, this);
    const int stretchAt = layout->count() - 1;
    if (!m_panels.isEmpty()) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->insertWidget(stretchAt, line);
        layout->insertWidget(stretchAt + 1, panel);
    } else {
        layout->insertWidget(stretchAt, panel);
    }
    m_panels << panel;
    return panel;
}

QList<IRibbonKeyTip*> CRibbonCategory::Elements() const {
    QList<IRibbonKeyTip*> elements;
    for (const CRibbonPanel* panel : m_panels)
        elements += panel->Elements();
    return elements;
}
