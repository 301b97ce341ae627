/*
 * Builds the popup behind the application button from actions handed in by the caller. Command and
 * bottom buttons share one element list, which serves both key matching and the key tip labels;
 * separators and recent documents stay out of it. Popup notes whether key tips are wanted and
 * shows the frame, showEvent creates the labels and hideEvent deletes them. The actions added here
 * are connected to hide, so running one closes the menu.
 */
#include "RibbonApplicationMenu.h"

#include "RibbonKeyTips.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidgetAction>

CRibbonApplicationMenu::CRibbonApplicationMenu(QWidget* parent)
    : QFrame(parent, Qt::Popup), m_commands(new QVBoxLayout), m_recent(new QVBoxLayout),
      m_recentLabel(new QLabel(this)), m_bottom(new QWidget(this)) {
    setObjectName(QStringLiteral("applicationMenu"));
    setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* columns = new QHBoxLayout;
    m_commands->setSpacing(1);
    // This stretch must stay the last item: AddCommand and AddSeparator insert at count() - 1,
    // just in front of it, which packs the commands at the top.
    m_commands->addStretch(1);
    columns->addLayout(m_commands);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    columns->addWidget(line);
    m_recentLabel->setObjectName(QStringLiteral("recentLabel"));
    QFont bold = m_recentLabel->font();
    bold.setBold(true);
    m_recentLabel->setFont(bold);
    m_recent->addWidget(m_recentLabel);
    // Label first, stretch last: SetRecentFiles puts its buttons between the two.
    m_recent->addStretch(1);
    auto* recentBox = new QWidget(this);
    recentBox->setMinimumWidth(260);
    recentBox->setLayout(m_recent);
    columns->addWidget(recentBox, 1);
    outer->addLayout(columns, 1);
    auto* bottom = new QHBoxLayout(m_bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    // The stretch comes before the buttons and pushes them to the far end of the row.
    bottom->addStretch(1);
    outer->addWidget(m_bottom);
}

CRibbonButton* CRibbonApplicationMenu::AddCommand(QAction* action, const QString& label, QChar keyTip) {
    auto* button = new CRibbonButton(action, label, CRibbonButton::Size::Small, this);
    button->setIconSize(QSize(24, 24));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->SetKeyTip(keyTip);
    // With three buttons and the stretch, count() is 4 and the new button goes to index 3.
    m_commands->insertWidget(m_commands->count() - 1, button);
    m_elements << button;
    connect(action, &QAction::triggered, this, &QWidget::hide);
    return button;
}

CRibbonButton* CRibbonApplicationMenu::AddSubMenu(QAction* action, const QString& label, QChar keyTip,
                                                  const QString& menuLabel, const QList<QAction*>& items) {
    // AddCommand also ties this action to hide, but a DropDown button does not trigger its action,
    // so opening the submenu leaves this menu open.
    CRibbonButton* button = AddCommand(action, label, keyTip);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("menu_%1").arg(action->data().toInt()));
    menu->addSection(menuLabel);
    for (QAction* item : items) {
        menu->addAction(item);
        connect(item, &QAction::triggered, this, &QWidget::hide);
    }
    button->SetMenu(menu, CRibbonButton::Popup::DropDown);
    return button;
}

void CRibbonApplicationMenu::AddSeparator() {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_commands->insertWidget(m_commands->count() - 1, line);
}

CRibbonButton* CRibbonApplicationMenu::AddBottomButton(QAction* action, const QString& label, QChar keyTip) {
    auto* button = new CRibbonButton(action, label, CRibbonButton::Size::Small, m_bottom);
    button->SetKeyTip(keyTip);
    static_cast<QHBoxLayout*>(m_bottom->layout())->addWidget(button);
    m_elements << button;
    connect(action, &QAction::triggered, this, &QWidget::hide);
    return button;
}

void CRibbonApplicationMenu::SetRecentLabel(const QString& label) {
    m_recentLabel->setText(label);
}

void CRibbonApplicationMenu::SetRecentFiles(const QList<QAction*>& actions) {
    // Deleting a button also takes it out of the layout, so the label and the stretch remain and
    // count() - 1 is right again. The actions belong to the caller and are left alone.
    qDeleteAll(m_recentButtons);
    m_recentButtons.clear();
    for (QAction* action : actions) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_recent->insertWidget(m_recent->count() - 1, button);
        m_recentButtons << button;
        // An action may come back in a later list; the unique connection keeps it from being tied
        // to hide twice.
        connect(action, &QAction::triggered, this, &QWidget::hide, Qt::UniqueConnection);
    }
}

QList<IRibbonKeyTip*> CRibbonApplicationMenu::Elements() const {
    return m_elements;
}

void CRibbonApplicationMenu::Popup(const QPoint& at, bool withKeyTips) {
    // Must be set before show(), since showEvent reads it.
    m_withKeyTips = withKeyTips;
    adjustSize();
    move(at);
    show();
}

void CRibbonApplicationMenu::keyPressEvent(QKeyEvent* event) {
    // A matched key is used up here. Others go to the base class, where Escape closes a popup.
    if (IRibbonKeyTip* element = CRibbonKeyTips::Match(m_elements, event)) {
        element->Activate();
        return;
    }
    QFrame::keyPressEvent(event);
}

void CRibbonApplicationMenu::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (m_withKeyTips) m_tips = CRibbonKeyTips::ShowLabels(m_elements, this);
}

void CRibbonApplicationMenu::hideEvent(QHideEvent* event) {
    // The labels last for one showing; clearing the list keeps the next hide from deleting them
    // again.
    qDeleteAll(m_tips);
    m_tips.clear();
    QFrame::hideEvent(event);
}
